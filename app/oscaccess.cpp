/*
 * Turns the user's allow list and the machine's adapters into subnets, and checks a sender's
 * address against them. Each IPv4 address is laid out the way OscIpv4Endpoint lays it out, and its
 * prefix gets Ipv4Prefix added, so one bitwise comparison covers both families. A stored network
 * always has the bits past its prefix cleared, so a check only masks the sender's address and
 * compares 16 bytes. ReadOscAllowList parses into a local array and copies it into the access only
 * when every entry is good.
 */
#include "app/oscaccess.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <string.h>

#include <vector>

#include "app/oscsocket.h"
#include "remote/oscsession.h"

namespace {

// An IPv4 prefix n becomes 96 + n, so a.b.c.d/24 is held with a prefix of 120.
const int Ipv4Prefix = 96;  // the bits of ::ffff: before an IPv4 address
const int Ipv6Groups = 8;

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal number of at most three digits, no more than `largest`.
bool ReadNumber(const char** p, const char* end, uint32_t largest, uint32_t* value)
{
    uint32_t v = 0;
    int digits = 0;
    // Up to four digits are taken so that a fourth one is seen and refused: "0255" fails on its
    // digit count, and "256" with largest 255 fails on its value.
    for (; *p < end && IsDigit(**p) && digits < 4; ++*p, ++digits) v = v * 10 + static_cast<uint32_t>(**p - '0');
    if (digits == 0 || digits > 3 || v > largest) return false;
    *value = v;
    return true;
}

// a.b.c.d, all of [p, end).
bool ReadIpv4(const char* p, const char* end, uint32_t* address)
{
    uint32_t a = 0;
    for (int part = 0; part < 4; ++part) {
        uint32_t byte = 0;
        // Every part after the first must start with a dot, which p++ consumes.
        if (part > 0 && (p >= end || *p++ != '.')) return false;
        if (!ReadNumber(&p, end, 255, &byte)) return false;
        a = a << 8 | byte;
    }
    *address = a;
    return p == end;
}

void PutIpv4(uint32_t address, uint8_t (&out)[16])
{
    OscEndpoint e = OscIpv4Endpoint(address, 0);
    // Only the 16 address bytes are kept; the endpoint's port of 0 is dropped.
    memcpy(out, e.address, sizeof(out));
}

// Groups of one to four hex digits separated by colons, one "::" standing for one or more
// groups of zeros, and an IPv4 address in place of the last two groups; all of [p, end).
bool ReadIpv6(const char* p, const char* end, uint8_t (&out)[16])
{
    uint16_t groups[Ipv6Groups] = {};
    int count = 0, gap = -1;
    // A leading "::" is taken before the loop, which expects a group before each colon; gap 0 puts
    // the zeros before the first group.
    if (end - p >= 2 && p[0] == ':' && p[1] == ':') {
        gap = 0;
        p += 2;
    }
    while (p < end) {
        const char* token = p;
        while (p < end && *p != ':') ++p;
        // A token with a dot is the embedded IPv4 address. It must end the text, and it needs room
        // for two groups, so at most six groups may come before it.
        if (memchr(token, '.', static_cast<size_t>(p - token))) {
            uint32_t v4 = 0;
            if (p != end || count > Ipv6Groups - 2 || !ReadIpv4(token, p, &v4)) return false;
            groups[count++] = static_cast<uint16_t>(v4 >> 16);
            groups[count++] = static_cast<uint16_t>(v4);
            break;
        }
        // Refuses an empty group (a leading single colon), a group of more than four hex digits,
        // and a ninth group.
        if (p == token || p - token > 4 || count == Ipv6Groups) return false;
        uint16_t group = 0;
        for (const char* q = token; q < p; ++q) {
            int digit = HexDigit(*q);
            if (digit < 0) return false;
            group = static_cast<uint16_t>(group << 4 | digit);
        }
        groups[count++] = group;
        if (p == end) break;
        ++p;  // the colon
        // A second colon in a row is the "::". Gap records how many groups come before it, and a
        // second "::" is refused. A single trailing colon, as in "1:", fails in the branch below.
        if (p < end && *p == ':') {
            if (gap >= 0) return false;
            gap = count;
            ++p;
        } else if (p == end) {
            return false;
        }
    }
    // Without "::" there must be exactly eight groups. With it there may be at most seven, since
    // "::" stands for at least one group of zeros.
    if (gap < 0 ? count != Ipv6Groups : count > Ipv6Groups - 1) return false;
    uint16_t full[Ipv6Groups] = {};
    int zeros = Ipv6Groups - count;
    // Groups after the gap are shifted right by the missing count. For "fd00::20": groups {fd00,
    // 20}, gap 1, zeros 6, so fd00 goes to full[0] and 20 goes to full[7].
    for (int i = 0, j = 0; i < count; ++i, ++j) {
        if (i == gap) j += zeros;
        full[j] = groups[i];
    }
    for (int i = 0; i < Ipv6Groups; ++i) {
        out[2 * i] = static_cast<uint8_t>(full[i] >> 8);
        out[2 * i + 1] = static_cast<uint8_t>(full[i]);
    }
    return true;
}

// The address with the bits after the prefix cleared.
void KeepPrefix(uint8_t (&address)[16], int prefix)
{
    // Clears bits prefix..127: a prefix of 128 clears nothing, and 120 clears the last byte.
    for (int bit = prefix; bit < 128; ++bit) address[bit / 8] &= static_cast<uint8_t>(~(0x80 >> (bit % 8)));
}

// One entry, [begin, end): an address, or an address and "/n".
bool ReadEntry(const char* begin, const char* end, OscSubnet* subnet)
{
    // The address ends at the slash, and a colon before it marks IPv6. Without a slash the prefix
    // is the full length, a single host. An IPv4 prefix is bounded by 32 before 96 is added.
    const char* slash = static_cast<const char*>(memchr(begin, '/', static_cast<size_t>(end - begin)));
    const char* addressEnd = slash ? slash : end;
    bool v6 = memchr(begin, ':', static_cast<size_t>(addressEnd - begin)) != nullptr;
    uint32_t prefix = v6 ? 128 : 32;
    if (slash) {
        const char* p = slash + 1;
        if (!ReadNumber(&p, end, prefix, &prefix) || p != end) return false;
    }
    if (v6) {
        if (!ReadIpv6(begin, addressEnd, subnet->network)) return false;
        subnet->prefix = static_cast<int>(prefix);
    } else {
        uint32_t address = 0;
        if (!ReadIpv4(begin, addressEnd, &address)) return false;
        PutIpv4(address, subnet->network);
        subnet->prefix = Ipv4Prefix + static_cast<int>(prefix);
    }
    KeepPrefix(subnet->network, subnet->prefix);
    return true;
}

// The sender is masked by the subnet's prefix and compared with the network, which is already
// masked.
bool InSubnet(const OscSubnet& subnet, const uint8_t (&address)[16])
{
    uint8_t masked[16];
    memcpy(masked, address, sizeof(masked));
    KeepPrefix(masked, subnet.prefix);
    return memcmp(masked, subnet.network, sizeof(masked)) == 0;
}

void AddSubnet(OscAccess* access, const uint8_t (&address)[16], int prefix)
{
    // Subnets beyond MostOscSubnets are dropped without notice.
    if (access->count >= MostOscSubnets) return;
    OscSubnet& s = access->subnets[access->count++];
    memcpy(s.network, address, sizeof(s.network));
    s.prefix = prefix;
    KeepPrefix(s.network, prefix);
}

// The machine's adapters with their addresses and prefixes, of one family or both.
bool ReadAdapters(ULONG family, std::vector<unsigned char>* buffer)
{
    // INCLUDE_PREFIX asks for the adapters' prefix lists, which AddAdapterSubnets falls back to.
    const ULONG flags = GAA_FLAG_INCLUDE_PREFIX | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                        GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    // On ERROR_BUFFER_OVERFLOW the call writes the size it needs into size, so the next try
    // allocates that much. Three tries allow for the list growing between calls.
    ULONG size = 16 * 1024;
    for (int attempt = 0; attempt < 3; ++attempt) {
        buffer->assign(size, 0);
        ULONG result =
            GetAdaptersAddresses(family, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer->data()), &size);
        if (result == NO_ERROR) return true;
        if (result != ERROR_BUFFER_OVERFLOW) return false;
    }
    return false;
}

// The on-link prefix of each address of both families, which systems since Vista give with
// the address; older ones list the prefixes apart.
void AddAdapterSubnets(OscAccess* access)
{
    std::vector<unsigned char> buffer;
    if (!ReadAdapters(AF_UNSPEC, &buffer)) return;
    for (IP_ADAPTER_ADDRESSES* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        bool withPrefix = false;
        for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
            const IP_ADAPTER_UNICAST_ADDRESS_LH* full = reinterpret_cast<const IP_ADAPTER_UNICAST_ADDRESS_LH*>(u);
            OscEndpoint e;
            // An entry shorter than the LH layout has no OnLinkPrefixLength to read, so it is
            // skipped.
            if (u->Length < sizeof(IP_ADAPTER_UNICAST_ADDRESS_LH) || !OscEndpointOf(u->Address.lpSockaddr, &e) ||
                OscLoopback(e.address)) {
                continue;
            }
            // Set for any usable address, even one whose prefix length is 0. Such an adapter's
            // prefix list is then not read.
            withPrefix = true;
            int prefix = full->OnLinkPrefixLength + (OscIsIpv4(e) ? Ipv4Prefix : 0);
            // A prefix length of 0 would let every address in, so it adds nothing.
            if (full->OnLinkPrefixLength > 0 && prefix <= 128) AddSubnet(access, e.address, prefix);
        }
        if (withPrefix) continue;
        for (IP_ADAPTER_PREFIX* p = a->FirstPrefix; p; p = p->Next) {
            OscEndpoint e;
            if (!OscEndpointOf(p->Address.lpSockaddr, &e) || OscLoopback(e.address)) continue;
            int prefix = static_cast<int>(p->PrefixLength) + (OscIsIpv4(e) ? Ipv4Prefix : 0);
            // No default route's "any address", no host's own, and no multicast.
            bool multicast = OscIsIpv4(e) ? (e.address[12] & 0xF0) == 0xE0 : e.address[0] == 0xFF;
            if (p->PrefixLength == 0 || prefix >= 128 || multicast) continue;
            AddSubnet(access, e.address, prefix);
        }
    }
}

}  // namespace

bool ReadOscAllowList(const char* text, OscAccess* access)
{
    // Parsed apart from the access, so a bad entry leaves the access as it was.
    OscSubnet read[MostOscSubnets];
    int count = 0;
    const char* p = text;
    while (*p) {
        while (IsSeparator(*p)) ++p;
        if (!*p) break;
        const char* begin = p;
        while (*p && !IsSeparator(*p)) ++p;
        // A 33rd entry fails the whole text, unlike AddSubnet, which drops the extra ones.
        if (count == MostOscSubnets || !ReadEntry(begin, p, &read[count])) return false;
        ++count;
    }
    // A text of separators only fails too, and ReadOscChoices then uses the local subnets.
    if (count == 0) return false;
    // Only the subnets are replaced; access->network stays as it was.
    for (int i = 0; i < count; ++i) access->subnets[i] = read[i];
    access->count = count;
    return true;
}

void AddLocalSubnets(OscAccess* access) { AddAdapterSubnets(access); }

bool OscSenderAllowed(const OscAccess& access, const uint8_t (&address)[16])
{
    // The loopback is let in even while network is off.
    if (OscLoopback(address)) return true;
    if (!access.network) return false;
    // The bound on i guards against a count larger than the array.
    for (int i = 0; i < access.count && i < MostOscSubnets; ++i) {
        if (InSubnet(access.subnets[i], address)) return true;
    }
    return false;
}

// Takes every non-loopback unicast address of every adapter, without the length check of
// AddAdapterSubnets, and stops once most are written.
int LocalAddresses(uint8_t (*addresses)[16], int most)
{
    std::vector<unsigned char> buffer;
    if (!ReadAdapters(AF_UNSPEC, &buffer)) return 0;
    int count = 0;
    for (IP_ADAPTER_ADDRESSES* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u && count < most; u = u->Next) {
            OscEndpoint e;
            if (!OscEndpointOf(u->Address.lpSockaddr, &e) || OscLoopback(e.address)) continue;
            memcpy(addresses[count++], e.address, 16);
        }
    }
    return count;
}
