// Two-digit readout: an integer of at least two digits in a bold Arial as tall as the control.
#pragma once

#include <windows.h>

extern const char DigitExClassName[];  // "Zel_DigitExClass"

struct DigitExState {
    HFONT font;          // owned: deleted with the window
    COLORREF textColor;
    COLORREF backColor;
    int value;
    int upperLimit;      // largest value shown as it is; negatives show this
    int overflowValue;   // shown for any value above upperLimit
};

// Characters of the shown number; a longer text shows its first ones.
const int DigitExTextLength = 7;

HWND CreateDigitEx(HINSTANCE instance, HWND parent, int id, int x, int y, int width, int height,
                   COLORREF textColor, COLORREF backColor, int upperLimit, int overflowValue);
struct KitBehaviour;
extern const KitBehaviour DigitExBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo DigitExAccess;  // what screen readers are told
void DrawDigitEx(const DigitExState* state, HDC dc, const RECT* client);

// The value the readout keeps for a requested one.
int DigitExValue(int requested, int upperLimit, int overflowValue);

// The shown text of a value: at least two digits, zero-padded, at most DigitExTextLength
// characters. text has room for DigitExTextLength + 1 characters.
void DigitExText(int value, char* text);
