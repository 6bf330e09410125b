#include "remote/oscpattern.h"

#include <stdint.h>
#include <string.h>

namespace {

// The positions in an address part that the pattern can have reached, one bit each: a part
// of the desk's addresses is far shorter than 64 characters.
typedef uint64_t Reach;
const size_t LongestPart = 62;

Reach Bit(size_t position) { return static_cast<Reach>(1) << position; }

// Whether a character is in a list such as "abc", "a-z" or "-a" (a minus sign at either end is
// itself).
bool InList(const char* list, const char* end, char c)
{
    for (const char* p = list; p < end; ++p) {
        if (p + 2 < end && p[1] == '-') {
            if (c >= p[0] && c <= p[2]) return true;
            p += 2;
        } else if (*p == c) {
            return true;
        }
    }
    return false;
}

// One character class or literal: the positions after it, from those before it.
Reach StepOne(Reach reach, const char* part, size_t length, const char* list, const char* end, bool negate)
{
    Reach next = 0;
    for (size_t at = 0; at < length; ++at) {
        if (reach & Bit(at)) {
            bool in = InList(list, end, part[at]);
            if (in != negate) next |= Bit(at + 1);
        }
    }
    return next;
}

// "{a,b,c}" from `open` to `close`: the positions after any of the strings.
Reach StepChoice(Reach reach, const char* part, size_t length, const char* open, const char* close, int* steps)
{
    Reach next = 0;
    const char* start = open + 1;
    for (const char* p = start; p <= close; ++p) {
        if (p != close && *p != ',') continue;
        if (--*steps < 0) return 0;
        size_t size = static_cast<size_t>(p - start);
        for (size_t at = 0; at + size <= length; ++at) {
            if ((reach & Bit(at)) && memcmp(part + at, start, size) == 0) next |= Bit(at + size);
        }
        start = p + 1;
    }
    return next;
}

// One part of a pattern, [p, end), against one part of an address.
OscMatch MatchPart(const char* p, const char* end, const char* part, size_t length, int* steps)
{
    if (length > LongestPart) return OscMatch::No;
    const Reach every = Bit(length + 1) - 1;  // positions 0..length
    Reach reach = Bit(0);
    while (p < end) {
        if (--*steps < 0) return OscMatch::Refused;
        if (*p == '*') {
            while (p < end && *p == '*') ++p;
            Reach lowest = reach & (~reach + 1);
            reach = every & ~(lowest - 1);
            continue;
        }
        if (*p == '?') {
            reach = (reach << 1) & every;
            ++p;
        } else if (*p == '[') {
            const char* list = p + 1;
            bool negate = list < end && *list == '!';
            if (negate) ++list;
            const char* close = static_cast<const char*>(memchr(list, ']', static_cast<size_t>(end - list)));
            if (!close) return OscMatch::Refused;
            *steps -= static_cast<int>(close - list);
            reach = StepOne(reach, part, length, list, close, negate);
            p = close + 1;
        } else if (*p == '{') {
            const char* close = static_cast<const char*>(memchr(p, '}', static_cast<size_t>(end - p)));
            if (!close) return OscMatch::Refused;
            reach = StepChoice(reach, part, length, p, close, steps);
            p = close + 1;
        } else if (*p == ']' || *p == '}') {
            return OscMatch::Refused;
        } else {
            reach = StepOne(reach, part, length, p, p + 1, false);
            ++p;
        }
        if (*steps < 0) return OscMatch::Refused;
        if (!reach) return OscMatch::No;
    }
    return (reach & Bit(length)) ? OscMatch::Yes : OscMatch::No;
}

// Whether every '[' and '{' closes within its part, with no bracket inside another and no
// closing bracket alone.
bool WellFormed(const char* pattern)
{
    char open = 0;
    for (const char* p = pattern; *p; ++p) {
        if (open) {
            if (*p == '/' || *p == '[' || *p == '{') return false;
            if ((open == '[' && *p == ']') || (open == '{' && *p == '}')) open = 0;
            else if (*p == ']' || *p == '}') return false;
        } else if (*p == '[' || *p == '{') {
            open = *p;
        } else if (*p == ']' || *p == '}') {
            return false;
        }
    }
    return open == 0;
}

}  // namespace

bool IsOscPattern(const char* text) { return strpbrk(text, "?*[]{}") != nullptr; }

OscMatch MatchOscPattern(const char* pattern, const char* address, int* steps)
{
    size_t length = strnlen(pattern, OscLongestPattern + 1);
    if (length > OscLongestPattern || pattern[0] != '/' || address[0] != '/') return OscMatch::Refused;
    *steps -= static_cast<int>(length / 16);  // the check of its form
    if (*steps < 0 || !WellFormed(pattern)) return OscMatch::Refused;
    const char* p = pattern + 1;
    const char* a = address + 1;
    for (;;) {
        const char* pEnd = strchr(p, '/');
        const char* aEnd = strchr(a, '/');
        if (!pEnd) pEnd = p + strlen(p);
        if (!aEnd) aEnd = a + strlen(a);
        OscMatch part = MatchPart(p, pEnd, a, static_cast<size_t>(aEnd - a), steps);
        if (part != OscMatch::Yes) return part;
        // The same number of parts: both end here, or both go on.
        if (!*pEnd || !*aEnd) return (!*pEnd && !*aEnd) ? OscMatch::Yes : OscMatch::No;
        p = pEnd + 1;
        a = aEnd + 1;
    }
}
