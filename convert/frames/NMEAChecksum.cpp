/*
 * XORs the characters of an NMEA sentence and compares the sum with the two hexadecimal digits
 * found where the summing stopped.
 */
#include "NMEAChecksum.h"

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

uint8_t NMEAChecksumCalc(const char* sentence, const char** stop) {
    const char* p = sentence;
    while (*p != 0 && *p != '$')
        ++p;
    // Without a '$' the loop below has nothing to sum, so the result is 0.
    if (*p == '$') ++p;
    uint8_t sum = 0;
    for (; *p != 0 && *p != '*' && *p != '\r' && *p != '\n'; ++p)
        sum ^= static_cast<uint8_t>(*p);
    if (stop != nullptr) *stop = p;
    return sum;
}

int __C_NMEAChecksumOk(const char* sentence) {
    const char* p = sentence;
    while (*p != 0 && *p != '$')
        ++p;
    if (*p != '$') return 0;
    const char* stop = nullptr;
    const uint8_t sum = NMEAChecksumCalc(p, &stop);
    if (*stop != '*') return 0;
    const int high = hexDigitValue(stop[1]);
    // Failing here before stop[2] is read keeps a sentence cut off after its '*' from being read
    // past its 0.
    if (high < 0) return 0;
    const int low = hexDigitValue(stop[2]);
    if (low < 0) return 0;
    return (high * 16 + low) == sum ? 1 : 0;
}
