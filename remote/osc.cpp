/*
 * Reads and writes Open Sound Control packets in big-endian byte order. ReadOscPacket walks the
 * packet twice through ReadElement, first with no sink to validate and count, then with the sink,
 * so a sink only sees messages of a packet that passed whole. ReadElement recurses into bundles
 * and hands each message to ReadMessage, which reads the address, the type tags and each argument
 * through ReadArgument. Addresses and string arguments point into the caller's bytes, so they are
 * valid only while those bytes are. The writers build messages with PutString and PutWord and
 * answer 0 when anything does not fit.
 */
#include "remote/osc.h"

#include <string.h>

namespace {

// memcmp takes all eight bytes, the zero included, so only the exact tag marks a bundle.
const char BundleTag[8] = "#bundle";  // with its terminating zero: eight bytes
const size_t TimeTagSize = 8;

// Big-endian: bytes 00 00 01 02 give 258.
uint32_t Word(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

// Rounds up to a multiple of four: 5 gives 8, 8 stays 8.
size_t Padded(size_t length) { return (length + 3) & ~static_cast<size_t>(3); }

// A string at `at` that ends with its zero before `end`, padded with zeros to a multiple of
// four; `next` is the offset after its padding.
bool ReadString(const uint8_t* data, size_t at, size_t end, size_t* next)
{
    size_t zero = at;
    while (zero < end && data[zero] != 0) ++zero;
    if (zero >= end) return false;
    // The terminator counts in the length: "ab" takes 3 bytes, padded to 4.
    size_t after = at + Padded(zero - at + 1);
    if (after > end) return false;
    // Every byte from the terminator to the padding's end must be zero.
    for (size_t i = zero; i < after; ++i) {
        if (data[i] != 0) return false;
    }
    *next = after;
    return true;
}

// One argument of the given type at `*at`, advancing `*at` past it.
bool ReadArgument(const uint8_t* data, size_t* at, size_t end, char type, OscArgument* a)
{
    size_t left = end - *at;
    uint32_t bits = 0;
    switch (type) {
    case 'i':
    case 'c':
    case 'r':
    case 'm':
        // 'c', 'r' and 'm' are read as plain 32-bit words into i.
        if (left < 4) return false;
        a->i = static_cast<int32_t>(Word(data + *at));
        *at += 4;
        return true;
    case 'f':
        if (left < 4) return false;
        bits = Word(data + *at);
        // memcpy moves the bits into the float without reinterpreting a pointer.
        memcpy(&a->f, &bits, sizeof(bits));
        *at += 4;
        return true;
    case 'h':
    case 't':
    case 'd': {
        if (left < 8) return false;
        uint64_t word = static_cast<uint64_t>(Word(data + *at)) << 32 | Word(data + *at + 4);
        // A time tag 't' advances eight bytes but its value is dropped.
        if (type == 'd') memcpy(&a->d, &word, sizeof(word));
        else if (type == 'h') a->h = static_cast<int64_t>(word);
        *at += 8;
        return true;
    }
    case 's':
    case 'S':
        // Set before the check; ReadMessage drops the argument if the string is bad.
        a->s = reinterpret_cast<const char*>(data + *at);
        return ReadString(data, *at, end, at);
    case 'b': {
        if (left < 4) return false;
        size_t size = Word(data + *at);
        // Both tests: a size of 5 with 5 bytes left passes the first but pads to 8.
        if (size > left - 4 || Padded(size) > left - 4) return false;
        size_t blob = *at + 4;
        for (size_t i = blob + size; i < blob + Padded(size); ++i) {
            if (data[i] != 0) return false;
        }
        *at = blob + Padded(size);
        return true;
    }
    case 'T':
    case 'F':
    case 'N':
    case 'I':
        return true;
    default:
        // Unknown tags: the size of what follows is unknown.
        return false;
    }
}

bool ReadMessage(const uint8_t* data, size_t at, size_t end, OscMessage* m)
{
    size_t tags = 0, next = 0;
    // ReadString leaves tags at the offset after the padded address.
    if (data[at] != '/' || !ReadString(data, at, end, &tags)) return false;
    m->address = reinterpret_cast<const char*>(data + at);
    m->count = 0;
    // No type tag string: no arguments that could be read, whatever follows.
    if (tags == end || data[tags] != ',') return true;
    if (!ReadString(data, tags, end, &next)) return false;
    int open = 0;  // arrays open at this point of the type tags
    // Runs up to the tag string's zero, which ReadString found inside the element; the ',' is
    // skipped.
    for (const uint8_t* type = data + tags + 1; *type; ++type) {
        if (*type == '[' || *type == ']') {
            // Brackets only change the nesting count; a ']' with no open '[' is malformed.
            open += *type == '[' ? 1 : -1;
            if (open < 0) return false;
            continue;
        }
        // A ninth argument refuses the message.
        if (m->count == OscMostArguments) return false;
        OscArgument a = {};
        a.type = static_cast<char>(*type);
        if (!ReadArgument(data, &next, end, a.type, &a)) return false;
        m->arguments[m->count++] = a;
    }
    // Every array closed, and nothing after the last argument.
    return open == 0 && next == end;
}

struct Walk {
    OscMessageSink sink;
    void* context;
    // Messages read; the check pass reports this count.
    int messages;
};

// A message or a bundle filling [at, end); `depth` bundles enclose it.
OscFault ReadElement(const uint8_t* data, size_t at, size_t end, int depth, Walk* walk)
{
    if (end - at >= sizeof(BundleTag) && memcmp(data + at, BundleTag, sizeof(BundleTag)) == 0) {
        // The outermost bundle is at depth 0, so a bundle at depth 4, the fifth level, is refused.
        if (depth >= OscDeepestBundle) return OscFault::TooDeep;
        // Skips the eight-byte tag and the eight-byte time tag.
        size_t p = at + sizeof(BundleTag) + TimeTagSize;
        if (p > end) return OscFault::Malformed;
        while (p < end) {
            if (end - p < 4) return OscFault::Malformed;
            size_t size = Word(data + p);
            p += 4;
            // Each element is a nonzero multiple of four that fits in what is left of the bundle;
            // a size of 12 with 8 bytes left is malformed.
            if (size == 0 || size % 4 != 0 || size > end - p) return OscFault::Malformed;
            OscFault fault = ReadElement(data, p, p + size, depth + 1, walk);
            if (fault != OscFault::None) return fault;
            p += size;
        }
        return OscFault::None;
    }
    OscMessage message;
    if (!ReadMessage(data, at, end, &message)) return OscFault::Malformed;
    ++walk->messages;
    // The sink is null in the check pass.
    if (walk->sink) walk->sink(message, walk->context);
    return OscFault::None;
}

// An argument of a type, its value in the field of that type.
template <typename T> OscArgument Typed(char type, T OscArgument::*field, T value)
{
    OscArgument a = {};
    a.type = type;
    a.*field = value;
    return a;
}

bool PutString(char* out, size_t capacity, size_t* at, const char* text)
{
    // length counts the zero: "/a" takes 3 bytes, padded to 4 with one zero.
    size_t length = strlen(text) + 1;
    size_t padded = Padded(length);
    if (padded > capacity - *at) return false;
    memcpy(out + *at, text, length);
    memset(out + *at + length, 0, padded - length);
    *at += padded;
    return true;
}

bool PutWord(char* out, size_t capacity, size_t* at, uint32_t word)
{
    if (capacity - *at < 4) return false;
    // Most significant byte first.
    for (int i = 0; i < 4; ++i) out[*at + i] = static_cast<char>(word >> (24 - 8 * i));
    *at += 4;
    return true;
}

}  // namespace

OscFault ReadOscPacket(const void* data, size_t size, OscMessageSink sink, void* context, int* messages)
{
    // Checked before anything else, so an oversized packet is TooLarge even if also malformed.
    if (size > OscLargestPacket) return OscFault::TooLarge;
    if (!data || size == 0 || size % 4 != 0) return OscFault::Malformed;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The whole packet is checked before any message is handed on.
    Walk check = {nullptr, nullptr, 0};
    // The check pass: a fault here hands on nothing.
    OscFault fault = ReadElement(bytes, 0, size, 0, &check);
    if (fault != OscFault::None) return fault;
    if (messages) *messages = check.messages;
    if (sink) {
        Walk hand = {sink, context, 0};
        // Its result is not looked at: the same bytes just passed the check.
        ReadElement(bytes, 0, size, 0, &hand);
    }
    return OscFault::None;
}

bool OscNumber(const OscArgument& a, double* value)
{
    switch (a.type) {
    case 'i':
        *value = a.i;
        return true;
    case 'f':
        *value = a.f;
        return true;
    case 'h':
        *value = static_cast<double>(a.h);
        return true;
    case 'd':
        *value = a.d;
        return true;
    default:
        return false;
    }
}

OscArgument OscInt(int32_t value) { return Typed('i', &OscArgument::i, value); }
OscArgument OscFloat(float value) { return Typed('f', &OscArgument::f, value); }
OscArgument OscInt64(int64_t value) { return Typed('h', &OscArgument::h, value); }
OscArgument OscDouble(double value) { return Typed('d', &OscArgument::d, value); }
OscArgument OscString(const char* text) { return Typed('s', &OscArgument::s, text); }
// The tag carries the truth value; i stays 0 and no bytes follow it.
OscArgument OscBool(bool value) { return Typed(value ? 'T' : 'F', &OscArgument::i, 0); }

size_t WriteOscMessage(char* out, size_t capacity, const char* address, const OscArgument* arguments, int count)
{
    if (count < 0 || count > OscMostArguments) return 0;
    // ',' plus up to eight tags and the zero.
    char tags[OscMostArguments + 2] = {','};
    for (int i = 0; i < count; ++i) {
        char type = arguments[i].type;
        // Only these tags are written: 'c', 'N', 'I' and others are refused, as is a null string.
        if (type == '\0' || !strchr("ifhdsTF", type) || (type == 's' && !arguments[i].s)) return 0;
        tags[i + 1] = arguments[i].type;
    }
    tags[count + 1] = '\0';
    size_t at = 0;
    if (!PutString(out, capacity, &at, address) || !PutString(out, capacity, &at, tags)) return 0;
    for (int i = 0; i < count; ++i) {
        const OscArgument& a = arguments[i];
        uint32_t bits = 0;
        uint64_t wide = 0;
        bool put = true;
        // 'T' and 'F' have no case: they write no bytes and put stays true.
        switch (a.type) {
        case 'i':
            put = PutWord(out, capacity, &at, static_cast<uint32_t>(a.i));
            break;
        case 'f':
            memcpy(&bits, &a.f, sizeof(bits));
            put = PutWord(out, capacity, &at, bits);
            break;
        case 'h':
        case 'd':
            if (a.type == 'd') memcpy(&wide, &a.d, sizeof(wide));
            else wide = static_cast<uint64_t>(a.h);
            // High word first, as Word reads it back.
            put = PutWord(out, capacity, &at, static_cast<uint32_t>(wide >> 32)) &&
                  PutWord(out, capacity, &at, static_cast<uint32_t>(wide));
            break;
        case 's':
            put = PutString(out, capacity, &at, a.s);
            break;
        }
        if (!put) return 0;
    }
    return at;
}

size_t WriteOscStrings(char* out, size_t capacity, const char* address, const char* const* texts, int count)
{
    if (count < 0) return 0;
    size_t at = 0;
    if (!PutString(out, capacity, &at, address)) return 0;
    // The type tags: ',' and an 's' for each, padded as a string.
    size_t length = static_cast<size_t>(count) + 2;
    size_t padded = Padded(length);
    if (padded > capacity - at) return 0;
    out[at] = ',';
    memset(out + at + 1, 's', static_cast<size_t>(count));
    // Fills the rest, terminator included, with zeros.
    memset(out + at + 1 + count, 0, padded - 1 - static_cast<size_t>(count));
    at += padded;
    for (int i = 0; i < count; ++i) {
        // A null text refuses the whole message.
        if (!texts[i] || !PutString(out, capacity, &at, texts[i])) return 0;
    }
    return at;
}
