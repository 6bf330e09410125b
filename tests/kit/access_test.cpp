// Screen readers and the kit's controls: one accessible object for every class, named by
// the host, reading the control's record at each call and setting a fader's sides as a drag
// does; bad input from a client changes nothing; and the WinEvents of every change.
#include <oleacc.h>
#include <stdio.h>

#include <string>

#include "kit/access.h"
#include "kit/dualfader.h"
#include "kit/peakbars.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/access.h"

using namespace kittest;
using testaccess::Client;

namespace {

// A host's law: positions read "pN" and are read back from "pN".
void LawText(int position, char* text, size_t size) { snprintf(text, size, "p%d", position); }
bool LawParse(const char* text, int* position) { return text[0] == 'p' && KitParsePosition(nullptr, text + 1, position); }
const KitValueLaw TestLaw = {LawText, LawParse};

const int FaderX = 10;
const int FaderY = 20;

class KitAccess : public KitTest {
protected:
    // A 0..12 fader of the panel's skins (45 x 132, zones split at x = 13 and x = 31) at
    // left 5, right 9.
    HWND MakeFader()
    {
        HWND fader = CreateDualFader(Module(), parent(), 0x700, FaderX, FaderY, 0, 12, "fade2", "fade-button-1",
                                     "fade-button-2", "fade-button-1", "fade-button-2", "PeakBar", 0);
        SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(5, 9));
        Posted();
        return fader;
    }
    HWND MakeSwitch(int id = 0x620) { return CreateToggle(Module(), parent(), id, 100, 20, "20dB-2", "20dB-1"); }

    std::pair<int, int> Sides(HWND fader)
    {
        LRESULT packed = SendMessageA(fader, SBM_GETPOS, 0, 0);
        return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    }

    testaccess::Apartment apartment;
};

RECT ScreenRect(HWND window, int left, int top, int right, int bottom)
{
    POINT corners[2] = {{left, top}, {right, bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

}  // namespace

TEST_F(KitAccess, AFaderIsASliderNamedByItsHostWithTwoSidesValuedByTheHostsLaw)
{
    HWND fader = MakeFader();
    Client reader(fader);
    ASSERT_TRUE(reader);

    EXPECT_EQ(reader.Name(), "") << "no text and no name given";
    KitSetAccessibleName(fader, "Input level");
    EXPECT_EQ(reader.Name(), "Input level");
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_SLIDER);
    EXPECT_EQ(reader.Value(), "left 5, right 9") << "without a law, positions";
    ASSERT_EQ(reader.ChildCount(), 2);
    const struct {
        long child;
        const char* name;
        const char* value;
    } sides[] = {{1, "Left", "5"}, {2, "Right", "9"}};
    for (const auto& side : sides) {
        EXPECT_EQ(reader.Name(side.child), side.name);
        EXPECT_EQ(reader.Role(side.child), ROLE_SYSTEM_SLIDER);
        EXPECT_EQ(reader.Value(side.child), side.value);
    }

    KitSetValueLaw(fader, &TestLaw);
    EXPECT_EQ(reader.Value(), "left p5, right p9");
    EXPECT_EQ(reader.Value(2), "p9");
    // Read at each call: the record's values as they are now.
    SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(12, 0));
    EXPECT_EQ(reader.Value(), "left p12, right p0");
    EXPECT_EQ(reader.DefaultAction(), "") << "a fader has no default action";
    EXPECT_EQ(reader.get()->accDoDefaultAction(testaccess::ChildId(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);

    // A window text of its own wins over the host's name.
    SetWindowTextA(fader, "Own text");
    EXPECT_EQ(reader.Name(), "Own text");
}

TEST_F(KitAccess, TheStateFollowsTheFocusTheWindowAndTheSwitchesCheck)
{
    HWND fader = MakeFader();
    HWND button = MakeSwitch();
    Client faderReader(fader), switchReader(button);
    ASSERT_TRUE(faderReader && switchReader);

    const long focusable = STATE_SYSTEM_FOCUSABLE;
    EXPECT_EQ(faderReader.State(), focusable);
    SetFocus(fader);
    EXPECT_EQ(faderReader.State(), focusable | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(faderReader.State(1), 0) << "a side is not focusable itself";
    EnableWindow(fader, FALSE);
    EXPECT_EQ(faderReader.State() & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    ShowWindow(fader, SW_HIDE);
    EXPECT_EQ(faderReader.State(2) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);

    EXPECT_EQ(switchReader.State(), focusable);
    SendMessageA(button, BM_SETCHECK, 1, 0);
    EXPECT_EQ(switchReader.State(), focusable | STATE_SYSTEM_CHECKED);
}

TEST_F(KitAccess, TheControlAndItsSidesAreLocatedOnScreenAndFoundByAPoint)
{
    HWND fader = MakeFader();
    Client reader(fader);
    ASSERT_TRUE(reader);
    RECT window;
    GetWindowRect(fader, &window);
    EXPECT_TRUE(SameRect(reader.Location(), window));
    EXPECT_TRUE(SameRect(reader.Location(1), ScreenRect(fader, 0, 0, 13, 132)));
    EXPECT_TRUE(SameRect(reader.Location(2), ScreenRect(fader, 31, 0, 45, 132)));

    const struct {
        int x;
        int y;
        HRESULT result;
        long child;  // VT_I4, or -1 for VT_EMPTY
    } points[] = {{2, 60, S_OK, 1}, {22, 60, S_OK, CHILDID_SELF}, {44, 131, S_OK, 2}, {45, 60, S_FALSE, -1}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.x);
        POINT screen = {p.x, p.y};
        ClientToScreen(fader, &screen);
        VARIANT hit;
        VariantInit(&hit);
        EXPECT_EQ(reader.get()->accHitTest(screen.x, screen.y, &hit), p.result);
        if (p.child < 0) {
            EXPECT_EQ(hit.vt, VT_EMPTY);
        } else {
            EXPECT_EQ(hit.vt, VT_I4);
            EXPECT_EQ(hit.lVal, p.child);
        }
    }

    VARIANT next;
    VariantInit(&next);
    EXPECT_EQ(reader.get()->accNavigate(NAVDIR_FIRSTCHILD, testaccess::ChildId(CHILDID_SELF), &next), S_OK);
    EXPECT_EQ(next.lVal, 1);
    EXPECT_EQ(reader.get()->accNavigate(NAVDIR_NEXT, testaccess::ChildId(1), &next), S_OK);
    EXPECT_EQ(next.lVal, 2);
    EXPECT_EQ(reader.get()->accNavigate(NAVDIR_NEXT, testaccess::ChildId(2), &next), S_FALSE);
}

// put_accValue moves a side (or both, on the fader itself) as a drag does: the values held
// in range and WM_VSCROLL posted with the fader's short handle, which the host answers.
TEST_F(KitAccess, SettingAValueTakesTheRoadOfADrag)
{
    const struct {
        long child;
        const char* text;
        int left;
        int right;
    } cases[] = {{1, "p3", 3, 9}, {2, "p20", 5, 12}, {CHILDID_SELF, "p7", 7, 7}, {1, "p-4", 0, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HWND fader = MakeFader();
        KitSetValueLaw(fader, &TestLaw);
        Client reader(fader);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader.SetValue(c.child, c.text), S_OK);
        EXPECT_EQ(Sides(fader), std::make_pair(c.left, c.right));
        ExpectPosted(Posted(), {{WM_VSCROLL, 0, ShortHandle(fader)}});
        DestroyWindow(fader);
    }
}

TEST_F(KitAccess, BadInputFromAClientChangesNothingAndIsRefused)
{
    HWND fader = MakeFader();
    KitSetValueLaw(fader, &TestLaw);
    Client reader(fader);
    ASSERT_TRUE(reader);
    IAccessible* object = reader.get();

    VARIANT wrongType;
    VariantInit(&wrongType);
    wrongType.vt = VT_BSTR;
    wrongType.bstrVal = nullptr;
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(wrongType, &text), E_INVALIDARG);
    EXPECT_EQ(object->get_accValue(testaccess::ChildId(3), &text), E_INVALIDARG);
    EXPECT_EQ(object->get_accValue(testaccess::ChildId(-1), &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);

    wchar_t tooLong[72];
    for (wchar_t& c : tooLong) c = L'0';
    tooLong[0] = L'p';
    const struct {
        const char* what;
        long child;
        const wchar_t* value;  // null: no text at all
        UINT length;
    } refused[] = {
        {"not a level", 1, L"loud", 4},      {"empty", 1, L"", 0},
        {"no text at all", 1, nullptr, 0},   {"a part past the last", 3, L"p2", 2},
        {"a negative part", -1, L"p2", 2},   {"too long", 1, tooLong, 72},
        {"cut by a zero", 2, L"p1\0x", 4},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        BSTR value = r.value ? SysAllocStringLen(r.value, r.length) : nullptr;
        EXPECT_EQ(object->put_accValue(testaccess::ChildId(r.child), value), E_INVALIDARG);
        SysFreeString(value);
    }
    EXPECT_EQ(object->put_accValue(wrongType, nullptr), E_INVALIDARG);
    EXPECT_EQ(Sides(fader), std::make_pair(5, 9));
    EXPECT_TRUE(Posted().empty());

    // A switch has no value to set; a label no action.
    HWND button = MakeSwitch();
    Client switchReader(button);
    EXPECT_EQ(switchReader.SetValue(CHILDID_SELF, "1"), DISP_E_MEMBERNOTFOUND);
    HWND label = CreateSmallText(Module(), parent(), 0x800, 0, 200, 28, 12, 0, 0, "0");
    Client labelReader(label);
    EXPECT_EQ(labelReader.DoDefaultAction(), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), 0);
    EXPECT_TRUE(Posted().empty());
}

// The toggle names its action as Windows names a check box's and a radio button's; the
// action is a click: the state flips and code 1 is posted, as for the left button.
TEST_F(KitAccess, ASwitchIsACheckOrRadioButtonWhoseDefaultActionIsAClick)
{
    HWND button = MakeSwitch();
    Client reader(button);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(reader.DefaultAction(), "Check");
    EXPECT_EQ(reader.DoDefaultAction(), S_OK);
    ExpectPosted(Posted(), {{WM_COMMAND, MAKEWPARAM(0x620, 1), ShortHandle(button)}});
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(reader.DefaultAction(), "Uncheck");
    EXPECT_EQ(reader.Value(), "") << "its state is its checked state, not a value";

    SetWindowLongA(button, GWL_STYLE, GetWindowLongA(button, GWL_STYLE) | ToggleRadioStyle);
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_EQ(reader.DefaultAction(), "Check");
}

// A client may hold the object after the control is gone: every call then answers that the
// object is no longer connected and touches nothing, and its last release ends it.
TEST_F(KitAccess, AnObjectThatOutlivesItsControlAnswersNotConnectedAndEndsWithItsLastRelease)
{
    HWND fader = MakeFader();
    IAccessible* object = Client(fader).Take();
    ASSERT_NE(object, nullptr);
    DestroyWindow(fader);

    BSTR text = nullptr;
    VARIANT role;
    VariantInit(&role);
    LONG x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(object->get_accName(testaccess::ChildId(CHILDID_SELF), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->get_accRole(testaccess::ChildId(CHILDID_SELF), &role), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->accLocation(&x, &y, &w, &h, testaccess::ChildId(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->put_accValue(testaccess::ChildId(1), nullptr), CO_E_OBJNOTCONNECTED);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(object->Release(), 0u);
}

// Changes by any message are announced once, as they happen; setting what is already shown
// announces nothing, and neither do the peak levels of the meters.
TEST_F(KitAccess, StateAndValueChangesAreAnnouncedOnceAndLevelsNever)
{
    HWND fader = MakeFader();
    HWND button = MakeSwitch();
    HWND label = CreateSmallText(Module(), parent(), 0x800, 0, 200, 28, 12, 0, 0, "0");
    testaccess::EventRecorder events(GetCurrentProcessId());
    ASSERT_TRUE(events);

    SendMessageA(button, BM_SETCHECK, 1, 0);
    SendMessageA(button, BM_SETCHECK, 1, 0);
    SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(5, 9));
    SendMessageA(fader, PeakLevelsMessage, 0, PackPeakLevels(40, 60));
    SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(6, 9));
    SendMessageA(fader, WM_KEYDOWN, 'A', 0);
    SendMessageA(fader, WM_KEYDOWN, VK_UP, 0);
    SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
    SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("+1.5"));
    SetFocus(fader);
    // The last event fences the others: they arrive in order.
    SendMessageA(button, WM_LBUTTONUP, 0, 0);
    ASSERT_TRUE(testui::PumpUntil([&] { return events.Of(button).size() == 2; }));

    EXPECT_EQ(events.Of(button), (std::vector<DWORD>{EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE}));
    EXPECT_EQ(events.Of(fader),
              (std::vector<DWORD>{EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_FOCUS}));
    EXPECT_EQ(events.Of(label), (std::vector<DWORD>{EVENT_OBJECT_VALUECHANGE}));
}

TEST(KitAccessText, PositionsReadAsWholeNumbersWithoutALaw)
{
    const struct {
        const char* text;
        bool read;
        int position;
    } cases[] = {{"12", true, 12},   {"+5", true, 5},           {"-3", true, -3},     {"999999999", true, 999999999},
                 {"1000000000", false, 0}, {"", false, 0},      {"-", false, 0},      {"5x", false, 0},
                 {" 5", false, 0},  {"0x10", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int position = -77;
        EXPECT_EQ(KitParsePosition(nullptr, c.text, &position), c.read);
        EXPECT_EQ(position, c.read ? c.position : -77);
    }
    char text[16];
    KitPositionText(nullptr, -12, text, sizeof(text));
    EXPECT_STREQ(text, "-12");
    KitPositionText(&TestLaw, 7, text, sizeof(text));
    EXPECT_STREQ(text, "p7");
}

namespace {

// A host that runs a switch on a thread of its own, as a host does: the thread's COM
// apartment opened first, the control created, the messages pumped until WM_QUIT, then the
// window destroyed and the apartment closed.
struct SwitchThread {
    HANDLE ready;
    HWND control;
};

DWORD WINAPI RunSwitchOnItsOwnThread(void* parameter)
{
    SwitchThread* shared = static_cast<SwitchThread*>(parameter);
    HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND host = CreateWindowExA(0, "STATIC", "second host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, Module(),
                                nullptr);
    shared->control = CreateToggle(Module(), host, 0x620, 0, 0, "20dB-2", "20dB-1");
    KitSetAccessibleName(shared->control, "Switch of the second thread");
    SetEvent(shared->ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(host);
    if (SUCCEEDED(apartment)) CoUninitialize();
    return 0;
}

// Whether this thread is in the apartment it opened: opening again only counts once more.
bool StillInItsApartment()
{
    HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(again)) CoUninitialize();
    return again == S_FALSE;
}

}  // namespace

// A screen reader on this thread reads the switch of a second thread, where its object lives
// in that thread's apartment; and the kit's end on this thread leaves this thread's
// apartment as the test opened it.
TEST_F(KitAccess, AControlOnASecondThreadIsReadThereAndTheKitsEndClosesNoApartmentOfItsHost)
{
    SwitchThread shared = {CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr};
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunSwitchOnItsOwnThread, &shared, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(shared.ready, testui::WaitLimit), WAIT_OBJECT_0);
    ASSERT_NE(shared.control, nullptr);
    {
        Client reader(shared.control);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader.Name(), "Switch of the second thread");
        EXPECT_EQ(reader.Role(), ROLE_SYSTEM_CHECKBUTTON);
        SendMessageA(shared.control, BM_SETCHECK, 1, 0);
        EXPECT_EQ(reader.State() & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
        EXPECT_EQ(reader.DefaultAction(), "Uncheck");
    }
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread, testui::WaitLimit), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(shared.ready);

    ASSERT_TRUE(StillInItsApartment());
    KitShutdown();
    EXPECT_TRUE(StillInItsApartment()) << "the kit closed an apartment it did not open";
}
