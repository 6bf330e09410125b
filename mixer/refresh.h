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

void RefreshWheelMenu(HWND window);
void RefreshLatencyMenu(HWND window);
void RefreshSampleRateMenu(HWND window);
// Gives a menu item (by its command id) a new text.
void SetMenuItemText(HMENU menu, UINT id, const char* text);
