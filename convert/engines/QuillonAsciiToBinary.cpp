/*
 * Turns one ASCII log line into a binary frame of header, body fields and CRC. A header function
 * fills the header and tells how many characters it used; QuillonAsciiToBinaryUsing then finds the
 * body layout by message id and walks it, while ConvertField reads one field at a time from the
 * shared text position. The walk itself handles repeated groups and picks the separator that must
 * end each field. Body length and CRC are stored last, the length first because the CRC covers it.
 * The error counter must start at zero, since a count above zero ends the walk.
 */
#include "QuillonAsciiToBinary.h"

#include <cstring>

#include "QuillonChecksum.h"
#include "QuillonFieldReaders.h"
#include "QuillonFrame.h"
#include "QuillonMessages.h"
#include "StringEnums.h"
#include "cBscTo.h"

namespace {

// One stream for the whole process, used when a field fails. It is a plain pointer, so change it
// only while no other thread is converting.
FILE* diagnosticStream = stderr;

// Bytes one field may produce: the longest variable string (80 characters, a 0
// and padding) and the widest raw byte fields fit.
constexpr int kFieldBytesMax = 128;

// The bit pattern goes out low word first, the order in which LoadDouble on the binary side puts
// it together again. Going through memcpy keeps every bit and avoids reading a double through an
// integer pointer.
void StoreDouble(double value, uint8_t* bytes) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    UlongToBytes(static_cast<uint32_t>(bits), bytes);
    UlongToBytes(static_cast<uint32_t>(bits >> 32), bytes + 4);
}

void StoreFloat(float value, uint8_t* bytes) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    UlongToBytes(bits, bytes);
}

// The added half turns a conversion that drops the fraction into rounding to the nearest
// millisecond: 1.2346 s gives 1234.6, then 1235.1, so 1235.
uint32_t SecondsToMilliseconds(double seconds) {
    return cBscDoubleToUint32(seconds * 1000.0 + 0.5);
}

// Text before the frame mark is passed over. Without a mark the result points at the terminating
// 0, which the header functions test for. A '#' counts only when longForm is set.
const char* SkipToFrameStart(const char* text, bool longForm) {
    while (*text != '\0' && *text != '%' && !(longForm && *text == '#'))
        ++text;
    return text;
}

// Converts one body field at *position into bytes; returns the byte count.
// Group bookkeeping is left to the caller.
int ConvertField(const FieldDescriptor& field, const char** position, char separator,
                 uint32_t* errors, uint8_t* bytes) {
    switch (field.type) {
    case QF_UCHAR:
    case QF_CHAR:
        bytes[0] = static_cast<uint8_t>(StringDecimalToLong(position, separator, errors));
        return 1;
    case QF_SHORT:
    case QF_USHORT:
        UshortToBytes(static_cast<uint16_t>(StringDecimalToLong(position, separator, errors)),
                      bytes);
        return 2;
    case QF_LONG:
    case QF_INT:
        UlongToBytes(static_cast<uint32_t>(StringDecimalToLong(position, separator, errors)),
                     bytes);
        return 4;
    case QF_ULONG:
        UlongToBytes(StringDecimalToULong(position, separator, errors), bytes);
        return 4;
    case QF_FLOAT:
        StoreFloat(static_cast<float>(StringToDouble(position, separator, errors)), bytes);
        return 4;
    case QF_DOUBLE:
        StoreDouble(StringToDouble(position, separator, errors), bytes);
        return 8;
    case QF_MILLISECONDS:
        UlongToBytes(SecondsToMilliseconds(StringToDouble(position, separator, errors)), bytes);
        return 4;
    // Takes nothing from the text, because the binary side prints nothing for such a field; the
    // body still gets its zero bytes so that later fields keep their offsets.
    case QF_RESERVED:
        if (field.size < 0 || field.size > kFieldBytesMax) break;
        std::memset(bytes, 0, static_cast<size_t>(field.size));
        return field.size;
    case QF_CHARACTER:
        UlongToBytes(static_cast<uint8_t>(**position), bytes);
        QuillonSkipSeparator(position, separator, errors);
        return 4;
    case QF_STRING4:
        return copyString(position, separator, errors, 4, bytes);
    case QF_STRING8:
        return copyString(position, separator, errors, 8, bytes);
    case QF_STRING12:
        return copyString(position, separator, errors, 12, bytes);
    case QF_STRING16:
        return copyString(position, separator, errors, 16, bytes);
    // The variable strings pass their limit as a negative number, the fixed ones as a positive
    // one. The returned count, not the limit, is what moves the output position.
    case QF_VARSTRING16:
        return copyString(position, separator, errors, -16, bytes);
    case QF_VARSTRING80:
        return copyString(position, separator, errors, -80, bytes);
    // Sizes 1, 2 and 4 are one number, stored low byte first: 1234 in a two-byte field becomes 34
    // 12. Any other size is a run of byte pairs, stored in the order of the text.
    case QF_HEX:
        if (field.size == 1 || field.size == 2 || field.size == 4) {
            const uint32_t value = StringHexToUlong(position, separator, errors);
            for (int i = 0; i < field.size; ++i)
                bytes[i] = static_cast<uint8_t>(value >> (8 * i));
            return field.size;
        }
        if (field.size < 0 || field.size > kFieldBytesMax) break;
        for (int i = 0; i < field.size; ++i)
            bytes[i] = ahexToByte(position, errors);
        QuillonSkipSeparator(position, separator, errors);
        return field.size;
    // No separator is skipped here, so the next field starts right behind the characters
    // ahexToByte took.
    case QF_HEXBYTE:
        bytes[0] = ahexToByte(position, errors);
        return 1;
    case QF_HEX24:
        for (int i = 0; i < 24; ++i)
            bytes[i] = ahexToByte(position, errors);
        QuillonSkipSeparator(position, separator, errors);
        return 24;
    // The text holds 30 bytes, but the layout may reserve more; the rest is zeroed. With a size of
    // 32 two padding bytes follow, and a size below 30 still yields 30.
    case QF_HEX30: {
        if (field.size > kFieldBytesMax) break;
        const int size = field.size < 30 ? 30 : field.size;
        for (int i = 0; i < 30; ++i)
            bytes[i] = ahexToByte(position, errors);
        QuillonSkipSeparator(position, separator, errors);
        std::memset(bytes + 30, 0, static_cast<size_t>(size - 30));
        return size;
    }
    case QF_ESCCHAR:
        bytes[0] = escPrintCharToByte(position, errors);
        return 1;
    // The remaining types are names looked up in a table. A message name takes two bytes in the
    // body, every other name four.
    default: {
        const StringEnum* table = StringEnumForFieldType(field.type);
        if (table == nullptr) break;
        const int32_t value = StringToEnumNext(table, position, -1, separator, errors);
        if (field.type == QF_MESSAGE_NAME) {
            UshortToBytes(static_cast<uint16_t>(value), bytes);
            return 2;
        }
        UlongToBytes(static_cast<uint32_t>(value), bytes);
        return 4;
    }
    }
    ++*errors; // a type no reader knows, or a table size beyond any field
    return 0;
}

} // namespace

void QuillonSetDiagnosticStream(FILE* stream) {
    diagnosticStream = stream;
}

// The fields are read strictly in text order, as each call moves p past its own separator. If no
// frame mark is found, the header stays all zero, one error is counted and the length of the text
// is returned.
int QuillonHeaderAsciiToBinary(const char* text, uint8_t* header, uint32_t* errors) {
    std::memset(header, 0, kQuillonLongHeaderSize);
    const char* p = SkipToFrameStart(text, true);
    if (*p == '\0') {
        ++*errors;
        return static_cast<int>(p - text);
    }
    ++p;
    header[0] = kQuillonSync1;
    header[1] = kQuillonSync2;
    header[kQhSync3] = kQuillonSyncLong;
    header[kQhHeaderLength] = kQuillonLongHeaderSize;
    UshortToBytes(static_cast<uint16_t>(StringToEnumNext(MessageNameArray, &p, 0, ',', errors)),
                  header + kQhMessageId);
    header[kQhMessageType] = 0;
    // The port lookup gets p by value and cannot move it, hence the separate skip below. A
    // negative result is stored as 0xFF.
    const int32_t port = StringToSerialPortId(p, errors);
    header[kQhPort] = port < 0 ? 0xFF : static_cast<uint8_t>(port);
    QuillonSkipSeparator(&p, ',', errors);
    UshortToBytes(0, header + kQhMessageLength);
    UshortToBytes(static_cast<uint16_t>(StringDecimalToLong(&p, ',', errors)),
                  header + kQhSequence);
    // Idle time is kept in half units so that it fits one byte: 45.5 becomes 91, which WriteHalves
    // prints as 45.5 again.
    header[kQhIdleTime] =
        static_cast<uint8_t>(cBscDoubleToUint32(StringToDouble(&p, ',', errors) * 2.0));
    header[kQhTimeStatus] =
        static_cast<uint8_t>(StringToEnumNext(TimeStatArray, &p, 0, ',', errors));
    UshortToBytes(static_cast<uint16_t>(StringDecimalToLong(&p, ',', errors)), header + kQhWeek);
    UlongToBytes(SecondsToMilliseconds(StringToDouble(&p, ',', errors)), header + kQhMilliseconds);
    UlongToBytes(StringHexToUlong(&p, ',', errors), header + kQhReceiverStatus);
    UshortToBytes(static_cast<uint16_t>(StringHexToUlong(&p, ',', errors)), header + kQhReserved);
    // The last header field ends with ';' instead of ',', which leaves p on the first body
    // character.
    UshortToBytes(static_cast<uint16_t>(StringDecimalToLong(&p, ';', errors)),
                  header + kQhSwVersion);
    return static_cast<int>(p - text);
}

int QuillonShortHeaderAsciiToBinary(const char* text, uint8_t* header, uint32_t* errors) {
    std::memset(header, 0, kQuillonShortHeaderSize);
    const char* p = SkipToFrameStart(text, false);
    if (*p == '\0') {
        ++*errors;
        return static_cast<int>(p - text);
    }
    ++p;
    header[0] = kQuillonSync1;
    header[1] = kQuillonSync2;
    header[kQhSync3] = kQuillonSyncShort;
    header[kQshMessageLength] = 0;
    UshortToBytes(static_cast<uint16_t>(StringToEnumNext(MessageNameArray, &p, 0, ',', errors)),
                  header + kQshMessageId);
    UshortToBytes(static_cast<uint16_t>(StringDecimalToLong(&p, ',', errors)), header + kQshWeek);
    UlongToBytes(SecondsToMilliseconds(StringToDouble(&p, ';', errors)), header + kQshMilliseconds);
    return static_cast<int>(p - text);
}

int QuillonAsciiToBinary(const char* text, uint8_t* output, int outputSize, uint32_t* errors) {
    return QuillonAsciiToBinaryUsing(MessageListArray, text, output, outputSize, errors);
}

// The first character alone selects the form, so a short line has to begin exactly at its '%'.
int QuillonAsciiToBinaryUsing(const MessageListEntry* list, const char* text, uint8_t* output,
                              int outputSize, uint32_t* errors) {
    uint8_t header[kQuillonLongHeaderSize];
    const bool shortForm = text[0] == '%';
    const int consumed = shortForm ? QuillonShortHeaderAsciiToBinary(text, header, errors)
                                   : QuillonHeaderAsciiToBinary(text, header, errors);
    const int headerSize = shortForm ? kQuillonShortHeaderSize : kQuillonLongHeaderSize;
    // The header is only copied out once it is known to fit.
    if (headerSize >= outputSize) {
        ++*errors;
        return QUILLON_NO_ROOM_HEADER;
    }
    std::memcpy(output, header, static_cast<size_t>(headerSize));

    // The id is read at kQhMessageId for both forms, which requires the short header to keep its
    // id at the same offset.
    const int32_t id = bytesToUshort(header + kQhMessageId);
    const FieldDescriptor* fields = QuillonFindMessageLayoutIn(list, id);
    if (fields == nullptr) {
        ++*errors;
        return QUILLON_UNKNOWN_MESSAGE;
    }

    const char* p = text + consumed;
    int pos = headerSize;
    // Each reader is told in advance which separator to expect. A body of one single field ends
    // directly with the '*' before the checksum.
    char separator = fields[0].type != QF_END && fields[1].type == QF_END ? '*' : ',';
    int32_t count = -1;
    int32_t completed = 0;
    int groupStart = -1;
    bool countIsZero = false;
    int index = 0;
    uint8_t bytes[kFieldBytesMax];

    while (fields[index].type != QF_END && !countIsZero) {
        const FieldDescriptor& field = fields[index];
        int next = index + 1;
        int n = 0;
        if (field.type == QF_ARRAY_COUNT) {
            // An empty group ends the body, so the 0 is directly followed by '*'. It is taken by
            // hand because the expected separator may still be ','.
            if (p[0] == '0' && p[1] == '*') {
                count = 0;
                p += 2;
            } else {
                count = StringDecimalToLong(&p, separator, errors);
                // Stored unsigned, a negative count would announce billions of
                // repetitions that the frame does not hold.
                if (count < 0) ++*errors;
            }
            UlongToBytes(static_cast<uint32_t>(count), bytes);
            n = 4;
            groupStart = index;
            completed = 0;
            // A zero count stops the walk, even if the layout lists more fields after the group.
            countIsZero = count == 0;
        } else if (field.type == QF_ARRAY_END) {
            // Another repetition goes back to the field after the count. The separator must return
            // to ',' because the look-ahead below has already set '*' if the group closes the
            // layout.
            ++completed;
            if (groupStart >= 0 && completed < count) {
                next = groupStart + 1;
                separator = ',';
            }
        } else {
            n = ConvertField(field, &p, separator, errors, bytes);
        }

        // The counter is the running total, so errors from the header also end the conversion
        // here, reported with the first field.
        if (*errors != 0) {
            if (diagnosticStream)
                std::fprintf(diagnosticStream, "error converting field: %s; type %i\n", p,
                             static_cast<int>(field.type));
            return QUILLON_UNKNOWN_MESSAGE;
        }
        // Room for the CRC is held back with each field, so a field that fits never takes the
        // space the CRC needs.
        if (pos + n > outputSize - kQuillonCrcSize) {
            ++*errors;
            return QUILLON_NO_ROOM;
        }
        std::memcpy(output + pos, bytes, static_cast<size_t>(n));
        pos += n;

        index = next;
        // Looks one field beyond the next one: if the layout ends there, or the last repetition
        // does, the next field is followed by '*'. With count 2 and one field per group, the first
        // value expects ',' and the second '*', as completed is then 1.
        if (fields[index].type != QF_END &&
            (fields[index + 1].type == QF_END ||
             (completed + 1 == count && fields[index + 1].type == QF_ARRAY_END)))
            separator = '*';
    }

    // Matters for a body without fields, where the check inside the loop never ran.
    if (pos + kQuillonCrcSize > outputSize) {
        ++*errors;
        return QUILLON_NO_ROOM;
    }
    const int bodyLength = pos - headerSize;
    if (shortForm) {
        // The short header holds the body length in one byte.
        if (bodyLength > 0xFF) {
            ++*errors;
            return QUILLON_UNKNOWN_MESSAGE;
        }
        output[kQshMessageLength] = static_cast<uint8_t>(bodyLength);
    } else {
        if (bodyLength > 0xFFFF) {
            ++*errors;
            return QUILLON_UNKNOWN_MESSAGE;
        }
        UshortToBytes(static_cast<uint16_t>(bodyLength), output + kQhMessageLength);
    }
    // Covers everything from the first sync byte to the end of the body, so all header bytes must
    // be final by now.
    UlongToBytes(__C_QuillonCalcChecksumBin(output, static_cast<size_t>(pos)), output + pos);
    return pos + kQuillonCrcSize;
}
