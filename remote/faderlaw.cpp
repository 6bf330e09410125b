#include "remote/faderlaw.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "record/settings_record.h"
#include "remote/request.h"

namespace {

const int ValueTextSize = 32;
const size_t LongestLevel = 16;   // characters of a level in dB
const size_t LongestPosition = 3;  // digits after "pos:"
const char PositionPrefix[] = "pos:";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters of text without the spaces, tabs and carriage returns at either end.
void Trim(const char** text, size_t* length)
{
    while (*length > 0 && IsSpace((*text)[0])) ++*text, --*length;
    while (*length > 0 && IsSpace((*text)[*length - 1])) --*length;
}

// The characters are the word, ignoring case (the word in lower case).
bool SameWord(const char* text, size_t length, const char* word)
{
    size_t i = 0;
    for (; i < length && word[i]; ++i) {
        if (Lower(text[i]) != word[i]) return false;
    }
    return i == length && !word[i];
}

// n steps with a sign, or "0 dB" for no step.
char* StepText(unsigned steps, char sign, char* buffer)
{
    if (steps == 0) snprintf(buffer, ValueTextSize, "%d dB", 0);
    else snprintf(buffer, ValueTextSize, "%c%.1f", sign, steps * DbPerStep);
    return buffer;
}

}  // namespace

int FaderTopPosition(int entry) { return entry == MasterFader ? MasterTopPosition : StripTopPosition; }

int FaderZeroPosition(int entry) { return entry == MasterFader ? MasterTopPosition : 0; }

double PositionDb(int entry, int position) { return (position - FaderZeroPosition(entry)) * DbPerStep; }

int NearestPosition(double db, int zeroPosition)
{
    // Kept far from int's limits: any level beyond them is off every fader anyway.
    const double farthest = 1e6;
    double steps = floor(db / DbPerStep + 0.5);
    if (steps > farthest) steps = farthest;
    if (steps < -farthest) steps = -farthest;
    return zeroPosition + static_cast<int>(steps);
}

char* StripGainText(int position, char* buffer)
{
    return StepText(static_cast<uint32_t>(position) & 0xFFFF, '+', buffer);
}

char* MasterLevelText(int position, char* buffer)
{
    return StepText((static_cast<uint32_t>(MasterTopPosition) - static_cast<uint32_t>(position)) & 0xFFFF, '-', buffer);
}

char* FaderLevelDbText(int entry, int position, char* buffer)
{
    char shown[ValueTextSize];
    if (entry == MasterFader) MasterLevelText(position, shown);
    else StripGainText(position, shown);
    size_t length = strlen(shown);
    bool hasUnit = length >= 2 && SameWord(shown + length - 2, 2, "db");
    snprintf(buffer, ValueTextSize, hasUnit ? "%s" : "%s dB", shown);
    return buffer;
}

bool ParseLevelDb(const char* text, size_t length, double* db)
{
    Trim(&text, &length);
    if (length == 0 || length > LongestLevel) return false;
    size_t i = 0;
    double sign = 1;
    if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? -1 : 1;
    // The digits as one whole number and a power of ten: one division, correctly rounded,
    // so that a level halfway between two positions is exactly halfway.
    long long digits = 0;
    double scale = 1;
    int count = 0;
    for (; i < length && IsDigit(text[i]); ++i, ++count) digits = digits * 10 + (text[i] - '0');
    if (i < length && text[i] == '.') {
        for (++i; i < length && IsDigit(text[i]); ++i, ++count, scale *= 10) digits = digits * 10 + (text[i] - '0');
    }
    if (count == 0) return false;
    double value = static_cast<double>(digits) / scale;
    while (i < length && IsSpace(text[i])) ++i;
    if (i < length && !SameWord(text + i, length - i, "db")) return false;
    *db = sign * value;
    return true;
}

bool ParseFaderSide(const char* text, size_t length, int entry, int32_t* position)
{
    Trim(&text, &length);
    const size_t prefix = sizeof(PositionPrefix) - 1;
    int p = 0;
    if (length >= prefix && SameWord(text, prefix, PositionPrefix)) {
        size_t count = length - prefix;
        if (count == 0 || count > LongestPosition) return false;
        for (size_t i = prefix; i < length; ++i) {
            if (!IsDigit(text[i])) return false;
            p = p * 10 + (text[i] - '0');
        }
    } else {
        double db = 0;
        if (!ParseLevelDb(text, length, &db)) return false;
        p = NearestPosition(db, FaderZeroPosition(entry));
    }
    if (p < 0 || p > FaderTopPosition(entry)) return false;
    *position = p;
    return true;
}
