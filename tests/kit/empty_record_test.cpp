// Controls without a usable record: shown without their record filled (the kit zero-fills
// it), where every range and scale is empty, so each mapping would divide by zero; and left
// with no record at all by a host that clears the user-data slot.
#include <functional>

#include "kit/dualpan.h"
#include "kit/hslider.h"
#include "kit/peakmeter.h"
#include "kit/vslider.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

using EmptyRecord = KitTest;

TEST_F(EmptyRecord, ControlsShownWithoutTheirRecordFilledPaintAndAnswerInputWithoutAFault)
{
    struct Case {
        const char* className;
        size_t notifications;  // what the inputs below post to the parent
    };
    // Vertical slider: press, drag, double click, wheel, arrow. Horizontal: drag, release,
    // double click, wheel, arrow, other key. Pan: drag, release, double click, wheel, two
    // keys. Peak meter: nothing.
    const Case cases[] = {{"Zel_VSClass", 5}, {"Zel_HSClass", 6}, {"Zel_DBLPANClass", 6}, {"Zel_PeakClass", 0}};
    parent_->MakeForeground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        HWND control = KitCreateHidden(c.className, Module(), parent(), 1, 0, 0, 40, 40);
        ASSERT_NE(control, nullptr);
        ShowWindow(control, SW_SHOWNORMAL);
        UpdateWindow(control);
        Posted();

        SendMessageA(control, WM_MOUSEMOVE, 0, testui::Point(5, 5));
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(5, 5));
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(20, 20));
        SendMessageA(control, WM_LBUTTONUP, 0, testui::Point(30, 30));
        SendMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, testui::Point(30, 30));
        SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), testui::Point(10, 10));
        SendMessageA(control, WM_KEYDOWN, VK_UP, 0);
        SendMessageA(control, WM_KEYDOWN, 'A', 0);
        SendMessageA(control, WM_USER + 1, 0, MAKELPARAM(50, 70));
        SendMessageA(control, SBM_SETPOS, 3, MAKELPARAM(3, 3));
        SendMessageA(control, SBM_GETPOS, 0, 0);
        InvalidateRect(control, nullptr, FALSE);
        UpdateWindow(control);

        EXPECT_EQ(Posted().size(), c.notifications);
        DestroyWindow(control);
    }
}

// A host that clears a control's user-data slot leaves it without a record: a paint then
// draws nothing at all (what was on the screen under it stays, the class brush is never
// painted), and WM_ERASEBKGND and WM_GETDLGCODE are answered as with the record.
TEST_F(EmptyRecord, ControlsWhoseSlotIsClearedDrawNothingAndAnswerAsWithTheirRecord)
{
    const COLORREF Marked = RGB(20, 140, 60);
    ASSERT_NE(GetSysColor(COLOR_WINDOW), Marked);
    for (int i = 0; i < KitClassCount(); ++i) {
        SCOPED_TRACE(KitClassName(i));
        HWND control = KitCreateHidden(KitClassName(i), Module(), parent(), 1, 10, 10, 30, 30);
        ASSERT_NE(control, nullptr);
        ShowWindow(control, SW_SHOWNORMAL);
        UpdateWindow(control);
        HDC dc = GetDC(control);
        LRESULT erase = SendMessageA(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        LRESULT dialogCode = SendMessageA(control, WM_GETDLGCODE, 0, 0);

        LONG_PTR record = SetWindowLongPtrA(control, GWLP_USERDATA, 0);
        ASSERT_NE(record, 0);
        RECT client;
        GetClientRect(control, &client);
        HBRUSH mark = CreateSolidBrush(Marked);
        FillRect(dc, &client, mark);
        DeleteObject(mark);
        EXPECT_EQ(SendMessageA(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), erase);
        EXPECT_EQ(SendMessageA(control, WM_GETDLGCODE, 0, 0), dialogCode);
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
        EXPECT_TRUE(AllOf(testui::CaptureClient(control), Marked));

        ReleaseDC(control, dc);
        SetWindowLongPtrA(control, GWLP_USERDATA, record);
        DestroyWindow(control);
    }
}
