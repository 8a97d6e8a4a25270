// Builders of binary frames and reference values for the converter's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "cBscTo.h"

namespace quillon_test {

// Header values that print exactly.
struct LongHeaderValues {
    uint16_t id = 42;
    uint8_t port = 1; // COM1
    uint16_t sequence = 7;
    uint8_t idle = 75;        // 37.5 %
    uint8_t timeStatus = 180; // FINESTEERING
    uint16_t week = 2100;
    uint32_t milliseconds = 262861500;
    uint32_t receiverStatus = 0x02000020;
    uint16_t reserved = 0xb1e4;
    uint16_t version = 16248;
};

inline std::vector<uint8_t> LongHeader(const LongHeaderValues& v, int bodyLength) {
    std::vector<uint8_t> h(kQuillonLongHeaderSize, 0);
    h[0] = kQuillonSync1;
    h[1] = kQuillonSync2;
    h[2] = kQuillonSyncLong;
    h[3] = kQuillonLongHeaderSize;
    UshortToBytes(v.id, &h[kQhMessageId]);
    h[kQhPort] = v.port;
    UshortToBytes(static_cast<uint16_t>(bodyLength), &h[kQhMessageLength]);
    UshortToBytes(v.sequence, &h[kQhSequence]);
    h[kQhIdleTime] = v.idle;
    h[kQhTimeStatus] = v.timeStatus;
    UshortToBytes(v.week, &h[kQhWeek]);
    UlongToBytes(v.milliseconds, &h[kQhMilliseconds]);
    UlongToBytes(v.receiverStatus, &h[kQhReceiverStatus]);
    UshortToBytes(v.reserved, &h[kQhReserved]);
    UshortToBytes(v.version, &h[kQhSwVersion]);
    return h;
}

inline std::vector<uint8_t> ShortHeader(uint16_t id, uint16_t week, uint32_t milliseconds,
                                        int bodyLength) {
    std::vector<uint8_t> h(kQuillonShortHeaderSize, 0);
    h[0] = kQuillonSync1;
    h[1] = kQuillonSync2;
    h[2] = kQuillonSyncShort;
    h[3] = static_cast<uint8_t>(bodyLength);
    UshortToBytes(id, &h[kQshMessageId]);
    UshortToBytes(week, &h[kQshWeek]);
    UlongToBytes(milliseconds, &h[kQshMilliseconds]);
    return h;
}

// Header + body + CRC (computed here over header and body).
inline std::vector<uint8_t> Frame(std::vector<uint8_t> header, const std::vector<uint8_t>& body) {
    header.insert(header.end(), body.begin(), body.end());
    const uint32_t crc = __C_QuillonCalcChecksumBin(header.data(), header.size());
    uint8_t c[4];
    UlongToBytes(crc, c);
    header.insert(header.end(), c, c + 4);
    return header;
}

inline std::vector<uint8_t> LongFrame(uint16_t id, const std::vector<uint8_t>& body) {
    LongHeaderValues v;
    v.id = id;
    return Frame(LongHeader(v, static_cast<int>(body.size())), body);
}

// Little-endian appenders for building bodies.
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutDouble(std::vector<uint8_t>& b, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    PutU32(b, static_cast<uint32_t>(bits));
    PutU32(b, static_cast<uint32_t>(bits >> 32));
}
inline void PutFloat(std::vector<uint8_t>& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(b, bits);
}

// Bit-at-a-time CRC with the same parameters as the table-driven one, written
// from the definition: reflected polynomial 0xEDB88320, start 0, no final
// inversion.
inline uint32_t ReferenceCrc(const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// An ASCII line with its CRC filled in from the reference CRC: text is the
// line from "#" or "%" up to (not including) "*".
inline std::string WithCrc(const std::string& text) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x",
                  static_cast<unsigned>(ReferenceCrc(text.data() + 1, text.size() - 1)));
    return text + "*" + digits;
}

} // namespace quillon_test
