// Text inside JSON strings: the -sim program's logs and the live view's
// events (unit-web). Needs nothing but the standard library.
#pragma once

#include <string>

// `text` as the inside of a JSON string. Quote, backslash and the control
// characters are escaped; valid UTF-8 sequences are copied as they are; every
// byte that does not belong to one (a stray continuation byte, a cut-off or
// overlong sequence, an encoded surrogate or a value above U+10FFFF, 0xC0,
// 0xC1, 0xF5..0xFF) is written as \u00XX of its own value, so the line stays
// valid JSON and the byte can still be read (as the Latin-1 character of
// that value) where U+FFFD would hide which byte it was.
std::string JsonText_Escape(const std::string& text);
