#pragma once

// Field conversion of inbound status lines.
//
// Fields are split the way strtok splits at commas: runs of commas count as
// one separator, so an empty field yields no token and the later fields
// move up.  The line itself is never modified.

#include <cstddef>

// Letters of a field signature, one per expected field in wire order:
// i int ("%d"), f float ("%f"), d double ("%lf"), s text ("%[^,]").
using FieldSignature = const char*;

struct FieldToken {
    const char* text;
    size_t length;
};

// Walks the comma-separated tokens of a line.
struct FieldCursor {
    const char* next;
};

FieldCursor StatusFields_Begin(const char* line);
// Returns false when no token is left.
bool StatusFields_NextToken(FieldCursor* cursor, FieldToken* token);

// Numeric conversions of one line token (it must end at a comma or at the
// end of the line).  They return false (and leave *out as it
// was) when the token does not start with a number; out-of-range integers
// saturate.
bool StatusFields_ToInt(const FieldToken& token, int* out);
bool StatusFields_ToFloat(const FieldToken& token, float* out);
bool StatusFields_ToDouble(const FieldToken& token, double* out);

// Stores a token into a text of `capacity` bytes.  A token longer than
// capacity - 1 keeps its first capacity - 1 characters with every "\r"/"\n"
// among them turned into NUL; a shorter one is stored whole and loses up to
// two trailing "\r"/"\n".  The result is always terminated.
void StatusFields_StoreText(char* dest, size_t capacity, const char* text, size_t length);

// Generic store of a line by its signature: the identifier token is skipped,
// then one token per letter into the next destination of that letter's list
// (ints, texts with textCapacities, floats, doubles).  Destinations without a
// token, or whose token does not convert, keep their values.  Takes
// stateLock and marks liveState changed, also when nothing was stored.
void StatusFields_Parse(const char* line, FieldSignature signature, int* const* intFields,
                        char* const* textFields, float* const* floatFields,
                        double* const* doubleFields, const size_t* textCapacities);
