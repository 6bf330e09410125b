#include "app/oscaccess.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <string.h>

#include <vector>

namespace {

const uint32_t LoopbackNetwork = 0x7F000000;  // 127.0.0.0/8
const uint32_t LoopbackMask = 0xFF000000;

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of at most three digits, no more than `largest`.
bool ReadNumber(const char** p, const char* end, uint32_t largest, uint32_t* value)
{
    uint32_t v = 0;
    int digits = 0;
    for (; *p < end && IsDigit(**p) && digits < 4; ++*p, ++digits) v = v * 10 + static_cast<uint32_t>(**p - '0');
    if (digits == 0 || digits > 3 || v > largest) return false;
    *value = v;
    return true;
}

uint32_t MaskOf(uint32_t prefix) { return prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix); }

// One entry, [begin, end): a.b.c.d or a.b.c.d/n.
bool ReadEntry(const char* begin, const char* end, OscSubnet* subnet)
{
    const char* p = begin;
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        uint32_t byte = 0;
        if (part > 0 && (p >= end || *p++ != '.')) return false;
        if (!ReadNumber(&p, end, 255, &byte)) return false;
        address = address << 8 | byte;
    }
    uint32_t prefix = 32;
    if (p < end && *p == '/') {
        ++p;
        if (!ReadNumber(&p, end, 32, &prefix)) return false;
    }
    if (p != end) return false;
    subnet->mask = MaskOf(prefix);
    subnet->network = address & subnet->mask;
    return true;
}

}  // namespace

bool ReadOscAllowList(const char* text, OscAccess* access)
{
    OscSubnet read[MostOscSubnets];
    int count = 0;
    const char* p = text;
    while (*p) {
        while (IsSeparator(*p)) ++p;
        if (!*p) break;
        const char* begin = p;
        while (*p && !IsSeparator(*p)) ++p;
        if (count == MostOscSubnets || !ReadEntry(begin, p, &read[count])) return false;
        ++count;
    }
    if (count == 0) return false;
    for (int i = 0; i < count; ++i) access->subnets[i] = read[i];
    access->count = count;
    return true;
}

void AddLocalSubnets(OscAccess* access)
{
    ULONG size = 0;
    if (GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER || size == 0) return;
    std::vector<unsigned char> buffer(size);
    MIB_IPADDRTABLE* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
    if (GetIpAddrTable(table, &size, FALSE) != NO_ERROR) return;
    for (DWORD i = 0; i < table->dwNumEntries && access->count < MostOscSubnets; ++i) {
        // The table holds addresses and masks in network byte order.
        uint32_t address = ntohl(table->table[i].dwAddr);
        uint32_t mask = ntohl(table->table[i].dwMask);
        if ((address & LoopbackMask) == LoopbackNetwork || address == 0 || mask == 0) continue;
        access->subnets[access->count++] = {address & mask, mask};
    }
}

bool OscSenderAllowed(const OscAccess& access, uint32_t address)
{
    if ((address & LoopbackMask) == LoopbackNetwork) return true;
    if (!access.network) return false;
    for (int i = 0; i < access.count && i < MostOscSubnets; ++i) {
        if ((address & access.subnets[i].mask) == access.subnets[i].network) return true;
    }
    return false;
}
