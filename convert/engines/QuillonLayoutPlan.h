// What the binary-to-ASCII engine needs of each field of a layout, worked out
// once per layout instead of once per field and message: the writer of the
// field's number format, its enumeration table, what it reads and whether a
// comma follows it.
#pragma once

#include <cstdint>

#include "QuillonMessages.h"
#include "QuillonNumberFormat.h"
#include "StringEnumIndex.h"
#include "StringEnums.h"

struct QuillonFieldPlan {
    // The descriptor the plan was made from.
    int32_t type;
    int32_t size;
    const char* format;
    const StringEnum* table; // types 1 and 102..129, otherwise null
    StringEnumValues names;  // value -> name of table
    QuillonNumberPlan number;
    int32_t readSize; // body bytes the field reads; variable strings: 0, sized where read
    bool comma;       // a comma follows the field's text
};

// Plans of the layout's fields in order, the end marker included. Made at the
// first use of a layout in the calling thread and kept. A layout that lives as
// long as the program (lasting) is taken as it was planned; any other is
// compared with its plan on every call and planned anew when it changed (a
// table built on the stack at an address used before, say).
const QuillonFieldPlan* QuillonLayoutPlan(const FieldDescriptor* layout, bool lasting);
