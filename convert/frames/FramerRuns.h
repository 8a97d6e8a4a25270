// Bulk steps of the two stream framers over a block of input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NmeaParseByte.h"
#include "QuillonParseByte.h"

// Takes the longest run at the start of bytes[0..available) that the
// log-frame framer and the NMEA framer would, byte by byte, only store or
// discard without changing state, and applies it to both at once: the same
// buffer contents, counts, discarded total and previous byte as the per-byte
// calls.  The byte that may change a state is left to QuillonParseByte and
// NmeaParseByte.  Returns the bytes taken; 0 leaves everything to the
// per-byte calls.  With huntingRuns false, bytes discarded while hunting are
// not taken (the caller shows each one as noise).
size_t FramerRuns_Take(QuillonParseState* parser, uint8_t* buffer, int capacity,
                       NmeaParseState* nmea, const uint8_t* bytes, size_t available,
                       bool huntingRuns);
