/*
 * Turns a binary log frame into its ASCII line: leading name, header, body fields, then '*',
 * checksum and line end. QuillonBinaryToAsciiUsing checks the announced sizes against the frame
 * length, writes the header and walks the planned layout, where WriteField prints one field and
 * tells how many body bytes it used. The text goes through one QuillonTextWriter whose cut flag
 * records that the output was too small, so the single writers need not report it. The checksum
 * comes last because it is computed over the finished text. Two further functions write a header
 * alone.
 */
#include "QuillonBinaryToAscii.h"

#include <cstdio>
#include <cstring>

#include "DecimalDigits.h"
#include "HexDigits.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonLayoutPlan.h"
#include "QuillonMessages.h"
#include "QuillonTextWriter.h"
#include "StringEnumIndex.h"
#include "StringEnums.h"
#include "cBscTo.h"

namespace {

constexpr int kTrailerRoom = 12; // "*xxxxxxxx\r\n" and the 0

// Longest leading text: "#", the longest message name, "A" and the 0.
constexpr int kLeadingMax = 40;

// Known values are copied from the prepared index. Others go to enumToString, which writes
// straight into the output and gets the error counter; with no room left for it, the text is
// marked as cut instead.
void WriteEnum(QuillonTextWriter& w, const StringEnumValues& names, int32_t value,
               uint32_t* errors) {
    const StringEnum* table = names.table;
    if (const StringEnum* entry = names.Find(value)) {
        w.Append(entry->name, static_cast<size_t>(entry->length));
        return;
    }
    if (w.cut || w.Room() < 1) {
        w.cut = true;
        return;
    }
    w.Commit(enumToString(table, value, w.out + w.pos, static_cast<size_t>(w.Room()), errors));
}

// The formats and names that are not in a layout (header, type 19, type
// 109), planned once.
struct FixedPlans {
    QuillonNumberPlan longDecimal = QuillonPlanNumber("%ld");
    QuillonNumberPlan unsignedDecimal = QuillonPlanNumber("%u");
    QuillonNumberPlan status = QuillonPlanNumber("%08x");
    QuillonNumberPlan reserved = QuillonPlanNumber("%04x");
    StringEnumValues timeStatus = StringEnumValuesOf(TimeStatArray);
    StringEnumValues messageNames = StringEnumValuesOf(MessageNameArray);
    StringEnumValues ports = StringEnumValuesOf(SerialPortIdArray);
};

// The plans are built on the first call; C++ runs the initialisation of a local static once, even
// with several threads, and afterwards they are only read.
const FixedPlans& Fixed() {
    static const FixedPlans plans;
    return plans;
}

// The idle time, halves / 2.0 through "%0.1f": a half is exact, so the text is
// the whole part and ".0" or ".5".
void WriteHalves(QuillonTextWriter& w, uint32_t halves) {
    // Built backwards from the end: 91 gives '5', then '.', then 45 in front, so "45.5". The
    // longest 32-bit case is ten digits plus two characters, which fits.
    char text[16];
    char* const end = text + sizeof text;
    char* p = end;
    *--p = (halves & 1) != 0 ? '5' : '0';
    *--p = '.';
    p = decimal_digits::Backward32(halves >> 1, p);
    w.Append(p, static_cast<size_t>(end - p));
}

// The time of week, milliseconds / 1000.0 through "%0.3f". For any 32-bit
// count the double lies within 5e-10 of the exact quotient, which has three
// decimals; that is far inside the half thousandth that would change the
// printed digits, so the text is the exact quotient.
void WriteThousandths(QuillonTextWriter& w, uint32_t milliseconds) {
    const uint32_t whole = milliseconds / 1000;
    const uint32_t fraction = milliseconds - whole * 1000;
    // At most ten digits, the point and three decimals: in place when they
    // fit with their 0, else through Append, which cuts.
    char text[16];
    // The 4 stands for the point and three decimals. 345600123 ms gives whole 345600 and fraction
    // 123, so length 10: the digits end at the point, then come '1' and the pair "23".
    const int length = decimal_digits::Count32(whole) + 4;
    const bool inPlace = !w.cut && w.Room() > length;
    char* const start = inPlace ? w.out + w.pos : text;
    char* const point = start + length - 4;
    decimal_digits::Backward32(whole, point);
    point[0] = '.';
    point[1] = static_cast<char>('0' + fraction / 100);
    std::memcpy(point + 2, decimal_digits::kPairs + fraction % 100 * 2, 2);
    if (!inPlace) {
        w.Append(text, static_cast<size_t>(length));
        return;
    }
    // Writing in place bypasses Append, so position and terminating 0 have to be updated by hand.
    w.pos += length;
    w.out[w.pos] = '\0';
}

// Reads the fields at fixed offsets without any length check; the caller must make sure that a
// complete long header is there. An unknown time status may raise *errors but does not stop the
// header.
void WriteLongHeader(QuillonTextWriter& w, const uint8_t* frame, const char* leading,
                     size_t leadingLength, uint32_t* errors) {
    const FixedPlans& h = Fixed();
    w.Append(leading, leadingLength);
    w.Put(',');
    if (const StringEnum* port = h.ports.Find(frame[kQhPort]))
        w.Append(port->name, static_cast<size_t>(port->length));
    else if (!w.cut && w.Room() > 0)
        w.Commit(
            SerialPortIdToString(frame[kQhPort], w.out + w.pos, static_cast<size_t>(w.Room())));
    w.Put(',');
    w.PlannedInteger(h.unsignedDecimal, bytesToUshort(frame + kQhSequence));
    w.Put(',');
    WriteHalves(w, frame[kQhIdleTime]);
    w.Put(',');
    WriteEnum(w, h.timeStatus, frame[kQhTimeStatus], errors);
    w.Put(',');
    w.PlannedInteger(h.unsignedDecimal, bytesToUshort(frame + kQhWeek));
    w.Put(',');
    WriteThousandths(w, bytesToUlong(frame + kQhMilliseconds));
    w.Put(',');
    w.PlannedInteger(h.status, bytesToUlong(frame + kQhReceiverStatus));
    w.Put(',');
    w.PlannedInteger(h.reserved, bytesToUshort(frame + kQhReserved));
    w.Put(',');
    w.PlannedInteger(h.unsignedDecimal, bytesToUshort(frame + kQhSwVersion));
    w.Put(';');
}

void WriteShortHeader(QuillonTextWriter& w, const uint8_t* frame, const char* leading,
                      size_t leadingLength) {
    const FixedPlans& h = Fixed();
    w.Append(leading, leadingLength);
    w.Put(',');
    w.PlannedInteger(h.unsignedDecimal, bytesToUshort(frame + kQshWeek));
    w.Put(',');
    WriteThousandths(w, bytesToUlong(frame + kQshMilliseconds));
    w.Put(';');
}

// The length is found before anything is written and never exceeds maxChars, so a string that
// fills its field needs no 0 byte.
void WriteQuoted(QuillonTextWriter& w, const uint8_t* chars, int maxChars) {
    int n = 0;
    while (n < maxChars && chars[n] != 0)
        ++n;
    w.Put('"');
    w.Append(reinterpret_cast<const char*>(chars), static_cast<size_t>(n));
    w.Put('"');
}

// The fast path needs two digits per byte and the terminating 0, so 24 bytes take 49 free
// characters.
void WriteHexBytes(QuillonTextWriter& w, const uint8_t* bytes, int count) {
    if (w.cut || w.Room() < 2 * count + 1) {
        // As far as whole bytes fit, then cut.
        for (int i = 0; i < count; ++i)
            w.Append(hex_digits::kBytePairs.text + 2 * bytes[i], 2);
        return;
    }
    char* q = w.out + w.pos;
    for (int i = 0; i < count; ++i, q += 2)
        std::memcpy(q, hex_digits::kBytePairs.text + 2 * bytes[i], 2);
    w.pos += 2 * count;
    w.out[w.pos] = '\0';
}

// A backslash is doubled so that a single one in the text always starts an escape. Outside 32 to
// 126 the byte becomes four characters, for example 7 becomes \x07.
void WriteEscapedChar(QuillonTextWriter& w, uint8_t c) {
    if (c == '\\') {
        w.Append("\\\\", 2);
    } else if (c >= 32 && c <= 126) {
        w.Put(static_cast<char>(c));
    } else {
        static const char kHex[] = "0123456789abcdef";
        const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        w.Append(escaped, 4);
    }
}

// Low word first, the counterpart of StoreDouble in the ASCII to binary direction.
double LoadDouble(const uint8_t* bytes) {
    const uint64_t bits = static_cast<uint64_t>(bytesToUlong(bytes)) |
                          static_cast<uint64_t>(bytesToUlong(bytes + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float LoadFloat(const uint8_t* bytes) {
    const uint32_t bits = bytesToUlong(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Result of writing one field.
struct FieldStep {
    bool malformed; // the field reaches past the body
    int advance;    // body bytes consumed
};

// Prints the field at the current body position but leaves that position, groups and commas to the
// caller. Lack of output space is not part of the result; it shows in w.cut.
FieldStep WriteField(QuillonTextWriter& w, const QuillonFieldPlan& field, const uint8_t* at,
                     int available, uint32_t* errors) {
    const QuillonNumberPlan& number = field.number;
    // The fixed-size cases below read without further checks, so readSize must cover every byte
    // they touch. It is separate from size, the step to the next field.
    const int need = field.readSize;
    if (need > available) return {true, 0};
    switch (field.type) {
    case QF_UCHAR:
    case QF_CHAR:
    case QF_HEXBYTE:
        if (field.type == QF_HEXBYTE)
            WriteHexBytes(w, at, 1);
        else
            w.PlannedInteger(number, at[0]);
        return {false, field.size};
    // Sign extension to 32 bits comes first, since the planned writer takes an unsigned 32-bit
    // value: the bytes of -2 arrive as FFFFFFFE, not as 65534.
    case QF_SHORT:
        w.PlannedInteger(number, static_cast<uint32_t>(static_cast<int32_t>(
                                     static_cast<int16_t>(bytesToUshort(at)))));
        return {false, field.size};
    case QF_USHORT:
        w.PlannedInteger(number, bytesToUshort(at));
        return {false, field.size};
    // Uses the shared "%ld" plan and not the number plan of the field.
    case QF_LONG:
        w.PlannedInteger(Fixed().longDecimal, bytesToUlong(at));
        return {false, field.size};
    case QF_INT:
    case QF_ULONG:
    case QF_ARRAY_COUNT:
        w.PlannedInteger(number, bytesToUlong(at));
        return {false, field.size};
    case QF_FLOAT:
        w.PlannedDouble(number, LoadFloat(at));
        return {false, field.size};
    case QF_DOUBLE:
        w.PlannedDouble(number, LoadDouble(at));
        return {false, field.size};
    case QF_MILLISECONDS:
        w.PlannedDouble(number, bytesToUlong(at) / 1000.0);
        return {false, field.size};
    case QF_RESERVED:
        return {false, field.size};
    // Only the first byte is printed, while the step covers the whole field.
    case QF_CHARACTER:
        w.Put(static_cast<char>(at[0]));
        return {false, field.size};
    case QF_STRING4:
        WriteQuoted(w, at, 4);
        return {false, field.size};
    case QF_STRING8:
        WriteQuoted(w, at, 5);
        return {false, field.size};
    case QF_STRING12:
        WriteQuoted(w, at, 12);
        return {false, field.size};
    case QF_STRING16:
        WriteQuoted(w, at, 16);
        return {false, field.size};
    case QF_VARSTRING16:
    case QF_VARSTRING80: {
        const int maxChars = field.type == QF_VARSTRING16 ? 16 : 80;
        // The search for the 0 ends with the body, so an unterminated string in a short frame is
        // not read beyond it.
        const int scan = maxChars < available ? maxChars : available;
        int length = 0;
        while (length < scan && at[length] != 0)
            ++length;
        // The characters, their 0 byte and the padding to a multiple of 4, as
        // the field is laid out (a full-length string takes maxChars + 4).
        const int advance = (length + 4) / 4 * 4;
        // The characters may fit while their 0 and padding do not: four characters with four bytes
        // left would need eight, so the frame is malformed.
        if (advance > available) return {true, 0};
        WriteQuoted(w, at, length);
        return {false, advance};
    }
    // Sizes 1, 2 and 4 are printed as one number in the format of the layout; other sizes as hex
    // pairs in byte order. This mirrors how ConvertField reads them.
    case QF_HEX:
        if (field.size == 1)
            w.PlannedInteger(number, at[0]);
        else if (field.size == 2)
            w.PlannedInteger(number, bytesToUshort(at));
        else if (field.size == 4)
            w.PlannedInteger(number, bytesToUlong(at));
        else
            WriteHexBytes(w, at, field.size);
        return {false, field.size};
    case QF_HEX24:
        WriteHexBytes(w, at, 24);
        return {false, field.size};
    // Prints 30 bytes but steps over readSize, so padding behind them is passed without being
    // shown.
    case QF_HEX30:
        WriteHexBytes(w, at, 30);
        return {false, need};
    case QF_ESCCHAR:
        WriteEscapedChar(w, at[0]);
        return {false, field.size};
    // The names in the table lack the 'A' that marks the ASCII form, so it is added here, as for
    // the leading name of the line.
    case QF_MESSAGE_NAME:
        WriteEnum(w, Fixed().messageNames, bytesToUshort(at), errors);
        w.Put('A');
        return {false, field.size};
    default:
        break;
    }
    // Every remaining type with a name table is read as a 32-bit value.
    if (field.table != nullptr) {
        WriteEnum(w, field.names, static_cast<int32_t>(bytesToUlong(at)), errors);
        return {false, field.size};
    }
    // An unknown type leaves a visible mark in the line and counts an error, but the walk goes on.
    // The text is at most 30 characters even for the longest int, so it fits the buffer.
    ++*errors;
    char text[40];
    const int n =
        std::snprintf(text, sizeof text, "!!!UNKNOWN TYPE %d!!!", static_cast<int>(field.type));
    w.Append(text, static_cast<size_t>(n));
    return {false, need};
}

// Empties the output, so text already written for earlier fields is not taken for a usable line.
int Malformed(char* output, int outputSize, uint32_t* errors) {
    ++*errors;
    if (outputSize > 0) output[0] = '\0';
    return QUILLON_FRAME_MALFORMED;
}

} // namespace

// The frame must hold a complete long header, as no length is passed in. The leading text is
// written as given, so it has to bring its own '#' and the 'A' after the name.
int QuillonHeaderBinaryToAscii(const uint8_t* frame, const char* leading, char* output,
                               int outputSize, uint32_t* errors) {
    QuillonTextWriter w(output, outputSize);
    WriteLongHeader(w, frame, leading, std::strlen(leading), errors);
    return w.cut ? -1 : w.pos;
}

int QuillonShortHeaderBinaryToAscii(const uint8_t* frame, const char* leading, char* output,
                                    int outputSize, uint32_t* errors) {
    (void)errors; // the short header has no name fields
    QuillonTextWriter w(output, outputSize);
    WriteShortHeader(w, frame, leading, std::strlen(leading));
    return w.cut ? -1 : w.pos;
}

int QuillonBinaryToAscii(const uint8_t* frame, int frameLength, char* output, int outputSize,
                         uint32_t* errors) {
    return QuillonBinaryToAsciiUsing(MessageListArray, frame, frameLength, output, outputSize,
                                     errors);
}

int QuillonBinaryToAsciiUsing(const MessageListEntry* list, const uint8_t* frame, int frameLength,
                              char* output, int outputSize, uint32_t* errors) {
    // The form is read from the third sync byte before the header size can be known, so three
    // bytes have to be there first. The next check then covers all fixed header fields.
    if (frameLength < 3) return Malformed(output, outputSize, errors);
    const bool shortForm = frame[kQhSync3] == kQuillonSyncShort;
    const int fixedHeader = shortForm ? kQuillonShortHeaderSize : kQuillonLongHeaderSize;
    if (frameLength < fixedHeader + kQuillonCrcSize) return Malformed(output, outputSize, errors);
    // A long header may declare more than its fixed size; the extra bytes are skipped because the
    // body starts at the declared length.
    const int headerLength = shortForm ? kQuillonShortHeaderSize : frame[kQhHeaderLength];
    const int bodyLength =
        shortForm ? frame[kQshMessageLength] : bytesToUshort(frame + kQhMessageLength);

    const int32_t id = bytesToUshort(frame + kQhMessageId);
    const FieldDescriptor* layout = QuillonFindMessageLayoutIn(list, id);
    // Here the output is emptied but *errors stays unchanged, unlike in the malformed cases.
    if (layout == nullptr) {
        if (outputSize > 0) output[0] = '\0';
        return QUILLON_UNKNOWN_MESSAGE;
    }
    // The header fields sit at fixed offsets, so a shorter declared header
    // would overlap the body; the frame must also hold what it announces.
    if (headerLength < fixedHeader || headerLength + bodyLength + kQuillonCrcSize > frameLength)
        return Malformed(output, outputSize, errors);

    char leading[kLeadingMax];
    leading[0] = shortForm ? '%' : '#';
    // Collects errors of the name lookup apart from the caller's counter, to which it is never
    // added.
    uint32_t nameErrors = 0;
    const StringEnum* name = Fixed().messageNames.Find(id);
    int nameLength;
    // The mark, the 'A' and the 0 take three of the 40 characters, which leaves 37 for the name.
    if (name != nullptr && name->length <= kLeadingMax - 3) {
        std::memcpy(leading + 1, name->name, static_cast<size_t>(name->length));
        nameLength = name->length;
    } else {
        nameLength = MessageTypeToString(id, leading + 1, sizeof leading - 2, &nameErrors);
    }
    if (nameLength < 0 || nameLength > kLeadingMax - 3)
        return Malformed(output, outputSize, errors);
    leading[1 + nameLength] = 'A';
    leading[2 + nameLength] = '\0';

    QuillonTextWriter w(output, outputSize);
    const size_t leadingLength = static_cast<size_t>(nameLength) + 2;
    if (shortForm)
        WriteShortHeader(w, frame, leading, leadingLength);
    else
        WriteLongHeader(w, frame, leading, leadingLength, errors);
    if (w.cut || w.pos >= outputSize) {
        ++*errors;
        return QUILLON_NO_ROOM_HEADER;
    }

    const QuillonFieldPlan* fields = QuillonLayoutPlan(layout, list == MessageListArray);
    const int bodyEnd = headerLength + bodyLength;
    int at = headerLength;
    // The count comes from the frame and may be huge, but it cannot keep the loop running: each
    // repetition has to use body bytes, and WriteField reports the frame as malformed once they
    // run out.
    uint32_t count = 0;
    uint32_t completed = 0;
    int groupStart = -1;
    int repetitionStart = at;
    int index = 0;

    while (fields[index].type != QF_END) {
        const QuillonFieldPlan& field = fields[index];
        int next = index + 1;
        bool comma = field.comma;
        bool countIsZero = false;

        if (field.type == QF_ARRAY_END) {
            ++completed;
            if (groupStart >= 0 && completed < count) {
                // A repetition that consumed nothing would repeat forever.
                if (at == repetitionStart) return Malformed(output, outputSize, errors);
                repetitionStart = at;
                next = groupStart + 1;
                // The last field of the group has already put its comma where the plan asks for
                // one, so going back must not add a second.
                comma = false;
            }
        } else {
            const FieldStep step = WriteField(w, field, frame + at, bodyEnd - at, errors);
            if (step.malformed) return Malformed(output, outputSize, errors);
            at += step.advance;
            if (field.type == QF_ARRAY_COUNT) {
                // The position has already moved past the count, so it is read again from where
                // the field began.
                count = bytesToUlong(frame + at - step.advance);
                completed = 0;
                groupStart = index;
                repetitionStart = at;
                countIsZero = count == 0;
            }
        }
        // The text so far is kept and closed with a 0 inside the buffer, so the caller gets the
        // part that fitted together with the overflow result.
        if (w.cut) {
            if (outputSize > 0) output[w.pos < outputSize ? w.pos : outputSize - 1] = '\0';
            return QUILLON_BODY_OVERFLOW;
        }
        // The walk ends before a comma is written. A zero count ends it too, whatever the layout
        // lists after the group.
        if (fields[next].type == QF_END || countIsZero) break;
        if (comma) w.Put(',');
        index = next;
    }

    // A group at the end of the layout leaves the comma of its last value behind. With count 2 and
    // values 7 and 8 the text is "2,7,8," at this point and has to end in "2,7,8".
    if (w.pos > 0 && w.out[w.pos - 1] == ',') w.out[--w.pos] = '\0';
    // All of the trailer must fit, including its 0; otherwise the line is left without a checksum
    // and the call fails.
    if (w.Room() < kTrailerRoom) {
        w.out[w.pos] = '\0';
        ++*errors;
        return QUILLON_NO_ROOM;
    }
    const int star = w.pos;
    // The x characters reserve the place of the digits. The checksum runs from the character after
    // the frame mark to the one before '*': with the star at 100 these are the 99 bytes 1 to 99,
    // and the digits go to 101 to 108, ahead of the line end.
    w.Append("*xxxxxxxx\r\n", 11);
    hex_digits::EightLower(QuillonChecksumUpdate(0, output + 1, static_cast<size_t>(star - 1)),
                           output + star + 1);
    return w.pos;
}
