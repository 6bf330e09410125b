// Bringing the panel's controls and the menu marks in line with the working record; only
// what differs from the shadow is touched.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// The texts the labels show.
#include "remote/faderlaw.h"

struct MixerPanel;
struct ChannelStrip;

void RefreshPanel(MixerPanel* panel, HWND window);
void RefreshStrip(ChannelStrip* strip, int entry);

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
