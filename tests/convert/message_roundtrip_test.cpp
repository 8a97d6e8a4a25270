// Every message layout, long and (where the body fits) short form: a binary
// frame whose values print exactly converts to ASCII with a good CRC, back to
// the same binary frame, and again to the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonMessages.h"
#include "QuillonNumberFormat.h"
#include "QuillonTestFrames.h"
#include "StringEnums.h"

using namespace quillon_test;

namespace {

// Reads the digits after the first dot, with atoi stopping at the conversion letter, so "%0.03f"
// gives 3. A format with no dot gives 6, which is printf's default precision.
int Precision(const char* format) {
    const char* dot = strchr(format, '.');
    return dot ? atoi(dot + 1) : 6;
}

// A value of a floating field that its format prints exactly: a dyadic
// fraction with no more decimals than shown, or few significant digits.
double ExactValue(const FieldDescriptor& f, int k) {
    // The sign follows the parity of k, so neighbouring fields alternate between positive and
    // negative values.
    const bool scientific = strchr(f.format, 'e') != nullptr;
    const double sign = k % 2 ? -1.0 : 1.0;
    if (scientific) {
        // The double nearest to a decimal of two significant digits.
        const std::string text = std::to_string(15 + k % 7) + "e-6";
        // Going through decimal text gives the same double that a reader of the printed text gets:
        // k = 3 makes "18e-6", negated because k is odd.
        return sign * std::strtod(text.c_str(), nullptr);
    }
    // The fraction is picked to end within the shown decimals: with "%0.4f" and k = 3 the result
    // is -1237.125, printed as -1237.1250. These values need few bits, so narrowing them to float
    // for a QF_FLOAT field loses nothing either.
    const int p = Precision(f.format);
    const double fraction = p >= 3 ? 0.125 : p == 2 ? 0.25 : p == 1 ? 0.5 : 0.0;
    return sign * (1234.0 + k + fraction);
}

// An entry whose name reads back as its own value; the last one, so that the
// tests do not only see the first entries of each table.
int32_t EnumValue(const StringEnum* table) {
    // The first entry is the fallback when no name reads back. The walk ends at the entry of
    // length 0, and each step starts with a fresh error count, so one failing entry does not
    // disqualify those after it. An entry whose name leads to another entry's value is passed
    // over.
    int32_t value = table[0].value;
    for (int i = 0; table[i].length > 0; ++i) {
        uint32_t errors = 0;
        char name[64];
        enumToString(table, table[i].value, name, sizeof name, &errors);
        if (stringToEnum(table, name, -1, &errors) == table[i].value && errors == 0)
            value = table[i].value;
    }
    return value;
}

// Appends exactly size bytes: shorter text is filled up with zeros and longer text is cut. Text as
// long as the field gets no terminating zero, which is how the full-width cases below are made.
void AppendString(std::vector<uint8_t>& body, const std::string& text, int size) {
    for (int i = 0; i < size; ++i)
        body.push_back(i < static_cast<int>(text.size())
                           ? static_cast<uint8_t>(text[static_cast<size_t>(i)])
                           : 0);
}

// Appends the bytes of one field. The running number k varies the value from field to field, and
// repetitions matters only to the count field. A type without a case of its own falls to the
// default branch, which needs an enum table for it.
void AppendField(std::vector<uint8_t>& body, const FieldDescriptor& f, int k,
                 uint32_t repetitions) {
    // Mixes a plain letter with a newline, a zero byte, separators, a quote and bytes outside
    // printable ASCII; k modulo 10 selects one, so a run of ten such fields covers the whole set.
    static const uint8_t kEscapes[] = {0x0a, '\\', 'A', 0x00, ',', '*', 0xff, '"', ' ', 0x7f};
    switch (f.type) {
    case QF_BOOL:
        PutU32(body, static_cast<uint32_t>(k % 2));
        break;
    case QF_UCHAR:
    case QF_CHAR:
        // Starts high, so that a signed reading is negative (250 is -6), and wraps modulo 256 once
        // k passes 250.
        body.push_back(static_cast<uint8_t>(250 - k));
        break;
    case QF_RESERVED:
        body.insert(body.end(), static_cast<size_t>(f.size), 0);
        break;
    case QF_CHARACTER:
        PutU32(body, static_cast<uint32_t>('A' + k % 26));
        break;
    case QF_STRING4:
        AppendString(body, k % 2 ? "wxyz" : "ab", 4);
        break;
    case QF_STRING8:
        AppendString(body, "abcde", 8);
        break;
    case QF_STRING12:
        AppendString(body, "ABCDEFGHIJKL", 12);
        break;
    case QF_STRING16:
        AppendString(body, k % 2 ? "0123456789ABCDEF" : "QRX9", 16);
        break;
    case QF_VARSTRING16: {
        const std::string s = k % 2 ? "0123456789abcdef" : "MODEL" + std::to_string(k % 10);
        // Rounds up to the next multiple of 4 strictly above the length, so at least one zero
        // follows the text: 6 characters take 8 bytes, and 16 take 20 rather than 16.
        AppendString(body, s, static_cast<int>((s.size() + 4) / 4 * 4));
        break;
    }
    case QF_VARSTRING80: {
        const std::string s = "a longer string, with a comma and a * star";
        // The 42 characters take 44 bytes. The comma and the star must come through the text form
        // as part of the string.
        AppendString(body, s, static_cast<int>((s.size() + 4) / 4 * 4));
        break;
    }
    case QF_HEX:
        // Sizes 1, 2 and 4 are appended as one number, while other sizes get a byte pattern that
        // differs at neighbouring positions, so swapped or shifted bytes show up in the
        // comparison.
        if (f.size == 1)
            body.push_back(k % 2 ? 0x0b : 0x5a);
        else if (f.size == 2)
            PutU16(body, 0xbeef);
        else if (f.size == 4)
            PutU32(body, 0x01234567u + static_cast<uint32_t>(k));
        else
            for (int i = 0; i < f.size; ++i)
                body.push_back(static_cast<uint8_t>(i * 37 + k));
        break;
    case QF_HEXBYTE:
        body.push_back(static_cast<uint8_t>(0xa0 + k));
        break;
    case QF_HEX24:
        for (int i = 0; i < 24; ++i)
            body.push_back(static_cast<uint8_t>(255 - i * 5 - k));
        break;
    case QF_HEX30:
        // The field occupies f.size bytes, but the pattern stops after 30; bytes beyond that are
        // zero so that the rebuilt frame can match.
        for (int i = 0; i < f.size; ++i)
            body.push_back(i < 30 ? static_cast<uint8_t>(i * 7 + k) : 0);
        break;
    case QF_ESCCHAR:
        body.push_back(kEscapes[k % sizeof kEscapes]);
        break;
    case QF_SHORT:
        PutU16(body, static_cast<uint16_t>(-1234 - k));
        break;
    case QF_USHORT:
        PutU16(body, static_cast<uint16_t>(54321 + k));
        break;
    case QF_LONG:
        PutU32(body, static_cast<uint32_t>(-123456 - k));
        break;
    case QF_INT:
        PutU32(body, static_cast<uint32_t>(-7654321 + k));
        break;
    case QF_ULONG:
        // A format containing a 0 gets a five-digit number, so that "%08lu" has to pad it to
        // 00012345. Others get a value above 2147483647, which would come out negative if handled
        // as signed.
        PutU32(body, strchr(f.format, '0') ? 12345u + k : 3000000000u + k);
        break;
    case QF_FLOAT:
        PutFloat(body, static_cast<float>(ExactValue(f, k)));
        break;
    case QF_DOUBLE:
        PutDouble(body, ExactValue(f, k));
        break;
    case QF_MILLISECONDS:
        PutU32(body, 123456u + static_cast<uint32_t>(k));
        break;
    case QF_MESSAGE_NAME:
        PutU16(body, static_cast<uint16_t>(k % 2 ? 42 : 1273));
        break;
    case QF_ARRAY_COUNT:
        // Must equal the number of times Body appends the group, or the frame would contradict
        // itself.
        PutU32(body, repetitions);
        break;
    case QF_ARRAY_END:
        break;
    default:
        // The remaining types are enums, stored as 32 bits and given a value whose name is known
        // to read back.
        PutU32(body, static_cast<uint32_t>(EnumValue(StringEnumForFieldType(f.type))));
        break;
    }
}

// Builds a message body by walking the layout up to QF_END. For fields A, count, B, C, array end
// and two repetitions it appends A, the count 2, B, C, B, C. With zero repetitions the count is
// still written and the group adds nothing.
std::vector<uint8_t> Body(const FieldDescriptor* fields, uint32_t repetitions) {
    std::vector<uint8_t> body;
    int k = 0;
    for (int i = 0; fields[i].type != QF_END; ++i) {
        if (fields[i].type != QF_ARRAY_COUNT) {
            AppendField(body, fields[i], k++, repetitions);
            continue;
        }
        AppendField(body, fields[i], k++, repetitions);
        const int groupStart = i + 1;
        int groupEnd = groupStart;
        // Stops only at QF_ARRAY_END, so each count field in a layout needs its end marker.
        while (fields[groupEnd].type != QF_ARRAY_END)
            ++groupEnd;
        // k runs on through the repetitions, so each one carries different values and a mix-up
        // between them can be seen.
        for (uint32_t r = 0; r < repetitions; ++r)
            for (int j = groupStart; j < groupEnd; ++j)
                AppendField(body, fields[j], k++, repetitions);
        // Leaves i on the end marker; the loop's own increment then steps past it.
        i = groupEnd;
    }
    return body;
}

// Tells whether the repetition count changes the body at all; without a group, the runs with 0 and
// 3 would only repeat the run with 1.
bool HasGroup(const FieldDescriptor* fields) {
    for (int i = 0; fields[i].type != QF_END; ++i)
        if (fields[i].type == QF_ARRAY_COUNT) return true;
    return false;
}

std::string Name(int32_t id) {
    char name[64];
    uint32_t errors = 0;
    enumToString(MessageNameArray, id, name, sizeof name, &errors);
    return name;
}

// Takes one frame through binary, text, binary and text. A failed ASSERT leaves only this
// function, so the calling loop goes on with the next layout, and the trace text names the frame
// that failed.
void CheckRoundTrip(const std::vector<uint8_t>& frame, const std::string& what) {
    SCOPED_TRACE(what);
    // A good frame has a checksum of 0 over its whole length. Checking this first keeps a badly
    // built test frame from looking like a converter error.
    ASSERT_EQ(__C_QuillonCalcChecksumBin(frame.data(), frame.size()), 0u);
    static char line[kQuillonBufferSize];
    uint32_t errors = 0;
    const int textLength = QuillonBinaryToAscii(frame.data(), static_cast<int>(frame.size()), line,
                                                sizeof line, &errors);
    ASSERT_GT(textLength, 0);
    ASSERT_EQ(errors, 0u) << line;
    // Equality with strlen shows that the text is terminated and holds no zero byte, even though
    // some fields carry one.
    ASSERT_EQ(static_cast<size_t>(textLength), strlen(line));
    ASSERT_EQ(std::string(line + textLength - 2), "\r\n");
    ASSERT_EQ(__C_QuillonChecksumAOk(line), 1) << line;

    static uint8_t binary[kQuillonBufferSize];
    const int binaryLength = QuillonAsciiToBinary(line, binary, sizeof binary, &errors);
    ASSERT_EQ(errors, 0u) << line;
    ASSERT_EQ(binaryLength, static_cast<int>(frame.size())) << line;
    EXPECT_EQ(std::vector<uint8_t>(binary, binary + binaryLength), frame) << line;
    EXPECT_EQ(__C_QuillonCalcChecksumBin(binary, static_cast<size_t>(binaryLength)), 0u);

    // Exactly the frame's length is enough output for the text-to-binary step.
    std::vector<uint8_t> exact(frame.size());
    EXPECT_EQ(QuillonAsciiToBinary(line, exact.data(), static_cast<int>(exact.size()), &errors),
              binaryLength);

    // The second text is made from the converted bytes, not from the original frame, which closes
    // the loop.
    static char again[kQuillonBufferSize];
    EXPECT_EQ(QuillonBinaryToAscii(binary, binaryLength, again, sizeof again, &errors), textLength);
    EXPECT_STREQ(again, line);
    EXPECT_EQ(errors, 0u);
}

} // namespace

// Runs each layout of the built-in list. Layouts with a group are tried empty, with one element
// and with three; the others run once. The short form is added only when the body is at most 255
// bytes, the largest length one byte can hold.
TEST(MessageRoundTrip, EveryLayoutLongAndShortForm) {
    int layouts = 0;
    for (const MessageListEntry* e = MessageListArray; e->id > 0; ++e, ++layouts) {
        const std::string name = Name(e->id);
        const uint32_t counts[] = {0, 1, 3};
        for (uint32_t reps : counts) {
            if (!HasGroup(e->fields) && reps != 1) continue;
            const std::vector<uint8_t> body = Body(e->fields, reps);
            CheckRoundTrip(LongFrame(static_cast<uint16_t>(e->id), body),
                           name + " long x" + std::to_string(reps));
            if (body.size() <= 255)
                CheckRoundTrip(Frame(ShortHeader(static_cast<uint16_t>(e->id), 2100, 262861500,
                                                 static_cast<int>(body.size())),
                                     body),
                               name + " short x" + std::to_string(reps));
        }
    }
    // Guards against a list that ends early, which would otherwise pass with fewer checks. Adding
    // or removing a layout means changing this number.
    EXPECT_EQ(layouts, 74);
}

// The tables themselves: formats fit their types, groups are well formed.
TEST(MessageTables, FormatsAndGroupsAreUsable) {
    for (const MessageListEntry* e = MessageListArray; e->id > 0; ++e) {
        const std::string name = Name(e->id);
        int groups = 0;
        bool afterGroup = false;
        for (int i = 0; e->fields[i].type != QF_END; ++i) {
            const FieldDescriptor& f = e->fields[i];
            // Set once the end marker has been seen, so a group must be the last thing in its
            // layout.
            EXPECT_FALSE(afterGroup) << name << ": a field follows the group";
            char out[512];
            switch (f.type) {
            case QF_UCHAR:
            case QF_CHAR:
            case QF_SHORT:
            case QF_USHORT:
            case QF_INT:
            case QF_ULONG:
            case QF_ARRAY_COUNT:
                // The formatter returns a negative number for a format it does not accept, so any
                // other result means that the format fits the type.
                EXPECT_GE(QuillonFormatInteger(out, sizeof out, f.format, 1), 0)
                    << name << " " << f.format;
                break;
            case QF_FLOAT:
            case QF_DOUBLE:
            case QF_MILLISECONDS:
                EXPECT_GE(QuillonFormatDouble(out, sizeof out, f.format, 1.0), 0)
                    << name << " " << f.format;
                break;
            case QF_HEX:
                // Other sizes are not a single integer, so their format is not tried here.
                if (f.size == 1 || f.size == 2 || f.size == 4) {
                    EXPECT_GE(QuillonFormatInteger(out, sizeof out, f.format, 1), 0) << name;
                }
                break;
            default:
                break;
            }
            if (f.type == QF_ARRAY_COUNT) {
                ++groups;
                EXPECT_STREQ(f.format, "%lu");
            }
            if (f.type == QF_ARRAY_END) afterGroup = true;
            EXPECT_LE(f.size, 32) << name;
        }
        EXPECT_LE(groups, 1) << name;
    }
}
