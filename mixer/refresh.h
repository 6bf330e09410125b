// Bringing the panel's controls and the menu marks in line with the working record; only
// what differs from the shadow is touched.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

struct MixerPanel;
struct ChannelStrip;

// Menu texts of the rate-lock item, indexed by rateLock.
extern const char* const LockItemText[2];

void RefreshPanel(MixerPanel* panel, HWND window);
void RefreshStrip(ChannelStrip* strip, int entry);

// The faders' law: each position is one step of 1.5 dB; a strip's 0 dB is at position 0,
// the master's at its top position.
const double DbPerStep = 1.5;

// A fader entry's top position (12 for the strips, 32 for the master) and the position of
// its 0 dB (the strips' bottom, the master's top).
int FaderTopPosition(int entry);
int FaderZeroPosition(int entry);

// The level in dB of a fader entry's position.
double PositionDb(int entry, int position);

// The position nearest to a level on a fader whose 0 dB lies at zeroPosition; a level
// halfway between two positions takes the higher. Not limited to the fader's range.
int NearestPosition(double db, int zeroPosition);

// Value texts under the faders; buffer holds 32 characters. Both return buffer.
char* StripGainText(int position, char* buffer);
char* MasterLevelText(int position, char* buffer);
// A fader entry's position as its label shows it, with the unit after it: "+12.0 dB",
// "0 dB", "-6.0 dB". buffer holds 32 characters; returns buffer.
char* FaderLevelDbText(int entry, int position, char* buffer);

// A level in dB as the labels show it ("+12.0", "-6", "0 dB", "+4.5dB", spaces around it
// allowed), from the first `length` characters of text. false when they are no such number.
bool ParseLevelDb(const char* text, size_t length, double* db);
// One side of a fader entry from the first `length` characters of text: a level in dB,
// snapped to the nearest position, or "pos:N"; false unless it lies in the fader's range.
bool ParseFaderSide(const char* text, size_t length, int entry, int32_t* position);

// The settings' menu marks, refreshed after an apply when their words changed.
void RefreshWheelMenu(HWND window);
void RefreshLatencyMenu(HWND window);
void RefreshSampleRateMenu(HWND window);
// The same marks (and the rate lock's text and greying) set from the working record in a
// menu that holds the items, or one of whose pop-ups does: for the menu table when a pop-up
// opens (app/menustate.h).
void ShowWheelMenu(HMENU menu);
void ShowLatencyMenu(HMENU menu);
void ShowSampleRateMenu(HMENU menu);
// Gives a menu item (by its command id) a new text.
void SetMenuItemText(HMENU menu, UINT id, const char* text);
