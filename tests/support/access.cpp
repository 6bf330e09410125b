/*
 * Gives tests a screen reader's access to windows: Apartment puts the thread into a
 * single-threaded COM apartment, Client takes and owns one reference to a window's client
 * IAccessible, and its getters turn each answer into a std::string, a number, or "" / -1 /
 * E_POINTER when there is no object or the call fails. EventRecorder installs an out-of-context
 * WinEvent hook whose callback appends to one file-level vector, Recorded. Every recorder reads
 * and clears that same vector, and it is emptied when a recorder starts and again when one ends.
 */
#include "tests/support/access.h"

namespace testaccess {

namespace {

// The hook callback receives no pointer to a recorder, so events gather here, shared by every
// EventRecorder.
std::vector<WinEvent> Recorded;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    // With WINEVENT_OUTOFCONTEXT this runs on the hooking thread only while it pumps messages.
    Recorded.push_back(WinEvent{event, window, object, child});
}

}  // namespace

// opened_ is true only if CoInitializeEx succeeded, including S_FALSE for a thread already in an
// apartment. Each successful call is balanced by one CoUninitialize, and a failure such as
// RPC_E_CHANGED_MODE leaves nothing to undo.
Apartment::Apartment() : opened_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

Apartment::~Apartment()
{
    if (opened_) CoUninitialize();
}

Client::Client(HWND window)
{
    void* object = nullptr;
    // On failure object_ stays null, so the object tests false and every getter returns its
    // failure answer.
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), &object))) {
        object_ = static_cast<IAccessible*>(object);
    }
}

Client::~Client()
{
    if (object_) object_->Release();
}

IAccessible* Client::Take()
{
    // Clears object_, so the destructor no longer releases the reference the caller now holds.
    IAccessible* object = object_;
    object_ = nullptr;
    return object;
}

VARIANT ChildId(long id)
{
    // A VT_I4 variant holds no allocation, so it needs no VariantClear.
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::string TextOf(BSTR text)
{
    if (!text) return "";
    // A first call with no buffer returns the byte count needed. SysStringLen gives an explicit
    // length, so the count has no terminator and the string is sized exactly.
    int length = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(SysStringLen(text)), nullptr, 0, nullptr,
                                     nullptr);
    // A length of 0, from an empty text or a failed conversion, gives "".
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(SysStringLen(text)), &out[0], length, nullptr,
                            nullptr);
    }
    return out;
}

namespace {

template <class Getter> std::string Answer(IAccessible* object, Getter get)
{
    if (!object) return "";
    BSTR text = nullptr;
    HRESULT result = get(object, &text);
    // Only S_OK counts as an answer; S_FALSE or an error gives "". The BSTR is freed in either
    // case, and SysFreeString accepts null.
    std::string out = result == S_OK ? TextOf(text) : "";
    SysFreeString(text);
    return out;
}

long NumberOf(HRESULT result, const VARIANT& value)
{
    // For example, a role returned as a string variant (VT_BSTR) gives -1, as a failed call does.
    return result == S_OK && value.vt == VT_I4 ? value.lVal : -1;
}

}  // namespace

std::string Client::Name(long child) const
{
    return Answer(object_, [child](IAccessible* a, BSTR* t) { return a->get_accName(ChildId(child), t); });
}

std::string Client::Value(long child) const
{
    return Answer(object_, [child](IAccessible* a, BSTR* t) { return a->get_accValue(ChildId(child), t); });
}

std::string Client::DefaultAction(long child) const
{
    return Answer(object_, [child](IAccessible* a, BSTR* t) { return a->get_accDefaultAction(ChildId(child), t); });
}

long Client::Role(long child) const
{
    if (!object_) return -1;
    VARIANT role;
    VariantInit(&role);
    return NumberOf(object_->get_accRole(ChildId(child), &role), role);
}

long Client::State(long child) const
{
    if (!object_) return -1;
    VARIANT state;
    VariantInit(&state);
    return NumberOf(object_->get_accState(ChildId(child), &state), state);
}

long Client::ChildCount() const
{
    LONG count = 0;
    // Without an object, or on any answer other than S_OK, the count is -1.
    return object_ && object_->get_accChildCount(&count) == S_OK ? count : -1;
}

RECT Client::Location(long child) const
{
    RECT place = {0, 0, 0, 0};
    LONG x = 0, y = 0, width = 0, height = 0;
    if (object_ && object_->accLocation(&x, &y, &width, &height, ChildId(child)) == S_OK) {
        // accLocation gives left, top, width and height; for example x 10 and width 30 give right
        // 40.
        place = {x, y, x + width, y + height};
    }
    return place;
}

HRESULT Client::DoDefaultAction(long child) const
{
    return object_ ? object_->accDoDefaultAction(ChildId(child)) : E_POINTER;
}

HRESULT Client::SetValue(long child, const std::string& text) const
{
    if (!object_) return E_POINTER;
    // The text is widened byte by byte, one UTF-16 unit per char.
    std::wstring wide(text.begin(), text.end());
    BSTR value = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    HRESULT result = object_->put_accValue(ChildId(child), value);
    // The caller keeps ownership of an in-parameter BSTR, so it is freed here after the call.
    SysFreeString(value);
    return result;
}

EventRecorder::EventRecorder(DWORD process)
{
    // Clears the events of any earlier recorder, since the vector is shared.
    Recorded.clear();
    // Covers event ids from focus to value change, from `process` (0: any), on all of its threads.
    hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnWinEvent, process, 0,
                            WINEVENT_OUTOFCONTEXT);
}

EventRecorder::~EventRecorder()
{
    if (hook_) UnhookWinEvent(hook_);
    // Leaves nothing behind for the next recorder or test.
    Recorded.clear();
}

const std::vector<WinEvent>& EventRecorder::Events() const { return Recorded; }

std::vector<DWORD> EventRecorder::Of(HWND window) const
{
    std::vector<DWORD> events;
    for (const WinEvent& e : Recorded) {
        // Keeps only the window's client-object events, in the order they arrived.
        if (e.window == window && e.object == OBJID_CLIENT) events.push_back(e.event);
    }
    return events;
}

void EventRecorder::Clear() { Recorded.clear(); }

}  // namespace testaccess
