// Message definition tables: every supported message body is described by a
// table of field descriptors, and the two conversion engines walk these
// tables. Adding a message means adding a name (StringEnums), an id and a
// descriptor table.
#pragma once

#include <cstdint>

// Field type codes of a descriptor.
enum QuillonFieldType : int32_t {
    QF_END = 0,
    QF_BOOL = 1,      // 4 bytes, Bool table name
    QF_UCHAR = 2,     // 1 byte, decimal
    QF_CHAR = 3,      // 1 byte, decimal
    QF_RESERVED = 4,  // size zero bytes, no text
    QF_CHARACTER = 5, // 4 bytes, one character
    QF_STRING4 = 6,   // fixed strings
    QF_STRING8 = 7,   // 8 bytes, shows 5 characters
    QF_STRING12 = 8,
    QF_STRING16 = 9,
    QF_VARSTRING16 = 10, // variable strings padded to a multiple of 4
    QF_VARSTRING80 = 11,
    QF_HEX = 12,     // size 1, 2, 4: number; other sizes: raw bytes
    QF_HEXBYTE = 13, // 1 byte, two digits, no comma
    QF_HEX24 = 14,   // 24 raw bytes
    QF_HEX30 = 15,   // 30 raw bytes shown, field size 30 or 32
    QF_ESCCHAR = 16, // 1 byte, escaped character, no comma
    QF_SHORT = 17,
    QF_USHORT = 18,
    QF_LONG = 19, // printed "%ld"
    QF_INT = 21,
    QF_ULONG = 22,
    QF_FLOAT = 23,
    QF_DOUBLE = 24,
    QF_MILLISECONDS = 25,  // binary milliseconds, text seconds
    QF_ENUM_FIRST = 102,   // 102..129: enumerations (StringEnumForFieldType)
    QF_MESSAGE_NAME = 109, // 2 bytes, name followed by "A"
    QF_SERIAL_PORT = 114,
    QF_ENUM_LAST = 129,
    QF_ARRAY_COUNT = 200, // 4-byte count of the repeated group that follows
    QF_ARRAY_END = 201,   // end of the repeated group
};

struct FieldDescriptor {
    int32_t type;       // QuillonFieldType; 0 ends the table
    int32_t size;       // bytes in the binary body
    const char* format; // printf format of the text form, "" where unused
};

struct MessageListEntry {
    int32_t id;                    // 0 or less ends the list
    const FieldDescriptor* fields; // body layout
};

// Every message id that has a body layout; ends with id 0.
extern const MessageListEntry MessageListArray[];

// Body layout of a message id, or null when the id has none.
const FieldDescriptor* QuillonFindMessageLayout(int32_t id);

// The same lookup in another list (the engines' tests give their own layouts).
const FieldDescriptor* QuillonFindMessageLayoutIn(const MessageListEntry* list, int32_t id);
