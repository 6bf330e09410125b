// Floating-point arithmetic of the kit's turning controls: results rounded where the controls
// round them, whatever unit computes them, and conversions to integers that never trap.
//
// The 32-bit build computes with the x87 unit, whose registers hold more bits than a double
// or a float; the 64-bit build computes with SSE. A result that goes through memory as a
// double or a float is rounded the same way in both, so both builds truncate the same value.
#pragma once

#include <float.h>
#include <limits.h>
#include <math.h>

// value rounded to a double.
inline double StoredDouble(double value)
{
    volatile double stored = value;
    return stored;
}

// value rounded to the nearest float; beyond the float's range, its infinity of that sign
// (a conversion that the language leaves undefined).
inline float StoredFloat(double value)
{
    if (value > FLT_MAX) value = HUGE_VAL;
    if (value < -FLT_MAX) value = -HUGE_VAL;
    volatile float stored = static_cast<float>(value);
    return stored;
}

// value truncated toward zero; beyond the int's range the nearer end, and 0 for NaN
// (conversions that the language leaves undefined and the checked build traps on).
inline int TruncToInt(double value)
{
    if (value != value) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}
