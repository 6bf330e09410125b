// OSC 1.0 address patterns, matched against the desk's own addresses. A pattern and an
// address match when they have the same number of parts ('/' separated) and each part of the
// pattern matches the address's part: '?' any one character, '*' any run of characters (none
// too), "[abc]" and "[a-z]" one character of the list or range, "[!...]" one character not in
// it, "{in,out}" one of the strings.
//
// Matching is bounded: it counts its steps against a budget that the caller gives for one
// message, so that no pattern can make the desk work long. Pure functions: no socket, no window.
#pragma once

#include <stddef.h>

#include "remote/osc.h"

// The longest pattern: the longest address a packet within OscLargestPacket can carry (its
// type tag string takes at least four bytes).
const size_t OscLongestPattern = OscLargestPacket - 8;
// Steps of matching one message's pattern against every address of the table.
const int OscPatternSteps = 20000;

// Whether a text has any of the pattern characters ('?', '*', '[', ']', '{', '}').
bool IsOscPattern(const char* text);

enum class OscMatch {
    No,
    Yes,
    Refused,  // a pattern that is not well formed or too long, or the budget ran out
};

// Matches a pattern against an address without pattern characters. `steps` is the budget
// left: each step of the matching takes one, and when it runs out the answer is Refused.
OscMatch MatchOscPattern(const char* pattern, const char* address, int* steps);
