#pragma once

// Pieces shared by the configuration pages of the ports, the network and the
// base station: the nine (message, rate) pairs under a port's settings, the
// port name in the caption bar that is itself a field, and the one-character
// cells of address texts and number rows.

#include <cstddef>

#include "CommandLines.h"
#include "CommandValueLists.h"
#include "ConfigPage.h"

// Nine pairs in three rows of three: message field then rate field.
constexpr int kPortGridFieldCount = 2 * kPortMessagePairCount;

// Columns of an address text that hold the four octets' digits.
constexpr int kOctetDigitCount = 12;
extern const int kOctetDigitColumns[kOctetDigitCount];

// The entry of a list, or the empty text when the index lies outside it, so
// that a label never draws from a null text.
const char* ConfigList_Text(const ValueList& list, int index);

// The row of the page whose label shows `slot`, or -1.
int Page_RowOfSlot(const Page* page, int slot);

// Makes the label of a caption row take its theme from theme slot 0, so that
// the caption text is field 0 and turns green when focused.
void PortPage_CaptionIsFieldZero(Page* page, int captionRow);

// Fields `firstField` ... `firstField` + 17 show the pairs from the NMEA
// lists when the mode text contains "NMEA", from the INS lists otherwise.
// The grid and its caption are shown only for an output mode ("NMEA" or
// "INS OUT" in the mode text); the caption then names the lists.
void PortGrid_Refresh(Page* page, int screen, int firstField, int captionSlot, const char* modeText,
                      const PortMessagePair (&pairs)[kPortMessagePairCount]);

// Copies at most size - 1 characters of `text` (stopping at its NUL) into the
// cells; the cells after the text show nothing.
void ConfigCells_Fill(CharCells* cells, const char* text, size_t size);
