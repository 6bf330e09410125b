#include "remote/levels.h"

#include <math.h>

namespace {

// The largest magnitude that lies k dB or more below full scale, k = 0..90:
// floor(32768 x 10^(-k/20)). Magnitude 1 is 90 dB below.
const int WholeDbSteps = 91;
struct DbBorders {
    uint32_t largest[WholeDbSteps];
};

DbBorders MakeDbBorders()
{
    DbBorders borders;
    for (int k = 0; k < WholeDbSteps; ++k) {
        borders.largest[k] = static_cast<uint32_t>(floor(32768.0 * pow(10.0, -k / 20.0)));
    }
    return borders;
}

const DbBorders Borders = MakeDbBorders();

}  // namespace

// -20 log10(m / 32768) truncated, with 0.1 for a silent m (110 dB after the clamp), found
// among the magnitudes where it reaches each whole dB rather than by a logarithm on each of
// the tick's four conversions, 30 times a second. No magnitude lies within 0.00001 dB of a
// whole dB, so borders computed in double precision decide as the logarithm does.
int LevelToDb(uint32_t value)
{
    uint32_t magnitude = value & 0x7FFF;
    if (magnitude == 0) return 110;
    int low = 0;  // magnitude <= Borders.largest[low] always holds
    int high = WholeDbSteps - 1;
    while (low < high) {
        int middle = (low + high + 1) / 2;
        if (magnitude <= Borders.largest[middle]) low = middle;
        else high = middle - 1;
    }
    return low;
}
