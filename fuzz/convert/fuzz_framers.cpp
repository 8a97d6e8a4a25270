// Arbitrary bytes through both stream framers, once with the converter's
// buffer size and once with a small buffer whose size comes from the input.
// The buffers are allocated at their exact size so that the sanitizer sees
// any write past them.  Invariants checked on every frame.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "NMEAChecksum.h"
#include "NmeaParseByte.h"
#include "QuillonFrame.h"
#include "QuillonParseByte.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void run(const uint8_t* data, size_t size, int capacity) {
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(capacity)]);
    QuillonParseState parser = QuillonParseInit(0);
    NmeaParseState nmea;
    NmeaParseInit(&nmea);
    long long previousDiscarded = 0;
    for (size_t i = 0; i < size; ++i) {
        const int state = QuillonParseByte(data[i], &parser, buffer.get(), capacity);
        if (state == QUILLON_PARSE_BINARY_DONE) {
            check(parser.frameLength >= 16 && parser.frameLength <= capacity &&
                  parser.frameLength == parser.count);
        } else if (state == QUILLON_PARSE_ASCII_DONE || state == QUILLON_PARSE_DOLLAR_DONE) {
            check(parser.frameLength < capacity && buffer[parser.frameLength] == 0);
            check(std::strlen(reinterpret_cast<const char*>(buffer.get())) ==
                  static_cast<size_t>(parser.frameLength));
        }
        check(parser.count >= 0 && parser.count <= capacity &&
              parser.discarded >= previousDiscarded);
        previousDiscarded = parser.discarded;

        if (NmeaParseByte(data[i], &nmea) == NMEA_PARSE_DONE) {
            check(nmea.length < kNmeaBufferSize && nmea.buffer[0] == '$' &&
                  __C_NMEAChecksumOk(nmea.buffer) == 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    run(data, size, kQuillonBufferSize);
    if (size > 0) run(data + 1, size - 1, 1 + data[0] % 300);
    return 0;
}
