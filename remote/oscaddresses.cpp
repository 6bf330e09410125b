#include "remote/oscaddresses.h"

#include <math.h>
#include <string.h>

#include "remote/choices.h"
#include "remote/faderlaw.h"
#include "remote/levels.h"

namespace {

const char Root[] = "/ostra/";
const char AutoWord[] = "auto";
const int LargestPort = 65535;
// Levels beyond this many dB are off every fader; kept far from int's limits before snapping.
const float FarthestDb = 1e6f;

enum class Kind { Source, Switch, Level, Rate, Choice, Default, Status, Subscribe, SubscribeMeters, Unsubscribe };

struct Address {
    const char* name;  // after Root
    Kind kind;
    uint32_t bit;                   // changes: the request's bit
    int32_t RemoteRequest::*field;  // changes: the request's value; null for levels
    int entry;                      // levels: the fader entry
};

const Address Addresses[] = {
    {"source", Kind::Source, ChangesSource, &RemoteRequest::source, 0},
    {"boost", Kind::Switch, ChangesBoost, &RemoteRequest::boost, 0},
    {"phantom", Kind::Switch, ChangesPhantom, &RemoteRequest::phantom, 0},
    {"monitor", Kind::Switch, ChangesMonitor, &RemoteRequest::monitor, 0},
    {"input", Kind::Level, ChangesInput, nullptr, InputFader},
    {"output", Kind::Level, ChangesOutput, nullptr, OutputFader},
    {"master", Kind::Level, ChangesMaster, nullptr, MasterFader},
    {"rate", Kind::Rate, ChangesRate, &RemoteRequest::rate, 0},
    {"latency", Kind::Choice, ChangesLatency, &RemoteRequest::latency, 0},
    {"wheel", Kind::Choice, ChangesWheel, &RemoteRequest::wheel, 0},
    {"default", Kind::Default, 0, nullptr, 0},
    {"status", Kind::Status, 0, nullptr, 0},
    {"subscribe", Kind::Subscribe, 0, nullptr, 0},
    {"subscribe/meters", Kind::SubscribeMeters, 0, nullptr, 0},
    {"unsubscribe", Kind::Unsubscribe, 0, nullptr, 0},
};

enum Side { BothSides, LeftSide, RightSide };
enum class Form { Db, Position, Fader };

// The level addresses' suffixes: "", "/left" or "/right", then "", "/pos" or "/fader".
bool ReadLevelSuffix(const char* suffix, Side* side, Form* form)
{
    *side = BothSides;
    if (strncmp(suffix, "/left", 5) == 0) *side = LeftSide, suffix += 5;
    else if (strncmp(suffix, "/right", 6) == 0) *side = RightSide, suffix += 6;
    if (strcmp(suffix, "") == 0) *form = Form::Db;
    else if (strcmp(suffix, "/pos") == 0) *form = Form::Position;
    else if (strcmp(suffix, "/fader") == 0) *form = Form::Fader;
    else return false;
    return true;
}

// The address's row, and for a level its side and form; null for no address of the desk.
const Address* FindAddress(const char* address, Side* side, Form* form)
{
    if (strncmp(address, Root, sizeof(Root) - 1) != 0) return nullptr;
    const char* rest = address + sizeof(Root) - 1;
    for (const Address& a : Addresses) {
        size_t length = strlen(a.name);
        if (strncmp(rest, a.name, length) != 0) continue;
        if (a.kind == Kind::Level ? ReadLevelSuffix(rest + length, side, form) : rest[length] == '\0') return &a;
    }
    return nullptr;
}

bool IsPort(int32_t port) { return port >= 1 && port <= LargestPort; }

// The one argument of a switch: i, or T or F.
OscRefusal ReadSwitch(const OscArgument& v, int32_t* value)
{
    if (v.type == 'i') *value = v.i;
    else if (v.type == 'T' || v.type == 'F') *value = v.type == 'T' ? 1 : 0;
    else return OscRefusal::BadArguments;
    return OscRefusal::None;
}

OscRefusal ReadSource(const OscArgument& v, int32_t* source)
{
    if (v.type == 'i') {
        *source = v.i;
        return OscRefusal::None;
    }
    if (v.type != 's') return OscRefusal::BadArguments;
    for (int32_t i = 0; i < SourceCount; ++i) {
        if (strcmp(v.s, SourceName(i)) == 0) {
            *source = i;
            return OscRefusal::None;
        }
    }
    return OscRefusal::OutOfRange;
}

OscRefusal ReadRate(const OscArgument& v, int32_t* rate)
{
    if (v.type == 's') {
        if (strcmp(v.s, AutoWord) != 0) return OscRefusal::OutOfRange;
        *rate = AutoRate;
        return OscRefusal::None;
    }
    if (v.type != 'i') return OscRefusal::BadArguments;
    // 0 is the request's "Auto", which a number does not say.
    if (v.i == AutoRate) return OscRefusal::OutOfRange;
    *rate = v.i;
    return OscRefusal::None;
}

// A level as a position of the entry's fader: a level in dB, a position or a fader's value.
OscRefusal ReadPosition(const OscArgument& v, int entry, Form form, int32_t* position)
{
    switch (form) {
    case Form::Position:
        if (v.type != 'i') return OscRefusal::BadArguments;
        *position = v.i;
        return OscRefusal::None;
    case Form::Db:
        if (v.type != 'f') return OscRefusal::BadArguments;
        if (!(fabsf(v.f) <= FarthestDb)) return OscRefusal::OutOfRange;
        *position = NearestPosition(v.f, FaderZeroPosition(entry));
        return OscRefusal::None;
    case Form::Fader:
        if (v.type != 'f') return OscRefusal::BadArguments;
        if (!(v.f >= 0.0f && v.f <= 1.0f)) return OscRefusal::OutOfRange;
        *position = static_cast<int32_t>(floor(v.f * FaderTopPosition(entry) + 0.5));
        return OscRefusal::None;
    }
    return OscRefusal::BadArguments;
}

OscRefusal ReadLevel(const OscArgument& v, const Address& a, Side side, Form form, const MixerSettings& working,
                     RemoteRequest* r)
{
    int32_t position = 0;
    OscRefusal refusal = ReadPosition(v, a.entry, form, &position);
    if (refusal != OscRefusal::None) return refusal;
    r->fader[a.entry][0] = side == RightSide ? *FaderLeft(&working, a.entry) : position;
    r->fader[a.entry][1] = side == LeftSide ? *FaderRight(&working, a.entry) : position;
    return OscRefusal::None;
}

// A set request of one value; valid only as RemoteRequestValid takes it.
OscRefusal ReadChange(const OscMessage& m, const Address& a, Side side, Form form, const MixerSettings& working,
                      RemoteRequest* r)
{
    if (m.count != 1) return OscRefusal::BadArguments;
    const OscArgument& v = m.arguments[0];
    *r = RemoteRequest();
    r->size = sizeof(*r);
    r->version = RemoteVersion;
    r->command = RemoteSet;
    r->changes = a.bit;
    OscRefusal refusal = OscRefusal::BadArguments;
    switch (a.kind) {
    case Kind::Source:
        refusal = ReadSource(v, &(r->*a.field));
        break;
    case Kind::Switch:
        refusal = ReadSwitch(v, &(r->*a.field));
        break;
    case Kind::Level:
        refusal = ReadLevel(v, a, side, form, working, r);
        break;
    case Kind::Rate:
        refusal = ReadRate(v, &(r->*a.field));
        break;
    case Kind::Choice:
        if (v.type != 'i') return OscRefusal::BadArguments;
        r->*a.field = v.i;
        refusal = OscRefusal::None;
        break;
    default:
        break;
    }
    if (refusal != OscRefusal::None) return refusal;
    return RemoteRequestValid(*r) ? OscRefusal::None : OscRefusal::OutOfRange;
}

// The remote control's own requests, with the port they name.
OscRefusal ReadPortRequest(const OscMessage& m, Kind kind, OscAction* action)
{
    const OscArgument* v = m.arguments;
    switch (kind) {
    case Kind::Status:
        action->verb = OscVerb::Status;
        if (m.count == 0) return OscRefusal::None;
        if (m.count != 1 || v[0].type != 'i') return OscRefusal::BadArguments;
        break;
    case Kind::Subscribe:
        action->verb = OscVerb::Subscribe;
        if (m.count != 1 || v[0].type != 'i') return OscRefusal::BadArguments;
        break;
    case Kind::SubscribeMeters:
        action->verb = OscVerb::SubscribeMeters;
        if (m.count != 2 || v[0].type != 'i' || v[1].type != 'f') return OscRefusal::BadArguments;
        if (!(v[1].f >= OscSlowestMeters && v[1].f <= OscFastestMeters)) return OscRefusal::OutOfRange;
        action->hertz = v[1].f;
        break;
    default:
        action->verb = OscVerb::Unsubscribe;
        if (m.count == 0) return OscRefusal::None;
        if (m.count != 1 || v[0].type != 'i') return OscRefusal::BadArguments;
        break;
    }
    if (!IsPort(v[0].i)) return OscRefusal::OutOfRange;
    action->port = v[0].i;
    return OscRefusal::None;
}

// The addresses of a fader entry's values, in the order OscValuesOf gives them.
const char* const LevelAddresses[FaderEntries][6] = {
    {"/ostra/input", "/ostra/input/fader", "/ostra/input/left", "/ostra/input/left/fader", "/ostra/input/right",
     "/ostra/input/right/fader"},
    {"/ostra/output", "/ostra/output/fader", "/ostra/output/left", "/ostra/output/left/fader", "/ostra/output/right",
     "/ostra/output/right/fader"},
    {"/ostra/master", "/ostra/master/fader", "/ostra/master/left", "/ostra/master/left/fader", "/ostra/master/right",
     "/ostra/master/right/fader"},
};

OscArgument DbOf(int entry, int32_t position) { return OscFloat(static_cast<float>(PositionDb(entry, position))); }

OscArgument FaderOf(int entry, int32_t position)
{
    return OscFloat(static_cast<float>(position) / static_cast<float>(FaderTopPosition(entry)));
}

}  // namespace

OscRefusal ReadOscAction(const OscMessage& message, const MixerSettings& working, OscAction* action)
{
    *action = OscAction();
    Side side = BothSides;
    Form form = Form::Db;
    const Address* a = FindAddress(message.address, &side, &form);
    if (!a) return OscRefusal::UnknownAddress;
    switch (a->kind) {
    case Kind::Default:
        if (message.count != 0) return OscRefusal::BadArguments;
        action->verb = OscVerb::Change;
        action->request.size = sizeof(action->request);
        action->request.version = RemoteVersion;
        action->request.command = RemoteDefault;
        return OscRefusal::None;
    case Kind::Status:
    case Kind::Subscribe:
    case Kind::SubscribeMeters:
    case Kind::Unsubscribe:
        return ReadPortRequest(message, a->kind, action);
    default:
        action->verb = OscVerb::Change;
        return ReadChange(message, *a, side, form, working, &action->request);
    }
}

void OscValuesOf(const MixerSettings& s, OscValue (&values)[OscValueCount])
{
    int n = 0;
    const char* source = SourceName(s.inputSource);
    values[n++] = {"/ostra/source", source ? OscString(source) : OscInt(s.inputSource)};
    values[n++] = {"/ostra/boost", OscInt(s.micBoost)};
    values[n++] = {"/ostra/phantom", OscInt(s.phantom)};
    values[n++] = {"/ostra/monitor", OscInt(s.inputMonitor)};
    for (int entry = 0; entry < FaderEntries; ++entry) {
        int32_t left = *FaderLeft(&s, entry);
        int32_t right = *FaderRight(&s, entry);
        const char* const* address = LevelAddresses[entry];
        values[n++] = {address[0], DbOf(entry, left)};
        values[n++] = {address[1], FaderOf(entry, left)};
        values[n++] = {address[2], DbOf(entry, left)};
        values[n++] = {address[3], FaderOf(entry, left)};
        values[n++] = {address[4], DbOf(entry, right)};
        values[n++] = {address[5], FaderOf(entry, right)};
    }
    values[n++] = {"/ostra/rate", s.rateLock ? OscInt(s.sampleRate) : OscString(AutoWord)};
    values[n++] = {"/ostra/latency", OscInt(s.latency)};
    values[n++] = {"/ostra/wheel", OscInt(s.wheelStep)};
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
        return memcmp(&x.f, &y.f, sizeof(x.f)) == 0;
    case 's':
        return strcmp(x.s, y.s) == 0;
    default:
        return true;
    }
}

size_t WriteOscMeters(char* out, size_t capacity, const uint32_t (&level)[4])
{
    // Level words 2 and 3 are the input; 0 and 1 the output, which the master shows too.
    const int words[6] = {2, 3, 0, 1, 0, 1};
    OscArgument levels[6];
    for (int i = 0; i < 6; ++i) levels[i] = OscFloat(static_cast<float>(-LevelToDb(level[words[i]])));
    return WriteOscMessage(out, capacity, OscMetersAddress, levels, 6);
}
