/*
 * Splits status lines into tokens in place and converts them for storage. StatusFields_Parse
 * drives the other functions: it walks the line with a cursor and lets the signature choose the
 * conversion and destination of each token. Tokens point into the line, so they are valid only as
 * long as it is.
 */
#include "StatusFields.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "DisplayState.h"
#include "StatusLocks.h"
#include "StatusState.h"

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

FieldCursor StatusFields_Begin(const char* line) {
    return FieldCursor{line};
}

// The cursor stops on the comma that ends the token, and the next call skips it with its
// neighbours: "@A,,7" yields "@A", then "7".
bool StatusFields_NextToken(FieldCursor* cursor, FieldToken* token) {
    const char* p = cursor->next;
    if (p == nullptr) return false;
    while (*p == ',')
        ++p;
    if (*p == '\0') {
        cursor->next = p;
        return false;
    }
    const char* end = std::strchr(p, ',');
    if (end == nullptr) end = p + std::strlen(p);
    token->text = p;
    token->length = static_cast<size_t>(end - p);
    cursor->next = end;
    return true;
}

// A line token ends at a comma or at the end of the line, neither of which
// can continue a number, so the conversions read the line in place.
bool StatusFields_ToInt(const FieldToken& token, int* out) {
    const char* text = token.text;
    char* end = nullptr;
    // Parsing in the wider type leaves room to clamp: 3000000000 is stored as 2147483647.
    long long value = std::strtoll(text, &end, 10);
    if (end == text) return false;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    *out = static_cast<int>(value);
    return true;
}

bool StatusFields_ToFloat(const FieldToken& token, float* out) {
    const char* text = token.text;
    char* end = nullptr;
    float value = std::strtof(text, &end);
    if (end == text) return false;
    *out = value;
    return true;
}

bool StatusFields_ToDouble(const FieldToken& token, double* out) {
    const char* text = token.text;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text) return false;
    *out = value;
    return true;
}

// The source must have `length` readable bytes and not overlap `dest`. With capacity 4, the five
// characters "ab\ncd" are cut to three and the line end becomes NUL, so the text reads "ab".
void StatusFields_StoreText(char* dest, size_t capacity, const char* text, size_t length) {
    if (capacity == 0) return;
    if (length > capacity - 1) {
        size_t n = capacity - 1;
        for (size_t i = 0; i < n; ++i)
            dest[i] = IsLineEnd(text[i]) ? '\0' : text[i];
        dest[n] = '\0';
        return;
    }
    std::memcpy(dest, text, length);
    dest[length] = '\0';
    for (int removed = 0; removed < 2 && length > 0 && IsLineEnd(dest[length - 1]); ++removed) {
        dest[--length] = '\0';
    }
}

// The caller must not hold stateLock, which is not recursive.
void StatusFields_Parse(const char* line, FieldSignature signature, int* const* intFields,
                        char* const* textFields, float* const* floatFields,
                        double* const* doubleFields, const size_t* textCapacities) {
    FieldCursor cursor = StatusFields_Begin(line);
    FieldToken token;
    bool haveTokens = StatusFields_NextToken(&cursor, &token); // the identifier

    // Held for the whole line, so other holders of the lock never see it half stored.
    std::lock_guard<std::mutex> hold(stateLock);
    int ints = 0, texts = 0, floats = 0, doubles = 0;
    for (const char* letter = signature; haveTokens && *letter != '\0'; ++letter) {
        if (!StatusFields_NextToken(&cursor, &token)) break;
        switch (*letter) {
        case 'i':
            // The destination index advances even when the conversion fails, which keeps later
            // fields on their own destinations.
            StatusFields_ToInt(token, intFields[ints++]);
            break;
        case 'f':
            StatusFields_ToFloat(token, floatFields[floats++]);
            break;
        case 'd':
            StatusFields_ToDouble(token, doubleFields[doubles++]);
            break;
        case 's':
            StatusFields_StoreText(textFields[texts], textCapacities[texts], token.text,
                                   token.length);
            ++texts;
            break;
        // An unknown letter uses up its token without storing it.
        default:
            break;
        }
    }
    StatusState_MarkUpdated(&liveState);
}
