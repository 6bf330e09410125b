/*
 * Builds OSC datagrams for the tests and turns them back into one line of text. Message writes
 * bytes through the codec's WriteOscMessage, and Bundle puts bundle bytes together by hand.
 * Describe parses a datagram with ReadOscPacket, gathers the messages through the Collect
 * callback, and prints the address, the type tags and each argument. Described and ValuesOf apply
 * Describe to lists; ValuesOf first writes each value of a settings record as a message of its
 * own.
 */
#include "tests/support/oscpackets.h"

#include <stdio.h>

namespace testosc {

namespace {

// ReadOscPacket's callback: the context must be a std::vector<OscMessage>, and each message read
// is appended to it.
void Collect(const OscMessage& m, void* context) { static_cast<std::vector<OscMessage>*>(context)->push_back(m); }

std::string ArgumentText(const OscArgument& a)
{
    char text[64];
    switch (a.type) {
    case 'i':
        snprintf(text, sizeof(text), "%ld", static_cast<long>(a.i));
        return text;
    case 'f':
        snprintf(text, sizeof(text), "%f", static_cast<double>(a.f));
        return text;
    case 'h':
        snprintf(text, sizeof(text), "%lld", static_cast<long long>(a.h));
        return text;
    case 'd':
        snprintf(text, sizeof(text), "%f", a.d);
        return text;
    case 's':
        return std::string("\"") + a.s + "\"";
    default:
        // A tag with no printed value shows as "#" followed by the tag letter.
        return std::string("#") + a.type;
    }
}

}  // namespace

std::string Message(const char* address, std::initializer_list<OscArgument> arguments)
{
    char bytes[OscLargestPacket];
    size_t size = WriteOscMessage(bytes, sizeof(bytes), address, arguments.begin(), static_cast<int>(arguments.size()));
    return std::string(bytes, size);
}

std::string Bundle(std::initializer_list<std::string> elements)
{
    // The bundle header: "#bundle" with its ending zero fills 8 bytes, then comes the 8-byte
    // big-endian time tag 1.
    std::string bundle("#bundle\0\0\0\0\0\0\0\0\1", 16);
    for (const std::string& e : elements) {
        uint32_t size = static_cast<uint32_t>(e.size());
        // Each element follows its byte count as a big-endian 32-bit word; a 20-byte message is
        // preceded by 00 00 00 14.
        char word[4] = {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                        static_cast<char>(size)};
        bundle += std::string(word, 4) + e;
    }
    return bundle;
}

std::string Describe(const std::string& datagram)
{
    std::vector<OscMessage> messages;
    // A bundle of two messages also gives "?", because exactly one message is required.
    if (ReadOscPacket(datagram.data(), datagram.size(), Collect, &messages) != OscFault::None || messages.size() != 1) {
        return "?";
    }
    const OscMessage& m = messages[0];
    std::string text = m.address;
    if (m.count == 0) return text;
    text += " ";
    for (int i = 0; i < m.count; ++i) text += m.arguments[i].type;
    for (int i = 0; i < m.count; ++i) text += " " + ArgumentText(m.arguments[i]);
    return text;
}

std::vector<std::string> Described(const std::vector<std::string>& datagrams)
{
    std::vector<std::string> shown;
    for (const std::string& d : datagrams) shown.push_back(Describe(d));
    return shown;
}

std::vector<std::string> ValuesOf(const MixerSettings& settings)
{
    OscValue values[OscValueCount];
    OscValuesOf(settings, values);
    std::vector<std::string> shown;
    for (const OscValue& v : values) shown.push_back(Describe(Message(v.address, {v.argument})));
    return shown;
}

}  // namespace testosc
