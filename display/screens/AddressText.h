#pragma once

// Addresses as the service reports them ("192.168.001.010:3001") shown as a
// plain dotted address, read the way the address editors read them.

#include <cstddef>

// Writes the dotted address of `text` without leading zeros and without the
// port into `out` (cut to size - 1 characters, NUL kept).  A null text reads
// as the empty text.
void AddressText_Normalise(const char* text, char* out, size_t size);
