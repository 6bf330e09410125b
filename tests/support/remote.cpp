/*
 * Builds the WM_COPYDATA records for the desk's remote-request tests. GoodSetRequest is the one
 * valid request. Whole copies a request into a SentRecord under the request tag, with its exact
 * size, and DataOf wraps a SentRecord as a COPYDATASTRUCT for sending. MalformedRequests derives
 * every refused record from the good request: first by changing only the carried tag or size, then
 * by spoiling one field or replacing the request whole.
 */
#include "tests/support/remote.h"

#include <string.h>

namespace testremote {

RemoteRequest GoodSetRequest()
{
    RemoteRequest good = NewRemoteRequest(RemoteSet);
    // The four values given are each named by a change flag; every field not set here keeps what
    // NewRemoteRequest put in it.
    good.changes = ChangesSource | ChangesPhantom | ChangesMaster | ChangesRate;
    good.source = 2;
    good.phantom = 1;
    good.fader[MasterFader][0] = 32;
    good.fader[MasterFader][1] = 0;
    good.rate = 32000;
    return good;
}

COPYDATASTRUCT DataOf(const SentRecord& sent)
{
    // The fields in order are dwData, cbData and lpData; lpData is a non-const pointer, hence the
    // cast.
    COPYDATASTRUCT data = {sent.tag, sent.size, const_cast<unsigned char*>(sent.bytes)};
    return data;
}

SentRecord Whole(const RemoteRequest& request, const char* what)
{
    // The {} zeroes all of bytes, so the four bytes past the request are zero when a longer size
    // is sent.
    SentRecord sent = {what, RemoteRequestTag, sizeof(request), {}};
    memcpy(sent.bytes, &request, sizeof(request));
    return sent;
}

// The records come in a fixed order: the five carried variants first, then the spoilt requests in
// table order, each labelled with its what text.
std::vector<SentRecord> MalformedRequests()
{
    const RemoteRequest good = GoodSetRequest();
    std::vector<SentRecord> records;
    struct Carried {
        const char* what;
        ULONG_PTR tag;
        DWORD size;
    } const carried[] = {
        {"a reply's tag", RemoteReplyTag, sizeof(RemoteRequest)},
        {"a byte short", RemoteRequestTag, sizeof(RemoteRequest) - 1},
        {"a word short", RemoteRequestTag, sizeof(RemoteRequest) - 4},
        {"a word long", RemoteRequestTag, sizeof(RemoteRequest) + 4},
        {"empty", RemoteRequestTag, 0},
    };
    // Only the tag and the size change; the bytes stay those of the good request, so "a word long"
    // carries four zero bytes after it.
    for (const Carried& c : carried) {
        SentRecord sent = Whole(good, c.what);
        sent.tag = c.tag;
        sent.size = c.size;
        records.push_back(sent);
    }

    // Each spoils one thing of the good request, naming the change it needs itself.
    struct Spoilt {
        const char* what;
        // A lambda that captures nothing converts to this plain function pointer, which lets the
        // constant table hold them.
        void (*spoil)(RemoteRequest*);
    } const spoilt[] = {
        {"size word 64", [](RemoteRequest* r) { r->size = 64; }},
        {"size word a word more", [](RemoteRequest* r) { r->size += 4; }},
        {"version 0", [](RemoteRequest* r) { r->version = 0; }},
        {"a later version", [](RemoteRequest* r) { r->version = RemoteVersion + 1; }},
        {"command 0", [](RemoteRequest* r) { r->command = 0; }},
        {"a recall with the set's values", [](RemoteRequest* r) { r->command = RemoteRecall; }},
        {"command 9", [](RemoteRequest* r) { r->command = 9; }},
        {"a set with a name", [](RemoteRequest* r) { memcpy(r->name, "Recording", 9); }},
        {"undo with a name", [](RemoteRequest* r) { *r = NewPresetRequest(RemoteUndo, "Recording"); }},
        {"a recall without a name", [](RemoteRequest* r) { *r = NewPresetRequest(RemoteRecall, ""); }},
        {"a recall of ..\\x", [](RemoteRequest* r) { *r = NewPresetRequest(RemoteRecall, "..\\x"); }},
        {"a store of CON", [](RemoteRequest* r) { *r = NewPresetRequest(RemoteStore, "CON"); }},
        {"a delete of 41 characters",
         [](RemoteRequest* r) { *r = NewPresetRequest(RemoteDelete, "abcdefghijklmnopqrstuvwxyzabcdefghijklmno"); }},
        {"a name not ended", [](RemoteRequest* r) {
             *r = NewPresetRequest(RemoteRecall, "x");
             // Every name byte is 'x', so no ending zero is left.
             memset(r->name, 'x', sizeof(r->name));
         }},
        {"bytes after a name's end", [](RemoteRequest* r) {
             *r = NewPresetRequest(RemoteRecall, "Recording");
             // The name's ending zero is still in place, but the last byte after it is not zero.
             r->name[sizeof(r->name) - 1] = 'x';
         }},
        {"a recall with a value", [](RemoteRequest* r) { *r = NewPresetRequest(RemoteRecall, "Recording"), r->wheel = 2; }},
        {"set without changes", [](RemoteRequest* r) { *r = NewRemoteRequest(RemoteSet); }},
        {"unknown change 10", [](RemoteRequest* r) { r->changes |= 1u << 10; }},
        {"unknown change 12", [](RemoteRequest* r) { r->changes |= 1u << 12; }},
        {"status with changes", [](RemoteRequest* r) { r->command = RemoteStatus; }},
        {"status with the set's values", [](RemoteRequest* r) { r->command = RemoteStatus, r->changes = 0; }},
        {"status with a wheel", [](RemoteRequest* r) { *r = NewRemoteRequest(RemoteStatus), r->wheel = 2; }},
        {"default with a boost", [](RemoteRequest* r) { *r = NewRemoteRequest(RemoteDefault), r->boost = 1; }},
        {"a value not named", [](RemoteRequest* r) { r->changes &= ~ChangesBoost, r->boost = 1; }},
        {"source 4", [](RemoteRequest* r) { r->changes |= ChangesSource, r->source = 4; }},
        {"source -1", [](RemoteRequest* r) { r->changes |= ChangesSource, r->source = -1; }},
        {"boost 2", [](RemoteRequest* r) { r->changes |= ChangesBoost, r->boost = 2; }},
        {"phantom 2", [](RemoteRequest* r) { r->changes |= ChangesPhantom, r->phantom = 2; }},
        {"input right 13", [](RemoteRequest* r) { r->changes |= ChangesInput, r->fader[InputFader][1] = 13; }},
        {"output left -1", [](RemoteRequest* r) { r->changes |= ChangesOutput, r->fader[OutputFader][0] = -1; }},
        {"master left 33", [](RemoteRequest* r) { r->changes |= ChangesMaster, r->fader[MasterFader][0] = 33; }},
        {"master right 33", [](RemoteRequest* r) { r->changes |= ChangesMaster, r->fader[MasterFader][1] = 33; }},
        {"latency 100", [](RemoteRequest* r) { r->changes |= ChangesLatency, r->latency = 100; }},
        {"latency 0", [](RemoteRequest* r) { r->changes |= ChangesLatency, r->latency = 0; }},
        {"rate 44101", [](RemoteRequest* r) { r->changes |= ChangesRate, r->rate = 44101; }},
        {"wheel 3", [](RemoteRequest* r) { r->changes |= ChangesWheel, r->wheel = 3; }},
        {"wheel 0", [](RemoteRequest* r) { r->changes |= ChangesWheel, r->wheel = 0; }},
    };
    for (const Spoilt& s : spoilt) {
        // Each spoil starts from a fresh copy of the good request; a spoil that assigns a whole
        // new request discards that copy.
        RemoteRequest request = good;
        s.spoil(&request);
        // The size stays sizeof(RemoteRequest), so only the record's contents are wrong.
        records.push_back(Whole(request, s.what));
    }
    return records;
}

}  // namespace testremote
