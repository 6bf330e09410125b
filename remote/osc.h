// Open Sound Control packets, as the remote control reads and writes them: a message is an
// address, a type tag string and its arguments, every part padded with zero bytes to a
// multiple of four; a bundle is "#bundle", a time tag and sized elements, each a message or a
// bundle. Pure functions over bytes: no socket, no window.
#pragma once

#include <stddef.h>
#include <stdint.h>

const size_t OscLargestPacket = 4096;  // bytes; a larger packet is refused whole
const int OscDeepestBundle = 4;        // bundles inside bundles, the outermost counted
const int OscMostArguments = 8;        // a message with more is refused (brackets aside)

// Why a packet was refused.
enum class OscFault {
    None,
    Malformed,  // not OSC: cut short, a bad type tag, bad padding, a bad bundle element
    TooLarge,   // more than OscLargestPacket bytes
    TooDeep,    // bundles nested deeper than OscDeepestBundle
};

// One argument. Integers ('i', 'c', 'r', 'm') fill `i`, 'f' fills `f`, 'h' fills `h`, 'd' fills
// `d`, strings ('s', 'S') point into the packet; 'T', 'F', 'N', 'I' carry no value; time
// tags ('t') and blobs ('b') are read and checked but carry no value here. An array's
// brackets carry nothing either: its elements are read as arguments in their place.
struct OscArgument {
    char type;
    int32_t i;
    float f;
    const char* s;
    int64_t h;
    double d;
};

// The value of a number argument ('i', 'f', 'h' or 'd'); false for any other type.
bool OscNumber(const OscArgument& argument, double* value);

struct OscMessage {
    const char* address;  // inside the packet, starting with '/'
    int count;            // arguments
    OscArgument arguments[OscMostArguments];
};

// A message without a type tag string (as older senders send it) is read as having no
// arguments.
//
// Checks the whole packet, then hands its messages to `sink` in their order (a bundle's
// elements in theirs; time tags are not looked at). A bad packet anywhere hands none and
// answers its fault. `messages`, when given, receives the number of messages.
typedef void (*OscMessageSink)(const OscMessage& message, void* context);
OscFault ReadOscPacket(const void* data, size_t size, OscMessageSink sink, void* context, int* messages = nullptr);

// Argument makers for WriteOscMessage.
OscArgument OscInt(int32_t value);
OscArgument OscFloat(float value);
OscArgument OscInt64(int64_t value);  // 'h'
OscArgument OscDouble(double value);  // 'd'
OscArgument OscString(const char* text);
OscArgument OscBool(bool value);  // 'T' or 'F'

// Writes one message with arguments of the types 'i', 'f', 'h', 'd', 's', 'T' and 'F' into `out`.
// Answers the bytes written, or 0 when it does not fit in `capacity` or an argument is of
// another type.
size_t WriteOscMessage(char* out, size_t capacity, const char* address, const OscArgument* arguments, int count);

// Writes one message whose arguments are all strings, of any number (a list of names), into
// `out`. Answers the bytes written, or 0 when it does not fit in `capacity`.
size_t WriteOscStrings(char* out, size_t capacity, const char* address, const char* const* texts, int count);
