// Open Sound Control packets, as the remote control reads and writes them: a message is an
// address, a type tag string and its arguments, every part padded with zero bytes to a
// multiple of four; a bundle is "#bundle", a time tag and sized elements, each a message or a
// bundle. Pure functions over bytes: no socket, no window.
#pragma once

#include <stddef.h>
#include <stdint.h>

const size_t OscLargestPacket = 4096;  // bytes; a larger packet is refused whole
const int OscDeepestBundle = 4;        // bundles inside bundles, the outermost counted
const int OscMostArguments = 8;        // a message with more is refused

// Why a packet was refused.
enum class OscFault {
    None,
    Malformed,  // not OSC: cut short, a bad type tag, bad padding, a bad bundle element
    TooLarge,   // more than OscLargestPacket bytes
    TooDeep,    // bundles nested deeper than OscDeepestBundle
};

// One argument. Integers ('i', 'c', 'r', 'm') fill `i`, 'f' fills `f`, strings ('s', 'S') point
// into the packet; 'T', 'F', 'N', 'I' carry no value; the 64-bit and blob types are read
// and checked but carry no value here.
struct OscArgument {
    char type;
    int32_t i;
    float f;
    const char* s;
};

struct OscMessage {
    const char* address;  // inside the packet, starting with '/'
    int count;            // arguments
    OscArgument arguments[OscMostArguments];
};

// Checks the whole packet, then hands its messages to `sink` in their order (a bundle's
// elements in theirs; time tags are not looked at). A bad packet anywhere hands none and
// answers its fault. `messages`, when given, receives the number of messages.
typedef void (*OscMessageSink)(const OscMessage& message, void* context);
OscFault ReadOscPacket(const void* data, size_t size, OscMessageSink sink, void* context, int* messages = nullptr);

// Argument makers for WriteOscMessage.
OscArgument OscInt(int32_t value);
OscArgument OscFloat(float value);
OscArgument OscString(const char* text);
OscArgument OscBool(bool value);  // 'T' or 'F'

// Writes one message with arguments of the types 'i', 'f', 's', 'T' and 'F' into `out`.
// Answers the bytes written, or 0 when it does not fit in `capacity` or an argument is of
// another type.
size_t WriteOscMessage(char* out, size_t capacity, const char* address, const OscArgument* arguments, int count);
