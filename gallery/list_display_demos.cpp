// Demos of the two lists and the three glyph and bar displays, drawn from the gallery's own
// skins (res/gallery). The host fills each record through the user-data slot between the
// hidden creation and the showing, answers a list's step by setting the new item back, and
// drives the displays from the gallery's timer.
#include <stdio.h>

#include "gallery/demos.h"
#include "kit/bmpgage.h"
#include "kit/bmplist.h"
#include "kit/bmptext.h"
#include "kit/digit.h"
#include "kit/kit.h"
#include "kit/skin.h"
#include "kit/txtlist.h"

namespace {

// Four waveforms, a picture each, and the names of their menu.
const char* const WaveSkins[] = {"list-sine", "list-square", "list-triangle", "list-saw"};
const int WaveCount = sizeof(WaveSkins) / sizeof(WaveSkins[0]);
const char* const WaveNames[WaveCount + 1] = {"Sine", "Square", "Triangle", "Saw", nullptr};
const int WaveShown = 0;

// Four sample rates, as shown and as named in the menu.
const char* const RateTexts[] = {"48 kHz", "44.1 kHz", "32 kHz", "Auto"};
const int RateCount = sizeof(RateTexts) / sizeof(RateTexts[0]);
const char* const RateNames[RateCount + 1] = {"48000 Hz", "44100 Hz", "32000 Hz", "Auto (card's rate)", nullptr};
const int RateShown = 1;
const COLORREF RateInk = RGB(255, 166, 36);
const COLORREF RateBack = RGB(20, 23, 29);

// The bitmap text: an uptime clock, padded to its length.
const char UptimeFormat[] = "UP %02u.%02u.%02u";
const int UptimeLength = 11;
const unsigned MsPerSecond = 1000;

HWND CreateBmpListDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<BmpListState>(BmpListClassName, instance, gallery, id, x, y, width, height,
                                          [instance](BmpListState* state) {
                                              // The array block is the control's once stored: it
                                              // frees it from the process heap at its end.
                                              HBITMAP* pictures = static_cast<HBITMAP*>(
                                                  HeapAlloc(GetProcessHeap(), 0, WaveCount * sizeof(HBITMAP)));
                                              if (pictures) {
                                                  for (int i = 0; i < WaveCount; ++i)
                                                      pictures[i] = GetSkin(instance, WaveSkins[i]);
                                              }
                                              state->index = WaveShown;
                                              state->count = pictures ? WaveCount : 0;
                                              state->bitmaps = pictures;
                                              state->menu = nullptr;
                                              state->names = WaveNames;
                                          });
}

HWND CreateTxtListDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<TxtListState>(TxtListClassName, instance, gallery, id, x, y, width, height,
                                          [](TxtListState* state) {
                                              state->index = RateShown;
                                              state->count = RateCount;
                                              state->menu = nullptr;
                                              state->names = RateNames;
                                              state->texts = RateTexts;
                                              state->textColor = RateInk;
                                              state->backColor = RateBack;
                                          });
}

HWND CreateDigitDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<DigitState>(DigitClassName, instance, gallery, id, x, y, width, height,
                                        [instance](DigitState* state) {
                                            state->glyphs = GetSkin(instance, "digit-glyphs");
                                        });
}

// The level of the gauge beside it, in percent.
void TickDigit(HWND control, unsigned tick)
{
    SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(GalleryWave(tick, 2)), 0);
}

void UptimeText(unsigned tick, char* text, size_t size)
{
    unsigned seconds = tick * GalleryTickMs / MsPerSecond;
    snprintf(text, size, UptimeFormat, seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
}

HWND CreateBmpTextDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<BmpTextState>(BmpTextClassName, instance, gallery, id, x, y, width, height,
                                          [instance](BmpTextState* state) {
                                              UptimeText(0, state->text, sizeof(state->text));
                                              state->glyphs = GetSkin(instance, "bmptext-glyphs");
                                              state->length = UptimeLength;
                                          });
}

// The clock's text changes once a second; it is sent, and drawn, only then.
void TickBmpText(HWND control, unsigned tick)
{
    char text[sizeof(BmpTextState::text)];
    UptimeText(tick, text, sizeof(text));
    const BmpTextState* state = KitState<BmpTextState>(control);
    if (state && lstrcmpA(state->text, text) == 0) return;
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

HWND CreateBmpGageDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return KitCreateControl<BmpGageState>(BmpGageClassName, instance, gallery, id, x, y, width, height,
                                          [](BmpGageState* state) { state->percent = 0; });
}

void TickBmpGage(HWND control, unsigned tick)
{
    SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(GalleryWave(tick, 2)), 0);
}

}  // namespace

const GalleryDemo BmpListDemo = {8, "Zel_BmpListClass", 64, 20, CreateBmpListDemo, ReadPosition, AnswerPositionBack,
                                 nullptr};
const GalleryDemo TxtListDemo = {9, "Zel_TxtListClass", 96, 16, CreateTxtListDemo, ReadPosition, AnswerPositionBack,
                                 nullptr};
const GalleryDemo DigitDemo = {10, "Zel_DigitClass", 18, 7, CreateDigitDemo, nullptr, nullptr, TickDigit};
const GalleryDemo BmpTextDemo = {11, "Zel_BmpTextClass", UptimeLength * 6, 7, CreateBmpTextDemo, nullptr, nullptr,
                                 TickBmpText};
const GalleryDemo BmpGageDemo = {12, "Zel_BmpGageClass", 120, 12, CreateBmpGageDemo, nullptr, nullptr, TickBmpGage};
