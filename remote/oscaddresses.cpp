/*
 * Maps the desk's OSC addresses to requests and back. A message's address is routed to rows of one
 * table, its arguments are read into an OscAction, and a record's settings become the values and
 * answer messages the remote control sends. The table is built once at static initialization:
 * fixed rows, then a generated block of fader rows, then more fixed rows. Every public function
 * indexes this one table by row, so a row's index, its address and its slot in OscValuesOf stay
 * tied together. A caller routes an address with RouteOscAddress first, then calls ReadOscAction
 * for each row found.
 */
#include "remote/oscaddresses.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "record/values.h"
#include "remote/faderlaw.h"
#include "remote/levels.h"
#include "remote/oscpattern.h"

namespace {

// The only string /ostra/rate takes; any other string is refused as out of range.
const char AutoWord[] = "auto";
// Highest port a status, subscribe or unsubscribe message may name; ReadPort refuses 0 as well.
const int LargestPort = 65535;
// Levels beyond this many dB are off every fader; kept far from int's limits before snapping.
const double FarthestDb = 1e6;
// How far from a whole number a float may be and still be read as that number.
const double WholeTolerance = 0.001;
// A switch is on from this value up.
const double SwitchOn = 0.5;

// What a row does, as ReadOscAction, HasValue, ExactOnly and ValueOf choose; rows of one kind
// differ only by the members they point at.
enum class Kind {
    Source,
    SourceName,
    Switch,
    Level,
    Rate,
    RateAuto,
    Choice,
    Meters,
    Default,
    Status,
    Subscribe,
    SubscribeMeters,
    Unsubscribe,
    Preset,
    PresetList,
    Undo,
    Redo,
};

// The values index SideNames and give the side term of the fader row numbering, so their order
// matters.
enum Side { BothSides, LeftSide, RightSide };
// The values index FormNames; MakeTable gives Form::Position rows no value index.
enum class Form { Db, Position, Fader };

// Texts returned by OscAddressTakes as a refusal's reason; a change to a reader's accepted range
// needs the matching text changed too.
const char TakesSource[] = "0 to 3, or line, cd, mic or all";
const char TakesSwitch[] = "0 or 1 (on from 0.5), or T or F";
const char TakesStripDb[] = "a level from 0 to 18 dB";
const char TakesMasterDb[] = "a level from -48 to 0 dB";
const char TakesStripPosition[] = "a position from 0 to 12";
const char TakesMasterPosition[] = "a position from 0 to 32";
const char TakesFader[] = "a fader value from 0 to 1";
const char TakesRate[] = "48000, 44100 or 32000, or auto";
const char TakesLatency[] = "48, 64, 128, 256, 512, 1024 or 2048";
const char TakesWheel[] = "1, 2, 4, 8 or 16";
const char TakesNothing[] = "no argument";
const char TakesPort[] = "no argument, or a PORT from 1 to 65535";
const char TakesMeters[] = "a rate from 0.1 to 30 Hz (0: none), alone or after a PORT";
const char TakesPreset[] = "a preset's name, or no argument";
const char TakesButton[] = "no argument, or a button's 1 (0 does nothing)";

// One address of the table; which members matter depends on kind, and unused ones are null, 0 or
// -1.
struct Row {
    const char* address;
    Kind kind;
    // ReadChange copies it into request->changes; 0 for rows that make no set request.
    uint32_t bit;                   // changes: the request's bit
    int32_t RemoteRequest::*field;  // changes: the request's value; null for levels
    int32_t MixerSettings::*word;   // values: the record's word; null for levels and the rate
    int entry;                      // levels: the fader entry
    // Side and form are read only for Kind::Level rows; every other row carries BothSides and
    // Form::Db.
    Side side;
    Form form;
    int value;  // the index of its value in OscValuesOf; -1 when it has none there
    // The reason text OscAddressTakes returns.
    const char* takes;
};

// The rows before the faders' and after them.
const Row FirstRows[] = {
    {"/ostra/source", Kind::Source, ChangesSource, &RemoteRequest::source, &MixerSettings::inputSource, 0,
     BothSides, Form::Db, 0, TakesSource},
    {"/ostra/source/name", Kind::SourceName, ChangesSource, &RemoteRequest::source, &MixerSettings::inputSource, 0,
     BothSides, Form::Db, 1, TakesSource},
    {"/ostra/boost", Kind::Switch, ChangesBoost, &RemoteRequest::boost, &MixerSettings::micBoost, 0, BothSides,
     Form::Db, 2, TakesSwitch},
    {"/ostra/phantom", Kind::Switch, ChangesPhantom, &RemoteRequest::phantom, &MixerSettings::phantom, 0, BothSides,
     Form::Db, 3, TakesSwitch},
    {"/ostra/monitor", Kind::Switch, ChangesMonitor, &RemoteRequest::monitor, &MixerSettings::inputMonitor, 0,
     BothSides, Form::Db, 4, TakesSwitch},
};
// Their value indexes 23 to 26 follow 22, the last fader value.
const Row LastRows[] = {
    {"/ostra/rate", Kind::Rate, ChangesRate, &RemoteRequest::rate, nullptr, 0, BothSides, Form::Db, 23, TakesRate},
    {"/ostra/rate/auto", Kind::RateAuto, ChangesRate, &RemoteRequest::rate, nullptr, 0, BothSides, Form::Db, 24,
     TakesSwitch},
    {"/ostra/latency", Kind::Choice, ChangesLatency, &RemoteRequest::latency, &MixerSettings::latency, 0, BothSides,
     Form::Db, 25, TakesLatency},
    {"/ostra/wheel", Kind::Choice, ChangesWheel, &RemoteRequest::wheel, &MixerSettings::wheelStep, 0, BothSides,
     Form::Db, 26, TakesWheel},
    {OscMetersAddress, Kind::Meters, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesNothing},
    {"/ostra/default", Kind::Default, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesButton},
    {"/ostra/status", Kind::Status, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesPort},
    {"/ostra/subscribe", Kind::Subscribe, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesPort},
    {"/ostra/subscribe/meters", Kind::SubscribeMeters, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesMeters},
    {"/ostra/unsubscribe", Kind::Unsubscribe, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesPort},
    // Taken at their own address alone (ExactOnly).
    {OscPresetAddress, Kind::Preset, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesPreset},
    {OscPresetsAddress, Kind::PresetList, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesNothing},
    {"/ostra/undo", Kind::Undo, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesButton},
    {"/ostra/redo", Kind::Redo, 0, nullptr, nullptr, 0, BothSides, Form::Db, -1, TakesButton},
};

// Each fader's nine rows: both sides, the left and the right, each as a level in dB, a
// position and a fader value.
struct Fader {
    // The path piece after "/ostra/" in each generated address: "master" gives
    // "/ostra/master/left/pos".
    const char* name;
    // The changes bit that each of this fader's nine rows carries.
    uint32_t bit;
    const char* takesDb;
    const char* takesPosition;
};
// Indexed by fader entry; a row's position here is the entry it passes to FaderLeft, FaderRight
// and request->fader.
const Fader Faders[FaderEntries] = {
    {"input", ChangesInput, TakesStripDb, TakesStripPosition},
    {"output", ChangesOutput, TakesStripDb, TakesStripPosition},
    {"master", ChangesMaster, TakesMasterDb, TakesMasterPosition},
};
// Suffixes indexed by Side and Form; the empty first entries give the both-sides dB address, such
// as "/ostra/input".
const char* const SideNames[3] = {"", "/left", "/right"};
const char* const FormNames[3] = {"", "/pos", "/fader"};
// Three sides times three forms.
const int FaderRows = 9;
// Each fader then takes six value slots, two per side, since positions take none.
const int FirstFaderValue = 5;  // the first fader's first value in OscValuesOf
// Room for each generated address with its terminator; the longest, "/ostra/output/right/fader",
// takes 26 bytes.
const size_t LongestAddress = 32;

// Wraps the array so MakeTable can return it by value.
struct Table {
    Row rows[OscAddressCount];
};
// The generated address texts; the fader rows in TheTable point into them, so they live at
// namespace scope.
char FaderAddresses[FaderEntries * FaderRows][LongestAddress];

// Fills rows in table order: FirstRows, then per fader the sides both, left, right, each as dB,
// position and fader value, then LastRows.
Table MakeTable()
{
    // Fails the build unless the parts add up to OscAddressCount: 5 + 27 + 14 = 46.
    static_assert(sizeof(FirstRows) / sizeof(Row) + FaderEntries * FaderRows + sizeof(LastRows) / sizeof(Row) ==
                      OscAddressCount,
                  "every row of the table");
    Table t = {};
    int n = 0;
    for (const Row& r : FirstRows) t.rows[n++] = r;
    for (int entry = 0; entry < FaderEntries; ++entry) {
        const Fader& f = Faders[entry];
        for (int side = BothSides; side <= RightSide; ++side) {
            for (int form = 0; form < 3; ++form) {
                // Slot numbers follow the loop order: master (entry 2), left (side 1), fader (form
                // 2) takes slot 2*9 + 1*3 + 2 = 23.
                char* address = FaderAddresses[entry * FaderRows + side * 3 + form];
                snprintf(address, LongestAddress, "/ostra/%s%s%s", f.name, SideNames[side], FormNames[form]);
                // Value indexes count two per side and six per fader: master's right fader value
                // is 5 + 2*6 + 2*2 + 1 = 22.
                Form shape = static_cast<Form>(form);
                // Positions are answered to queries but are no value of a status.
                int value = shape == Form::Position ? -1
                                                    : FirstFaderValue + entry * 6 + side * 2 + (shape == Form::Fader);
                const char* takes = shape == Form::Db ? f.takesDb : shape == Form::Position ? f.takesPosition : TakesFader;
                // Level rows point at no request field or record word; ReadLevel and LevelValue
                // reach the fader through the entry instead.
                t.rows[n++] = {address, Kind::Level, f.bit, nullptr, nullptr, entry, static_cast<Side>(side),
                               shape, value, takes};
            }
        }
    }
    for (const Row& r : LastRows) t.rows[n++] = r;
    return t;
}

// Built once during static initialization; the same call fills FaderAddresses.
const Table TheTable = MakeTable();
// The name every function below uses for the table.
const Row (&Rows)[OscAddressCount] = TheTable.rows;

// Rows that a message without arguments queries; Meters and PresetList answer queries but have no
// slot in OscValuesOf.
bool HasValue(const Row& r)
{
    return r.kind == Kind::Source || r.kind == Kind::SourceName || r.kind == Kind::Switch || r.kind == Kind::Level ||
           r.kind == Kind::Rate || r.kind == Kind::RateAuto || r.kind == Kind::Choice || r.kind == Kind::Meters ||
           r.kind == Kind::Preset || r.kind == Kind::PresetList;
}

// The rows that change what is not a setting's value, or that only answer, at their own
// address alone: no pattern reaches them.
bool ExactOnly(const Row& r)
{
    return r.kind == Kind::Preset || r.kind == Kind::PresetList || r.kind == Kind::Undo || r.kind == Kind::Redo;
}

// ---- reading arguments ----

// A number of any numeric type that is a whole number, or a float within WholeTolerance of one.
OscRefusal ReadWhole(const OscArgument& a, int32_t* whole)
{
    double v = 0;
    if (!OscNumber(a, &v)) return OscRefusal::BadArguments;
    if (!isfinite(v)) return OscRefusal::OutOfRange;
    // Rounds half up: 2.9995 gives 3, within tolerance; 2.5 also gives 3, but its gap of 0.5 is
    // refused.
    double nearest = floor(v + 0.5);
    // The range check comes before the cast, since converting a double outside int32_t's range is
    // undefined.
    if (fabs(v - nearest) > WholeTolerance || nearest < INT32_MIN || nearest > INT32_MAX) {
        return OscRefusal::OutOfRange;
    }
    *whole = static_cast<int32_t>(nearest);
    return OscRefusal::None;
}

// A switch: a number, on from SwitchOn up, or T or F.
OscRefusal ReadSwitch(const OscArgument& a, int32_t* on)
{
    // OSC's T and F carry no data and are read by type alone.
    if (a.type == 'T' || a.type == 'F') {
        *on = a.type == 'T' ? 1 : 0;
        return OscRefusal::None;
    }
    double v = 0;
    if (!OscNumber(a, &v)) return OscRefusal::BadArguments;
    // Infinities and NaN are refused rather than read as on or off.
    if (!isfinite(v)) return OscRefusal::OutOfRange;
    *on = v >= SwitchOn ? 1 : 0;
    return OscRefusal::None;
}

OscRefusal ReadSource(const OscArgument& a, int32_t* source)
{
    // A number goes through ReadWhole; ReadChange's RemoteRequestValid call then judges whether it
    // names a source.
    if (a.type != 's') return ReadWhole(a, source);
    // A name matches only exactly, case included; its index is the source number.
    for (int32_t i = 0; i < SourceCount; ++i) {
        if (strcmp(a.s, SourceName(i)) == 0) {
            *source = i;
            return OscRefusal::None;
        }
    }
    // A string that names no source is out of range, not a bad argument, since its type was right.
    return OscRefusal::OutOfRange;
}

OscRefusal ReadRate(const OscArgument& a, int32_t* rate)
{
    if (a.type == 's') {
        if (strcmp(a.s, AutoWord) != 0) return OscRefusal::OutOfRange;
        *rate = AutoRate;
        return OscRefusal::None;
    }
    OscRefusal refusal = ReadWhole(a, rate);
    // 0 is the request's "Auto", which a number does not say.
    if (refusal == OscRefusal::None && *rate == AutoRate) return OscRefusal::OutOfRange;
    return refusal;
}

// "Auto" on, or else locked at the rate in force.
OscRefusal ReadRateAuto(const OscArgument& a, const MixerSettings& working, int32_t* rate)
{
    int32_t on = 0;
    OscRefusal refusal = ReadSwitch(a, &on);
    if (refusal != OscRefusal::None) return refusal;
    *rate = on ? AutoRate : working.sampleRate;
    // Turning Auto off while the working rate is itself AutoRate leaves no rate to lock at, so it
    // is refused.
    return !on && working.sampleRate == AutoRate ? OscRefusal::OutOfRange : OscRefusal::None;
}

// A level as a position of the entry's fader: a level in dB, a position or a fader's value.
OscRefusal ReadPosition(const OscArgument& a, const Row& r, int32_t* position)
{
    // A position is taken whole and unscaled; RemoteRequestValid checks its range later.
    if (r.form == Form::Position) return ReadWhole(a, position);
    double v = 0;
    if (!OscNumber(a, &v)) return OscRefusal::BadArguments;
    if (!isfinite(v)) return OscRefusal::OutOfRange;
    if (r.form == Form::Db) {
        if (fabs(v) > FarthestDb) return OscRefusal::OutOfRange;
        *position = NearestPosition(v, FaderZeroPosition(r.entry));
        return OscRefusal::None;
    }
    // Inside 0..1, the value is scaled by the top position and rounded: 0.3 on a top of 12 gives
    // floor(3.6 + 0.5) = 4.
    if (v < 0.0 || v > 1.0) return OscRefusal::OutOfRange;
    *position = static_cast<int32_t>(floor(v * FaderTopPosition(r.entry) + 0.5));
    return OscRefusal::None;
}

OscRefusal ReadLevel(const OscArgument& a, const Row& r, const MixerSettings& working, RemoteRequest* request)
{
    int32_t position = 0;
    OscRefusal refusal = ReadPosition(a, r, &position);
    if (refusal != OscRefusal::None) return refusal;
    // Index 0 is the left side and 1 the right; a one-sided row copies the other side's position
    // from the working record, so the set leaves that side unchanged.
    request->fader[r.entry][0] = r.side == RightSide ? *FaderLeft(&working, r.entry) : position;
    request->fader[r.entry][1] = r.side == LeftSide ? *FaderRight(&working, r.entry) : position;
    return OscRefusal::None;
}

// A set request of one value; valid only as RemoteRequestValid takes it.
OscRefusal ReadChange(const OscArgument& a, const Row& r, const MixerSettings& working, RemoteRequest* request)
{
    *request = NewRemoteRequest(RemoteSet);
    request->changes = r.bit;
    // Stays BadArguments for a kind with no reader here.
    OscRefusal refusal = OscRefusal::BadArguments;
    switch (r.kind) {
    case Kind::Source:
    case Kind::SourceName:
        // Writes through the row's pointer to member, so one case serves every row of the kind.
        refusal = ReadSource(a, &(request->*r.field));
        break;
    case Kind::Switch:
        refusal = ReadSwitch(a, &(request->*r.field));
        break;
    case Kind::Level:
        refusal = ReadLevel(a, r, working, request);
        break;
    case Kind::Rate:
        refusal = ReadRate(a, &(request->*r.field));
        break;
    case Kind::RateAuto:
        refusal = ReadRateAuto(a, working, &(request->*r.field));
        break;
    case Kind::Choice:
        refusal = ReadWhole(a, &(request->*r.field));
        break;
    default:
        break;
    }
    if (refusal != OscRefusal::None) return refusal;
    // The readers check type and form; ranges such as a source number or a latency choice are
    // judged here.
    return RemoteRequestValid(*request) ? OscRefusal::None : OscRefusal::OutOfRange;
}

OscRefusal ReadPort(const OscArgument& a, int* port)
{
    int32_t whole = 0;
    OscRefusal refusal = ReadWhole(a, &whole);
    if (refusal != OscRefusal::None) return refusal;
    if (whole < 1 || whole > LargestPort) return OscRefusal::OutOfRange;
    *port = whole;
    return OscRefusal::None;
}

OscRefusal ReadHertz(const OscArgument& a, float* hertz)
{
    double v = 0;
    if (!OscNumber(a, &v)) return OscRefusal::BadArguments;
    // Written so that NaN fails every comparison and is refused; 0 sits outside the range test
    // because it turns the meters off.
    if (!(v == 0.0 || (v >= OscSlowestMeters && v <= OscFastestMeters))) return OscRefusal::OutOfRange;
    *hertz = static_cast<float>(v);
    return OscRefusal::None;
}

// The remote control's own requests: no argument, or a port (and a rate for the meters).
OscRefusal ReadPortRequest(const OscMessage& m, const Row& r, OscAction* action)
{
    const OscArgument* v = m.arguments;
    switch (r.kind) {
    case Kind::Status:
        action->verb = OscVerb::Status;
        break;
    case Kind::Subscribe:
        action->verb = OscVerb::Subscribe;
        break;
    case Kind::SubscribeMeters:
        action->verb = OscVerb::SubscribeMeters;
        // With one argument it is the rate alone; port keeps the 0 that ReadOscAction set, meaning
        // the sender's port.
        if (m.count == 1) return ReadHertz(v[0], &action->hertz);
        if (m.count == 2) {
            // Both arguments are read whatever the first gives; of two range errors, the port's is
            // returned.
            OscRefusal port = ReadPort(v[0], &action->port);
            OscRefusal hertz = ReadHertz(v[1], &action->hertz);
            // A wrong type counts before a value out of range.
            if (port == OscRefusal::BadArguments || hertz == OscRefusal::BadArguments) return OscRefusal::BadArguments;
            return port != OscRefusal::None ? port : hertz;
        }
        return OscRefusal::BadArguments;
    default:
        // Only Unsubscribe reaches here, as ReadOscAction calls this for the four port kinds
        // alone.
        action->verb = OscVerb::Unsubscribe;
        break;
    }
    // Without an argument, port stays 0, meaning the sender's port.
    if (m.count == 0) return OscRefusal::None;
    if (m.count != 1) return OscRefusal::BadArguments;
    return ReadPort(v[0], &action->port);
}

// "&Factory Default", undo and redo: without an argument, or on a button's press; its release
// does nothing.
OscRefusal ReadButton(const OscMessage& m, RemoteCommand command, OscAction* action)
{
    // A message without an argument counts as a press.
    int32_t press = 1;
    if (m.count > 1) return OscRefusal::BadArguments;
    if (m.count == 1) {
        OscRefusal refusal = ReadSwitch(m.arguments[0], &press);
        if (refusal != OscRefusal::None) return refusal;
    }
    // A release, a switch value below 0.5, is taken but does nothing, so a button's press and
    // release act once.
    action->verb = press ? OscVerb::Change : OscVerb::Nothing;
    if (press) action->request = NewRemoteRequest(command);
    return OscRefusal::None;
}

// A preset recalled by its name (without an argument, a query of the one in force).
OscRefusal ReadPreset(const OscMessage& m, OscAction* action)
{
    // Exactly one string; ReadOscAction answers the no-argument query before this is reached.
    if (m.count != 1 || m.arguments[0].type != 's') return OscRefusal::BadArguments;
    const char* name = m.arguments[0].s;
    // The name and its terminator must fit in PresetNameBytes.
    if (strlen(name) >= PresetNameBytes) return OscRefusal::OutOfRange;
    action->verb = OscVerb::Change;
    action->request = NewPresetRequest(RemoteRecall, name);
    return RemoteRequestValid(action->request) ? OscRefusal::None : OscRefusal::OutOfRange;
}

// ---- values ----

OscArgument LevelValue(const Row& r, const MixerSettings& s)
{
    // Both-sides rows report the left side.
    int32_t position = r.side == RightSide ? *FaderRight(&s, r.entry) : *FaderLeft(&s, r.entry);
    switch (r.form) {
    case Form::Position:
        return OscInt(position);
    case Form::Fader:
        // The reverse of ReadPosition's scaling: position 4 on a top of 12 answers about 0.333.
        return OscFloat(static_cast<float>(position) / static_cast<float>(FaderTopPosition(r.entry)));
    default:
        return OscFloat(static_cast<float>(PositionDb(r.entry, position)));
    }
}

// The value of a row of the record; a row of no such value gives an argument of no type.
OscArgument ValueOf(const Row& r, const MixerSettings& s)
{
    switch (r.kind) {
    case Kind::Source:
    case Kind::Switch:
    case Kind::Choice:
        return OscInt(s.*r.word);
    // A source with no name is sent as an empty string.
    case Kind::SourceName: {
        const char* name = SourceName(s.inputSource);
        return OscString(name ? name : "");
    }
    case Kind::Level:
        return LevelValue(r, s);
    case Kind::Rate:
        return OscInt(s.sampleRate);
    case Kind::RateAuto:
        // 1 means Auto, that is, the rate is not locked.
        return OscInt(s.rateLock == 0 ? 1 : 0);
    default:
        return OscArgument();
    }
}

}  // namespace

// Rows out of range give null.
const char* OscAddressOf(int row) { return row >= 0 && row < OscAddressCount ? Rows[row].address : nullptr; }

// Rows out of range give an empty text rather than null.
const char* OscAddressTakes(int row) { return row >= 0 && row < OscAddressCount ? Rows[row].takes : ""; }

OscRoute RouteOscAddress(const char* address, int (&rows)[OscAddressCount], int* count)
{
    *count = 0;
    // A plain address reaches one row at most, by exact comparison; this is the only way to reach
    // ExactOnly rows.
    if (!IsOscPattern(address)) {
        for (int i = 0; i < OscAddressCount; ++i) {
            if (strcmp(address, Rows[i].address) == 0) {
                rows[(*count)++] = i;
                return OscRoute::Found;
            }
        }
        return OscRoute::Unknown;
    }
    // One budget of steps is shared by every row tried, so the total work of one pattern over all
    // 46 rows is bounded.
    int steps = OscPatternSteps;
    for (int i = 0; i < OscAddressCount; ++i) {
        if (ExactOnly(Rows[i])) continue;
        switch (MatchOscPattern(address, Rows[i].address, &steps)) {
        case OscMatch::Yes:
            rows[(*count)++] = i;
            break;
        case OscMatch::Refused:
            *count = 0;
            return OscRoute::BadPattern;
        case OscMatch::No:
            break;
        }
    }
    return *count ? OscRoute::Found : OscRoute::Unknown;
}

OscRefusal ReadOscAction(int row, const OscMessage& message, const MixerSettings& working, OscAction* action)
{
    *action = OscAction();
    action->row = row;
    if (row < 0 || row >= OscAddressCount) return OscRefusal::BadArguments;
    const Row& r = Rows[row];
    // A value row without arguments is a query, whatever its kind.
    if (HasValue(r) && message.count == 0) {
        action->verb = OscVerb::Query;
        return OscRefusal::None;
    }
    switch (r.kind) {
    case Kind::Meters:
    case Kind::PresetList:
        // These only answer queries, and a query was handled above, so any message reaching here
        // has arguments and is refused.
        return OscRefusal::BadArguments;
    case Kind::Default:
        return ReadButton(message, RemoteDefault, action);
    case Kind::Undo:
        return ReadButton(message, RemoteUndo, action);
    case Kind::Redo:
        return ReadButton(message, RemoteRedo, action);
    case Kind::Preset:
        return ReadPreset(message, action);
    case Kind::Status:
    case Kind::Subscribe:
    case Kind::SubscribeMeters:
    case Kind::Unsubscribe:
        return ReadPortRequest(message, r, action);
    default:
        // Every set row takes exactly one argument.
        if (message.count != 1) return OscRefusal::BadArguments;
        action->verb = OscVerb::Change;
        return ReadChange(message.arguments[0], r, working, &action->request);
    }
}

void OscValuesOf(const MixerSettings& s, OscValue (&values)[OscValueCount])
{
    // Each row with a value index fills its slot; rows numbered -1 fill none.
    for (const Row& r : Rows) {
        if (r.value >= 0) values[r.value] = {r.address, ValueOf(r, s)};
    }
}

bool SameOscValue(const OscValue& a, const OscValue& b)
{
    const OscArgument& x = a.argument;
    const OscArgument& y = b.argument;
    if (strcmp(a.address, b.address) != 0 || x.type != y.type) return false;
    switch (x.type) {
    case 'i':
        return x.i == y.i;
    case 'f':
        // Floats compare by their bytes, so a NaN equals the same NaN and 0.0 differs from -0.0.
        return memcmp(&x.f, &y.f, sizeof(x.f)) == 0;
    case 's':
        return strcmp(x.s, y.s) == 0;
    default:
        // Any other type, including none, counts as equal once the addresses and types match.
        return true;
    }
}

size_t WriteOscAnswer(int row, const MixerSettings& settings, const uint32_t (&level)[4], char* out, size_t capacity,
                      const OscPresets* presets)
{
    // Only rows that HasValue takes have an answer.
    if (row < 0 || row >= OscAddressCount || !HasValue(Rows[row])) return 0;
    const Row& r = Rows[row];
    if (r.kind == Kind::Meters) return WriteOscMeters(out, capacity, level);
    // Used when presets is null: no current preset and an empty list.
    const OscPresets none = {"", nullptr, 0};
    if (r.kind == Kind::Preset) return WriteOscPreset(out, capacity, (presets ? presets : &none)->current);
    if (r.kind == Kind::PresetList) return WriteOscPresetList(out, capacity, presets ? *presets : none);
    OscArgument value = ValueOf(r, settings);
    return WriteOscMessage(out, capacity, r.address, &value, 1);
}

size_t WriteOscMeters(char* out, size_t capacity, const uint32_t (&level)[4])
{
    // Level words 2 and 3 are the input; 0 and 1 the output, which the master shows too.
    const int words[6] = {2, 3, 0, 1, 0, 1};
    OscArgument levels[6];
    // Message slots 0 and 1 are the input, 2 and 3 the output, 4 and 5 the master; each is
    // LevelToDb's result with its sign flipped.
    for (int i = 0; i < 6; ++i) levels[i] = OscFloat(static_cast<float>(-LevelToDb(level[words[i]])));
    return WriteOscMessage(out, capacity, OscMetersAddress, levels, 6);
}

size_t WriteOscRefusal(char* out, size_t capacity, const char* address, const char* reason)
{
    const OscArgument arguments[2] = {OscString(address), OscString(reason)};
    return WriteOscMessage(out, capacity, OscRefusedAddress, arguments, 2);
}

size_t WriteOscPreset(char* out, size_t capacity, const char* name)
{
    // A null name is sent as an empty string, meaning no preset.
    const OscArgument argument = OscString(name ? name : "");
    return WriteOscMessage(out, capacity, OscPresetAddress, &argument, 1);
}

size_t WriteOscPresetList(char* out, size_t capacity, const OscPresets& presets)
{
    // A null name list counts as no presets.
    int count = presets.names ? presets.count : 0;
    // A count outside 0..OscMostPresetNames writes nothing, which keeps every list within
    // OscLongestPresetList.
    if (count < 0 || count > OscMostPresetNames) return 0;
    return WriteOscStrings(out, capacity, OscPresetsAddress, presets.names, count);
}
