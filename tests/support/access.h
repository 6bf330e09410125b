// A screen reader's view of windows, for the tests: the accessible object of a window's
// client area taken as a screen reader takes it (AccessibleObjectFromWindow, through COM,
// from this process or another), and the WinEvents an out-of-context hook receives.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace testaccess {

// This thread in a COM apartment while the object lives.
class Apartment {
public:
    Apartment();
    ~Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

private:
    bool opened_;
};

// The client object of a window, as a screen reader gets it; released at the end.
class Client {
public:
    explicit Client(HWND window);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    IAccessible* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Gives the object up to the caller, who releases it.
    IAccessible* Take();

    // The properties of the control (child 0) or a part; "" when the call does not answer S_OK.
    std::string Name(long child = CHILDID_SELF) const;
    std::string Value(long child = CHILDID_SELF) const;
    std::string DefaultAction(long child = CHILDID_SELF) const;
    long Role(long child = CHILDID_SELF) const;   // -1 when the call fails
    long State(long child = CHILDID_SELF) const;  // -1 when the call fails
    long ChildCount() const;                      // -1 when the call fails
    // The rectangle on screen; empty when the call fails.
    RECT Location(long child = CHILDID_SELF) const;
    HRESULT DoDefaultAction(long child = CHILDID_SELF) const;
    HRESULT SetValue(long child, const std::string& text) const;

private:
    IAccessible* object_ = nullptr;
};

// A child id as a VARIANT.
VARIANT ChildId(long id);
// A BSTR's text, and the text of a call's answer (released).
std::string TextOf(BSTR text);

struct WinEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};

// The WinEvents from EVENT_OBJECT_FOCUS to EVENT_OBJECT_VALUECHANGE that an out-of-context
// hook of this thread receives from a process (0: every process) while the recorder lives;
// they arrive as this thread pumps its messages.
class EventRecorder {
public:
    explicit EventRecorder(DWORD process = 0);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    explicit operator bool() const { return hook_ != nullptr; }
    const std::vector<WinEvent>& Events() const;
    // The events of a window's client object, in order.
    std::vector<DWORD> Of(HWND window) const;
    void Clear();

private:
    HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace testaccess
