// First-letter index over the enumeration tables, for the name lookups of the
// ASCII-to-binary path.
//
// A name can only be a prefix of text when its first letter is text's first
// letter, so walking the table entries that start with that letter, in table
// order, finds the same first match as walking the whole table.
#pragma once

#include "StringEnums.h"

// First entry of table whose name is a prefix of text, or null. Tables other
// than the built-in ones are walked in full.
const StringEnum* StringEnumFindName(const StringEnum* table, const char* text);
