// What a control posted to its parent, in a form that a test compares with a table.
#pragma once

#include <vector>

#include "tests/kit/kit_fixture.h"

namespace kittest {

// The wParam of every posted message, in order; each message is checked to be `message`
// and to carry the control's short handle.
inline std::vector<WPARAM> ParamsOf(const std::vector<testui::Message>& posted, UINT message, HWND control)
{
    std::vector<WPARAM> params;
    for (const testui::Message& m : posted) {
        EXPECT_EQ(m.message, message);
        EXPECT_EQ(m.lParam, ShortHandle(control));
        params.push_back(m.wParam);
    }
    return params;
}

inline std::vector<WPARAM> Params(std::initializer_list<WPARAM> params) { return std::vector<WPARAM>(params); }

}  // namespace kittest
