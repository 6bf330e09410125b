// Demos of the turning controls: the knob, the rotary dial and the curve editor, drawn from
// the gallery's own skins, each answered as its host is expected to answer it.
#include <stdio.h>

#include "gallery/demos.h"
#include "kit/kit.h"
#include "kit/knob.h"
#include "kit/rotary.h"
#include "kit/skin.h"
#include "kit/vezier.h"

namespace {

const int KnobRadius = 15;  // the marker's circle on "knob-face"
const int KnobTop = 100;
const int KnobStart = 50;

const int DialBottom = 0;
const int DialTop = 100;
const int DialStart = 50;
const float DialHalfSweep = 135.0f;  // degrees either side of straight up
const float DialSweep = 270.0f;

HWND CreateKnobDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    return CreateKnob(instance, gallery, id, x, y, "knob-face", "knob-mark", "knob-mark-lit", KnobRadius, KnobTop,
                      KnobStart);
}

// The face's angle at which its pointer shows a value on the dial's sweep: 135 degrees
// counter-clockwise from straight up at the lower bound, 135 degrees clockwise at the upper.
float DialAngleOf(int value)
{
    return DialHalfSweep - DialSweep * static_cast<float>(value - DialBottom) / static_cast<float>(DialTop - DialBottom);
}

HWND CreateRotaryDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<RotaryState>(RotaryClassName, instance, gallery, id, x, y, width, height,
                                         [&](RotaryState* state) {
                                             state->maxValue = DialTop;
                                             state->minValue = DialBottom;
                                             state->value = DialStart;
                                             state->centerX = width / 2;
                                             state->centerY = height / 2;
                                             state->faceAngle = DialAngleOf(DialStart);
                                             state->face = GetSkin(instance, "dial-face");
                                         });
}

// The dial turns its face only by keys and the wheel; the gallery keeps the face in step
// with the value instead, so that its pointer follows a drag. Writing the value back
// repaints the dial at once with the new angle.
void AnswerRotary(HWND, HWND control, UINT, WPARAM)
{
    RotaryState* state = KitState<RotaryState>(control);
    if (!state) return;
    int value = static_cast<int>(SendMessageA(control, SBM_GETPOS, 0, 0));
    state->faceAngle = DialAngleOf(value);
    SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(value), 0);
}

// One value unit a pixel along both axes, so that a position written back leaves the
// handle where the pointer put it.
HWND CreateCurveDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<VezierState>(VezierClassName, instance, gallery, id, x, y, width, height,
                                         [&](VezierState* state) {
                                             state->extentX = width;
                                             state->extentY = height;
                                             state->rangeX = width;
                                             state->rangeY = height;
                                             state->background = GetSkin(instance, "curve-grid");
                                             VezierSetPosition(state, MAKEWORD(width / 4, height / 5));
                                         });
}

// The handle's x and y values.
void ReadCurvePosition(HWND control, char* text, size_t size)
{
    WORD position = static_cast<WORD>(SendMessageA(control, SBM_GETPOS, 0, 0));
    snprintf(text, size, "%d,%d", LOBYTE(position), HIBYTE(position));
}

}  // namespace

const GalleryDemo KnobDemo = {13, "Zel_KnobClass", 48, 48, CreateKnobDemo, ReadPosition, AnswerPositionBack, nullptr};
const GalleryDemo RotaryDemo = {19, "Zel_RotaryClass", 64, 64, CreateRotaryDemo, ReadPosition, AnswerRotary, nullptr};
const GalleryDemo VezierDemo = {20, "Zel_VezierClass", 160, 96, CreateCurveDemo, ReadCurvePosition, AnswerPositionBack,
                                nullptr};
