/*
 * Fills the message and rate grid under a port's settings and supplies small helpers for captions,
 * list texts and one-character cells. PortGrid_Refresh reads the mode text, picks the NMEA or INS
 * lists, writes all the field texts, then shows or hides the grid together with its caption.
 */
#include "PortConfigGrid.h"

#include <cstring>

// Digit n of an address sits at column n + n / 3, since a dot follows each group of three: digit 3
// is at column 4, digit 11 at column 14.
const int kOctetDigitColumns[kOctetDigitCount] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

namespace {

const char kNmeaCaption[] = "NMEA Messages-Hz";
const char kInsCaption[] = "INS Messages-Hz ";

// The owner must be a Page, as the cast is unchecked. The slot is read at each call, so a changed
// theme needs no new assignment.
const Theme* ThemeOfFieldZero(void* owner) {
    return static_cast<Page*>(owner)->themeSlots[0];
}

// A slot without a label is skipped.
void SetLabelActive(Page* page, int slot, bool on) {
    if (Label* label = page->slotLabels[slot]) Widget_SetActive(&label->base, on);
}

} // namespace

const char* ConfigList_Text(const ValueList& list, int index) {
    const char* text = ValueList_Text(list, index);
    return text ? text : "";
}

int Page_RowOfSlot(const Page* page, int slot) {
    for (int i = 0; i < page->partCount; ++i)
        if (page->parts[i].textSlot == slot) return i;
    return -1;
}

void PortPage_CaptionIsFieldZero(Page* page, int captionRow) {
    Page_RowLabel(page, captionRow)->theme = ThemeOfFieldZero;
}

void PortGrid_Refresh(Page* page, int screen, int firstField, int captionSlot, const char* modeText,
                      const PortMessagePair (&pairs)[kPortMessagePairCount]) {
    const bool nmea = std::strstr(modeText, "NMEA") != nullptr;
    const ValueList& messages = nmea ? kNmeaMessageList : kInsMessageList;
    const ValueList& rates = nmea ? kNmeaRateList : kInsRateList;
    for (int i = 0; i < kPortMessagePairCount; ++i) {
        // Pair i takes two neighbouring fields: with firstField 3, pair 4 shows its message in
        // field 11 and its rate in field 12.
        ConfigPage_SetField(page, screen, firstField + 2 * i,
                            ConfigList_Text(messages, pairs[i].message));
        ConfigPage_SetField(page, screen, firstField + 2 * i + 1,
                            ConfigList_Text(rates, pairs[i].rate));
    }

    const bool visible = nmea || std::strstr(modeText, "INS OUT") != nullptr;
    const int captionRow = Page_RowOfSlot(page, captionSlot);
    if (captionRow >= 0) Page_SetRowActive(page, captionRow, visible);
    SetLabelActive(page, captionSlot, visible);
    for (int f = firstField; f < firstField + kPortGridFieldCount; ++f)
        SetLabelActive(page, f, visible);
    // While hidden, the caption keeps its earlier text.
    if (visible) Page_SetText(page, captionSlot, nmea ? kNmeaCaption : kInsCaption);
}

void ConfigCells_Fill(CharCells* cells, const char* text, size_t size) {
    // Clearing first removes the tail of a longer earlier text.
    std::memset(cells, 0, sizeof *cells);
    // Without this return, size - 1 would wrap round to a huge limit.
    if (size == 0) return;
    const size_t limit = size - 1 < size_t(kCharCellCount) ? size - 1 : size_t(kCharCellCount);
    for (size_t i = 0; i < limit && text[i] != '\0'; ++i)
        cells->cells[i][0] = text[i];
}
