// Bitmap gauge: a horizontal bar that fills its client area from the left to a percentage,
// in two fixed colours. Display only: no input, no notification.
#pragma once

#include <windows.h>

extern const char BmpGageClassName[];  // "Zel_BmpGageClass"

struct BmpGageState {
    int percent;  // how much of the width is filled, 0..100
};

const COLORREF GageFillColor = RGB(110, 150, 176);
const COLORREF GageRestColor = RGB(191, 199, 207);

struct KitBehaviour;
extern const KitBehaviour BmpGageBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo BmpGageAccess;  // what screen readers are told
// The filled rectangle from the left edge, the rest rectangle from one column left of its
// right edge to the client's right edge, both outlined with the DC's current pen.
void DrawBmpGage(const BmpGageState* state, HDC dc, const RECT* client);

// The filled part of a gauge width pixels wide: width x percent / 100, truncated, with a
// percent outside 0..100 counted as the nearer end.
int GageFillWidth(int width, int percent);
