// What the kit's tests share: the kit started on the test executable (which carries the
// program's skin resources) with a recording parent for the controls, skins made in the
// test and put into the skin cache, and small picture helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kit/classes.h"
#include "kit/kit.h"
#include "kit/skin.h"
#include "tests/support/ui.h"

namespace kittest {

inline HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// The kit is started before the parent exists and ended after it is gone, as the program does.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KitStartup(Module());
        parent_.reset(new testui::RecordingParent());
    }
    void TearDown() override
    {
        parent_.reset();
        KitShutdown();
    }

    HWND parent() const { return parent_->hwnd(); }
    std::vector<testui::Message> Posted() { return parent_->Take(); }
    // The wParams of what arrived since the last look, each checked to be `message` with
    // the control's short handle.
    std::vector<WPARAM> PostedParams(UINT message, HWND control)
    {
        std::vector<WPARAM> params;
        for (const testui::Message& m : Posted()) {
            EXPECT_EQ(m.message, message);
            EXPECT_EQ(m.lParam, ShortHandle(control));
            params.push_back(m.wParam);
        }
        return params;
    }

    std::unique_ptr<testui::RecordingParent> parent_;
};

// A bitmap painted pixel by pixel, stored in the first free entry of the skin cache under
// name, so that GetSkin and the creation functions find it; ReleaseSkins deletes it.
HBITMAP AddSkin(const char* name, int width, int height, const std::function<COLORREF(int x, int y)>& paint);
HBITMAP AddSolidSkin(const char* name, int width, int height, COLORREF color);

// What a control's draw routine paints for the window's record at its client size.
template <class State>
testui::Picture Drawn(HWND window, void (*draw)(const State*, HDC, const RECT*))
{
    RECT client;
    GetClientRect(window, &client);
    return testui::Render(client.right, client.bottom,
                          [&](HDC dc, const RECT* rc) { draw(KitState<State>(window), dc, rc); });
}

// A part of a picture.
testui::Picture Crop(const testui::Picture& picture, int x, int y, int width, int height);
// True when every pixel of the picture has the colour.
bool AllOf(const testui::Picture& picture, COLORREF color);

// The messages the parent received are exactly these, in this order, with these parameters.
void ExpectPosted(const std::vector<testui::Message>& posted, const std::vector<testui::Message>& expected);

// The window's update region is not empty: something invalidated it since the last paint.
bool NeedsPaint(HWND window);

}  // namespace kittest
