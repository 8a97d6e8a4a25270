// Indexes over the built-in enumeration tables: by first letter for the name
// lookups of the ASCII-to-binary path, by value for the binary-to-ASCII path.
//
// A name can only be a prefix of text when its first letter is text's first
// letter, so walking the table entries that start with that letter, in table
// order, finds the same first match as walking the whole table.
#pragma once

#include <cstdint>

#include "StringEnumTables.h"

// First entry of table whose name is a prefix of text, or null. Tables other
// than the built-in ones are walked in full.
const StringEnum* StringEnumFindName(const StringEnum* table, const char* text);

// The same; when the text's field was read to its end on the way (the
// built-in tables), *fieldEnd is the offset of the ',', ';', '*' or 0 that
// ends it, otherwise -1.
const StringEnum* StringEnumFindNameInField(const StringEnum* table, const char* text,
                                            int32_t* fieldEnd);

// First entry of table with this value, or null. The built-in tables answer
// by direct index (values 0..4095); others are walked in full.
const StringEnum* StringEnumFindValue(const StringEnum* table, int32_t value);

// A table's value index, looked up once for a caller that keeps it.
struct StringEnumValues {
    const StringEnum* table = nullptr;
    const uint16_t* byValue = nullptr; // null: the table is walked
    int32_t span = 0;

    const StringEnum* Find(int32_t value) const {
        if (byValue == nullptr) return StringEnumFindValue(table, value);
        if (value < 0 || value >= span || byValue[value] == 0xFFFF) return nullptr;
        return &table[byValue[value]];
    }
};

StringEnumValues StringEnumValuesOf(const StringEnum* table);
