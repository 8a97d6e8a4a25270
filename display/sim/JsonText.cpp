/*
 * Turns arbitrary bytes into text that can stand inside a JSON string. The escape loop asks
 * Utf8Length about each position and acts on the answer: above 1 the whole sequence is copied, 1
 * is an ASCII byte that may need an escape, and 0 is a byte to be written as a code. No state is
 * kept between calls.
 */
#include "JsonText.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence that starts at text[i], 0 when the
// byte there does not start one.
size_t Utf8Length(const std::string& text, size_t i) {
    const unsigned lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // The caller keeps i below text.size(), so the subtraction cannot wrap.
    if (text.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned next = static_cast<unsigned char>(text[i + k]);
        // Only the second byte has the narrowed range: E0 80 fails here because 0x80 is below
        // 0xA0.
        if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xBFu)) return 0;
    }
    return length;
}

void AppendCode(std::string* out, unsigned char c) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", c);
    *out += code;
}

} // namespace

std::string JsonText_Escape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8Length(text, i);
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (length == 0 || c < 0x20) {
                AppendCode(&out, c); // not UTF-8, or a control character
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}
