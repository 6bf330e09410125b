// Three-state button: each left press steps the state 0, 1, 2, 0, ... and tells the parent
// at once; one image per state.
#pragma once

#include <windows.h>

extern const char State3ClassName[];  // "Zel_State3Class"

struct TriButtonState {
    int state;       // 0, 1 or 2
    HBITMAP image1;  // shown in state 1; the images are owned by the host
    HBITMAP image2;  // shown in state 2
    HBITMAP image0;  // shown in state 0
};

// Notification code of a press.
const WORD TriButtonPressed = 0;

struct KitBehaviour;
extern const KitBehaviour TriButtonBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo TriButtonAccess;  // what screen readers are told
// The image of the state; a state outside 0..2 has no image and draws nothing.
void DrawTriButton(const TriButtonState* state, HDC dc, const RECT* client);

// The state after a press: (state + 1) remainder 3, the remainder taking the sign of the
// dividend, so a negative state set by the host steps toward 0 (-5 gives -1, -1 gives 0).
int TriButtonNextState(int state);
