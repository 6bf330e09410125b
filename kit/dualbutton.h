// Double push button: one key split into a left, a middle and a right zone that switches
// two halves on and off, shown by one of four images.
#pragma once

#include <windows.h>

extern const char DualButtonClassName[];  // "Zel_DBLButtonClass"

// States: bit 0 the left half on, bit 1 the right half on.
const int DualButtonStates = 4;

struct DualButtonState {
    HBITMAP images[DualButtonStates];  // one per state; owned by the host (normally the skin cache)
    int state;                         // 0..3
};

// Zones of a release, as the bits of the halves they act on.
const int DualButtonLeftZone = 1;
const int DualButtonRightZone = 2;
const int DualButtonBothZone = 3;

// Notification code of a click that changed the state.
const WORD DualButtonClicked = 1;

struct KitBehaviour;
extern const KitBehaviour DualButtonBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo DualButtonAccess;  // what screen readers are told
// The image of the state; a state without an image (outside 0..3) draws nothing.
void DrawDualButton(const DualButtonState* state, HDC dc, const RECT* client);

// The zone of x in a button of the width: the left 30 %, the middle 40 %, the right 30 %.
int DualButtonZoneOf(int width, int x);
// The state after a click in a zone: from 0 the zone's halves go on; otherwise the zone's
// halves go off when all of them are on, else on. A state outside 0..3 counts as 0.
int DualButtonNextState(int state, int zone);
