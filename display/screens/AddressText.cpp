#include "AddressText.h"

#include <cstdio>

#include "IpText.h"

void AddressText_Normalise(const char* text, char* out, size_t size) {
    if (!out || size == 0) return;
    const IpEndpoint a = Ip_Parse(text, nullptr);
    // The page shows the address only.
    std::snprintf(out, size, "%u.%u.%u.%u", unsigned(a.octets[0]), unsigned(a.octets[1]),
                  unsigned(a.octets[2]), unsigned(a.octets[3]));
}
