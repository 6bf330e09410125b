// The kit's accessible object: one COM implementation of IAccessible for every class, which
// reads everything through the control's window at each call, and the WinEvents that tell
// screen readers of changes.
#include "kit/access.h"

#include <oleacc.h>
#include <stdio.h>
#include <string.h>

#include <new>

// The interfaces by __uuidof: the import library of oleacc also names IID_IAccessible, as an
// import, and a plain reference to it can resolve to that import's thunk.

#include "kit/kit.h"
#include "kit/window.h"

namespace {

// What the host gave a control, and its object once a client has asked for it.
const char NameProperty[] = "OstraKitName";
const char LawProperty[] = "OstraKitLaw";
const char ObjectProperty[] = "OstraKitAccessible";

// A class row without a description: a plain client area with no value.
const KitAccessInfo PlainClient = KitAccessOf(ROLE_SYSTEM_CLIENT);

const size_t ValueTextSize = sizeof(KitShownValue().value);
const size_t NameTextSize = 128;
const size_t LongestValueFromClient = 64;  // characters of a put_accValue text

const KitAccessInfo* AccessOf(const KitClassInfo* row) { return row && row->access ? row->access : &PlainClient; }

const KitValueLaw* LawOf(HWND window) { return static_cast<const KitValueLaw*>(GetPropA(window, LawProperty)); }

BSTR ToBstr(const char* text)
{
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return nullptr;
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(length - 1));
    if (!out) return nullptr;
    MultiByteToWideChar(CP_ACP, 0, text, -1, out, length);
    return out;
}

HRESULT AnswerText(const char* text, BSTR* out)
{
    *out = ToBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A client's text, bounded; false when it is missing or too long.
bool FromBstr(BSTR text, char* out, size_t size)
{
    if (!text) return false;
    UINT length = SysStringLen(text);
    if (length == 0 || length >= size) return false;
    int written = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out, static_cast<int>(size - 1),
                                      nullptr, nullptr);
    if (written <= 0) return false;
    out[written] = '\0';
    return strlen(out) == static_cast<size_t>(written);
}

void SetChildVariant(VARIANT* out, long child)
{
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = child;
}

// The rectangle of the control (child 0) or of a part, in screen pixels: the window's
// rectangle, or the part's place in the control's client coordinates put on screen.
void ScreenPlace(HWND window, const KitAccessInfo* access, const void* record, long child, RECT* place)
{
    GetWindowRect(window, place);
    if (child == CHILDID_SELF || !access->partPlace || !record) return;
    RECT client, part;
    KitClientRect(window, &client);
    access->partPlace(record, &client, child, &part);
    KitClientRectOnScreen(window, &part, place);
}

DWORD StatesOf(HWND window, const KitAccessInfo* access, const void* record, long child)
{
    DWORD states = 0;
    if (!IsWindowVisible(window)) states |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window)) states |= STATE_SYSTEM_UNAVAILABLE;
    if (child == CHILDID_SELF) {
        bool stop = (GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP) != 0;
        if (access->takesFocus || stop) states |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == window) states |= STATE_SYSTEM_FOCUSED;
    }
    if (record && access->states) states |= access->states(record, child);
    return states;
}

bool ValueOf(const KitAccessInfo* access, const void* record, long child, const KitValueLaw* law, char* text,
             size_t size)
{
    text[0] = '\0';
    if (!record || !access->value) return false;
    return access->value(record, child, law, text, size);
}

class KitAccessible final : public IAccessible {
public:
    KitAccessible(HWND window, const KitClassInfo* row) : references_(1), window_(window), row_(row) {}
    KitAccessible(const KitAccessible&) = delete;
    KitAccessible& operator=(const KitAccessible&) = delete;

    // The window is gone: from now on every call answers CO_E_OBJNOTCONNECTED.
    void Disconnect() { window_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IDispatch) && riid != __uuidof(IAccessible)) return E_NOINTERFACE;
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // No type information: clients call the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Connected()) return CO_E_OBJNOTCONNECTED;
        // The client area's parent is the window's own object, which the system provides.
        return AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        if (!Connected()) return CO_E_OBJNOTCONNECTED;
        *count = Access()->parts;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        // The parts are simple elements of this object, with no object of their own.
        return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        if (id != CHILDID_SELF) return AnswerText(Access()->partNames[id - 1], out);
        char name[NameTextSize];
        if (!KitAccessibleName(window_, name, sizeof(name))) return S_FALSE;
        return AnswerText(name, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        char value[ValueTextSize];
        if (!ValueOf(Access(), KitGetState(window_), id, LawOf(window_), value, sizeof(value))) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return AnswerText(value, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override { return NoText(child, out); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role) return E_POINTER;
        VariantInit(role);
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        const KitAccessInfo* access = Access();
        DWORD value = access->role;
        if (id != CHILDID_SELF) value = access->partRole;
        else if (access->roleOf) value = access->roleOf(window_);
        SetChildVariant(role, static_cast<long>(value));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state) return E_POINTER;
        VariantInit(state);
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        SetChildVariant(state, static_cast<long>(StatesOf(window_, Access(), KitGetState(window_), id)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override { return NoText(child, out); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        long id = 0;
        HRESULT checked = Check(child, &id);
        return checked != S_OK ? checked : DISP_E_MEMBERNOTFOUND;
    }
    // The controls have no access keys of their own.
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        HRESULT checked = Check(child, &id);
        return checked != S_OK ? checked : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override
    {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Connected()) return CO_E_OBJNOTCONNECTED;
        if (GetFocus() != window_) return S_FALSE;
        SetChildVariant(out, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override
    {
        if (!out) return E_POINTER;
        VariantInit(out);
        return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        const char* action = ActionName(id);
        return action ? AnswerText(action, out) : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        if (flags != SELFLAG_TAKEFOCUS) return flags & ~0x1F ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
        if (id != CHILDID_SELF || !(StatesOf(window_, Access(), KitGetState(window_), id) & STATE_SYSTEM_FOCUSABLE)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        SetFocus(window_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        RECT place;
        ScreenPlace(window_, Access(), KitGetState(window_), id, &place);
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    // Among the parts only: from the control to its first or last part, from a part to the
    // one before or after it. The control's neighbours are the system's to find.
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        if (!end) return E_POINTER;
        VariantInit(end);
        long id = 0;
        HRESULT checked = Check(start, &id);
        if (checked != S_OK) return checked;
        long parts = Access()->parts;
        long to = 0;
        if (id == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD) to = 1;
            else if (direction == NAVDIR_LASTCHILD) to = parts;
            else if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT) {
            to = id + 1;
        } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT) {
            to = id - 1;
        } else if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) {
            return E_INVALIDARG;
        }
        if (to < 1 || to > parts) return S_FALSE;
        SetChildVariant(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override
    {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Connected()) return CO_E_OBJNOTCONNECTED;
        POINT point = {x, y};
        const KitAccessInfo* access = Access();
        const void* record = KitGetState(window_);
        RECT place;
        ScreenPlace(window_, access, record, CHILDID_SELF, &place);
        if (!PtInRect(&place, point)) return S_FALSE;
        for (long part = 1; part <= access->parts; ++part) {
            ScreenPlace(window_, access, record, part, &place);
            if (PtInRect(&place, point)) {
                SetChildVariant(out, part);
                return S_OK;
            }
        }
        SetChildVariant(out, CHILDID_SELF);
        return S_OK;
    }
    // The click of the control, sent to it as BM_CLICK: the same road as the user's click.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        if (!ActionName(id)) return DISP_E_MEMBERNOTFOUND;
        SendMessageA(window_, BM_CLICK, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR) override
    {
        long id = 0;
        HRESULT checked = Check(child, &id);
        return checked != S_OK ? checked : DISP_E_MEMBERNOTFOUND;
    }
    // A level or position for the control or one of its parts, read by the host's law, taken
    // as the user's drag is taken.
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR text) override
    {
        long id = 0;
        HRESULT checked = Check(child, &id);
        if (checked != S_OK) return checked;
        const KitAccessInfo* access = Access();
        void* record = KitGetState(window_);
        if (!access->setPosition || !record) return DISP_E_MEMBERNOTFOUND;
        char value[LongestValueFromClient + 1];
        int position = 0;
        if (!FromBstr(text, value, sizeof(value)) || !KitParsePosition(LawOf(window_), value, &position)) {
            return E_INVALIDARG;
        }
        KitShownValue before = KitShownValueOf(row_, window_);
        access->setPosition(window_, record, id, position);
        if (IsWindow(window_)) KitAnnounceChange(row_, window_, before);
        return S_OK;
    }

private:
    ~KitAccessible() = default;

    bool Connected() const { return window_ && IsWindow(window_); }
    const KitAccessInfo* Access() const { return AccessOf(row_); }

    // The child a client names: the control itself (0) or one of its parts.
    HRESULT Check(const VARIANT& child, long* id) const
    {
        if (!Connected()) return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal < 0 || child.lVal > Access()->parts) return E_INVALIDARG;
        *id = child.lVal;
        return S_OK;
    }

    HRESULT NoText(const VARIANT& child, BSTR* out) const
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        HRESULT checked = Check(child, &id);
        return checked != S_OK ? checked : DISP_E_MEMBERNOTFOUND;
    }

    const char* ActionName(long id) const
    {
        const KitAccessInfo* access = Access();
        const void* record = KitGetState(window_);
        if (id != CHILDID_SELF || !access->actionName || !record) return nullptr;
        return access->actionName(window_, record);
    }

    LONG references_;
    HWND window_;
    const KitClassInfo* row_;
};

KitAccessible* ObjectOf(HWND window) { return static_cast<KitAccessible*>(GetPropA(window, ObjectProperty)); }

// The window's object, made at the first request and kept until the window goes: one
// reference is the window's own.
KitAccessible* WindowObject(const KitClassInfo* row, HWND window)
{
    KitAccessible* object = ObjectOf(window);
    if (object) return object;
    object = new (std::nothrow) KitAccessible(window, row);
    if (!object) return nullptr;
    if (!SetPropA(window, ObjectProperty, object)) {
        object->Release();
        return nullptr;
    }
    return object;
}

// Whether this thread is in a COM apartment, which its host opened: only there can the
// object be handed to a client. (A thread of a process whose multithreaded apartment exists
// is in it without asking.)
bool InApartment()
{
    IUnknown* context = nullptr;
    if (FAILED(CoGetObjectContext(__uuidof(IUnknown), reinterpret_cast<void**>(&context)))) return false;
    context->Release();
    return true;
}

void AnnounceIf(bool changed, DWORD event, HWND window)
{
    if (changed) NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace

void KitSetAccessibleName(HWND window, const char* name)
{
    if (name) SetPropA(window, NameProperty, const_cast<char*>(name));
    else RemovePropA(window, NameProperty);
}

void KitSetValueLaw(HWND window, const KitValueLaw* law)
{
    if (law) SetPropA(window, LawProperty, const_cast<KitValueLaw*>(law));
    else RemovePropA(window, LawProperty);
}

bool KitAccessibleName(HWND window, char* name, size_t size)
{
    if (size == 0) return false;
    name[0] = '\0';
    if (GetWindowTextA(window, name, static_cast<int>(size)) > 0) return true;
    const char* given = static_cast<const char*>(GetPropA(window, NameProperty));
    if (!given || !given[0]) return false;
    lstrcpynA(name, given, static_cast<int>(size));
    return true;
}

void KitPositionText(const KitValueLaw* law, int position, char* text, size_t size)
{
    if (size == 0) return;
    text[0] = '\0';
    if (law && law->text) law->text(position, text, size);
    else snprintf(text, size, "%d", position);
}

bool KitParsePosition(const KitValueLaw* law, const char* text, int* position)
{
    if (!text) return false;
    if (law && law->parse) return law->parse(text, position);
    const int longestDigits = 9;  // any such number fits an int
    const char* c = text;
    bool negative = *c == '-';
    if (*c == '+' || *c == '-') ++c;
    int value = 0, digits = 0;
    for (; *c >= '0' && *c <= '9'; ++c, ++digits) {
        if (digits == longestDigits) return false;
        value = value * 10 + (*c - '0');
    }
    if (digits == 0 || *c != '\0') return false;
    *position = negative ? -value : value;
    return true;
}

bool KitValueText(const char* shown, char* text, size_t size)
{
    if (size == 0) return false;
    lstrcpynA(text, shown ? shown : "", static_cast<int>(size));
    return true;
}

const char* KitPressAction(HWND, const void*) { return "Press"; }

LRESULT KitAnswerGetObject(const KitClassInfo* row, HWND window, WPARAM wParam, LPARAM lParam)
{
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) {
        return DefWindowProcA(window, WM_GETOBJECT, wParam, lParam);
    }
    if (!InApartment()) return DefWindowProcA(window, WM_GETOBJECT, wParam, lParam);
    KitAccessible* object = WindowObject(row, window);
    if (!object) return 0;
    return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
}

void KitAccessWindowDestroyed(HWND window)
{
    KitAccessible* object = ObjectOf(window);
    if (object) {
        RemovePropA(window, ObjectProperty);
        object->Disconnect();
        // Clients in other processes hold the object through COM's stub: cut them off, so
        // that their references go and the object ends.
        CoDisconnectObject(static_cast<IAccessible*>(object), 0);
        object->Release();
    }
    RemovePropA(window, NameProperty);
    RemovePropA(window, LawProperty);
}

bool KitMayChangeValue(UINT message)
{
    switch (message) {
    case BM_SETCHECK:
    case BM_CLICK:
    case SBM_SETPOS:
    case SBM_GETPOS:  // a slider brings its value back into range when it is read
    case WM_SETTEXT:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
        return true;
    default:
        return false;
    }
}

KitShownValue KitShownValueOf(const KitClassInfo* row, HWND window)
{
    KitShownValue shown;
    const KitAccessInfo* access = AccessOf(row);
    const void* record = KitGetState(window);
    shown.states = record && access->states ? access->states(record, CHILDID_SELF) : 0;
    // Positions as whole numbers: a change of them is a change of the host's texts too, and
    // the host's law is not looked up on every message.
    ValueOf(access, record, CHILDID_SELF, nullptr, shown.value, sizeof(shown.value));
    return shown;
}

void KitAnnounceChange(const KitClassInfo* row, HWND window, const KitShownValue& before)
{
    if (!IsWindow(window)) return;
    KitShownValue now = KitShownValueOf(row, window);
    AnnounceIf(now.states != before.states, EVENT_OBJECT_STATECHANGE, window);
    AnnounceIf(strcmp(now.value, before.value) != 0, EVENT_OBJECT_VALUECHANGE, window);
}
