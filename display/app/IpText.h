#pragma once

// Addresses as the editors hold them: "%03u.%03u.%03u.%03u:%05u", 21
// characters, one editable field per digit.  The digit steppers keep every
// octet and the port inside what the receiver accepts.

#include <cstddef>
#include <cstdint>

// Buffer size of an address text, NUL included.
constexpr size_t kIpTextSize = 22;
// Where the five port digits start in an address text.
constexpr int kIpPortOffset = 16;
constexpr int kIpDigitCount = 12;
constexpr int kPortDigitCount = 5;

struct IpEndpoint {
    uint8_t octets[4];
    uint32_t port; // as read; written as an unsigned 16-bit value
};

// Digits build the current octet with byte arithmetic; every other character
// moves on to the next octet.  After the fourth separator the rest of the
// text is the port, unless `portText` is given, which then always supplies
// it.  A null text reads as empty; a missing port is 0.
IpEndpoint Ip_Parse(const char* text, const char* portText);

// Writes "%03u.%03u.%03u.%03u:%05u" into `out` (cut to size - 1); returns
// the full length, 21.
int Ip_Format(const IpEndpoint& ip, char* out, size_t size);

// Steps address digit `digit` (0..11, counted from the right, dots skipped)
// of an address text up or down, keeping the first octet at most 223, the
// last at most 254 and the others at most 255.  Texts shorter than the
// dotted address and digits outside 0..11 are left alone.
void Ip_StepDigit(char* text, int digit, bool up);

// Steps digit `digit` (0..4, counted from the right) of a five-digit port
// text up or down, keeping it at most 65535.
void Port_StepDigit(char* text, int digit, bool up);
