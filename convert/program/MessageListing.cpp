/*
 * Walks the name table up to the first entry without a positive length, printing each name and
 * finally the count.
 */
#include "MessageListing.h"

#include "StringEnums.h"

void ConvertListMessages(FILE* out) {
    int total = 0;
    for (const StringEnum* e = MessageNameArray; e->length > 0; ++e, ++total) {
        std::fprintf(out, "%s (%d)\n", e->name, static_cast<int>(e->value));
    }
    std::fprintf(out, "Total messages = %d\n", total);
}
