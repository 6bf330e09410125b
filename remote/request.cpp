/*
 * Builds request records and checks them before the desk acts on one. NewRemoteRequest zeroes
 * every word and sets the size and version, and NewPresetRequest adds a name to that.
 * RemoteRequestValid accepts a record only when its size, version and command match, and each
 * value is in range when its bit is set and zero when it is not. The name must be empty or a valid
 * preset name, depending on the command. ApplyRemoteChanges then copies the values whose bits are
 * set into a settings record and never writes the latency.
 */
#include "remote/request.h"

#include <string.h>

#include "record/values.h"
#include "remote/presettext.h"

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool FaderValid(const int32_t (&sides)[2], int32_t top)
{
    return InRange(sides[0], 0, top) && InRange(sides[1], 0, top);
}

// Whether each value of a set request is in its range when its bit is set, and 0 when not.
bool ValuesValid(const RemoteRequest& r)
{
    // Both tests of every row are computed up front; the loop picks one by the bit. So a status
    // request with source 2 fails, though no bit names the source.
    struct Check {
        uint32_t bit;
        bool valid;
        bool zero;
    } const checks[] = {
        {ChangesSource, InRange(r.source, 0, SourceCount - 1), r.source == 0},
        {ChangesBoost, InRange(r.boost, 0, 1), r.boost == 0},
        {ChangesPhantom, InRange(r.phantom, 0, 1), r.phantom == 0},
        {ChangesMonitor, InRange(r.monitor, 0, 1), r.monitor == 0},
        {ChangesInput, FaderValid(r.fader[InputFader], StripTopPosition),
         r.fader[InputFader][0] == 0 && r.fader[InputFader][1] == 0},
        {ChangesOutput, FaderValid(r.fader[OutputFader], StripTopPosition),
         r.fader[OutputFader][0] == 0 && r.fader[OutputFader][1] == 0},
        {ChangesMaster, FaderValid(r.fader[MasterFader], MasterTopPosition),
         r.fader[MasterFader][0] == 0 && r.fader[MasterFader][1] == 0},
        {ChangesLatency, IsOneOf(Latencies, r.latency), r.latency == 0},
        {ChangesRate, r.rate == AutoRate || IsOneOf(SampleRates, r.rate), r.rate == 0},
        {ChangesWheel, IsOneOf(WheelSteps, r.wheel), r.wheel == 0},
    };
    for (const Check& c : checks) {
        // For example, changes = ChangesBoost with boost 1 and phantom 1: boost passes its range
        // test, but phantom's bit is clear and phantom is not 0, so the request is refused.
        if (!((r.changes & c.bit) ? c.valid : c.zero)) return false;
    }
    return true;
}

// The name's bytes end with a zero, and every byte after the first zero is zero too.
bool NameEnded(const char (&name)[PresetNameBytes])
{
    // strnlen stops at PresetNameBytes, so a length of 164 means there is no zero byte anywhere
    // and the name is unended.
    size_t length = strnlen(name, PresetNameBytes);
    if (length == PresetNameBytes) return false;
    // Bytes after the end must be zero too: "abc", a zero, then 'x' is refused.
    for (size_t i = length; i < PresetNameBytes; ++i) {
        if (name[i] != 0) return false;
    }
    return true;
}

// Together, all 164 bytes are zero.
bool NoName(const RemoteRequest& r) { return NameEnded(r.name) && r.name[0] == 0; }

// NameEnded runs first, so converting to std::string reads a name that surely ends inside the
// array.
bool NameValid(const RemoteRequest& r) { return NameEnded(r.name) && PresetNameProblem(r.name).empty(); }

}  // namespace

RemoteRequest NewRemoteRequest(RemoteCommand command)
{
    RemoteRequest request = {};
    request.size = sizeof(request);
    request.version = RemoteVersion;
    request.command = command;
    return request;
}

RemoteRequest NewPresetRequest(RemoteCommand command, const char* name)
{
    RemoteRequest request = NewRemoteRequest(command);
    size_t length = strnlen(name, PresetNameBytes);
    // A name too long for the record keeps its last byte where the end should be: no valid name.
    memcpy(request.name, name, length < PresetNameBytes ? length : PresetNameBytes);
    return request;
}

bool RemoteRequestValid(const RemoteRequest& r)
{
    // A record of another layout is refused before any of its values are looked at.
    if (r.size != sizeof(RemoteRequest) || r.version != RemoteVersion) return false;
    switch (r.command) {
    case RemoteStatus:
    case RemoteDefault:
    case RemoteUndo:
    case RemoteRedo:
        // These commands take no values: with changes 0, ValuesValid demands that every value be
        // 0.
        return r.changes == 0 && ValuesValid(r) && NoName(r);
    case RemoteSet:
        // At least one bit, and no bit above the ten that AllChanges covers.
        return r.changes != 0 && (r.changes & ~AllChanges) == 0 && ValuesValid(r) && NoName(r);
    case RemoteRecall:
    case RemoteStore:
    case RemoteDelete:
        return r.changes == 0 && ValuesValid(r) && NameValid(r);
    // Any other command number, 0 included, is refused.
    default:
        return false;
    }
}

void ApplyRemoteChanges(const RemoteRequest& r, MixerSettings* record)
{
    if (r.changes & ChangesSource) record->inputSource = r.source;
    if (r.changes & ChangesBoost) record->micBoost = r.boost;
    if (r.changes & ChangesPhantom) record->phantom = r.phantom;
    if (r.changes & ChangesMonitor) record->inputMonitor = r.monitor;
    // Indexed by fader entry: InputFader 0, OutputFader 1, MasterFader 2.
    const uint32_t faderBits[3] = {ChangesInput, ChangesOutput, ChangesMaster};
    for (int entry = 0; entry < FaderEntries; ++entry) {
        if (!(r.changes & faderBits[entry])) continue;
        *FaderLeft(record, entry) = r.fader[entry][0];
        *FaderRight(record, entry) = r.fader[entry][1];
    }
    if (r.changes & ChangesRate) {
        // A rate is chosen in "Lock" mode, as on the menu; "Auto" leaves the rate to the card.
        record->rateLock = r.rate == AutoRate ? 0 : 1;
        // With "Auto" the record's earlier sampleRate is left as it was.
        if (r.rate != AutoRate) record->sampleRate = r.rate;
    }
    if (r.changes & ChangesWheel) record->wheelStep = r.wheel;
}
