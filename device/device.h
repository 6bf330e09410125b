// The link to the card's driver: finding and identifying its control device, the one
// control code with its 84-byte request buffer, the ten requests, and the status block
// that the driver maps into the program.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

struct MixerSettings;

// Device interface class of the card's control device.
extern const GUID DeviceInterfaceGuid;

// The identity pair that the driver answers to Identify; the driver holds the same pair.
const uint32_t IdentityCode1 = 0x4F535452;
const uint32_t IdentityCode2 = 0x00030002;

// The single control code: device type 0x2A, function 0xEEE, buffered, any access.
const DWORD ControlCode = 0x002A3BB8;

// Request and reply buffer: 21 unsigned 32-bit words, sent and received whole.
struct ControlRequest {
    uint32_t group;    // word 0: 1 link requests, 3 mixer requests
    uint32_t command;  // word 1
    uint32_t word2;
    uint32_t word3;
    uint32_t word4;
    uint32_t word5;
    uint32_t word6;
    uint32_t word7;
    uint32_t unused[13];  // words 8..20
};
static_assert(sizeof(ControlRequest) == 84, "ControlRequest is 84 bytes");
static_assert(offsetof(ControlRequest, group) == 0, "group at 0");
static_assert(offsetof(ControlRequest, command) == 4, "command at 4");
static_assert(offsetof(ControlRequest, word2) == 8, "word 2 at 8");
static_assert(offsetof(ControlRequest, word3) == 12, "word 3 at 12");
static_assert(offsetof(ControlRequest, word4) == 16, "word 4 at 16");
static_assert(offsetof(ControlRequest, word5) == 20, "word 5 at 20");
static_assert(offsetof(ControlRequest, word6) == 24, "word 6 at 24");
static_assert(offsetof(ControlRequest, word7) == 28, "word 7 at 28");

// Request groups and commands.
enum : uint32_t {
    LinkGroup = 1,
    MixerGroup = 3,

    IdentifyCommand = 1,
    AttachCommand = 2,
    DetachCommand = 3,

    GetSettingsCommand = 1,
    SetSettingsCommand = 2,
    MapStatusCommand = 3,
    SetLatencyCommand = 4,
    GetLatencyCommand = 5,
    RefreshStatusCommand = 6,
    StoreSettingsCommand = 10,
};

// The driver's status area as mapped into the program; the program only reads it.
struct StatusBlock {
    uint32_t reserved0;
    uint32_t resetLatency;   // latency sent back to the driver on a factory reset
    uint32_t reserved8[5];
    uint32_t sampleRate;     // the card's current rate in Hz
    uint32_t level[4];       // peak magnitudes, low 15 bits: pair 0 L/R, pair 1 L/R
    uint32_t reserved48[17];
    uint32_t irqConflicts;   // interrupt-conflict counter
};
static_assert(sizeof(StatusBlock) == 120, "the status block is 120 bytes");
static_assert(offsetof(StatusBlock, resetLatency) == 4, "resetLatency at 4");
static_assert(offsetof(StatusBlock, sampleRate) == 28, "sampleRate at 28");
static_assert(offsetof(StatusBlock, level) == 32, "levels at 32");
static_assert(offsetof(StatusBlock, irqConflicts) == 116, "irqConflicts at 116");

// Process-wide state of the link.
extern HANDLE DeviceHandle;          // the identified control device, or null
extern StatusBlock* MappedStatus;    // the mapped status block, or null
extern uint32_t MappingToken;        // the driver's token for the mapping

// Discovery and identification.
int OpenDevice();
int FindDevice(const GUID* interfaceClass, uint32_t firstCode, uint32_t secondCode);
int Identify(uint32_t firstCode, uint32_t secondCode);
void CloseDevice();

// Interface detail records that FindDevice holds at this moment: 0 whenever it has
// returned, whichever way it ended.
extern int DetailRecordsHeld;

// The requests. Each returns the success flag of the device call (non-zero on success),
// except GetLatency, which returns the latency the driver reports (0 when its request
// fails: the buffer comes back as sent). No request is sent while DeviceHandle is empty;
// such a call fails. The driver takes record and block addresses in 32-bit words: a record
// or block whose address does not fit in 32 bits fails the request before it is sent
// (MapStatus then leaves no block and token 0).
BOOL Attach();
BOOL Detach();
BOOL GetSettings(MixerSettings* record);
BOOL SetSettings(const MixerSettings* record);
BOOL MapStatus(uint32_t mode, uint32_t* token, StatusBlock** block);
BOOL SetLatency(uint32_t samples, uint32_t flag);
uint32_t GetLatency();
BOOL RefreshStatus();
BOOL StoreSettings(const MixerSettings* record);

// A program's work with the identified card: Attach, then the status block mapped into
// MappedStatus; and its end: Detach, the block unmapped, the device closed. Results are not
// looked at; whatever the unmapping answers, no block is trusted once the device is closed.
void BeginCardWork();
void EndCardWork();

// Sends one request on DeviceHandle with the control code, the buffer 84 bytes in and out;
// returns the success flag of the device call. While DeviceHandle is empty nothing is sent
// and the result is FALSE. A failed request leaves the buffer as it was sent.
BOOL SendRequest(ControlRequest* request);

// The level magnitude of a status-block level word: its low 15 bits.
inline uint32_t LevelMagnitude(uint32_t word) { return word & 0x7FFF; }
