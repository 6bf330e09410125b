#include "remote/oscsession.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

const size_t LongestSent = 512;       // bytes of a message the desk sends
const uint32_t MetersRebase = 3000;   // meter messages after which their schedule starts anew
const uint32_t MetersFarBehind = 1000;  // ms: a schedule this late starts anew
const uint32_t BudgetPerMs = OscMessagesPerSecond;  // thousandths of a message
const uint32_t FullBudget = OscMessagesPerSecond * 1000;
const size_t LongestReason = 160;

const char OwnPortReason[] = "out of range: the desk's own port";
const char NoRoomReason[] = "out of range: no room for another subscriber";
const char DriverReason[] = "refused by the driver";
const char NoCardReason[] = "refused: the desk has no card";
const char DeskReason[] = "refused: ";

// Datagrams of two kinds: the meters of a subscriber, which keep their share of every
// budget, and every other one, which leaves that share to them.
enum class Kind { Meters, Other };

void Count(OscSession* s, OscDrop kind, uint32_t n = 1) { s->io.counts->dropped[kind] += n; }

// ---- windows of the budgets ----

template <int Most> void Note(OscWindow<Most>* w, uint32_t now)
{
    w->at[w->next] = now;
    w->next = (w->next + 1) % Most;
    if (w->filled < Most) ++w->filled;
}

// The time of the `k`-th latest send (k from 1).
template <int Most> uint32_t Latest(const OscWindow<Most>& w, int k) { return w.at[(w.next - k + Most) % Most]; }

// Milliseconds until fewer than `limit` sends lie in the window: 0 when that is so now.
template <int Most> uint32_t WaitBelow(const OscWindow<Most>& w, int limit, uint32_t now)
{
    if (limit <= 0) return OscSessionIdle;
    if (limit > Most || w.filled < limit) return 0;
    uint32_t since = now - Latest(w, limit);
    return since >= OscBudgetWindowMs ? 0 : OscBudgetWindowMs - since;
}

template <int Most> bool SentLately(const OscWindow<Most>& w, uint32_t now)
{
    return w.filled > 0 && now - Latest(w, 1) < OscBudgetWindowMs;
}

// ---- endpoints ----

const uint8_t Ipv4Prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

bool Unspecified(const uint8_t (&a)[16])
{
    for (int i = 0; i < 16; ++i) {
        if (a[i] != 0 && !(i >= 10 && i < 12 && a[i] == 0xFF)) return false;
    }
    return true;
}

// ---- subscribers and peers ----

OscSubscriber* FindSubscriber(OscSession* s, const OscEndpoint& to)
{
    for (int i = 0; i < s->subscriberCount; ++i) {
        if (SameOscEndpoint(s->subscribers[i].to, to)) return &s->subscribers[i];
    }
    return nullptr;
}

int MeterReserve(float hertz) { return hertz > 0 ? static_cast<int>(ceil(hertz)) + 1 : 0; }

int AllMeterReserve(const OscSession* s)
{
    int reserve = 0;
    for (int i = 0; i < s->subscriberCount; ++i) reserve += MeterReserve(s->subscribers[i].hertz);
    return reserve;
}

bool IsSubscriber(OscSession* s, const OscEndpoint& who) { return FindSubscriber(s, who) != nullptr; }

// A peer's entry may go when nothing of the last window and no refusal's pause is left in it.
bool Forgettable(OscSession* s, const OscPeer& p, uint32_t now)
{
    if (IsSubscriber(s, p.who) || SentLately(p.sent, now)) return false;
    return !p.refused || now - p.refusedAt >= OscRefusalEveryMs;
}

// The entry of an address and port, made when asked (for a subscriber, from the room kept for
// them); null when there is no room left.
OscPeer* PeerOf(OscSession* s, const OscEndpoint& who, uint32_t now, bool make, bool forSubscriber = false)
{
    OscPeer* free = nullptr;
    int others = 0;
    for (OscPeer& p : s->peers) {
        if (!p.used) {
            if (!free) free = &p;
            continue;
        }
        if (SameOscEndpoint(p.who, who)) return &p;
        if (!IsSubscriber(s, p.who)) ++others;
    }
    if (!make) return nullptr;
    // Entries that are no subscriber's leave room for every subscriber.
    if (!free || (!forSubscriber && others >= OscPeerCount - MostOscSubscribers)) {
        free = nullptr;
        for (OscPeer& p : s->peers) {
            if (p.used && Forgettable(s, p, now)) {
                free = &p;
                break;
            }
        }
    }
    if (!free) return nullptr;
    memset(free, 0, sizeof(*free));
    free->used = true;
    free->who = who;
    return free;
}

// Milliseconds until a datagram of this kind may go to `to`; OscSessionIdle when it never may.
uint32_t WaitForRoom(OscSession* s, const OscEndpoint& to, Kind kind, uint32_t now)
{
    if (OscOwnEndpoint(*s, to)) return OscSessionIdle;
    const OscPeer* p = PeerOf(s, to, now, false);
    int reserveOne = 0, reserveAll = 0;
    if (kind == Kind::Other) {
        const OscSubscriber* subscriber = FindSubscriber(s, to);
        reserveOne = subscriber ? MeterReserve(subscriber->hertz) : 0;
        reserveAll = AllMeterReserve(s);
    }
    uint32_t one = p ? WaitBelow(p->sent, OscSentPerSecondToOne - reserveOne, now) : 0;
    uint32_t all = WaitBelow(s->sent, OscSentPerSecond - reserveAll, now);
    return one > all ? one : all;
}

// Sends a datagram that the budgets have room for; false, sending nothing, when they have not.
bool SendWithin(OscSession* s, const OscEndpoint& to, const char* bytes, size_t size, Kind kind, uint32_t now)
{
    if (!size || WaitForRoom(s, to, kind, now) != 0) return false;
    OscPeer* p = PeerOf(s, to, now, true, IsSubscriber(s, to));
    if (!p) return false;
    Note(&p->sent, now);
    Note(&s->sent, now);
    ++s->io.counts->sent;
    s->io.send(s->io.context, to, bytes, size);
    return true;
}

// A datagram that is dropped, and counted, when the budgets have no room for it.
void Send(OscSession* s, const OscEndpoint& to, const char* bytes, size_t size, Kind kind, uint32_t now)
{
    if (size && !SendWithin(s, to, bytes, size, kind, now)) ++s->io.counts->droppedOut;
}

void CountSubscribers(OscSession* s) { s->io.counts->subscribers = static_cast<uint32_t>(s->subscriberCount); }

void RemoveSubscriber(OscSession* s, int index)
{
    s->subscribers[index] = s->subscribers[--s->subscriberCount];
    CountSubscribers(s);
}

void DropLapsed(OscSession* s, uint32_t now)
{
    for (int i = s->subscriberCount - 1; i >= 0; --i) {
        if (now - s->subscribers[i].renewedAt >= OscLapseMs) RemoveSubscriber(s, i);
    }
}

bool Heard(const OscSubscriber& subscriber, const OscValue (&values)[OscValueCount], int v)
{
    return subscriber.heard[v] && SameOscValue(subscriber.last[v], values[v]);
}

// The presets as the owner knows them; none when it gives none.
OscPresets PresetsOf(OscSession* s)
{
    OscPresets presets = {"", nullptr, 0};
    if (s->desk.presets) s->desk.presets(s->io.context, &presets);
    if (!presets.current) presets.current = "";
    return presets;
}

bool PresetHeard(const OscSubscriber& subscriber, const OscPresets& presets)
{
    return strcmp(subscriber.preset, presets.current) == 0;
}

bool Waiting(const OscSubscriber& subscriber, const OscValue (&values)[OscValueCount], const OscPresets& presets)
{
    for (int v = 0; v < OscValueCount; ++v) {
        if (!Heard(subscriber, values, v)) return true;
    }
    return !PresetHeard(subscriber, presets);
}

// One value, to a sender; false when the budgets have no room for it.
bool SendValue(OscSession* s, const OscEndpoint& to, const OscValue& value, uint32_t now)
{
    char packet[LongestSent];
    size_t size = WriteOscMessage(packet, sizeof(packet), value.address, &value.argument, 1);
    return SendWithin(s, to, packet, size, Kind::Other, now);
}

// The preset in force, to a sender; false when the budgets have no room for it.
bool SendPreset(OscSession* s, const OscEndpoint& to, const char* name, uint32_t now)
{
    char packet[LongestSent];
    return SendWithin(s, to, packet, WriteOscPreset(packet, sizeof(packet), name), Kind::Other, now);
}

void HeardPreset(OscSubscriber* subscriber, const char* name)
{
    snprintf(subscriber->preset, sizeof(subscriber->preset), "%s", name);
}

// Sends a subscriber the values it has not heard, in their order, then the preset in force
// when that is not the one it heard of, while the budgets have room; what is left waits for
// the next tick.
void Catch(OscSession* s, OscSubscriber* subscriber, const OscValue (&values)[OscValueCount],
           const OscPresets& presets, uint32_t now)
{
    for (int v = 0; v < OscValueCount; ++v) {
        if (Heard(*subscriber, values, v)) continue;
        if (!SendValue(s, subscriber->to, values[v], now)) return;
        subscriber->heard[v] = true;
        subscriber->last[v] = values[v];
    }
    if (!PresetHeard(*subscriber, presets) && SendPreset(s, subscriber->to, presets.current, now)) {
        HeardPreset(subscriber, presets.current);
    }
}

void CatchAll(OscSession* s, uint32_t now)
{
    if (!s->subscriberCount) return;
    OscValue values[OscValueCount];
    OscValuesOf(*s->io.working, values);
    OscPresets presets = PresetsOf(s);
    for (int i = 0; i < s->subscriberCount; ++i) Catch(s, &s->subscribers[i], values, presets, now);
}

// A new subscription or a renewal; false when there is no room for another. A renewal keeps
// the meters' rate unless it names one.
bool Subscribe(OscSession* s, const OscEndpoint& to, bool meters, float hertz, uint32_t now)
{
    DropLapsed(s, now);
    OscSubscriber* subscriber = FindSubscriber(s, to);
    if (!subscriber) {
        if (s->subscriberCount == MostOscSubscribers || !PeerOf(s, to, now, true, true)) return false;
        subscriber = &s->subscribers[s->subscriberCount++];
        memset(subscriber, 0, sizeof(*subscriber));
        subscriber->to = to;
        subscriber->metersFrom = now;
        CountSubscribers(s);
    }
    subscriber->renewedAt = now;
    if (meters && hertz != subscriber->hertz) {
        subscriber->hertz = hertz;
        subscriber->metersFrom = now;
        subscriber->metersSent = 0;
    }
    OscValue values[OscValueCount];
    OscValuesOf(*s->io.working, values);
    Catch(s, subscriber, values, PresetsOf(s), now);
    return true;
}

void Unsubscribe(OscSession* s, const OscEndpoint& to)
{
    for (int i = s->subscriberCount - 1; i >= 0; --i) {
        if (SameOscEndpoint(s->subscribers[i].to, to)) RemoveSubscriber(s, i);
    }
}

// Every value, to a sender, and the preset in force when there is one; a subscriber has then
// heard them.
void SendStatus(OscSession* s, const OscEndpoint& to, uint32_t now)
{
    OscValue values[OscValueCount];
    OscValuesOf(*s->io.working, values);
    OscSubscriber* subscriber = FindSubscriber(s, to);
    for (int v = 0; v < OscValueCount; ++v) {
        if (!SendValue(s, to, values[v], now)) {
            ++s->io.counts->droppedOut;
        } else if (subscriber) {
            subscriber->heard[v] = true;
            subscriber->last[v] = values[v];
        }
    }
    OscPresets presets = PresetsOf(s);
    if (!presets.current[0]) return;
    if (!SendPreset(s, to, presets.current, now)) ++s->io.counts->droppedOut;
    else if (subscriber) HeardPreset(subscriber, presets.current);
}

// The answer to a query of a row, to its sender: room for every preset's name.
void Answer(OscSession* s, int row, const OscEndpoint& to, uint32_t now)
{
    static char packet[OscLongestPresetList];
    uint32_t level[4] = {0, 0, 0, 0};
    s->io.levels(s->io.context, level);
    OscPresets presets = PresetsOf(s);
    Send(s, to, packet, WriteOscAnswer(row, *s->io.working, level, packet, sizeof(packet), &presets), Kind::Other,
         now);
}

void SendMeters(OscSession* s, const OscSubscriber& subscriber, uint32_t now)
{
    uint32_t level[4] = {0, 0, 0, 0};
    s->io.levels(s->io.context, level);
    char packet[LongestSent];
    Send(s, subscriber.to, packet, WriteOscMeters(packet, sizeof(packet), level), Kind::Meters, now);
}

// When a subscriber's next meters are due: the n-th message of a schedule n periods after
// its start, so that the rate holds however late a tick comes.
uint32_t MetersDue(const OscSubscriber& subscriber)
{
    return subscriber.metersFrom + static_cast<uint32_t>(floor(subscriber.metersSent * 1000.0 / subscriber.hertz));
}

void SendDueMeters(OscSession* s, uint32_t now)
{
    for (int i = 0; i < s->subscriberCount; ++i) {
        OscSubscriber& subscriber = s->subscribers[i];
        if (subscriber.hertz <= 0) continue;
        uint32_t due = MetersDue(subscriber);
        if (static_cast<int32_t>(now - due) < 0) continue;
        if (now - due > MetersFarBehind) {
            subscriber.metersFrom = now;
            subscriber.metersSent = 0;
        }
        SendMeters(s, subscriber, now);
        if (++subscriber.metersSent == MetersRebase) {
            subscriber.metersFrom += static_cast<uint32_t>(floor(MetersRebase * 1000.0 / subscriber.hertz));
            subscriber.metersSent = 0;
        }
    }
}

// ---- reading ----

// Takes `messages` from the budget of all senders; false when it has not that many left.
bool Afford(OscSession* s, uint32_t messages, uint32_t now)
{
    OscBucket& b = s->incoming;
    if (!b.started) {
        b.started = true;
        b.left = FullBudget;
        b.filledAt = now;
    }
    uint32_t elapsed = now - b.filledAt;
    if (elapsed > 1000) elapsed = 1000;
    b.left = b.left + elapsed * BudgetPerMs > FullBudget ? FullBudget : b.left + elapsed * BudgetPerMs;
    b.filledAt = now;
    if (messages > FullBudget / 1000 || b.left < messages * 1000) return false;
    b.left -= messages * 1000;
    return true;
}

struct Taking {
    OscSession* session;
    OscEndpoint from;
    uint32_t now;
    uint32_t addresses;  // the addresses that the packet's messages go to
};

// A refusal to its sender, at most once a second for each.
void Refuse(Taking* t, int row, const char* reason)
{
    OscSession* s = t->session;
    OscPeer* p = PeerOf(s, t->from, t->now, true);
    if (!p || (p->refused && t->now - p->refusedAt < OscRefusalEveryMs)) return;
    p->refused = true;
    p->refusedAt = t->now;
    char packet[LongestSent];
    Send(s, t->from, packet, WriteOscRefusal(packet, sizeof(packet), OscAddressOf(row), reason), Kind::Other, t->now);
}

void RefuseAs(Taking* t, int row, OscRefusal refusal)
{
    char reason[LongestReason];
    snprintf(reason, sizeof(reason), "%s: takes %s", refusal == OscRefusal::BadArguments ? "wrong type" : "out of range",
             OscAddressTakes(row));
    Count(t->session, refusal == OscRefusal::BadArguments ? OscDropBadArguments : OscDropOutOfRange);
    Refuse(t, row, reason);
}

// The address and port an action names: the sender's address, at its own port or the one given.
OscEndpoint Named(const Taking& t, const OscAction& action)
{
    OscEndpoint to = t.from;
    if (action.port) to.port = static_cast<uint16_t>(action.port);
    return to;
}

// One message to one address of the table.
void TakeAt(Taking* t, int row, const OscMessage& message)
{
    OscSession* s = t->session;
    OscAction action;
    OscRefusal refusal = ReadOscAction(row, message, *s->io.working, &action);
    if (refusal != OscRefusal::None) return RefuseAs(t, row, refusal);
    OscEndpoint to = Named(*t, action);
    switch (action.verb) {
    case OscVerb::Change:
        switch (s->io.carryOut(s->io.context, action.request)) {
        case RemoteDone:
            break;
        case RemoteRefused:
            Count(s, OscDropRefused);
            return Refuse(t, row, DriverReason);
        case RemotePresetFailed:
        case RemoteNothingToDo: {
            // The desk's own words: a preset that cannot be recalled, nothing to undo.
            const char* problem = s->desk.problem ? s->desk.problem(s->io.context) : nullptr;
            char reason[LongestReason];
            snprintf(reason, sizeof(reason), "%s%s", DeskReason, problem && problem[0] ? problem : "nothing done");
            Count(s, OscDropRefused);
            return Refuse(t, row, reason);
        }
        default:
            Count(s, OscDropRefused);
            return Refuse(t, row, NoCardReason);
        }
        break;

    case OscVerb::Nothing:
        break;
    case OscVerb::Query:
        Answer(s, row, t->from, t->now);
        break;
    case OscVerb::Status:
    case OscVerb::Subscribe:
    case OscVerb::SubscribeMeters:
        if (OscOwnEndpoint(*s, to)) {
            Count(s, OscDropOutOfRange);
            return Refuse(t, row, OwnPortReason);
        }
        if (action.verb == OscVerb::Status) {
            SendStatus(s, to, t->now);
        } else if (!Subscribe(s, to, action.verb == OscVerb::SubscribeMeters, action.hertz, t->now)) {
            Count(s, OscDropOutOfRange);
            return Refuse(t, row, NoRoomReason);
        }
        break;
    case OscVerb::Unsubscribe:
        Unsubscribe(s, to);
        break;
    }
    ++s->io.counts->taken;
}

void TakeMessage(const OscMessage& message, void* context)
{
    Taking* t = static_cast<Taking*>(context);
    int rows[OscAddressCount];
    int count = 0;
    switch (RouteOscAddress(message.address, rows, &count)) {
    case OscRoute::Unknown:
        return Count(t->session, OscDropUnknownAddress);
    case OscRoute::BadPattern:
        return Count(t->session, OscDropBadPattern);
    case OscRoute::Found:
        break;
    }
    for (int i = 0; i < count; ++i) TakeAt(t, rows[i], message);
}

// Counts what the flood limit counts: each address a message goes to, and a message that
// goes to none as one.
void CountAddresses(const OscMessage& message, void* context)
{
    Taking* t = static_cast<Taking*>(context);
    int rows[OscAddressCount];
    int count = 0;
    RouteOscAddress(message.address, rows, &count);
    t->addresses += count ? static_cast<uint32_t>(count) : 1;
}

}  // namespace

OscEndpoint OscIpv4Endpoint(uint32_t address, uint16_t port)
{
    OscEndpoint e = {};
    memcpy(e.address, Ipv4Prefix, sizeof(Ipv4Prefix));
    for (int i = 0; i < 4; ++i) e.address[12 + i] = static_cast<uint8_t>(address >> (24 - 8 * i));
    e.port = port;
    return e;
}

bool OscIsIpv4(const OscEndpoint& e) { return memcmp(e.address, Ipv4Prefix, sizeof(Ipv4Prefix)) == 0; }

bool SameOscAddress(const uint8_t (&a)[16], const uint8_t (&b)[16]) { return memcmp(a, b, 16) == 0; }

bool SameOscEndpoint(const OscEndpoint& a, const OscEndpoint& b)
{
    return a.port == b.port && SameOscAddress(a.address, b.address);
}

bool OscLoopback(const uint8_t (&a)[16])
{
    if (memcmp(a, Ipv4Prefix, sizeof(Ipv4Prefix)) == 0) return a[12] == 127;
    for (int i = 0; i < 15; ++i) {
        if (a[i] != 0) return false;
    }
    return a[15] == 1;
}

void OscSessionBegin(OscSession* s, const OscSessionIo& io, uint16_t port)
{
    memset(s, 0, sizeof(*s));
    s->io = io;
    s->port = port;
    CountSubscribers(s);
}

void OscSessionKnowDesk(OscSession* s, const OscSessionDesk& desk) { s->desk = desk; }

void OscSessionAddOwnAddress(OscSession* s, const uint8_t (&address)[16])
{
    if (s->ownCount < MostOscOwnAddresses) memcpy(s->own[s->ownCount++], address, 16);
}

bool OscOwnEndpoint(const OscSession& s, const OscEndpoint& e)
{
    if (e.port != s.port) return false;
    if (OscLoopback(e.address) || Unspecified(e.address)) return true;
    for (int i = 0; i < s.ownCount && i < MostOscOwnAddresses; ++i) {
        if (memcmp(s.own[i], e.address, 16) == 0) return true;
    }
    return false;
}

void OscSessionTakePacket(OscSession* s, const void* data, size_t size, const OscEndpoint& from, uint32_t now)
{
    ++s->io.counts->packets;
    if (OscOwnEndpoint(*s, from)) return Count(s, OscDropOwn);
    if (!s->io.allowed(s->io.context, from)) return Count(s, OscDropNotAllowed);
    Taking t = {s, from, now, 0};
    switch (ReadOscPacket(data, size, CountAddresses, &t)) {
    case OscFault::Malformed:
        return Count(s, OscDropMalformed);
    case OscFault::TooLarge:
        return Count(s, OscDropTooLarge);
    case OscFault::TooDeep:
        return Count(s, OscDropTooDeep);
    case OscFault::None:
        break;
    }
    if (!Afford(s, t.addresses, now)) return Count(s, OscDropFlood, t.addresses);
    DropLapsed(s, now);
    ReadOscPacket(data, size, TakeMessage, &t);
}

void OscSessionTell(OscSession* s, uint32_t now)
{
    DropLapsed(s, now);
    CatchAll(s, now);
}

void OscSessionTick(OscSession* s, uint32_t now)
{
    DropLapsed(s, now);
    SendDueMeters(s, now);
    CatchAll(s, now);
}

uint32_t OscSessionWake(OscSession* s, uint32_t now)
{
    if (!s->subscriberCount) return OscSessionIdle;
    OscValue values[OscValueCount];
    OscValuesOf(*s->io.working, values);
    OscPresets presets = PresetsOf(s);
    uint32_t wake = OscSessionIdle;
    for (int i = 0; i < s->subscriberCount; ++i) {
        const OscSubscriber& subscriber = s->subscribers[i];
        uint32_t lived = now - subscriber.renewedAt;
        uint32_t lapse = lived >= OscLapseMs ? 0 : OscLapseMs - lived;
        if (lapse < wake) wake = lapse;
        if (subscriber.hertz > 0) {
            int32_t due = static_cast<int32_t>(MetersDue(subscriber) - now);
            uint32_t meters = due > 0 ? static_cast<uint32_t>(due) : 0;
            if (meters < wake) wake = meters;
        }
        if (Waiting(subscriber, values, presets)) {
            uint32_t room = WaitForRoom(s, subscriber.to, Kind::Other, now);
            if (room < wake) wake = room;
        }
    }
    return wake;
}

int OscSessionSubscribers(OscSession* s, uint32_t now)
{
    DropLapsed(s, now);
    return s->subscriberCount;
}
