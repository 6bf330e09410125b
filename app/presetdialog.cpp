/*
 * Shows the preset-name dialog from resource IDD_PRESET_NAME and lays out its controls itself,
 * scaling a 1x layout by the zoom. AskPresetName passes an Asking record through DialogBoxParamW.
 * WM_INITDIALOG stores that record in DWLP_USER, makes the font, places and centres everything and
 * fills the field. OK checks the name with PresetNameProblem and PresetExists before it copies it
 * into the record and ends the dialog. The font is made inside the dialog but deleted by
 * AskPresetName once the dialog has returned, because the controls use it until then.
 */
#include "app/presetdialog.h"

#include "app/mainwnd.h"
#include "kit/zoom.h"
#include "mixer/presets.h"
#include "remote/presettext.h"
#include "res/resource.h"

const char PresetDialogCaption[] = "Save current settings as";

namespace {

// The message boxes' caption, the same words as PresetDialogCaption in wide characters.
const wchar_t Caption[] = L"Save current settings as";
const wchar_t FontFace[] = L"MS Shell Dlg";

// The layout at 1x, in pixels.
const PresetDialogLayout BaseLayout = {
    {280, 96},          // client
    {10, 10, 270, 26},  // "Preset &name:"
    {10, 28, 270, 50},  // the name
    {114, 62, 189, 86}, // OK
    {195, 62, 270, 86}, // Cancel
    -12,
};

// Shared by AskPresetName and the dialog procedure: name goes in as the field's first text and
// comes out as the accepted name; font belongs to AskPresetName, which deletes it.
struct Asking {
    std::string name;
    int zoom;
    HFONT font;
};

// Scales every edge, so places and sizes both grow: OK's {114, 62, 189, 86} at zoom 2 becomes
// {228, 124, 378, 172}.
RECT Times(const RECT& r, int zoom) { return RECT{r.left * zoom, r.top * zoom, r.right * zoom, r.bottom * zoom}; }

void Place(HWND dialog, int id, const RECT& r)
{
    // No repaint: it runs during WM_INITDIALOG, before the dialog is drawn.
    MoveWindow(GetDlgItem(dialog, id), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

// The dialog's client area at the layout's size, centred over its owner.
void FitDialog(HWND dialog, const PresetDialogLayout& layout)
{
    RECT frame = {0, 0, layout.client.cx, layout.client.cy};
    // Grows the client rectangle by the dialog's own frame and caption (FALSE: no menu bar), so
    // the client area comes out at exactly layout.client.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT over;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // With no owner, a hidden owner (such as a main window in the tray) or no rectangle, the
    // dialog is centred on the work area instead.
    if (!owner || !IsWindowVisible(owner) || !GetWindowRect(owner, &over)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    }
    // For example, an owner spanning 0 to 800 with a dialog 300 wide gives x = 250.
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returning TRUE keeps the enumeration going, so every child gets the font; FALSE in WM_SETFONT
// means no redraw.
BOOL CALLBACK GiveFont(HWND child, LPARAM font)
{
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

// Focuses the field and selects all of it, so typing replaces the name; OnOk uses it again after a
// refusal.
void SelectName(HWND dialog)
{
    HWND field = GetDlgItem(dialog, IDC_PRESET_NAME);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
}

BOOL OnInitDialog(HWND dialog, Asking* asking)
{
    // The procedure reads DWLP_USER on every message, and it stays null until this line, which is
    // why WM_INITDIALOG takes the record from lParam.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(asking));
    PresetDialogLayout layout = PresetDialogLayoutAt(asking->zoom);
    asking->font = CreateFontW(layout.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               FontFace);
    // If CreateFontW fails, the controls keep the dialog's own font.
    if (asking->font) EnumChildWindows(dialog, GiveFont, reinterpret_cast<LPARAM>(asking->font));
    Place(dialog, IDC_PRESET_NAME_LABEL, layout.label);
    Place(dialog, IDC_PRESET_NAME, layout.field);
    Place(dialog, IDOK, layout.ok);
    Place(dialog, IDCANCEL, layout.cancel);
    FitDialog(dialog, layout);
    // Caps typing at twice PresetNameLongest UTF-16 units; OnOk still checks every name with
    // PresetNameProblem.
    SendDlgItemMessageW(dialog, IDC_PRESET_NAME, EM_LIMITTEXT, 2 * PresetNameLongest, 0);
    SetDlgItemTextW(dialog, IDC_PRESET_NAME, WideText(asking->name).c_str());
    SelectName(dialog);
    return FALSE;  // the focus is set
}

std::string FieldText(HWND dialog)
{
    HWND field = GetDlgItem(dialog, IDC_PRESET_NAME);
    int length = GetWindowTextLengthW(field);
    // One extra unit for GetWindowTextW's terminator; the conversion is given the length, so the
    // terminator stays out of the UTF-8 text.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(field, &text[0], length + 1);
    return Utf8Text(text.c_str(), length);
}

// A reason as a sentence: "A name may not contain ...".
std::wstring Sentence(const std::string& reason)
{
    std::wstring text = WideText(reason);
    // Only an ASCII lowercase first letter is raised; any other first character stays as it is.
    if (!text.empty() && text[0] >= L'a' && text[0] <= L'z') text[0] = static_cast<wchar_t>(text[0] - L'a' + L'A');
    return text + L".";
}

// OK: a bad name is refused with its reason, a preset's name asks before it is replaced; the
// field keeps the name for another try.
void OnOk(HWND dialog, Asking* asking)
{
    std::string name = FieldText(dialog);
    std::string problem = PresetNameProblem(name);
    if (!problem.empty()) {
        MessageBoxW(dialog, Sentence(problem).c_str(), Caption, MB_OK | MB_ICONWARNING);
        return SelectName(dialog);
    }
    std::string spelt;
    if (PresetExists(name, &spelt)) {
        std::wstring question = L"A preset named \"" + WideText(spelt) + L"\" exists. Replace it?";
        if (MessageBoxW(dialog, question.c_str(), Caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return SelectName(dialog);
        }
    }
    asking->name = name;
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK PresetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has run, hence the check before OK is handled.
    Asking* asking = reinterpret_cast<Asking*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, reinterpret_cast<Asking*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && asking) {
            OnOk(dialog, asking);
            return TRUE;
        }
        // Esc and the close box also arrive as IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

// Clamps the zoom to KitLeastZoom..KitMostZoom first. At zoom 2, for example, the client is 560 x
// 192 and fontHeight is -24.
PresetDialogLayout PresetDialogLayoutAt(int zoom)
{
    if (zoom < KitLeastZoom) zoom = KitLeastZoom;
    if (zoom > KitMostZoom) zoom = KitMostZoom;
    PresetDialogLayout layout = BaseLayout;
    layout.client = SIZE{BaseLayout.client.cx * zoom, BaseLayout.client.cy * zoom};
    layout.label = Times(BaseLayout.label, zoom);
    layout.field = Times(BaseLayout.field, zoom);
    layout.ok = Times(BaseLayout.ok, zoom);
    layout.cancel = Times(BaseLayout.cancel, zoom);
    layout.fontHeight = BaseLayout.fontHeight * zoom;
    return layout;
}

bool AskPresetName(HWND owner, int zoom, std::string* name)
{
    // The record starts with a copy of *name, so the caller's string changes only on OK.
    Asking asking = {*name, zoom, nullptr};
    INT_PTR answer = DialogBoxParamW(AppInstance, MAKEINTRESOURCEW(IDD_PRESET_NAME), owner, PresetDialogProc,
                                     reinterpret_cast<LPARAM>(&asking));
    // Runs for OK, for Cancel and when the dialog could not be made; a failed DialogBoxParamW is
    // not IDOK and so returns false.
    if (asking.font) DeleteObject(asking.font);
    if (answer != IDOK) return false;
    *name = asking.name;
    return true;
}
