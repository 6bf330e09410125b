// Demos of the push buttons, the static image, the three-state button and the pop-up menu
// selector. None of them has a creation function: each is created as a host creates a
// control by class name (hidden, its record filled through the user-data slot, then shown),
// with the gallery's own demo skins.
#include "gallery/demos.h"
#include "kit/button.h"
#include "kit/dualbutton.h"
#include "kit/kit.h"
#include "kit/popmenu.h"
#include "kit/skin.h"
#include "kit/state3.h"
#include "kit/static.h"

namespace {

const char* const Plates[] = {"plate-a", "plate-b"};
const unsigned PlateTicks = 90;  // about three seconds a picture
const char* const SourceItems[] = {"Line", "CD-ROM", "Microphone", "All inputs"};
const int SourceCount = sizeof(SourceItems) / sizeof(SourceItems[0]);

HWND CreateButtonDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<ButtonState>(ButtonClassName, instance, gallery, id, x, y, width, height,
                                         [instance](ButtonState* state) {
                                             state->pressedImage = GetSkin(instance, "pushkey-down");
                                             state->normalImage = GetSkin(instance, "pushkey-up");
                                         });
}

// The static image is given its picture by name, as a host does.
HWND CreateStaticDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    HWND control = KitCreateControl<StaticState>(StaticClassName, instance, gallery, id, x, y, width, height,
                                                 [](StaticState*) {});
    if (control) SendMessageA(control, WM_SETICON, 0, reinterpret_cast<LPARAM>(Plates[0]));
    return control;
}

// A new picture every few seconds, shown at once.
void TickStatic(HWND control, unsigned tick)
{
    if (tick % PlateTicks == 0) {
        SendMessageA(control, WM_SETICON, 0, reinterpret_cast<LPARAM>(Plates[(tick / PlateTicks) % 2]));
    }
}

// The host's menu of input sources; the selector destroys it with itself.
HMENU SourceMenu()
{
    HMENU menu = CreatePopupMenu();
    for (int k = 0; menu && k < SourceCount; ++k) AppendMenuA(menu, MF_STRING, PopMenuItemBase + k, SourceItems[k]);
    return menu;
}

HWND CreatePopMenuDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<PopMenuState>(PopMenuClassName, instance, gallery, id, x, y, width, height,
                                          [instance](PopMenuState* state) {
                                              state->face = GetSkin(instance, "popbox");
                                              state->index = 0;
                                              state->count = SourceCount;
                                              state->menu = SourceMenu();
                                          });
}

// Asked for the menu (a right click), the host opens it. Posted, so that the menu's loop
// runs after the gallery has logged the request; the pick comes back as code 1.
void AnswerPopMenu(HWND, HWND control, UINT message, WPARAM wParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == PopMenuAsked) {
        PostMessageA(control, WM_COMMAND, MAKEWPARAM(PopMenuOpen, 1), 0);
    }
}

HWND CreateTriButtonDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<TriButtonState>(State3ClassName, instance, gallery, id, x, y, width, height,
                                            [instance](TriButtonState* state) {
                                                state->state = 0;
                                                state->image0 = GetSkin(instance, "trikey-0");
                                                state->image1 = GetSkin(instance, "trikey-1");
                                                state->image2 = GetSkin(instance, "trikey-2");
                                            });
}

HWND CreateDualButtonDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<DualButtonState>(DualButtonClassName, instance, gallery, id, x, y, width, height,
                                             [instance](DualButtonState* state) {
                                                 const char* const names[DualButtonStates] = {"dualkey-0", "dualkey-1",
                                                                                              "dualkey-2", "dualkey-3"};
                                                 for (int k = 0; k < DualButtonStates; ++k) {
                                                     state->images[k] = GetSkin(instance, names[k]);
                                                 }
                                                 state->state = 0;
                                             });
}

}  // namespace

const GalleryDemo ButtonDemo = {1, "Zel_ButtonClass", 64, 18, CreateButtonDemo, nullptr, nullptr, nullptr};
const GalleryDemo StaticDemo = {2, "Zel_StaticClass", 96, 32, CreateStaticDemo, nullptr, nullptr, TickStatic};
const GalleryDemo PopMenuDemo = {3, "Zel_PopMenuClass", PopMenuFaceX + 110, 20, CreatePopMenuDemo, ReadPosition,
                                 AnswerPopMenu, nullptr};
const GalleryDemo TriButtonDemo = {5, "Zel_State3Class", 64, 16, CreateTriButtonDemo, ReadCheck, AnswerCheckBack,
                                   nullptr};
const GalleryDemo DualButtonDemo = {18, "Zel_DBLButtonClass", 90, 16, CreateDualButtonDemo, ReadCheck, nullptr,
                                    nullptr};
