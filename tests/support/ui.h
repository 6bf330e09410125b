// Helpers for tests that drive real windows: a recording parent window, message pumps,
// pictures captured into memory, and message boxes closed without a person.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace testui {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A visible top-level window that records every message it receives (sent or posted)
// among the ones a control reports with: WM_COMMAND, WM_HSCROLL, WM_VSCROLL,
// WM_LBUTTONDBLCLK.
class RecordingParent {
public:
    RecordingParent(int width = 400, int height = 400);
    ~RecordingParent();
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    HWND hwnd() const { return window_; }
    // Dispatches whatever is queued for this thread, then returns what arrived since the
    // last Take().
    std::vector<Message> Take();
    // Makes the window the foreground window (focus-on-hover rules need it).
    void MakeForeground();

private:
    HWND window_;
};

// Dispatches every queued message of this thread (bounded: at most `limit` messages).
void Pump(int limit = 10000);

// A bound on a wait for something that must happen: generous, so that only a fault reaches
// it, never a slow machine.
const DWORD WaitLimit = 20000;

// Dispatches this thread's messages (timers and all) until `condition` holds, for at most
// `deadlineMs`. Returns whether it held.
bool PumpUntil(const std::function<bool()>& condition, DWORD deadlineMs = WaitLimit);

// Dispatches this thread's messages until a timer of this thread, set now to fire after
// `milliseconds`, has fired. Every timer that was due before it has fired first, so a test
// that checks that a timer no longer runs waits for this later event. False when it did not
// fire within `deadlineMs`.
bool PumpPastTimer(UINT milliseconds, DWORD deadlineMs = WaitLimit);

// Runs `hide`, which hides a window of this thread. When the window was shown in the
// foreground, then waits until another window has taken the foreground, its thread has
// answered a message (it has done what the activation asks of it), and the display server
// has answered a request made after both; and dispatches what the server sent back. A show
// after this keeps the foreground. (Under Wine the hide's focus changes come back from the X
// server, and the X focus moves to another process's window only when that process gets
// round to it; either, arriving after a show, would take the foreground from the window
// shown.) False when the foreground was not taken or the taker did not answer in time.
bool HideAndSettle(HWND window, const std::function<void()>& hide);

// Dispatches this thread's messages until a process ends, for at most `milliseconds`.
// Returns its exit code, or STILL_ACTIVE when it has not ended by then.
DWORD WaitWhilePumping(HANDLE process, DWORD milliseconds);

// A 32-bit top-down picture captured into memory.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row, as COLORREF (0x00BBGGRR)

    COLORREF At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Same(const Picture& other) const;
};

// Draws into a fresh memory DC (a 32-bit DIB section filled with `fill` first) and reads
// the pixels back.
Picture Render(int width, int height, const std::function<void(HDC, const RECT*)>& draw,
               COLORREF fill = RGB(255, 0, 255));

// Reads the pixels of a window's client area as they are on screen (GetDC + BitBlt).
Picture CaptureClient(HWND window);

// The picture with every pixel a zoom x zoom block: what a zoomed window shows of it.
Picture Magnified(const Picture& picture, int zoom);

// Reads the pixels of a bitmap.
Picture PictureOf(HBITMAP bitmap);

// How many more GDI objects the process can create: brushes are made until the system
// refuses one, then all are deleted again. Every object left behind takes one from this
// room, so two counts tell exactly how many were leaked between them. (Wine answers 0 to
// GetGuiResources.)
int GdiRoomLeft();

// Keys held in this thread's keyboard state while the object lives (Shift, Ctrl: what
// GetKeyState answers a control that reads them), as a user holds them while pressing another.
class HeldKeys {
public:
    explicit HeldKeys(std::vector<int> keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// Client coordinates packed as a mouse message's lParam.
inline LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// Closes every message box that this thread opens while it lives, pressing the given
// button, and records their captions and texts.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(int button = IDOK);
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    struct Box {
        std::string caption;
        std::string text;
    };
    const std::vector<Box>& Boxes() const;
};

// Runs a step for every dialog of this thread as it is activated (a message box, or a dialog
// of the program's own), from inside the activation, and records each: its caption and its
// longest static text (a box's message). The step may read and fill the dialog's controls and
// press a button (Press posts it); a dialog activated again, as when a box it opened closes,
// runs the step again.
class DialogDriver {
public:
    struct Seen {
        HWND window;
        std::string caption;
        std::string text;
    };
    explicit DialogDriver(std::function<void(const Seen&)> step);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    const std::vector<Seen>& Dialogs() const { return seen_; }
    static void Press(HWND dialog, int button);

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    std::function<void(const Seen&)> step_;
    std::vector<Seen> seen_;
    HHOOK hook_ = nullptr;
};

// Records the value messages (BM_SETCHECK, BM_GETCHECK, SBM_SETPOS, SBM_GETPOS,
// WM_SETTEXT, WM_USER+1) that a set of windows receive, through comctl32 subclassing.
class MessageSpy {
public:
    explicit MessageSpy(const std::vector<HWND>& windows);
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    struct Entry {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;  // the text of a WM_SETTEXT
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry> To(HWND window) const;
    void Clear() { entries_.clear(); }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    std::vector<HWND> windows_;
    std::vector<Entry> entries_;
};

}  // namespace testui
