// Result codes of the two conversion engines (a positive result is a length).
#pragma once

enum QuillonConversionResult : int {
    QUILLON_UNKNOWN_MESSAGE = -1, // id without a body layout, or a field failed
    QUILLON_NO_ROOM_HEADER = -2,  // the header alone fills the output
    QUILLON_NO_ROOM = -3,         // no room for the next field and the CRC / the trailer
    QUILLON_BODY_OVERFLOW = -4,   // the body text does not fit the output
    QUILLON_FRAME_MALFORMED = -5, // binary frame shorter than its header, body or layout
};
