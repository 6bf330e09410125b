// Digit display: a number from 0 to 999 as exactly three digits with leading zeros, each a
// 6 x 7 cell of a digit strip that the host provides. Display only: no input, no
// notification; the host sets the number with SBM_SETPOS.
#pragma once

#include <windows.h>

extern const char DigitClassName[];  // "Zel_DigitClass"

struct DigitState {
    int value;       // the number shown, 0..999
    HBITMAP glyphs;  // the digit strip: digit d in the cell at x = 6d; the host's
};

const int DigitInitialValue = 359;  // shown until the host sets a number
const int DigitCount = 3;
const int DigitLargest = 999;

struct KitBehaviour;
extern const KitBehaviour DigitBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo DigitAccess;  // what screen readers are told
// Three cells, 18 x 7 pixels at (0, 0); the rest of the client area is not drawn.
void DrawDigit(const DigitState* state, HDC dc, const RECT* client);

// The three digits shown for a value, most significant first. The display has no sign and
// three places: a negative value shows 000, one above 999 shows 999.
void DigitSplit(int value, int digits[DigitCount]);
