// CMD_TEXT, CMD_NUMBER and the font bindings.  A string is drawn as one
// bitmap cell per character from the font's handle, at a running x that
// advances by the metric width of each character.
#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "CoDraw.h"
#include "DlEncode.h"
#include "RomFonts.h"

#include <cstdio>

namespace {

constexpr uint32_t kGraphicsEnd = RAM_DL; // graphics memory and font ROM

bool InDrawable(int64_t address, int64_t length) {
    return address >= 0 && length >= 0 && address + length <= int64_t(kGraphicsEnd);
}

} // namespace

// Returns an invalid font with zero widths and height when the handle is out of range, unbound, or
// its block does not fit. Metrics are parsed afresh on each call, so a block rewritten in memory
// takes effect with the next text.
CoFont Co_FontOf(ChipModel& chip, int handle) {
    CoFont f;
    if (handle < 0 || handle >= 32) return f;
    const uint32_t block = chip.Draw().fontBlock[handle];
    // Address 0 stands for "no font", so binding a handle to block 0 through Co_SetFont unbinds
    // it.
    if (block == 0 || !InDrawable(block, simfonts::kMetricBlockSize)) return f;
    uint8_t bytes[simfonts::kMetricBlockSize];
    chip.ReadBlock(block, bytes, simfonts::kMetricBlockSize);
    const simfonts::FontMetrics m = simfonts::Font_ParseMetrics(bytes);
    for (int c = 0; c < 128; ++c)
        f.widths[c] = m.widths[c];
    f.height = m.height;
    f.valid = true;
    return f;
}

// Bytes from 128 up add nothing, matching Co_DrawText, which skips them; the measured width is
// thus the distance the running x travels. The unsigned type keeps such bytes from becoming
// negative indexes.
int Co_TextWidth(const CoFont& font, const std::string& text) {
    int w = 0;
    for (unsigned char c : text)
        if (c < 128) w += font.widths[c];
    return w;
}

void Co_DrawText(ChipModel& chip, int x, int y, int handle, uint32_t options,
                 const std::string& text) {
    const CoFont font = Co_FontOf(chip, handle);
    // Without metrics nothing can be placed, so no words are written at all.
    if (!font.valid) return;
    const int width = Co_TextWidth(font, text);
    // Right alignment wins if both options are set. With x = 100 and a width of 40, the text
    // starts at 60 when right-aligned and at 80 when centred.
    if (options & OPT_RIGHTX)
        x -= width;
    else if (options & OPT_CENTERX)
        x -= width / 2;
    if (options & OPT_CENTERY) y -= int(font.height) / 2;

    // VERTEX2II reaches 0..511; a string reaching outside it is drawn with
    // VERTEX2F in whole pixels inside a saved context.
    bool wide = x < 0 || y < 0 || x + width > 511 || y > 511;
    chip.AppendDisplayList(simdl::Begin(simdl::kBitmaps));
    if (wide) {
        chip.AppendDisplayList(simdl::SaveContext());
        // VERTEX2F has no room for handle and cell, so both come from graphics state; the saved
        // context keeps the change from leaking into the list.
        chip.AppendDisplayList(simdl::BitmapHandle(uint32_t(handle)));
        chip.AppendDisplayList(simdl::VertexFormat(0));
    }
    int cx = x;
    for (unsigned char c : text) {
        // Characters without width neither draw nor advance.
        if (c >= 128 || font.widths[c] == 0) continue;
        if (wide) {
            chip.AppendDisplayList(simdl::Cell(c));
            chip.AppendDisplayList(simdl::Vertex2f(cx, y));
        } else {
            chip.AppendDisplayList(
                simdl::Vertex2ii(uint32_t(cx), uint32_t(y), uint32_t(handle), c));
        }
        cx += font.widths[c];
    }
    if (wide) chip.AppendDisplayList(simdl::RestoreContext());
}

CoStep Co_Text(ChipModel& chip, const CoCall& call) {
    Co_DrawText(chip, int(call.args[0]), int(call.args[1]), int(call.args[2]),
                uint32_t(call.args[3]), call.text);
    return CoStep::Done;
}

CoStep Co_Number(ChipModel& chip, const CoCall& call) {
    const uint32_t base = chip.Draw().base;
    const uint32_t options = uint32_t(call.args[3]);
    const int32_t n = int32_t(call.args[4]);
    // Decimal numbers are signed; other bases show the 32-bit pattern.
    bool negative = base == 10 && n < 0;
    // Negating in unsigned arithmetic also handles the lowest value: -2147483648 becomes
    // 2147483648 without signed overflow.
    uint32_t v = negative ? 0u - uint32_t(n) : uint32_t(n);
    char digits[40];
    int len = 0;
    // Digits come out lowest first. The body runs at least once, so 0 prints as "0", and base 2
    // needs at most 32 digits.
    do {
        uint32_t d = v % base;
        digits[len++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        v /= base;
    } while (v != 0 && len < 32);
    // The low five option bits ask for at least that many digits.
    const int minDigits = int(options & 0x1F);
    // Zeros added at the end of the reversed digits become leading zeros. The sign is not counted:
    // -5 with a minimum of 3 gives "-005".
    while (len < minDigits && len < 32)
        digits[len++] = '0';
    std::string text;
    if (negative) text.push_back('-');
    for (int i = len - 1; i >= 0; --i)
        text.push_back(digits[i]);
    // The log receives the formatted string, as the command itself carries just the number.
    if (CoLogEntry* e = chip.CurrentEntry()) e->text = text;
    Co_DrawText(chip, int(call.args[0]), int(call.args[1]), int(call.args[2]), options, text);
    return CoStep::Done;
}

CoStep Co_SetFont(ChipModel& chip, const CoCall& call) {
    const int64_t font = call.args[0], block = call.args[1];
    if (font < 0 || font >= 32 || !InDrawable(block, simfonts::kMetricBlockSize))
        return CoStep::Fault;
    // Binds metrics without writing display-list words; the bitmap source and layout of the handle
    // are left to the caller.
    chip.Draw().fontBlock[font] = uint32_t(block);
    return CoStep::Done;
}

CoStep Co_RomFont(ChipModel& chip, const CoCall& call) {
    const int64_t font = call.args[0], slot = call.args[1];
    if (font < 0 || font >= 32 || slot < simfonts::kFirstRomFont || slot > simfonts::kLastRomFont)
        return CoStep::Fault;
    // ROM_FONTROOT holds the address of the first metric block, and the others follow without
    // gaps: slot kFirstRomFont + 2 lies two block sizes further on.
    const uint32_t block = chip.Read32(ROM_FONTROOT) +
                           uint32_t(slot - simfonts::kFirstRomFont) * simfonts::kMetricBlockSize;
    if (!InDrawable(block, simfonts::kMetricBlockSize)) return CoStep::Fault;
    uint8_t bytes[simfonts::kMetricBlockSize];
    chip.ReadBlock(block, bytes, simfonts::kMetricBlockSize);
    const simfonts::FontMetrics m = simfonts::Font_ParseMetrics(bytes);
    chip.Draw().fontBlock[font] = block;
    // Unlike Co_SetFont, this sets up the bitmap too. No context is saved, so the handle stays
    // current for the words that follow.
    chip.AppendDisplayList(simdl::BitmapHandle(uint32_t(font)));
    chip.AppendDisplayList(simdl::BitmapSource(m.address));
    chip.AppendDisplayList(simdl::BitmapLayout(m.format, m.stride, m.height));
    chip.AppendDisplayList(simdl::BitmapLayoutH(m.stride, m.height));
    chip.AppendDisplayList(simdl::BitmapSize(0, 0, 0, m.maxWidth, m.height));
    chip.AppendDisplayList(simdl::BitmapSizeH(m.maxWidth, m.height));
    return CoStep::Done;
}

CoStep Co_SetBase(ChipModel& chip, const CoCall& call) {
    const int64_t base = call.args[0];
    // Co_Number divides by the base, so 0 must never be stored; 36 is the most that the digits 0-9
    // and a-z can show.
    if (base < 2 || base > 36) return CoStep::Fault;
    chip.Draw().base = uint32_t(base);
    return CoStep::Done;
}
