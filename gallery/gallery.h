// The kit gallery: a host window that shows every built class of the control kit at work,
// each control with its class name above it, and a log line with the last notification it
// received. It answers the controls as a real host would, so that they can be judged by
// hand and driven by a program from outside.
//
// Fixed for whoever drives it: the main window's class is "OSTRAKITGALLERY"; the control of
// registration row N of the kit has the child id 0x1000 + N; the log line is a plain static
// child with id 0x1100 whose text is "MESSAGE id=0xNNNN code=C value=V".
#pragma once

#include <windows.h>
#include <stddef.h>

extern const char GalleryClassName[];  // "OSTRAKITGALLERY"

const int GalleryFirstId = 0x1000;  // + the kit's registration row (1..21)
const int GalleryLogId = 0x1100;
const UINT GalleryTimerId = 1;
const UINT GalleryTickMs = 33;
// The commands of the "&Zoom" menu in the gallery's window menu: Auto, then 100 % to 400 %,
// 16 apart, since WM_SYSCOMMAND keeps the low four bits of its commands for the system.
const UINT GalleryZoomFirstCommand = 0x1200;
const UINT GalleryZoomCommandStep = 16;

// One control of the gallery, for the class of one registration row.
struct GalleryDemo {
    int row;                // registration row of the class, 1..21
    const char* className;  // its caption
    int width;              // the control's size
    int height;
    // Creates the control as a host does: hidden, its record filled through the user-data
    // slot, then shown. Null when the control cannot be created.
    HWND (*create)(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height);
    // The value V of the log line: what the gallery reads back from the control after it has
    // answered a notification (SBM_GETPOS or BM_GETCHECK; two values comma-separated).
    void (*readBack)(HWND control, char* text, size_t size);
    // The host's answer to a notification, before the value is read back; null for none.
    void (*answer)(HWND gallery, HWND control, UINT message, WPARAM wParam);
    // Animation on the gallery's timer, every GalleryTickMs; null for none.
    void (*tick)(HWND control, unsigned tick);
};

// The gallery's controls, in registration-row order, and their number.
const GalleryDemo* const* GalleryDemos(int* count);
// The demo of a registration row; null when its class is not shown.
const GalleryDemo* GalleryDemoOfRow(int row);

// Registers the gallery's window class and creates the gallery with every control, shown.
// The kit must be started (KitStartup) on the module that carries the demo skins.
HWND CreateGallery(HINSTANCE instance);
// The whole program: the kit, the gallery, its message loop, the kit's end. Returns the
// exit code.
int GalleryMain(HINSTANCE instance, int show);

// The log line for a notification: "WM_COMMAND id=0x1004 code=1 value=1". The code is the
// high word of wParam for WM_COMMAND and the low word otherwise.
void GalleryLogText(UINT message, WPARAM wParam, int id, const char* value, char* text, size_t size);

// Read-back helpers for the demos: BM_GETCHECK; SBM_GETPOS as one signed value; SBM_GETPOS
// as two signed 16-bit values, low word first.
void ReadCheck(HWND control, char* text, size_t size);
void ReadPosition(HWND control, char* text, size_t size);
void ReadPositionPair(HWND control, char* text, size_t size);

// Answers for the demos: many controls show a change only when their host sets back the
// value they report. SBM_GETPOS set back with SBM_SETPOS (wParam: its low 32 bits, so a
// packed pair keeps its two halves); BM_GETCHECK set back with BM_SETCHECK.
void AnswerPositionBack(HWND gallery, HWND control, UINT message, WPARAM wParam);
void AnswerCheckBack(HWND gallery, HWND control, UINT message, WPARAM wParam);

// A level for the demos' animation, 0..100: a beat that decays and a slow swell, the same
// in every run. phase shifts one meter against another.
int GalleryWave(unsigned tick, unsigned phase);
