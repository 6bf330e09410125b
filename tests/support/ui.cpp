/*
 * Implements the test helpers for real windows, all on the calling thread. RecordingParent,
 * MessageBoxCloser and DialogDriver keep their state in file-scope variables that a window
 * procedure or CBT hook reads, so the newest instance of each takes that state over. Pictures pass
 * through DibCanvas, a 32-bit top-down DIB section whose bytes are read back as COLORREFs. Every
 * pump ends in Pump, which translates and dispatches the way a program's message loop does.
 */
#include "tests/support/ui.h"

#include <string.h>

#include <commctrl.h>

namespace testui {

namespace {

const char RecordingParentClass[] = "OstraTestRecordingParent";
// Points at the store behind every RecordingParent. It is null before the first parent is made and
// after a parent is destroyed, and RecordingProc drops what arrives then.
std::vector<Message>* Recorded = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_LBUTTONDBLCLK:
        // Recorded messages are answered with 0 here and never reach DefWindowProc.
        if (Recorded) Recorded->push_back(Message{message, wParam, lParam});
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

RecordingParent::RecordingParent(int width, int height)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc.lpszClassName = RecordingParentClass;
    RegisterClassA(&wc);  // fails harmlessly when already registered
    // The store is static, so a new parent clears whatever an earlier one had recorded and records
    // into the same vector.
    static std::vector<Message> store;
    store.clear();
    Recorded = &store;
    window_ = CreateWindowExA(0, RecordingParentClass, "test parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Pumping after the foreground change dispatches the activation messages before the
    // constructor returns.
    MakeForeground();
    Pump();
}

RecordingParent::~RecordingParent()
{
    DestroyWindow(window_);
    // Dispatches what the destruction left queued before the pointer is cleared.
    Pump();
    Recorded = nullptr;
}

std::vector<Message> RecordingParent::Take()
{
    Pump();
    std::vector<Message> out;
    // The swap hands back the messages and leaves the store empty, so each Take returns only what
    // came after the one before.
    out.swap(*Recorded);
    return out;
}

void RecordingParent::MakeForeground()
{
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    Pump();
}

HeldKeys::HeldKeys(std::vector<int> keys)
{
    GetKeyboardState(saved_);
    BYTE held[256];
    memcpy(held, saved_, sizeof(held));
    // The mask keeps a key code inside the 256-entry table, and 0x80 is the high bit that reads as
    // down. For example, VK_SHIFT (0x10) sets held[0x10] to 0x80.
    for (int key : keys) held[key & 0xFF] = 0x80;
    SetKeyboardState(held);
}

// Restores the whole table as it was at construction, including entries changed by other means in
// between.
HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

void Pump(int limit)
{
    MSG msg;
    // The limit ends the loop even while messages keep arriving, such as from a window that
    // reposts to itself.
    for (int i = 0; i < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& condition, DWORD deadlineMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (condition()) return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
        DWORD waited = GetTickCount() - start;
        if (waited >= deadlineMs) return false;
        // A message wakes the wait at once; a condition that no message of this thread
        // announces (another process's work) is looked at again every few milliseconds.
        DWORD nap = deadlineMs - waited < 10 ? deadlineMs - waited : 10;
        // The wake reason is ignored, because every pass pumps and checks the condition anyway.
        // For example, with a 20000 ms deadline and 19995 ms waited, the nap is 5 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, nap, QS_ALLINPUT);
    }
}

namespace {

// Id of the last fence timer that fired. It is reset before each fence so that an earlier fence's
// id cannot match.
UINT_PTR FiredFence = 0;

void CALLBACK OnFence(HWND, UINT, UINT_PTR id, DWORD) { FiredFence = id; }

}  // namespace

bool PumpPastTimer(UINT milliseconds, DWORD deadlineMs)
{
    FiredFence = 0;
    // A thread timer with no window. SetTimer chooses the id, and OnFence runs from
    // DispatchMessage inside the pump.
    UINT_PTR fence = SetTimer(nullptr, 0, milliseconds, OnFence);
    if (!fence) return false;
    bool fired = PumpUntil([fence] { return FiredFence == fence; }, deadlineMs);
    // Killed whether it fired or not, so a fence that missed the deadline cannot fire later.
    KillTimer(nullptr, fence);
    return fired;
}

bool HideAndSettle(HWND window, const std::function<void()>& hide)
{
    // Only a window that is shown and in the foreground hands the foreground to another. Otherwise
    // the hide alone is enough.
    bool handsOn = IsWindowVisible(window) && GetForegroundWindow() == window;
    hide();
    if (!handsOn) return true;
    HWND taker = nullptr;
    // The condition stores the new foreground window so the next step can send it a message.
    if (!PumpUntil([&taker, window] { return (taker = GetForegroundWindow()) != nullptr && taker != window; })) {
        return false;
    }
    DWORD_PTR answer = 0;
    // A hung or slow taker makes this return false after WaitLimit instead of blocking the test.
    // An answer to WM_NULL means the taker's thread has got through everything queued before it.
    if (!SendMessageTimeoutA(taker, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, WaitLimit, &answer)) return false;
    // Sends this thread's own requests on, then reads a pixel of the screen: a request that
    // the display server answers, so that it has dealt with what reached it before.
    Pump();
    HDC screen = GetDC(nullptr);
    GetPixel(screen, 0, 0);
    ReleaseDC(nullptr, screen);
    Pump();
    return true;
}

DWORD WaitWhilePumping(HANDLE process, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        DWORD waited = GetTickCount() - start;
        // STILL_ACTIVE on timeout is the same value GetExitCodeProcess gives a process that is
        // still running.
        if (waited >= milliseconds) return STILL_ACTIVE;
        // Wakes when the process handle is signalled or input arrives. Input leads to a pump and
        // another wait for the time that remains.
        DWORD wake = MsgWaitForMultipleObjects(1, &process, FALSE, milliseconds - waited, QS_ALLINPUT);
        if (wake == WAIT_OBJECT_0) break;
        Pump();
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
}

bool Picture::Same(const Picture& other) const
{
    // Needs equal sizes and every pixel identical, with no tolerance.
    return width == other.width && height == other.height && pixels == other.pixels;
}

namespace {

// A 32-bit top-down DIB section selected into a memory DC; restores and deletes on exit.
struct DibCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
    int width = 0;
    int height = 0;

    DibCanvas(int w, int h) : width(w), height(h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        // A negative height makes the DIB top-down, so row 0 is the top and pixel (x, y) sits at
        // y*width+x.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(dc, bitmap);
    }
    ~DibCanvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    Picture Read() const
    {
        // Finishes any batched GDI drawing before the bits are read directly.
        GdiFlush();
        Picture p;
        p.width = width;
        p.height = height;
        p.pixels.resize(size_t(width) * size_t(height));
        const unsigned char* src = static_cast<const unsigned char*>(bits);
        for (size_t i = 0; i < p.pixels.size(); ++i) {
            // The DIB holds each pixel as the bytes B, G, R and an unused fourth. RGB reorders
            // them into 0x00BBGGRR and drops the fourth.
            p.pixels[i] = RGB(src[4 * i + 2], src[4 * i + 1], src[4 * i + 0]);
        }
        return p;
    }
};

}  // namespace

Picture Render(int width, int height, const std::function<void(HDC, const RECT*)>& draw, COLORREF fill)
{
    DibCanvas canvas(width, height);
    RECT rc = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    // Filling first makes every pixel the draw callback leaves alone show the fill colour, magenta
    // by default.
    FillRect(canvas.dc, &rc, brush);
    DeleteObject(brush);
    draw(canvas.dc, &rc);
    return canvas.Read();
}

Picture CaptureClient(HWND window)
{
    RECT rc;
    GetClientRect(window, &rc);
    // GetClientRect gives left and top as 0, so right and bottom are the width and height.
    DibCanvas canvas(rc.right, rc.bottom);
    HDC dc = GetDC(window);
    BitBlt(canvas.dc, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return canvas.Read();
}

Picture Magnified(const Picture& picture, int zoom)
{
    Picture out;
    out.width = picture.width * zoom;
    out.height = picture.height * zoom;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Integer division maps each output pixel to its source. With zoom 2, x values 0 and 1
        // read source column 0, and 2 and 3 read column 1.
        for (int x = 0; x < out.width; ++x) out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = picture.At(x / zoom, y / zoom);
    }
    return out;
}

Picture PictureOf(HBITMAP bitmap)
{
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof(bm), &bm);
    // The canvas takes the bitmap's own size, and BitBlt converts the bitmap's depth into the
    // 32-bit layout.
    DibCanvas canvas(bm.bmWidth, bm.bmHeight);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(canvas.dc, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return canvas.Read();
}

int GdiRoomLeft()
{
    std::vector<HBRUSH> made;
    // 70000 caps the count. A lower system limit ends the loop at the first brush that fails.
    made.reserve(70000);
    while (made.size() < 70000) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (!brush) break;
        made.push_back(brush);
    }
    // Every brush is deleted before returning, so the count itself uses up no room.
    for (HBRUSH brush : made) DeleteObject(brush);
    return static_cast<int>(made.size());
}

namespace {

HHOOK BoxHook = nullptr;
// The button that BoxCbtProc presses, set by the newest MessageBoxCloser.
int BoxButton = IDOK;
std::vector<MessageBoxCloser::Box> BoxesSeen;

BOOL CALLBACK LongestStatic(HWND child, LPARAM lParam)
{
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") == 0) {
        char text[1024] = {};
        GetWindowTextA(child, text, sizeof(text));
        std::string* best = reinterpret_cast<std::string*>(lParam);
        // Keeps the longest Static text; a tie keeps the one found first.
        if (strlen(text) > best->size()) *best = text;
    }
    return TRUE;
}

LRESULT CALLBACK BoxCbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char cls[32] = {};
        GetClassNameA(box, cls, sizeof(cls));
        // Any dialog of this thread with the "#32770" class is recorded and pressed, not only
        // message boxes.
        if (lstrcmpA(cls, "#32770") == 0) {
            MessageBoxCloser::Box seen;
            char caption[256] = {};
            GetWindowTextA(box, caption, sizeof(caption));
            seen.caption = caption;
            EnumChildWindows(box, LongestStatic, reinterpret_cast<LPARAM>(&seen.text));
            BoxesSeen.push_back(seen);
            // Posted rather than sent, so the click is handled once the activation is over and the
            // box's own loop runs.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(BoxButton, BN_CLICKED), 0);
        }
    }
    return CallNextHookEx(BoxHook, code, wParam, lParam);
}

}  // namespace

MessageBoxCloser::MessageBoxCloser(int button)
{
    BoxButton = button;
    // Cleared here, so Boxes reports only what was seen since this closer was made.
    BoxesSeen.clear();
    // A thread hook, so it sees only windows of the calling thread.
    BoxHook = SetWindowsHookExA(WH_CBT, BoxCbtProc, nullptr, GetCurrentThreadId());
}

MessageBoxCloser::~MessageBoxCloser()
{
    UnhookWindowsHookEx(BoxHook);
    BoxHook = nullptr;
}

const std::vector<MessageBoxCloser::Box>& MessageBoxCloser::Boxes() const { return BoxesSeen; }

namespace {

DialogDriver* ActiveDriver = nullptr;

}  // namespace

DialogDriver::DialogDriver(std::function<void(const Seen&)> step) : step_(std::move(step))
{
    // The static Hook reaches its driver only through this pointer.
    ActiveDriver = this;
    hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

DialogDriver::~DialogDriver()
{
    if (hook_) UnhookWindowsHookEx(hook_);
    // Clears the pointer only when it is still its own, so a newer driver stays active.
    if (ActiveDriver == this) ActiveDriver = nullptr;
}

void DialogDriver::Press(HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

LRESULT CALLBACK DialogDriver::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    DialogDriver* driver = ActiveDriver;
    if (code == HCBT_ACTIVATE && driver) {
        HWND dialog = reinterpret_cast<HWND>(wParam);
        char cls[32] = {};
        GetClassNameA(dialog, cls, sizeof(cls));
        if (lstrcmpA(cls, "#32770") == 0) {
            Seen seen = {dialog, "", ""};
            char caption[256] = {};
            GetWindowTextA(dialog, caption, sizeof(caption));
            seen.caption = caption;
            EnumChildWindows(dialog, LongestStatic, reinterpret_cast<LPARAM>(&seen.text));
            driver->seen_.push_back(seen);
            // The step runs inside HCBT_ACTIVATE, before the dialog is active. That is why Press
            // posts its click rather than sending it.
            if (driver->step_) driver->step_(seen);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

MessageSpy::MessageSpy(const std::vector<HWND>& windows) : windows_(windows)
{
    // Subclass id 1, with this spy as the reference data that Proc reads back.
    for (HWND w : windows_) SetWindowSubclass(w, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

MessageSpy::~MessageSpy()
{
    for (HWND w : windows_) {
        // Skips windows that are already destroyed.
        if (IsWindow(w)) RemoveWindowSubclass(w, Proc, 1);
    }
}

std::vector<MessageSpy::Entry> MessageSpy::To(HWND window) const
{
    std::vector<Entry> out;
    for (const Entry& e : entries_) {
        if (e.window == window) out.push_back(e);
    }
    return out;
}

LRESULT CALLBACK MessageSpy::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    switch (message) {
    case BM_SETCHECK:
    case BM_GETCHECK:
    case SBM_SETPOS:
    case SBM_GETPOS:
    case WM_SETTEXT:
    case WM_USER + 1: {
        Entry e = {hwnd, message, wParam, lParam, std::string()};
        // The text is copied only for a WM_SETTEXT with a non-null pointer, and before the message
        // reaches the window.
        if (message == WM_SETTEXT && lParam) e.text = reinterpret_cast<const char*>(lParam);
        reinterpret_cast<MessageSpy*>(data)->entries_.push_back(e);
        break;
    }
    }
    // Every message, recorded or not, goes on to the window's own procedure unchanged.
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace testui
