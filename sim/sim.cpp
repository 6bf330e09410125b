// The simulated card: its device interfaces, handles, the ten requests, the status block
// and the journal of what it received.
#include "sim/sim.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <iterator>

#include "sim/scenario.h"
#include "sim/signal.h"
#include "sim/store.h"

namespace {

// The latencies the card accepts: those of the program's menu.
const uint32_t Latencies[] = {48, 64, 128, 256, 512, 1024, 2048};
// The rate of the simulated source while the record does not lock the rate.
const uint32_t SourceRate = 44100;
// The latency at start, and whenever the kept record names a latency that is not in Latencies.
const uint32_t DefaultLatency = 1024;

// Handles and information sets are the card's own values, far from the small numbers that
// the system hands out, so that neither can be taken for the other.
const uintptr_t FirstHandle = 0x0D5C0000;
const uintptr_t FirstInfoSet = 0x0D5D0000;
// Each new mapping takes the next token: the first after SimStart is 0x5EED0001, the second
// 0x5EED0002.
const uint32_t FirstToken = 0x5EED0001;

// The words of the status block that the card writes, in this order: resetLatency,
// sampleRate, the four levels, irqConflicts.
const int CardWords = 7;

// The interface index goes into %d; SimCreateFile compares a path against each interface's path,
// ignoring case.
const char InterfacePathFormat[] = "\\\\?\\ostra-sim#card#%d#{3210b081-e19c-11d5-9c51-0000f461437f}";

// Ties an open handle to the interface it was opened on, so Identify answers with that interface's
// scenario answer.
struct OpenHandle {
    HANDLE handle;
    int card;
};

// All of the card's state. SimStart replaces it whole, so serials, tokens and the tick restart
// with each scenario.
struct Card {
    SimScenario scenario;
    std::vector<std::string> problems;
    std::vector<OpenHandle> handles;
    std::vector<HDEVINFO> infoSets;
    // These only grow, so a closed handle's value is not handed out again before the next
    // SimStart.
    uintptr_t handleSerial = 0;
    uintptr_t infoSetSerial = 0;

    // stored is the record StoreSettings keeps; applied is the one in force, which GetSettings
    // returns and SetSettings replaces.
    MixerSettings stored = {};
    MixerSettings applied = {};
    uint32_t latency = DefaultLatency;
    bool attached = false;

    // One mapping at a time: mapping again while mapped returns the same token, and unmapping
    // needs that token.
    bool mapped = false;
    uint32_t token = 0;
    uint32_t tokenSerial = 0;
    // Advanced by each RefreshStatus; it picks which 33 ms of the programme the levels come from.
    uint32_t tick = 0;
    // What the card last wrote into each of its status words, and the words set by hand.
    uint32_t written[CardWords] = {};
    bool pinned[CardWords] = {};

    // Entries are kept in memory while keepRequests holds, and the journal file gets the same
    // entries as text.
    std::vector<SimRequest> requests;
    bool keepRequests = true;
    FILE* journal = nullptr;
};

Card TheCard;
// The status block lives apart from the card, at one address for the whole process, so
// that a mapping stays valid across SimStart.
StatusBlock Block;

std::string InterfacePath(int card)
{
    char path[128];
    snprintf(path, sizeof(path), InterfacePathFormat, card);
    return path;
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

bool Fails(uint32_t group, uint32_t command)
{
    const std::vector<uint32_t>& failing = TheCard.scenario.failing;
    return std::find(failing.begin(), failing.end(), RequestKey(group, command)) != failing.end();
}

bool LatencyAccepted(uint32_t samples)
{
    return std::find(std::begin(Latencies), std::end(Latencies), samples) != std::end(Latencies);
}

OpenHandle* FindHandle(HANDLE handle)
{
    for (OpenHandle& open : TheCard.handles) {
        if (open.handle == handle) return &open;
    }
    return nullptr;
}

bool KnownInfoSet(HDEVINFO set)
{
    return std::find(TheCard.infoSets.begin(), TheCard.infoSets.end(), set) != TheCard.infoSets.end();
}

// Word order of the block as the card writes it: 0 latency, 1 rate, 2 to 5 the four levels, 6 the
// IRQ count.
uint32_t* CardWord(int index)
{
    switch (index) {
    case 0:
        return &Block.resetLatency;
    case 1:
        return &Block.sampleRate;
    case 6:
        return &Block.irqConflicts;
    default:
        return &Block.level[index - 2];
    }
}

// Brings the status block up to date with the settings in force and the scenario. A word
// that no longer holds what the card wrote there was set by hand (a test's
// SimStatusBlock()->...): from then on the card leaves it alone.
void UpdateBlock()
{
    const SimScenario& scenario = TheCard.scenario;
    uint32_t fresh[CardWords];
    fresh[0] = scenario.resetLatency;
    // The scenario's rate comes first, then the applied record's rate while rateLock is 1, then
    // 44100; rateLock 1 with sampleRate 48000 gives 48000.
    if (scenario.hasRate)
        fresh[1] = scenario.rate;
    else
        fresh[1] = TheCard.applied.rateLock == 1 ? static_cast<uint32_t>(TheCard.applied.sampleRate) : SourceRate;
    if (scenario.hasLevels)
        memcpy(fresh + 2, scenario.levels, sizeof(scenario.levels));
    else
        ProgrammeLevels(TheCard.applied, TheCard.tick, fresh + 2);
    fresh[6] = scenario.irq;

    // If a test sets sampleRate to 48000 while the card last wrote 44100, the mismatch pins word
    // 1, which keeps 48000 until the next SimStart. Recording each word's current value keeps the
    // next comparison true for words left alone.
    for (int i = 0; i < CardWords; ++i) {
        uint32_t* word = CardWord(i);
        if (*word != TheCard.written[i]) TheCard.pinned[i] = true;
        if (!TheCard.pinned[i]) *word = fresh[i];
        TheCard.written[i] = *word;
    }
}

// ---- the driver's answers to the requests ----

bool AnswerIdentify(HANDLE handle, ControlRequest* request)
{
    // SimIoControl has found the handle before any answer, so open is not null here.
    const OpenHandle* open = FindHandle(handle);
    switch (TheCard.scenario.identifyOf[size_t(open->card)]) {
    case IdentifyAnswer::Ok:
        request->word2 = IdentityCode1;
        request->word3 = IdentityCode2;
        return true;
    case IdentifyAnswer::Wrong:
        // Each code has one bit flipped, so both words are near the identity pair but not equal to
        // it.
        request->word2 = IdentityCode1 ^ 0x00010000;
        request->word3 = IdentityCode2 ^ 0x00000001;
        return true;
    case IdentifyAnswer::Swapped:
        request->word2 = IdentityCode2;
        request->word3 = IdentityCode1;
        return true;
    // The words stay as the caller sent them, because the answer starts as a copy of the request.
    case IdentifyAnswer::Untouched:
        return true;
    case IdentifyAnswer::Fail:
        break;
    }
    return false;
}

// word2 carries the address of the caller's record as a 32-bit value, which is read back as a
// pointer in this same process.
MixerSettings* RecordAt(uint32_t word) { return reinterpret_cast<MixerSettings*>(static_cast<uintptr_t>(word)); }

bool AnswerMapStatus(ControlRequest* request)
{
    uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Block));
    // word4 picks the action: 1 maps and 0 unmaps; any other value fails.
    switch (request->word4) {
    case 1:
        if (!TheCard.mapped) {
            TheCard.mapped = true;
            TheCard.token = FirstToken + TheCard.tokenSerial++;
        }
        // The answer carries the block's address, cut to 32 bits, in word3 and the token in word5.
        request->word3 = address;
        request->word5 = TheCard.token;
        return true;
    case 0:
        // Unmapping must name the mapping exactly; a wrong address or token, or no mapping at all,
        // fails and leaves the state as it was.
        if (!TheCard.mapped || request->word3 != address || request->word5 != TheCard.token) return false;
        TheCard.mapped = false;
        request->word3 = 0;
        request->word5 = 0;
        return true;
    default:
        return false;
    }
}

bool AnswerMixer(ControlRequest* request)
{
    switch (request->command) {
    case GetSettingsCommand:
        if (!request->word2) return false;
        *RecordAt(request->word2) = TheCard.applied;
        return true;
    case SetSettingsCommand:
        if (!request->word2) return false;
        TheCard.applied = *RecordAt(request->word2);
        // The block is updated at once, so its rate and levels follow the new record without
        // waiting for a RefreshStatus.
        UpdateBlock();
        return true;
    case StoreSettingsCommand:
        if (!request->word2) return false;
        // stored is replaced before saving, so after a failed save stored has still changed while
        // the request fails.
        TheCard.stored = *RecordAt(request->word2);
        return SaveKeptRecord(TheCard.scenario, TheCard.stored);
    case MapStatusCommand:
        return AnswerMapStatus(request);
    case SetLatencyCommand:
        // Only a latency from the menu is taken; 96 fails and the current latency stays.
        if (!LatencyAccepted(request->word6)) return false;
        TheCard.latency = request->word6;
        return true;
    case GetLatencyCommand:
        // A scenario's latency_report is reported in place of whatever SetLatency set.
        request->word6 = TheCard.scenario.hasLatencyReport ? TheCard.scenario.latencyReport : TheCard.latency;
        return true;
    case RefreshStatusCommand:
        ++TheCard.tick;
        UpdateBlock();
        return true;
    default:
        return false;
    }
}

bool Answer(HANDLE handle, ControlRequest* request)
{
    // A request listed in fail= is refused before it can change anything, Attach and Detach
    // included.
    if (Fails(request->group, request->command)) return false;
    if (request->group == LinkGroup) {
        switch (request->command) {
        case IdentifyCommand:
            return AnswerIdentify(handle, request);
        case AttachCommand:
            TheCard.attached = true;
            return true;
        case DetachCommand:
            TheCard.attached = false;
            return true;
        default:
            return false;
        }
    }
    return request->group == MixerGroup && AnswerMixer(request);
}

// The record a request carries by address, for the journal: the record returned by
// GetSettings, the record handed over by SetSettings and StoreSettings.
bool CarriesRecord(const ControlRequest& request, bool succeeded)
{
    if (request.group != MixerGroup || !request.word2) return false;
    // A GetSettings record is journaled only once the card has filled it; SetSettings and
    // StoreSettings carry the caller's record even when refused.
    if (request.command == GetSettingsCommand) return succeeded;
    return request.command == SetSettingsCommand || request.command == StoreSettingsCommand;
}

void Journal(const ControlRequest& sent, const ControlRequest& answered, bool succeeded)
{
    // With neither kept requests nor a journal file, no entry is built.
    if (!TheCard.keepRequests && !TheCard.journal) return;
    SimRequest entry = {};
    entry.group = sent.group;
    entry.command = sent.command;
    entry.result = succeeded ? 1 : 0;
    const uint32_t words[6] = {sent.word2, sent.word3, sent.word4, sent.word5, sent.word6, sent.word7};
    memcpy(entry.words, words, sizeof(words));
    entry.hasRecord = CarriesRecord(sent, succeeded);
    // The record is read from the caller's memory after the answer, so for GetSettings it holds
    // what the card wrote.
    if (entry.hasRecord) memcpy(entry.record, RecordAt(answered.word2), sizeof(entry.record));
    if (TheCard.keepRequests) TheCard.requests.push_back(entry);
    if (TheCard.journal) {
        fprintf(TheCard.journal, "%s\n", SimJournalLine(entry).c_str());
        // Each line is flushed at once, so the journal holds every request up to the last one even
        // if the process stops.
        fflush(TheCard.journal);
    }
}

// ---- the device calls ----

HDEVINFO WINAPI SimGetClassDevs(const GUID* interfaceClass, PCSTR, HWND, DWORD flags)
{
    if (!interfaceClass || !(flags & DIGCF_DEVICEINTERFACE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The first set after SimStart is 0x0D5D0004; each set stays known until
    // SimDestroyDeviceInfoList removes it.
    HDEVINFO set = reinterpret_cast<HDEVINFO>(FirstInfoSet + 4 * ++TheCard.infoSetSerial);
    TheCard.infoSets.push_back(set);
    // A set of another class is valid but empty; the class is looked at when enumerating.
    return set;
}

BOOL WINAPI SimEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA, const GUID* interfaceClass, DWORD index,
                                    PSP_DEVICE_INTERFACE_DATA data)
{
    if (!KnownInfoSet(set) || !data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Another class, or an index at or past cards, ends the enumeration: with cards=2, indexes 0
    // and 1 succeed and 2 gives ERROR_NO_MORE_ITEMS.
    if (!interfaceClass || !IsEqualGUID(*interfaceClass, DeviceInterfaceGuid) ||
        index >= static_cast<DWORD>(TheCard.scenario.cards)) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    data->InterfaceClassGuid = DeviceInterfaceGuid;
    data->Flags = SPINT_ACTIVE;
    // Reserved carries the interface index to SimGetDeviceInterfaceDetail, which builds the path
    // from it.
    data->Reserved = index;
    return TRUE;
}

BOOL WINAPI SimGetDeviceInterfaceDetail(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA data,
                                        PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                        PDWORD requiredSize, PSP_DEVINFO_DATA)
{
    if (!KnownInfoSet(set) || !data || data->Reserved >= static_cast<ULONG_PTR>(TheCard.scenario.cards)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int card = static_cast<int>(data->Reserved);
    std::string path = InterfacePath(card);
    // The fixed fields up to DevicePath, plus the path and its terminator; a first call without a
    // buffer learns this size through ERROR_INSUFFICIENT_BUFFER.
    DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
    if (requiredSize) *requiredSize = needed;
    if (!detail || detailSize < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // This check comes after the size check, so the detail_fail interface still reports its size
    // and fails only on the second call.
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) || card == TheCard.scenario.detailFail) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL WINAPI SimDestroyDeviceInfoList(HDEVINFO set)
{
    std::vector<HDEVINFO>& sets = TheCard.infoSets;
    auto found = std::find(sets.begin(), sets.end(), set);
    if (found == sets.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    sets.erase(found);
    return TRUE;
}

HANDLE WINAPI SimCreateFile(LPCSTR path, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    // A path is matched only against the interfaces the scenario publishes; a null path skips the
    // loop and fails as not found.
    for (int card = 0; path && card < TheCard.scenario.cards; ++card) {
        if (lstrcmpiA(path, InterfacePath(card).c_str()) != 0) continue;
        if (Contains(TheCard.scenario.openFail, card)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // Each open gets a new handle, even a second open of the same interface; the first after
        // SimStart is 0x0D5C0004.
        HANDLE handle = reinterpret_cast<HANDLE>(FirstHandle + 4 * ++TheCard.handleSerial);
        TheCard.handles.push_back(OpenHandle{handle, card});
        return handle;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

BOOL WINAPI SimIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                         LPDWORD returned, LPOVERLAPPED)
{
    if (returned) *returned = 0;
    // An unknown handle fails before the journal, so such calls leave no entry.
    if (!FindHandle(device)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Buffered transfer: the driver works on its own copy of the input, and only a
    // completed request is copied back to the caller.
    ControlRequest sent = {};
    // A short input fills only its first bytes, and the rest stays zero for the journal.
    if (in) memcpy(&sent, in, std::min<size_t>(inSize, sizeof(sent)));
    ControlRequest answered = sent;
    // Only the one control code, with both buffers exactly one ControlRequest long, is answered;
    // anything else fails with ERROR_INVALID_PARAMETER.
    bool wellFormed = code == ControlCode && in && out && inSize == sizeof(ControlRequest) &&
                      outSize == sizeof(ControlRequest);
    bool succeeded = wellFormed && Answer(device, &answered);
    // Every call on an open handle is journaled, including failed and malformed ones, with its
    // words as sent.
    Journal(sent, answered, succeeded);
    if (!succeeded) {
        SetLastError(wellFormed ? ERROR_GEN_FAILURE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    memcpy(out, &answered, sizeof(answered));
    if (returned) *returned = sizeof(answered);
    return TRUE;
}

BOOL WINAPI SimClose(HANDLE handle)
{
    std::vector<OpenHandle>& handles = TheCard.handles;
    for (auto open = handles.begin(); open != handles.end(); ++open) {
        if (open->handle == handle) {
            handles.erase(open);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

void LoadRecords()
{
    Card& card = TheCard;
    // The order matters: factory defaults, then LoadKeptRecord over them, then the scenario's
    // record= words by index over both.
    FillFactoryDefaults(&card.stored);
    LoadKeptRecord(card.scenario, &card.stored, &card.problems);
    // The record is addressed as an array of 32-bit words; ReadRecordWord has kept each index
    // within its word count.
    int32_t* words = reinterpret_cast<int32_t*>(&card.stored);
    for (const SimRecordWord& word : card.scenario.record) words[word.word] = word.value;
    card.applied = card.stored;
    uint32_t latency = static_cast<uint32_t>(card.stored.latency);
    card.latency = LatencyAccepted(latency) ? latency : DefaultLatency;
}

void OpenJournal()
{
    const std::string& path = TheCard.scenario.journal;
    if (path.empty()) return;
    // The journal is opened for appending, so several runs can share one file; a failed open adds
    // a problem and leaves journaling off.
    TheCard.journal = fopen(path.c_str(), "ab");
    if (!TheCard.journal) TheCard.problems.push_back("OSTRA_SIM: cannot open the journal " + path);
}

}  // namespace

int SimStart(const char* scenario)
{
    // The previous scenario's journal is closed before the card is replaced.
    if (TheCard.journal) fclose(TheCard.journal);
    TheCard = Card();
    // Reset in place, so Block keeps its address. With the block and written both zero, the first
    // UpdateBlock pins nothing.
    Block = StatusBlock();
    TheCard.scenario = ParseScenario(scenario, &TheCard.problems);
    // LoadRecords needs the parsed scenario for its store and record words; UpdateBlock then fills
    // the block from the loaded record before any request.
    LoadRecords();
    OpenJournal();
    UpdateBlock();
    for (const std::string& problem : TheCard.problems) fprintf(stderr, "%s\n", problem.c_str());
    fflush(stderr);
    BindDeviceApi(SimDeviceApi());
    // The result is the number of problems, counting those added while loading and opening the
    // journal.
    return static_cast<int>(TheCard.problems.size());
}

const DeviceApi* SimDeviceApi()
{
    static const DeviceApi api = {
        SimGetClassDevs, SimEnumDeviceInterfaces, SimGetDeviceInterfaceDetail, SimDestroyDeviceInfoList,
        SimCreateFile,   SimIoControl,            SimClose,
    };
    return &api;
}

const std::vector<std::string>& SimProblems() { return TheCard.problems; }

const std::vector<SimRequest>& SimRequests() { return TheCard.requests; }

void SimClearRequests() { TheCard.requests.clear(); }

void SimKeepRequests(bool keep) { TheCard.keepRequests = keep; }

// Fields are separated by spaces: group, command, result 1 or 0, the six words, then the record's
// words when the entry carries one.
std::string SimJournalLine(const SimRequest& request)
{
    char text[32];
    std::string line;
    snprintf(text, sizeof(text), "%u %u %d", unsigned(request.group), unsigned(request.command), request.result);
    line = text;
    for (uint32_t word : request.words) {
        snprintf(text, sizeof(text), " %u", unsigned(word));
        line += text;
    }
    if (request.hasRecord) {
        for (int32_t word : request.record) {
            snprintf(text, sizeof(text), " %d", int(word));
            line += text;
        }
    }
    return line;
}

// A test writing through this pointer pins that word against the card's later updates.
StatusBlock* SimStatusBlock() { return &Block; }

int SimOpenHandleCount() { return static_cast<int>(TheCard.handles.size()); }

int SimOpenInfoSetCount() { return static_cast<int>(TheCard.infoSets.size()); }

bool SimStatusMapped() { return TheCard.mapped; }

bool SimAttached() { return TheCard.attached; }

MixerSettings SimStoredRecord() { return TheCard.stored; }

MixerSettings SimAppliedRecord() { return TheCard.applied; }

uint32_t SimLatency() { return TheCard.latency; }
