#include "AddressText.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

AddressParts AddressText_Parse(const char* text) {
    AddressParts parts{};
    if (!text) return parts;
    int octet = 0;
    const char* p = text;
    for (; *p && octet < 4; ++p) {
        if (IsDigit(*p)) {
            parts.octets[octet] = static_cast<uint8_t>(parts.octets[octet] * 10 + (*p - '0'));
        } else {
            ++octet;
        }
    }
    for (; IsDigit(*p); ++p)
        parts.port = static_cast<uint16_t>(parts.port * 10 + (*p - '0'));
    return parts;
}

void AddressText_Normalise(const char* text, char* out, size_t size) {
    if (!out || size == 0) return;
    const AddressParts a = AddressText_Parse(text);
    std::snprintf(out, size, "%u.%u.%u.%u:%u", unsigned(a.octets[0]), unsigned(a.octets[1]),
                  unsigned(a.octets[2]), unsigned(a.octets[3]), unsigned(a.port));
    // The page shows the address only.
    if (char* colon = std::strchr(out, ':')) *colon = '\0';
}
