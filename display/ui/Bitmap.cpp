/*
 * Loads pictures and palettes into graphics memory on first use, ties them to the chip's 32 bitmap
 * handles and emits the display-list words that draw them. A draw call binds the picture and its
 * optional layer, sets colour and draw size, then picks one of three drawing paths by format. The
 * handle table remembers across frames what each handle was set up for, while the per-frame used
 * marks in the display-list state keep a handle from being given away twice in one frame. Setting
 * up a new bitmap handle works only in the render phase.
 */
#include "Bitmap.h"

#include <cstdio>

#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "FontHeights.h"
#include "FramePhase.h"
#include "GfxContext.h"
#include "GpuAlloc.h"
#include "ResourceStream.h"

namespace {

constexpr int kHandleCount = 32;

// What a chip handle was last set up for. The entry outlives the frame and is trusted only while
// owner and allocation both still match.
struct HandleEntry {
    const BitmapInfo* owner; // none for a font
    uint32_t allocation; // owner's handle at binding; fonts: slot 64, font number in the high half
    // Group of 128 cells the handle's source address currently points at.
    uint8_t page;
    // Set by Bitmap_SetDrawSize, so that the next plain draw knows it must put the natural size
    // back.
    uint8_t sizeOverridden;
};

HandleEntry g_handles[kHandleCount];
// Last handle given to each font. It is only a hint: Font_BindHandle checks the table entry before
// using it.
uint8_t g_fontMap[kFontCount];

uint8_t* Used() {
    return Dl_State()->handleUsed;
}

// Font 20 gives 0x00140040, which keeps two fonts' entries apart although neither has an owner.
uint32_t FontAllocation(int font) {
    return kGpuAllocNone | static_cast<uint32_t>(font) << 16;
}

// Lowest handle (not the scratch one) not yet claimed in this frame, or the
// scratch handle when all are.
uint8_t FreeHandle() {
    // Only this frame's marks count. A handle set up in an earlier frame may be taken over, and
    // its former owner then fails the match in Bitmap_BindHandle and binds anew.
    for (uint8_t h = 0; h < kHandleCount; ++h) {
        if (h != BITMAP_SCRATCH_HANDLE && !Used()[h]) return h;
    }
    return BITMAP_SCRATCH_HANDLE;
}

// The scratch handle stays unmarked, as it may be set up several times within one frame.
void MarkUsed(uint8_t h) {
    if (h != BITMAP_SCRATCH_HANDLE) Used()[h] = 1;
}

// Returns 0 on failure. Image formats are tested first, so the compressed flag has no effect on
// JPEG and PNG.
int StreamAsset(const BitmapInfo* info, uint32_t address, const char* path) {
    HalContext* ctx = Gfx_Hal();
    if (info->format == BITMAP_JPEG || info->format == BITMAP_PNG)
        return Resource_LoadImage(ctx, address, path);
    if (info->compressed) return Resource_LoadInflate(ctx, address, path);
    return Resource_LoadRaw(ctx, address, path);
}

// Pictures that are not persistent are allocated with the auto-free flag, so an allocation handle
// must be resolved to an address again before each use.
uint16_t FlagsFor(const BitmapInfo* info) {
    return info->persistent ? 0 : kGpuAllocAutoFree;
}

// Formats that exist only in this program are mapped to chip formats: two-layer cells are bound as
// L1, images as RGB565.
uint16_t ChipFormat(int32_t format) {
    if (format == BITMAP_TWO_LAYER) return BITMAP_L1;
    if (format == BITMAP_JPEG || format == BITMAP_PNG) return BITMAP_RGB565;
    return static_cast<uint16_t>(format);
}

// Switches the handle's cell page when the cell lies on another one.
void SelectPage(uint8_t handle, int32_t cell) {
    if (handle >= kHandleCount) return;
    HandleEntry& e = g_handles[handle];
    // The chip's cell number has 7 bits. Cell 300 becomes page 2 and cell 44, since 300 = 2 * 128
    // + 44.
    uint8_t page = static_cast<uint8_t>((cell >> 7) & 0xFF);
    // Fonts have no owner and are not paged.
    if (page == e.page || !e.owner) return;
    // The source address applies to the selected handle, so the selection must come first.
    Dl_BitmapHandle(handle);
    int32_t address = GpuAlloc_Address(GpuAlloc_Instance(), e.allocation);
    if (address < 0) return;
    // One page is 128 cells of stride * height bytes. With stride 100 and height 50, page 2 starts
    // at 10000 * 128 = 1280000 bytes. The mask keeps the offset below 4 MiB.
    uint32_t offset =
        (static_cast<uint32_t>(e.owner->stride * e.owner->height * page) & 0x7FFF) * 128;
    Gfx_EmitDl(dl::BitmapSource(static_cast<uint32_t>(address) + offset));
    e.page = page;
}

void RestoreDrawSize(uint8_t handle) {
    if (handle >= kHandleCount) return;
    HandleEntry& e = g_handles[handle];
    if (!e.sizeOverridden || !e.owner) return;
    Bitmap_SetDrawSize(handle, e.owner->width, e.owner->height);
    // Cleared after the call, because Bitmap_SetDrawSize sets the flag itself.
    e.sizeOverridden = 0;
}

// Draws the cell four times, once per palette byte: the first pass stores alpha in the frame
// buffer, the next three blend red, green and blue by that stored alpha. The palette bytes lie in
// the order blue, green, red, alpha.
void DrawPaletted(int32_t x, int32_t y, uint8_t h, int32_t cell, int32_t palette) {
    uint32_t p = static_cast<uint32_t>(palette);
    // Transparent pixels must pass too, or the old destination alpha would remain under them and
    // the colour passes would blend with it.
    Gfx_EmitDl(dl::AlphaFunction(dl::ALWAYS, 0));
    Gfx_EmitDl(dl::BlendFunc(dl::ONE, dl::ZERO));
    Gfx_EmitDl(dl::ColorMask(0, 0, 0, 1));
    Dl_PaletteSource(p + 3);
    Bitmap_DrawCell(x, y, h, cell);
    Gfx_EmitDl(dl::BlendFunc(dl::DST_ALPHA, dl::ONE_MINUS_DST_ALPHA));
    static const struct {
        uint8_t r, g, b;
        uint32_t offset;
    } kChannels[] = {{1, 0, 0, 2}, {0, 1, 0, 1}, {0, 0, 1, 0}};
    for (const auto& c : kChannels) {
        Gfx_EmitDl(dl::ColorMask(c.r, c.g, c.b, 0));
        Dl_PaletteSource(p + c.offset);
        Bitmap_DrawCell(x, y, h, cell);
    }
}

// Combines two one-bit cells into a four-level alpha and uses it to mix two colour cells. The
// alphas 0x55 and 0xAA add up to 0, 85, 170 or 255. A pixel set only in the first cell has alpha
// 85, so it gets one third of colour cell c + o and two thirds of colour cell c.
void DrawTwoLayer(int32_t x, int32_t y, uint8_t h, uint8_t l, int32_t c, int32_t o) {
    Gfx_EmitDl(dl::BlendFunc(dl::ONE, dl::ZERO));
    Dl_ColorA(0x55);
    Bitmap_DrawCell(x, y, h, c);
    Gfx_EmitDl(dl::BlendFunc(dl::ONE, dl::ONE));
    Dl_ColorA(0xAA);
    Bitmap_DrawCell(x, y, h, c + o);
    // From here on alpha is only read. The next pass has a zero destination factor, so it replaces
    // the colours left by the two alpha passes.
    Gfx_EmitDl(dl::ColorMask(1, 1, 1, 0));
    // The colour cells have a quarter of the resolution in each direction, so they are enlarged by
    // 4.0 in 16.16.
    CoCmd_Scale(4 << 16, 4 << 16);
    CoCmd_SetMatrix();
    Gfx_EmitDl(dl::BlendFunc(dl::DST_ALPHA, dl::ZERO));
    Bitmap_DrawCell(x, y, l, c + o);
    Gfx_EmitDl(dl::BlendFunc(dl::ONE_MINUS_DST_ALPHA, dl::ONE));
    Bitmap_DrawCell(x, y, l, c);
}

// The part shared by plain and scaled drawing, after BEGIN(BITMAPS).
void DrawBody(int32_t x, int32_t y, BitmapInfo* info, uint8_t h, uint8_t l, int32_t cell,
              int32_t layerWidth, int32_t layerHeight) {
    if (info->format == BITMAP_PALETTED8) {
        Dl_Save();
        DrawPaletted(x, y, h, cell, Bitmap_LoadPalette(info));
        if (l != BITMAP_NO_HANDLE) DrawPaletted(x, y, l, cell, Bitmap_LoadPalette(info->layer));
        Dl_Restore();
    } else if (info->format == BITMAP_TWO_LAYER && l != BITMAP_NO_HANDLE) {
        // The draw size is in screen pixels; with the layer's own small size the enlarged colour
        // cells would be cut off.
        Bitmap_SetDrawSize(l, layerWidth, layerHeight);
        Dl_Save();
        DrawTwoLayer(x, y, h, l, cell, info->layerCellOffset);
        // The matrix lives in the co-processor, where restoring the display-list context does not
        // reset it.
        CoCmd_LoadIdentity();
        Dl_Restore();
    } else {
        Bitmap_DrawCell(x, y, h, cell);
        if (l != BITMAP_NO_HANDLE) Bitmap_DrawCell(x, y, l, cell);
    }
}

// A zero divisor gives 1 or -1 by the sign of the dividend instead of a division fault. The 64-bit
// dividend leaves room for sizes shifted left by 16.
int32_t Quotient(int64_t dividend, int64_t divisor) {
    if (divisor == 0) return dividend >= 0 ? 1 : -1;
    return static_cast<int32_t>(dividend / divisor);
}

} // namespace

BitmapInfo Bitmap_Argb1555(int32_t width, int32_t height, const char* file) {
    BitmapInfo info{};
    info.width = width;
    info.height = height;
    info.stride = width * 2;
    info.format = BITMAP_ARGB1555;
    info.size = width * height * 2;
    info.file = file;
    info.allocation = kGpuAllocNone;
    info.handle = -1;
    info.paletteAllocation = kGpuAllocNone;
    info.persistent = 1;
    return info;
}

void Bitmap_ResetHandles() {
    for (auto& e : g_handles)
        e = HandleEntry{nullptr, 0, 0, 0};
    for (auto& f : g_fontMap)
        f = BITMAP_NO_HANDLE;
}

// Returns the graphics memory address, or -1. A picture that is still allocated is not streamed
// again.
int32_t Bitmap_Load(BitmapInfo* info) {
    if (!info) {
        std::printf("Bitmap info is NULL\n");
        return -1;
    }
    GpuAlloc* ga = GpuAlloc_Instance();
    int32_t address = GpuAlloc_Address(ga, info->allocation);
    if (address >= 0) return address;
    if (!info->file) return -1;
    info->allocation = GpuAlloc_Alloc(ga, static_cast<uint32_t>(info->size), FlagsFor(info));
    address = GpuAlloc_Address(ga, info->allocation);
    if (address < 0) {
        std::printf("Unable to allocate space for bitmap\n");
        return -1;
    }
    std::printf("Allocated space for bitmap %s\n", info->file);
    if (!StreamAsset(info, static_cast<uint32_t>(address), info->file)) {
        std::printf("Failed to load bitmap from file\n");
        // Gives the space back, so that a later call tries the file again instead of finding an
        // address without a picture.
        GpuAlloc_Free(ga, info->allocation);
        info->allocation = kGpuAllocNone;
        return -1;
    }
    if (info->secondFile &&
        !StreamAsset(info, static_cast<uint32_t>(address + info->size / 2), info->secondFile)) {
        return -1;
    }
    return address;
}

// Returns -1 also for a picture without a palette file, which is no error for the caller.
int32_t Bitmap_LoadPalette(BitmapInfo* info) {
    if (!info) {
        std::printf("Bitmap info is NULL\n");
        return -1;
    }
    GpuAlloc* ga = GpuAlloc_Instance();
    int32_t address = GpuAlloc_Address(ga, info->paletteAllocation);
    if (address >= 0) return address;
    if (!info->paletteFile) return -1;
    uint32_t size;
    switch (info->format) {
    case BITMAP_PALETTED565:
    case BITMAP_PALETTED4444:
        // 256 entries of two bytes.
        size = 512;
        break;
    case BITMAP_PALETTED8:
        // 256 entries of four bytes.
        size = 1024;
        break;
    default:
        std::printf("Unknown palette format, cannot load\n");
        return -1;
    }
    info->paletteAllocation = GpuAlloc_Alloc(ga, size, FlagsFor(info));
    address = GpuAlloc_Address(ga, info->paletteAllocation);
    if (address < 0) {
        std::printf("Unable to allocate space for bitmap palette\n");
        return -1;
    }
    std::printf("Allocated space for bitmap palette\n");
    if (!Resource_LoadRaw(Gfx_Hal(), static_cast<uint32_t>(address), info->paletteFile)) {
        GpuAlloc_Free(ga, info->paletteAllocation);
        info->paletteAllocation = kGpuAllocNone;
        return -1;
    }
    return address;
}

// Moves the streaming ahead of the first draw. No handle is bound, so this does not depend on the
// render phase.
void Bitmap_Preload(BitmapInfo* info) {
    Bitmap_Load(info);
    Bitmap_LoadPalette(info);
}

// Reuses the picture's last handle if the table still matches, otherwise sets up a free one.
// Callers must check for BITMAP_NO_HANDLE.
uint8_t Bitmap_BindHandle(BitmapInfo* info) {
    int32_t address = Bitmap_Load(info);
    if (address < 0) return BITMAP_NO_HANDLE;
    int32_t cached = info->handle;
    // The owner check catches a handle given to another picture, the allocation check a picture
    // loaded again since. The scratch handle is set up anew each time, as the co-processor may
    // have changed it.
    if (cached >= 0 && cached < kHandleCount && cached != BITMAP_SCRATCH_HANDLE &&
        g_handles[cached].owner == info && g_handles[cached].allocation == info->allocation) {
        Used()[cached] = 1;
        return static_cast<uint8_t>(cached);
    }
    if (FramePhase_Get() != FRAME_PHASE_RENDER) {
        std::printf("Warning: Can only setup bitmap during render pass\n");
        return BITMAP_NO_HANDLE;
    }
    uint8_t h = FreeHandle();
    g_handles[h].owner = info;
    g_handles[h].allocation = info->allocation;
    std::printf("Use handle %i, addr %i, gpu alloc %i, %i, file %s\n", h, static_cast<int>(address),
                static_cast<int>(info->allocation & 0xFFFF),
                static_cast<int>(info->allocation >> 16), info->file ? info->file : "");
    info->handle = h;
    // CMD_SETBITMAP configures whichever handle is selected.
    Dl_BitmapHandle(h);
    CoCmd_SetBitmap(static_cast<uint32_t>(address), ChipFormat(info->format),
                    static_cast<uint16_t>(info->width), static_cast<uint16_t>(info->height));
    g_handles[h].page = 0;
    g_handles[h].sizeOverridden = 0;
    MarkUsed(h);
    int32_t palette = Bitmap_LoadPalette(info);
    // PALETTED8 is left out because DrawPaletted selects a palette byte for each pass.
    if (palette >= 0 && info->format != BITMAP_PALETTED8)
        Dl_PaletteSource(static_cast<uint32_t>(palette));
    return h;
}

// Numbers outside the ROM font range come back unchanged and serve as the handle themselves.
int Font_BindHandle(int font) {
    if (font < ROM_FONT_FIRST || font > ROM_FONT_LAST) return font;
    uint8_t mapped = g_fontMap[font];
    if (mapped < kHandleCount && mapped != BITMAP_SCRATCH_HANDLE && !g_handles[mapped].owner &&
        g_handles[mapped].allocation == FontAllocation(font)) {
        Used()[mapped] = 1;
        return mapped;
    }
    uint8_t h = FreeHandle();
    g_handles[h] = HandleEntry{nullptr, FontAllocation(font), 0, 0};
    std::printf("Use handle %i, font %i\n", h, font);
    g_fontMap[font] = h;
    CoCmd_RomFont(h, static_cast<uint32_t>(font));
    // CMD_ROMFONT leaves this handle selected in the display list.
    Dl_Current()->handle = h;
    MarkUsed(h);
    return h;
}

void Bitmap_SelectCell(uint8_t handle, int32_t cell) {
    Dl_BitmapHandle(handle);
    SelectPage(handle, cell);
    Dl_Cell(static_cast<uint8_t>(cell & 0x7F));
}

// The short vertex form holds only coordinates 0 to 511 but carries handle and cell. Others, such
// as x = -5, need the long form, with whole-pixel units, handle and cell set beforehand.
void Bitmap_DrawCell(int32_t x, int32_t y, uint8_t handle, int32_t cell) {
    if (x >= 0 && x < 512 && y >= 0 && y < 512) {
        SelectPage(handle, cell);
        Gfx_EmitDl(dl::Vertex2ii(static_cast<uint32_t>(x), static_cast<uint32_t>(y), handle,
                                 static_cast<uint32_t>(cell & 0x7F)));
        return;
    }
    Dl_VertexFormat(0);
    Bitmap_SelectCell(handle, cell);
    Gfx_EmitDl(dl::Vertex2f(x, y));
}

void Bitmap_SetDrawSize(uint8_t handle, int32_t width, int32_t height, bool bilinear) {
    Dl_BitmapHandle(handle);
    uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    Gfx_EmitDl(dl::BitmapSize(bilinear ? dl::BILINEAR : dl::NEAREST, dl::BORDER, dl::BORDER, w, h));
    // BITMAP_SIZE holds only the low 9 bits of each dimension; this word supplies the rest, such
    // as the 512 in a width of 600.
    Gfx_EmitDl(dl::BitmapSizeH(w, h));
    if (handle < kHandleCount) g_handles[handle].sizeOverridden = 1;
}

void Bitmap_Draw(int32_t x, int32_t y, BitmapInfo* info, int32_t cell, uint32_t argb) {
    uint8_t h = Bitmap_BindHandle(info);
    if (h == BITMAP_NO_HANDLE) return;
    // A layer that cannot be bound is left out, and the picture is drawn without it.
    uint8_t l = info->layer ? Bitmap_BindHandle(info->layer) : BITMAP_NO_HANDLE;
    RestoreDrawSize(h);
    Dl_ColorRgb(argb & 0xFFFFFF);
    Dl_ColorA(static_cast<uint8_t>(argb >> 24));
    Gfx_EmitDl(dl::Begin(dl::BITMAPS));
    DrawBody(x, y, info, h, l, cell, info->width, info->height);
}

void Bitmap_DrawScaled(int32_t x, int32_t y, BitmapInfo* info, int32_t cell, uint32_t argb,
                       int32_t scaleX, int32_t scaleY, int32_t translateX, int32_t translateY,
                       int32_t boxWidth, int32_t boxHeight) {
    uint8_t h = Bitmap_BindHandle(info);
    if (h == BITMAP_NO_HANDLE) return;
    uint8_t l = info->layer ? Bitmap_BindHandle(info->layer) : BITMAP_NO_HANDLE;
    // The draw size is the whole box, which clips the scaled picture to it.
    Bitmap_SetDrawSize(h, boxWidth, boxHeight);
    if (l != BITMAP_NO_HANDLE) Bitmap_SetDrawSize(l, boxWidth, boxHeight);
    Dl_ColorRgb(argb & 0xFFFFFF);
    Dl_ColorA(static_cast<uint8_t>(argb >> 24));
    Dl_Save();
    // Translating before scaling keeps the offset in screen pixels, not multiplied by the scale.
    CoCmd_Translate(translateX, translateY);
    CoCmd_Scale(scaleX, scaleY);
    CoCmd_SetMatrix();
    Gfx_EmitDl(dl::Begin(dl::BITMAPS));
    DrawBody(x, y, info, h, l, cell, boxWidth, boxHeight);
    CoCmd_LoadIdentity();
    Dl_Restore();
}

void Bitmap_DrawInBox(BitmapInfo* info, int32_t cell, uint32_t argb, int32_t boxX, int32_t boxY,
                      int32_t boxWidth, int32_t boxHeight, BitmapPlacement shown,
                      uint8_t alphaRef) {
    if (alphaRef != 0) {
        Gfx_EmitDl(dl::AlphaFunction(dl::GEQUAL, alphaRef));
    } else {
        Gfx_EmitDl(dl::AlphaFunction(dl::ALWAYS, 0));
    }
    // At natural size no matrix is needed, and the scissor is set only when the picture sticks out
    // of the box.
    if (shown.width == info->width && shown.height == info->height) {
        int32_t x = boxX + shown.x, y = boxY + shown.y;
        bool inside = shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= boxWidth &&
                      shown.y + shown.height <= boxHeight;
        if (inside) {
            Bitmap_Draw(x, y, info, cell, argb);
        } else {
            DlRect previous = Dl_ScissorPush(
                DlRect{static_cast<int16_t>(boxX), static_cast<int16_t>(boxY),
                       static_cast<int16_t>(boxWidth), static_cast<int16_t>(boxHeight)});
            Bitmap_Draw(x, y, info, cell, argb);
            Dl_ScissorSet(previous);
        }
    } else {
        // A picture 100 pixels wide shown at 150 gives 98304, which is 1.5 in 16.16.
        int32_t scaleX = Quotient(static_cast<int64_t>(shown.width) << 16, info->width);
        int32_t scaleY = Quotient(static_cast<int64_t>(shown.height) << 16, info->height);
        Bitmap_DrawScaled(boxX, boxY, info, cell, argb, scaleX, scaleY, shown.x * 65536,
                          shown.y * 65536, boxWidth, boxHeight);
    }
    // Leaves the alpha test off for whatever is drawn next.
    Gfx_EmitDl(dl::AlphaFunction(dl::ALWAYS, 0));
}

BitmapSize Bitmap_FitSize(BitmapSize box, BitmapSize natural, int mode) {
    if (mode == 0) return natural;
    if (mode == 3) return box;
    int32_t boxAspect = Quotient(static_cast<int64_t>(box.width) << 16, box.height);
    int32_t naturalAspect = Quotient(static_cast<int64_t>(natural.width) << 16, natural.height);
    if (boxAspect == naturalAspect) return box;
    // True when the height decides the size. A 100x100 picture in a 200x100 box becomes 100x100
    // with mode 2, and 200x200 with mode 1.
    if ((boxAspect < naturalAspect) != (mode == 2)) {
        return BitmapSize{
            Quotient(static_cast<int64_t>(natural.width) * box.height, natural.height), box.height};
    }
    return BitmapSize{box.width,
                      Quotient(static_cast<int64_t>(natural.height) * box.width, natural.width)};
}

// Alignment 9 is centre horizontally and end vertically: 100x50 in a 200x100 box lands at 50, 50.
// A picture larger than the box gets a negative offset for centre and end, while fill keeps offset
// 0 and takes the box's size.
BitmapPlacement Bitmap_Align(BitmapSize box, BitmapSize displayed, int alignment) {
    BitmapPlacement p{0, 0, displayed.width, displayed.height};
    switch (alignment & 3) {
    case 1:
        p.x = (box.width - displayed.width) / 2;
        break;
    case 2:
        p.x = box.width - displayed.width;
        break;
    case 3:
        p.width = box.width;
        break;
    default:
        break;
    }
    switch ((alignment >> 2) & 3) {
    case 1:
        p.y = (box.height - displayed.height) / 2;
        break;
    case 2:
        p.y = box.height - displayed.height;
        break;
    case 3:
        p.height = box.height;
        break;
    default:
        break;
    }
    return p;
}
