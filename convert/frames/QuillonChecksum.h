// The 32-bit log checksum: reflected CRC-32 (polynomial 0xEDB88320) with
// initial value 0 and no final inversion, used by binary frames and ASCII
// lines alike.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC of length bytes. A whole binary frame including its stored CRC gives 0.
uint32_t __C_QuillonCalcChecksumBin(const void* data, size_t length);

// Continues a CRC over more bytes (crc = previous result, 0 to start).
uint32_t QuillonChecksumUpdate(uint32_t crc, const void* data, size_t length);

// The same through the portable table path only (what every target can run;
// the reference the processor-specific path is checked against).
uint32_t QuillonChecksumUpdateSliced(uint32_t crc, const void* data, size_t length);

// CRC of an ASCII line: from text[1] up to the first control character, the
// end of the text or the terminating "*" (one followed by exactly eight
// characters before a control character or the end). The stop position is
// stored in *end when end is not null.
uint32_t __C_QuillonCalcChecksumA(const char* text, const char** end);

// 1 when the line (from its first "#", "%" or "^") carries a correct CRC of at
// least eight hexadecimal digits after its terminating "*", else 0.
int __C_QuillonChecksumAOk(const char* text);

// The same answer as __C_QuillonChecksumAOk for a line as the framer hands it
// over: length printable characters from its "#" or "%", then a 0. Such a
// line can only end its covered region at a "*" nine or one characters from
// its end, so the usual "*" and eight digits are checked in place and the CRC
// taken in one pass; any other line goes the general way.
int QuillonChecksumFramedLineOk(const char* line, int length);

// Writes the line's CRC as eight lowercase hexadecimal digits after its
// terminating "*" (over the "xxxxxxxx" placeholder). Writes nothing when the
// covered region does not end at a "*" followed by eight characters.
void __C_QuillonCorrectChecksumA(char* text);
