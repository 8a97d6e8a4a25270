/*
 * Turns enumeration names in log text into numbers and numbers back into names, on top of the
 * lookups in StringEnumIndex. Reading goes through stringToEnum, or through StringToEnumNext when
 * the caller walks along a line; writing ends in WriteText, which keeps to the caller's buffer.
 * Failures are added to a counter the caller owns, so several conversions can run before it is
 * checked. The functions at the end tie one table each to the general ones.
 */
#include "StringEnums.h"

#include "StringEnumIndex.h"
#include "StringEnumTables.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes text of length n the snprintf way.
int WriteText(const char* text, size_t n, char* output, size_t size) {
    if (size > 0) {
        // Keeps one byte for the terminator: BESTPOS into a buffer of 4 becomes BES.
        const size_t copied = n < size ? n : size - 1;
        std::memcpy(output, text, copied);
        output[copied] = '\0';
    }
    // The full length, even when the text was cut, so a result of size or more tells the caller
    // that it did not fit.
    return static_cast<int>(n);
}

int WriteUnknown(int32_t value, char* output, size_t size, uint32_t* errors) {
    ++*errors;
    // The longest text, ?-2147483648?, takes 13 characters and the terminator.
    char text[16];
    const int n = std::snprintf(text, sizeof text, "?%d?", static_cast<int>(value));
    return WriteText(text, static_cast<size_t>(n), output, size);
}

const StringEnum* FindName(const StringEnum* table, const char* text) {
    return StringEnumFindName(table, text);
}

const StringEnum* FindValue(const StringEnum* table, int32_t value) {
    return StringEnumFindValue(table, value);
}

} // namespace

int32_t stringToEnum(const StringEnum* table, const char* text, int32_t defaultValue,
                     uint32_t* errors) {
    const StringEnum* entry = FindName(table, text);
    if (entry) return entry->value;
    ++*errors;
    return defaultValue;
}

// Reads the name at *position and moves *position past the next separator. On failure *position
// stays where it was.
int32_t StringToEnumNext(const StringEnum* table, const char** position, int32_t defaultValue,
                         char separator, uint32_t* errors) {
    int32_t fieldEnd;
    const StringEnum* entry = StringEnumFindNameInField(table, *position, &fieldEnd);
    const int32_t value = entry ? entry->value : defaultValue;
    if (entry == nullptr) ++*errors;
    // Also stops on errors counted before this call, even if the name was found. Below this line
    // entry is not null.
    if (*errors != 0) return 0;
    // The field holds no separator before its end, so when that end is the
    // separator the search is done.
    if (fieldEnd >= 0 && separator != '\0' && (*position)[fieldEnd] == separator) {
        *position += fieldEnd + 1;
        return value;
    }
    // The text starts with the name, so the separator is searched in the name
    // and then only after it.
    const char* next = nullptr;
    // A name may itself contain the separator: with '_' and the text NO_SIGNAL it is found at
    // offset 2, and *position moves on by 3. The offset holds for the text too, as the text begins
    // with the name.
    if (const void* inName =
            std::memchr(entry->name, separator, static_cast<size_t>(entry->length)))
        next = *position + (static_cast<const char*>(inName) - entry->name);
    else
        next = std::strchr(*position + entry->length, separator);
    // strchr finds the terminator when asked for '\0', so that case is tested separately; stepping
    // past it would leave the string.
    if (next == nullptr || separator == '\0') {
        ++*errors;
        return value;
    }
    *position = next + 1;
    return value;
}

int enumToString(const StringEnum* table, int32_t value, char* output, size_t size,
                 uint32_t* errors) {
    const StringEnum* entry = FindValue(table, value);
    if (entry == nullptr) return WriteUnknown(value, output, size, errors);
    return WriteText(entry->name, static_cast<size_t>(entry->length), output, size);
}

int SerialPortIdToString(uint32_t value, char* output, size_t size) {
    // Larger numbers would turn negative in the cast.
    if (value <= INT32_MAX) {
        if (const StringEnum* named = FindValue(SerialPortIdArray, static_cast<int32_t>(value)))
            return WriteText(named->name, static_cast<size_t>(named->length), output, size);
    }
    // Ends as the entry with the largest number under value. The table is not sorted by number, so
    // the whole of it is scanned.
    const StringEnum* below = nullptr;
    for (const StringEnum* entry = SerialPortIdArray; entry->length > 0; ++entry) {
        const uint32_t entryValue = static_cast<uint32_t>(entry->value);
        if (entryValue == value)
            return WriteText(entry->name, static_cast<size_t>(entry->length), output, size);
        if (entryValue < value &&
            (below == nullptr || entryValue > static_cast<uint32_t>(below->value)))
            below = entry;
    }
    // NOPORT (0) is in the table, so a value without its own name always has
    // one below it.
    char text[48];
    // Continues the count from the nearest named port: 9 lies one above ALL (8), giving 9 - 8 + 1
    // = 2 and the text ALL2.
    const int n =
        std::snprintf(text, sizeof text, "%s%u", below->name,
                      static_cast<unsigned>(value - static_cast<uint32_t>(below->value) + 1));
    return WriteText(text, static_cast<size_t>(n), output, size);
}

// The table holds no negative number, so -1 can only mean that no name matched.
int32_t StringToSerialPortId(const char* text, uint32_t* errors) {
    return stringToEnum(SerialPortIdArray, text, -1, errors);
}

int MessageTypeToString(int32_t value, char* output, size_t size, uint32_t* errors) {
    return enumToString(MessageNameArray, value, output, size, errors);
}
int32_t StringToMessageType(const char* text, uint32_t* errors) {
    return stringToEnum(MessageNameArray, text, -1, errors);
}
int TimeStatToString(int32_t value, char* output, size_t size, uint32_t* errors) {
    return enumToString(TimeStatArray, value, output, size, errors);
}
int32_t StringToTimeStat(const char* text, uint32_t* errors) {
    return stringToEnum(TimeStatArray, text, -1, errors);
}
int SolStatToString(int32_t value, char* output, size_t size, uint32_t* errors) {
    return enumToString(SolStatArray, value, output, size, errors);
}
int32_t StringToSolStat(const char* text, uint32_t* errors) {
    return stringToEnum(SolStatArray, text, -1, errors);
}
int PosTypeToString(int32_t value, char* output, size_t size, uint32_t* errors) {
    return enumToString(PosTypeArray, value, output, size, errors);
}
int32_t StringToPosType(const char* text, uint32_t* errors) {
    return stringToEnum(PosTypeArray, text, -1, errors);
}
int DatumIdToString(int32_t value, char* output, size_t size, uint32_t* errors) {
    return enumToString(DatumIdArray, value, output, size, errors);
}
int32_t StringToDatumId(const char* text, uint32_t* errors) {
    return stringToEnum(DatumIdArray, text, -1, errors);
}
