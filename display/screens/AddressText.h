#pragma once

// Addresses as the service reports them ("192.168.001.010:3001") read into
// four octets and a port, and shown as a plain dotted address.

#include <cstddef>
#include <cstdint>

struct AddressParts {
    uint8_t octets[4];
    uint16_t port;
};

// Digits build the current octet (kept to 8 bits); any other character moves
// on to the next one.  After the fourth separator the rest is the port
// (decimal, kept to 16 bits, up to the first non-digit).  Missing parts are 0;
// a null text reads as the empty text.
AddressParts AddressText_Parse(const char* text);

// Writes the dotted address of `text` without leading zeros and without the
// port into `out` (cut to size - 1 characters, NUL kept).
void AddressText_Normalise(const char* text, char* out, size_t size);
