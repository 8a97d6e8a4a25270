/*
 * Makes random binary log frames from the field layouts and keeps those that survive conversion to
 * ASCII and back. SampleMessage_Build looks up the layout, buildOnce fills a body field by field
 * and wraps it in header and checksum, and SampleMessage_RoundTrips accepts the result or sends
 * the builder round again. All random values come from the caller's SampleRandom, so the calls
 * made earlier on a generator influence what later ones produce. The two conversions work in
 * static buffers, so they must not run in two threads at once.
 */
#include "SampleMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonMessages.h"
#include "StringEnums.h"
#include "cBscTo.h"

namespace {

constexpr int32_t kShortHeaderIds[] = {325 /*RAWIMUS*/, 508 /*INSPVAS*/, 320 /*INSCOVS*/};

// Letters and digits only, so a string value never contains a comma, quote or asterisk that could
// be taken for line syntax.
const char kStringChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Copies the bytes as they lie in memory; putField passes floats and doubles this way, in host
// byte order.
void put(std::vector<uint8_t>* out, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + n);
}

void put32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    UlongToBytes(v, b);
    put(out, b, 4);
}

void put16(std::vector<uint8_t>* out, uint16_t v) {
    uint8_t b[2];
    UshortToBytes(v, b);
    put(out, b, 2);
}

const StringEnum& pickEntry(const StringEnum* table, SampleRandom* rng) {
    return table[rng->below(static_cast<uint32_t>(StringEnumCount(table)))];
}

// A value that prints exactly in format and reads back to itself (through
// float when isFloat).  Falls back to simpler values, and to 0.
double exactValue(const char* format, bool isFloat, SampleRandom* rng) {
    // Sums of powers of two, so each is exact in binary and only the format's number of decimals
    // can lose anything.
    static const double kFractions[] = {0.0, 0.5, 0.25, 0.125, 0.0625, 0.75};
    for (int attempt = 0; attempt < 40; ++attempt) {
        const double whole = static_cast<double>(static_cast<int>(rng->below(2001)) - 1000);
        // The fraction takes the sign of the whole part: -3 and 0.25 give -3.25. After 20 failed
        // attempts only 0.0 and 0.5 are drawn, which suits formats with few decimals.
        double v = whole + (whole < 0 ? -1 : 1) * kFractions[rng->below(attempt < 20 ? 6 : 2)];
        // Dividing by a power of two changes only the exponent, so exponent formats also get small
        // values without rounding.
        if (std::strchr(format, 'e') != nullptr && rng->below(2) == 0) v /= 1024.0 * 1024.0;
        if (isFloat) v = static_cast<float>(v);
        char text[128];
        std::snprintf(text, sizeof text, format, v);
        double back = std::strtod(text, nullptr);
        if (isFloat) back = static_cast<float>(back);
        char again[128];
        std::snprintf(again, sizeof again, format, back);
        // With "%.2f", 3.25 passes, but 3.125 loses its third decimal, reads back as another
        // number and is rejected.
        if (back == v && std::strcmp(text, again) == 0) return v;
    }
    return 0.0;
}

// Writes 1 to maxChars characters and leaves the rest of the field zero. maxChars must not exceed
// fieldBytes, since the loop does not check; when they are equal, a full string has no terminating
// zero.
void putString(std::vector<uint8_t>* out, int maxChars, int fieldBytes, SampleRandom* rng) {
    const int n = 1 + static_cast<int>(rng->below(static_cast<uint32_t>(maxChars)));
    std::vector<uint8_t> bytes(static_cast<size_t>(fieldBytes), 0);
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] =
            static_cast<uint8_t>(kStringChars[rng->below(sizeof kStringChars - 1)]);
    out->insert(out->end(), bytes.begin(), bytes.end());
}

// Variable string: characters, a 0 byte, zeros up to a multiple of 4.  At
// most 15 (or 79) characters, so reading it back takes the same bytes.
void putVarString(std::vector<uint8_t>* out, int maxChars, SampleRandom* rng) {
    const int n = 1 + static_cast<int>(rng->below(static_cast<uint32_t>(maxChars)));
    // Adding 4 before the division leaves room for the 0 byte: 3 characters take 4 bytes, 4 take
    // 8, and 79 take 80.
    std::vector<uint8_t> bytes(static_cast<size_t>((n + 4) / 4 * 4), 0);
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] =
            static_cast<uint8_t>(kStringChars[rng->below(sizeof kStringChars - 1)]);
    out->insert(out->end(), bytes.begin(), bytes.end());
}

void putRandomBytes(std::vector<uint8_t>* out, int n, SampleRandom* rng) {
    for (int i = 0; i < n; ++i)
        out->push_back(static_cast<uint8_t>(rng->next()));
}

// Appends one field's bytes, with the width set by its type. False means a type that cannot be
// filled here; the caller then gives up the whole body.
bool putField(std::vector<uint8_t>* out, const FieldDescriptor& f, SampleRandom* rng) {
    switch (f.type) {
    case QF_BOOL:
        put32(out, rng->below(2));
        return true;
    case QF_UCHAR:
    case QF_CHAR:
    case QF_HEXBYTE:
    case QF_ESCCHAR:
        out->push_back(static_cast<uint8_t>(rng->next()));
        return true;
    case QF_RESERVED:
        out->insert(out->end(), static_cast<size_t>(f.size), 0);
        return true;
    case QF_CHARACTER:
        // One letter, stored in a four-byte field.
        put32(out, 'A' + rng->below(26));
        return true;
    case QF_STRING4:
        putString(out, 4, 4, rng);
        return true;
    case QF_STRING8:
        putString(out, 5, 8, rng); // only five characters are shown
        return true;
    case QF_STRING12:
        putString(out, 12, 12, rng);
        return true;
    case QF_STRING16:
        putString(out, 16, 16, rng);
        return true;
    case QF_VARSTRING16:
        putVarString(out, 15, rng);
        return true;
    case QF_VARSTRING80:
        putVarString(out, 79, rng);
        return true;
    case QF_HEX:
        // These sizes use the first bytes of a single converted random number; other sizes draw
        // once per byte.
        if (f.size == 1 || f.size == 2 || f.size == 4) {
            uint8_t b[4];
            UlongToBytes(rng->next(), b);
            put(out, b, static_cast<size_t>(f.size));
        } else {
            putRandomBytes(out, f.size, rng);
        }
        return true;
    case QF_HEX24:
        putRandomBytes(out, 24, rng);
        return true;
    case QF_HEX30:
        putRandomBytes(out, 30, rng);
        // Zeros fill what the field has beyond the 30 data bytes: a size of 32 gets two.
        out->insert(out->end(), static_cast<size_t>(f.size > 30 ? f.size - 30 : 0), 0);
        return true;
    // Signed and unsigned types share a case because any bit pattern is a valid value for both.
    case QF_SHORT:
    case QF_USHORT:
        put16(out, static_cast<uint16_t>(rng->next()));
        return true;
    case QF_LONG:
    case QF_INT:
    case QF_ULONG:
        put32(out, rng->next());
        return true;
    case QF_FLOAT: {
        const float v = static_cast<float>(exactValue(f.format, true, rng));
        put(out, &v, 4);
        return true;
    }
    case QF_DOUBLE: {
        const double v = exactValue(f.format, false, rng);
        put(out, &v, 8);
        return true;
    }
    case QF_MILLISECONDS:
        // The number of milliseconds in a week, so the largest value is 604799999.
        put32(out, rng->below(604800000));
        return true;
    default:
        break;
    }
    // Message names take two bytes, unlike the other enumerations below, which take four.
    if (f.type == QF_MESSAGE_NAME) {
        put16(out, static_cast<uint16_t>(pickEntry(MessageNameArray, rng).value));
        return true;
    }
    if (f.type >= QF_ENUM_FIRST && f.type <= QF_ENUM_LAST) {
        const StringEnum* table = StringEnumForFieldType(f.type);
        if (table == nullptr) return false;
        put32(out, static_cast<uint32_t>(pickEntry(table, rng).value));
        return true;
    }
    return false;
}

// Walks the layout up to QF_END. On failure the body is left partly filled, so callers must drop
// it. groupCount has no effect on a layout without a repeated group.
bool putBody(std::vector<uint8_t>* body, const FieldDescriptor* fields, int groupCount,
             SampleRandom* rng) {
    for (const FieldDescriptor* f = fields; f->type != QF_END; ++f) {
        if (f->type == QF_ARRAY_COUNT) {
            put32(body, static_cast<uint32_t>(groupCount));
            const FieldDescriptor* groupStart = f + 1;
            for (int r = 0; r < groupCount; ++r) {
                // Walks the group's descriptors afresh for each repetition, so values differ
                // between them. A count of 2 over fields a and b writes 2, a, b, a, b; a count of
                // 0 writes just the count.
                for (const FieldDescriptor* g = groupStart;
                     g->type != QF_ARRAY_END && g->type != QF_END; ++g) {
                    if (!putField(body, *g, rng)) return false;
                }
            }
            return true; // nothing follows a group
        }
        if (!putField(body, *f, rng)) return false;
    }
    return true;
}

std::vector<uint8_t> buildOnce(int32_t id, const FieldDescriptor* fields, int groupCount,
                               SampleRandom* rng) {
    std::vector<uint8_t> body;
    // The body comes first because both header forms carry its length.
    if (!putBody(&body, fields, groupCount, rng)) return {};
    std::vector<uint8_t> frame;
    const uint32_t week = 1900 + rng->below(500);
    const uint32_t ms = rng->below(604800000);
    if (SampleMessage_UsesShortHeader(id)) {
        // The short header stores the length in one byte, the long one in two; a larger body would
        // be cut to a wrong length.
        if (body.size() > 255) return {};
        frame = {kQuillonSync1, kQuillonSync2, kQuillonSyncShort,
                 static_cast<uint8_t>(body.size())};
        put16(&frame, static_cast<uint16_t>(id));
        put16(&frame, static_cast<uint16_t>(week));
        put32(&frame, ms);
    } else {
        if (body.size() > 0xFFFF) return {};
        // The order of the writes is the header layout. They add up to 28 bytes, which has to
        // agree with the header size stored here.
        frame = {kQuillonSync1, kQuillonSync2, kQuillonSyncLong, kQuillonLongHeaderSize};
        put16(&frame, static_cast<uint16_t>(id));
        frame.push_back(0); // message type
        frame.push_back(static_cast<uint8_t>(pickEntry(SerialPortIdArray, rng).value));
        put16(&frame, static_cast<uint16_t>(body.size()));
        put16(&frame, static_cast<uint16_t>(rng->next()));      // sequence
        // 0 to 200 half-percent steps, that is 0 to 100 %.
        frame.push_back(static_cast<uint8_t>(rng->below(201))); // idle time, 0.5 % steps
        frame.push_back(static_cast<uint8_t>(pickEntry(TimeStatArray, rng).value));
        put16(&frame, static_cast<uint16_t>(week));
        put32(&frame, ms);
        put32(&frame, rng->next());                              // receiver status
        put16(&frame, static_cast<uint16_t>(rng->next()));       // reserved
        put16(&frame, static_cast<uint16_t>(rng->below(20000))); // software version
    }
    frame.insert(frame.end(), body.begin(), body.end());
    // The checksum covers header and body, and is computed before put32 lengthens the frame.
    put32(&frame, __C_QuillonCalcChecksumBin(frame.data(), frame.size()));
    return frame;
}

} // namespace

// The shifts and their order fix the sequence, so changing them changes every sample made from a
// given seed. A zero state would stay zero; the + 1 in the constructor prevents that for seed 0.
uint32_t SampleRandom::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 16);
}

bool SampleMessage_UsesShortHeader(int32_t id) {
    for (int32_t s : kShortHeaderIds) {
        if (s == id) return true;
    }
    return false;
}

std::vector<uint8_t> SampleMessage_Build(int32_t id, int groupCount, SampleRandom* rng) {
    const FieldDescriptor* fields = QuillonFindMessageLayout(id);
    if (fields == nullptr) return {};
    // Some random picks do not survive the trip (an enumeration value written
    // under another name, say); try other contents.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // The generator runs on between attempts, so each one gets new contents. How many numbers
        // a message uses therefore depends on how many attempts it needs.
        std::vector<uint8_t> frame = buildOnce(id, fields, groupCount, rng);
        if (!frame.empty() && SampleMessage_RoundTrips(frame)) return frame;
    }
    return {};
}

// Works in place on a complete frame; an empty one has no header to read.
void SampleMessage_SetTime(std::vector<uint8_t>* frame, uint16_t week, uint32_t milliseconds) {
    uint8_t* f = frame->data();
    // The third sync byte tells the header forms apart, and with them the offsets of week and
    // time.
    const bool shortHeader = f[2] == kQuillonSyncShort;
    UshortToBytes(week, f + (shortHeader ? kQshWeek : kQhWeek));
    UlongToBytes(milliseconds, f + (shortHeader ? kQshMilliseconds : kQhMilliseconds));
    // This must come last, since the checksum covers the time fields just changed.
    const size_t covered = frame->size() - kQuillonCrcSize;
    UlongToBytes(__C_QuillonCalcChecksumBin(f, covered), f + covered);
}

std::string SampleMessage_ToAscii(const std::vector<uint8_t>& frame) {
    static char text[kQuillonBufferSize];
    uint32_t errors = 0;
    const int n = QuillonBinaryToAscii(frame.data(), static_cast<int>(frame.size()), text,
                                       sizeof text, &errors);
    // A single conversion error discards the whole line, so callers never see a partial one.
    if (n < 1 || errors != 0) return {};
    return std::string(text, static_cast<size_t>(n));
}

bool SampleMessage_RoundTrips(const std::vector<uint8_t>& frame) {
    const std::string line = SampleMessage_ToAscii(frame);
    if (line.empty() || !__C_QuillonChecksumAOk(line.c_str())) return false;
    static uint8_t binary[kQuillonBufferSize];
    uint32_t errors = 0;
    // Drops the closing CR LF before converting back.
    const std::string withoutEnd = line.substr(0, line.size() - 2);
    const int n = QuillonAsciiToBinary(withoutEnd.c_str(), binary, sizeof binary, &errors);
    // The length has to match first, so that the comparison below covers only bytes this
    // conversion wrote.
    if (n != static_cast<int>(frame.size()) || errors != 0) return false;
    if (std::memcmp(binary, frame.data(), frame.size()) != 0) return false;
    return SampleMessage_ToAscii(std::vector<uint8_t>(binary, binary + n)) == line;
}

std::string SampleNmea_Build(SampleRandom* rng) {
    static const char* const kTalkers[] = {"GPGGA", "GPRMC", "GNGSA", "GPVTG", "GPZDA"};
    std::string body = kTalkers[rng->below(5)];
    const int fields = 3 + static_cast<int>(rng->below(8));
    char part[32];
    for (int i = 0; i < fields; ++i) {
        std::snprintf(part, sizeof part, ",%u.%02u", rng->below(10000), rng->below(100));
        body += part;
    }
    // XOR of the characters between "$" and "*", so it is taken before either is added. A body of
    // "AB" would give 0x41 ^ 0x42 = 0x03, written as "*03".
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    std::snprintf(part, sizeof part, "*%02X\r\n", sum);
    return "$" + body + part;
}

std::vector<int32_t> SampleMessage_Ids() {
    std::vector<int32_t> ids;
    // The table ends at the first entry whose length is not positive. Names without a layout are
    // skipped, as nothing could be built for them.
    for (const StringEnum* e = MessageNameArray; e->length > 0; ++e) {
        if (QuillonFindMessageLayout(e->value) != nullptr) ids.push_back(e->value);
    }
    return ids;
}
