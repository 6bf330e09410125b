// What screen readers see of the kit's controls. Every kit window answers WM_GETOBJECT for
// its client area with one accessible object (Microsoft Active Accessibility), the same for
// all classes: name, role, state, value, location, default action, and the simple parts of
// a control (the fader's two sides). Each class describes its windows with a KitAccessInfo
// beside its code; the host names its controls, which carry no text of their own, and may
// give a control the law by which its positions read as the host shows them.
//
// The objects live in the COM apartment of the thread that runs the control's window, which
// its host opens (CoInitializeEx, on each thread that runs kit windows, before a screen
// reader may ask, and closed by the host on that thread): the kit opens and closes none. On
// a thread that is in no apartment a control answers as the system's plain window would.
//
// Whenever a control's state or value changes, by any road, the shared window procedure
// raises the matching WinEvent for the control's client object (the system itself raises
// EVENT_OBJECT_FOCUS when the focus moves). Level messages for the peak bars are not values
// and raise nothing.
#pragma once

#include <windows.h>
#include <stddef.h>

// How a host shows a control's positions (a level in dB, say) and reads them back.
struct KitValueLaw {
    // The text of a position, into text (size bytes, size > 0).
    void (*text)(int position, char* text, size_t size);
    // The position a text names; false when it names none (the control then changes nothing).
    bool (*parse)(const char* text, int* position);
};

// What a class tells the accessible object about its windows, defined in the class's unit
// and written with the builder below, so that a row names what it answers:
//
//   const KitAccessInfo ToggleAccess =
//       KitAccessOf(ROLE_SYSTEM_CHECKBUTTON).TakesFocus().RoleBy(ToggleRole).StatesBy(ToggleStates);
//
// The functions read the window's record (never null when they are called).
struct KitAccessInfo {
    DWORD role = 0;            // ROLE_SYSTEM_..., unless roleOf says otherwise
    bool takesFocus = false;   // the class takes the keyboard focus itself (a press, a hover)
    int parts = 0;             // simple children, ids 1..parts (0: none)
    const char* const* partNames = nullptr;
    DWORD partRole = 0;
    // The role from the window's style (the switch: radio or check button); null: role.
    DWORD (*roleOf)(HWND window) = nullptr;
    // STATE_SYSTEM_CHECKED, STATE_SYSTEM_MIXED of the control (child 0) or a part; null: none.
    DWORD (*states)(const void* record, long child) = nullptr;
    // The value text of the control or a part, its positions written by KitPositionText with
    // law; false when it has none. null: the class has no value.
    bool (*value)(const void* record, long child, const KitValueLaw* law, char* text, size_t size) = nullptr;
    // The place of a part within the client rectangle; null: the whole client area.
    void (*partPlace)(const void* record, const RECT* client, long child, RECT* place) = nullptr;
    // The name of the default action, which BM_CLICK performs as a click does; null: none.
    const char* (*actionName)(HWND window, const void* record) = nullptr;
    // Puts the control (child 0: every side) or a part at a position, through the road a
    // drag takes: the same notification to the host. null: its value cannot be set.
    void (*setPosition)(HWND window, void* record, long child, int position) = nullptr;

    // The builder's steps: each answers the row with one more thing said.
    constexpr KitAccessInfo TakesFocus() const
    {
        KitAccessInfo row = *this;
        row.takesFocus = true;
        return row;
    }
    constexpr KitAccessInfo Parts(int count, const char* const* names, DWORD role) const
    {
        KitAccessInfo row = *this;
        row.parts = count;
        row.partNames = names;
        row.partRole = role;
        return row;
    }
    constexpr KitAccessInfo RoleBy(DWORD (*of)(HWND)) const
    {
        KitAccessInfo row = *this;
        row.roleOf = of;
        return row;
    }
    constexpr KitAccessInfo StatesBy(DWORD (*of)(const void*, long)) const
    {
        KitAccessInfo row = *this;
        row.states = of;
        return row;
    }
    constexpr KitAccessInfo ValueBy(bool (*of)(const void*, long, const KitValueLaw*, char*, size_t)) const
    {
        KitAccessInfo row = *this;
        row.value = of;
        return row;
    }
    constexpr KitAccessInfo PartPlaceBy(void (*of)(const void*, const RECT*, long, RECT*)) const
    {
        KitAccessInfo row = *this;
        row.partPlace = of;
        return row;
    }
    constexpr KitAccessInfo ActionBy(const char* (*of)(HWND, const void*)) const
    {
        KitAccessInfo row = *this;
        row.actionName = of;
        return row;
    }
    constexpr KitAccessInfo PositionSetBy(void (*of)(HWND, void*, long, int)) const
    {
        KitAccessInfo row = *this;
        row.setPosition = of;
        return row;
    }
};

// The start of a row: a control of the role that says nothing else.
constexpr KitAccessInfo KitAccessOf(DWORD role)
{
    KitAccessInfo row;
    row.role = role;
    return row;
}

// Names a control for screen readers, when it has no window text of its own; the text must
// live as long as the window (a literal, a table of the host).
void KitSetAccessibleName(HWND window, const char* name);
// The host's law for the control's positions, which must live as long as the window; null:
// positions read and are read as whole numbers.
void KitSetValueLaw(HWND window, const KitValueLaw* law);
// The name a screen reader gets: the window text, else what the host named the control.
// false when it has neither.
bool KitAccessibleName(HWND window, char* name, size_t size);

// A position as text: by the law, or as a whole number without one.
void KitPositionText(const KitValueLaw* law, int position, char* text, size_t size);
// A position from text: by the law, or a whole number (an optional sign and at most nine
// digits) without one. false when the text names none.
bool KitParsePosition(const KitValueLaw* law, const char* text, int* position);
// text into the value (bounded); true, for the value callbacks' answer.
bool KitValueText(const char* shown, char* text, size_t size);
// The value of a class whose record holds one position in its field `value`.
template <class State>
bool KitPositionValue(const void* record, long, const KitValueLaw* law, char* text, size_t size)
{
    KitPositionText(law, static_cast<const State*>(record)->value, text, size);
    return true;
}
// "Press": the default action of the buttons and selectors, a click.
const char* KitPressAction(HWND window, const void* record);

struct KitClassInfo;

// The shared window procedure's part, for the windows of a class row.

// WM_GETOBJECT: the control's accessible object for OBJID_CLIENT; any other object id is
// left to the system (DefWindowProcA).
LRESULT KitAnswerGetObject(const KitClassInfo* row, HWND window, WPARAM wParam, LPARAM lParam);
// WM_DESTROY: the object is cut from the window (every later call of a client answers
// CO_E_OBJNOTCONNECTED) and the host's name and law are forgotten.
void KitAccessWindowDestroyed(HWND window);

// What a screen reader is told a control shows: its state bits and value text.
struct KitShownValue {
    DWORD states;
    char value[96];
};
// Whether a message may change a control's state or value (value messages, input, clicks);
// only these are watched, so that the level messages of the meters cost nothing more.
bool KitMayChangeValue(UINT message);
KitShownValue KitShownValueOf(const KitClassInfo* row, HWND window);
// Raises EVENT_OBJECT_STATECHANGE and EVENT_OBJECT_VALUECHANGE for what differs from before.
void KitAnnounceChange(const KitClassInfo* row, HWND window, const KitShownValue& before);


