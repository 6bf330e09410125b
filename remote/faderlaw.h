// The faders' law: positions, their levels in dB, the texts the labels show and the levels
// read back from such texts. Each position is one step of 1.5 dB; a strip's 0 dB is at
// position 0, the master's at its top position.
#pragma once

#include <stddef.h>
#include <stdint.h>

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
