/*
 * Runs the program in-process on the simulated card and reads back what it did. Start configures
 * the card, binds a watched copy of the card's device table and runs the program's start. The
 * watched entries track open handles in OpenDeviceHandles and count control calls on any other
 * handle in StrayCalls; Start resets both and RestartCard keeps them. The journal helpers name
 * SimRequests entries by group and command. The menu helpers find the pop-up that holds an item
 * and send WM_INITMENUPOPUP before reading its state, as opening it would.
 */
#include "tests/support/program.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/userprefs.h"
#include "kit/kit.h"
#include "mixer/meters.h"

namespace testprog {

namespace {

// The simulated card's device calls, watched: which device handles are open, and every
// control call on a handle that is not.
std::vector<HANDLE> OpenDeviceHandles;
// Counts control calls on a handle that is not in OpenDeviceHandles; Start sets it back to zero.
int StrayCalls = 0;

bool HeldOpen(HANDLE handle)
{
    return std::find(OpenDeviceHandles.begin(), OpenDeviceHandles.end(), handle) != OpenDeviceHandles.end();
}

HANDLE WINAPI WatchedCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templateFile)
{
    // Only a successful open is recorded; INVALID_HANDLE_VALUE is passed back unchanged.
    HANDLE handle = SimDeviceApi()->CreateFile(path, access, share, security, disposition, flags, templateFile);
    if (handle != INVALID_HANDLE_VALUE) OpenDeviceHandles.push_back(handle);
    return handle;
}

BOOL WINAPI WatchedIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                             LPDWORD returned, LPOVERLAPPED overlapped)
{
    // The call is still forwarded, so the card's answer reaches the program exactly as it would
    // without the watch.
    if (!HeldOpen(device)) ++StrayCalls;
    return SimDeviceApi()->IoControl(device, code, in, inSize, out, outSize, returned, overlapped);
}

BOOL WINAPI WatchedClose(HANDLE handle)
{
    // Removes every record of the handle, so after one close it counts as not held, even if it was
    // opened twice.
    OpenDeviceHandles.erase(std::remove(OpenDeviceHandles.begin(), OpenDeviceHandles.end(), handle),
                            OpenDeviceHandles.end());
    return SimDeviceApi()->Close(handle);
}

const DeviceApi* WatchedDeviceApi()
{
    // Built once, on the first call: a copy of the simulator's table with three entries replaced,
    // while the other entries call the simulator directly.
    static const DeviceApi api = [] {
        DeviceApi watched = *SimDeviceApi();
        watched.CreateFile = WatchedCreateFile;
        watched.IoControl = WatchedIoControl;
        watched.Close = WatchedClose;
        return watched;
    }();
    return &api;
}

}  // namespace

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

std::string BuiltProgramPath(const char* fileName)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof(self));
    std::string path = self;
    // Up from "<tree>\tests\test_x.exe" to "<tree>\".
    for (int level = 0; level < 2; ++level) path = path.substr(0, path.find_last_of("\\/"));
    return path + "\\" + fileName;
}

void ClearPlacement() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, ProgramKey); }

HWND Start(const std::string& scenario)
{
    std::string full = scenario;
    // A scenario without "store=" gets "store=none": "" becomes "store=none", and "a=1" becomes
    // "a=1;store=none".
    if (full.find("store=") == std::string::npos) full += (full.empty() ? "" : ";") + std::string("store=none");
    SimStart(full.c_str());
    // The watch is reset after the card starts and before the program's start, so its counts cover
    // only this run.
    OpenDeviceHandles.clear();
    StrayCalls = 0;
    BindDeviceApi(WatchedDeviceApi());
    HWND window = StartProgram(Instance());
    // Said where the test's output shows it: a start that fails is rare and needs its reason.
    if (!window) {
        fprintf(stderr, "the program did not start: error %lu\n", static_cast<unsigned long>(GetLastError()));
    }
    return window;
}

void RestartCard(const std::string& scenario)
{
    SimStart(scenario.c_str());
    // The handle list is kept, so the program's earlier handle still counts as held until the
    // program closes it.
    BindDeviceApi(WatchedDeviceApi());
}

int StrayDeviceCalls() { return StrayCalls; }

void ForgetProgramRun()
{
    for (int32_t& level : MeterLevels) level = 0;
    LastShownRate = 0;
    AlwaysOnTop = 0;
    SetWheelStep(8);
}

std::string RequestName(const SimRequest& r)
{
    struct Name {
        uint32_t group, command;
        const char* name;
    };
    // Searched in order; a pair missing from the table gives a name such as "Unknown(3,7)".
    static const Name names[] = {
        {1, 1, "Identify"},      {1, 2, "Attach"},     {1, 3, "Detach"},        {3, 1, "GetSettings"},
        {3, 2, "SetSettings"},   {3, 3, "MapStatus"},  {3, 4, "SetLatency"},    {3, 5, "GetLatency"},
        {3, 6, "RefreshStatus"}, {3, 10, "StoreSettings"},
    };
    for (const Name& n : names) {
        if (n.group == r.group && n.command == r.command) return n.name;
    }
    return "Unknown(" + std::to_string(r.group) + "," + std::to_string(r.command) + ")";
}

std::string RequestNames(const char* skipped)
{
    std::string names;
    for (const SimRequest& r : SimRequests()) {
        std::string name = RequestName(r);
        // The skip compares whole names, so passing "RefreshStatus" drops only the entries of that
        // name.
        if (skipped && name == skipped) continue;
        names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

std::string RequestNamesBesideTicks() { return RequestNames("RefreshStatus"); }

std::vector<SimRequest> RequestsNamed(const std::string& name)
{
    std::vector<SimRequest> out;
    for (const SimRequest& r : SimRequests()) {
        if (RequestName(r) == name) out.push_back(r);
    }
    return out;
}

MixerSettings RecordOf(const SimRequest& request)
{
    MixerSettings s;
    // Copies sizeof(MixerSettings) bytes from the entry's record field, byte for byte.
    memcpy(&s, request.record, sizeof(s));
    return s;
}

MixerSettings Defaults()
{
    MixerSettings s;
    FillFactoryDefaults(&s);
    return s;
}

void Ticks(int n)
{
    // Calls UpdateMeters directly, with no timer message and no message loop.
    for (int i = 0; i < n; ++i) UpdateMeters(MainWindow);
}

namespace {

// The pop-up of the menu bar that holds the item (directly or in a pop-up within it), and
// its position; null when none does.
HMENU PopupHolding(HWND window, UINT id, int* position)
{
    HMENU bar = GetMenu(window);
    int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(bar, i);
        // GetMenuState returns -1 when the pop-up does not hold the command; the index returned is
        // the pop-up's place in the menu bar.
        if (popup && GetMenuState(popup, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            *position = i;
            return popup;
        }
    }
    return nullptr;
}

UINT MenuStateUnopened(HWND window, UINT id) { return GetMenuState(GetMenu(window), id, MF_BYCOMMAND); }

UINT MenuState(HWND window, UINT id)
{
    OpenMenuOf(window, id);
    return MenuStateUnopened(window, id);
}

}  // namespace

void OpenMenuOf(HWND window, UINT id)
{
    int position = 0;
    HMENU popup = PopupHolding(window, id, &position);
    // WM_INITMENUPOPUP carries the pop-up, with its index in the bar in the low word and FALSE
    // ("not the window menu") in the high word; nothing is sent when no pop-up holds the item.
    if (popup) SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
}

bool MenuChecked(HWND window, UINT id) { return (MenuState(window, id) & MF_CHECKED) != 0; }

bool MenuGrayed(HWND window, UINT id) { return (MenuState(window, id) & MF_GRAYED) != 0; }

std::string MenuText(HWND window, UINT id)
{
    OpenMenuOf(window, id);
    char text[64] = {};
    // The buffer starts zeroed, so an item that is not found reads as "", and longer text is cut
    // to 63 characters.
    GetMenuStringA(GetMenu(window), id, text, sizeof(text), MF_BYCOMMAND);
    return text;
}

bool MenuCheckedUnopened(HWND window, UINT id) { return (MenuStateUnopened(window, id) & MF_CHECKED) != 0; }

bool MenuGrayedUnopened(HWND window, UINT id) { return (MenuStateUnopened(window, id) & MF_GRAYED) != 0; }

std::string MenuTextUnopened(HWND window, UINT id)
{
    char text[64] = {};
    GetMenuStringA(GetMenu(window), id, text, sizeof(text), MF_BYCOMMAND);
    return text;
}

}  // namespace testprog
