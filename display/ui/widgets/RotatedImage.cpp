/*
 * Draws a bitmap turned about its centre by the co-processor's matrix. Render asks the owner for
 * bitmap, angle and colour, centres a square draw box on the widget and builds the matrix before
 * it emits the cell. Without a bitmap or a free handle the picture is left out, but the default
 * render still runs.
 */
#include "RotatedImage.h"

#include <cmath>

#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

int32_t NoTurn(void*) {
    return 0;
}

void Render(Widget* w) {
    RotatedImage* image = reinterpret_cast<RotatedImage*>(w);
    void* owner = w->owner;
    BitmapCell cell = image->bitmap(owner);
    if (cell.info) {
        uint8_t h = Bitmap_BindHandle(cell.info);
        if (h != BITMAP_NO_HANDLE) {
            // A square box as wide as the diagonal holds every turn.
            int32_t bw = cell.info->width, bh = cell.info->height;
            // A 30 by 40 bitmap has a diagonal of 50, so its box is 50 by 50.
            int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(double(bw * bw + bh * bh))));
            int32_t boxX = w->x + w->width / 2 - side / 2;
            int32_t boxY = w->y + w->height / 2 - side / 2;
            int32_t degrees = image->angle(owner) % 360;
            // The remainder keeps its sign: -90 becomes 270.
            if (degrees < 0) degrees += 360;
            Bitmap_SetDrawSize(h, side, side, true);
            uint32_t argb = image->colour(owner);
            Dl_ColorRgb(argb & 0xFFFFFF);
            Dl_ColorA(static_cast<uint8_t>(argb >> 24));
            Dl_Save();
            CoCmd_LoadIdentity();
            // Read from the last call back: the bitmap's centre moves to the origin, is turned
            // there, then moves to the middle of the box. Angles count 1/65536 turn, so 90 degrees
            // become 16384.
            CoCmd_Translate(side * 65536 / 2, side * 65536 / 2);
            CoCmd_Rotate(degrees * 65536 / 360);
            CoCmd_Translate(-bw * 65536 / 2, -bh * 65536 / 2);
            CoCmd_SetMatrix();
            Gfx_EmitDl(dl::Begin(dl::BITMAPS));
            Bitmap_DrawCell(boxX, boxY, h, cell.cell);
            // The co-processor holds its own matrix, which restoring the display-list state does
            // not reset.
            CoCmd_LoadIdentity();
            Dl_Restore();
        }
    }
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            Widget_DefaultStart,
                            Widget_DefaultEnable,
                            Widget_DefaultUpdate,
                            Render,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            Widget_DefaultEnd};

} // namespace

void RotatedImage_Init(RotatedImage* image) {
    Widget_Init(&image->base);
    image->base.kind = kKindRotatedImage;
    image->base.slots = &kSlots;
    image->base.localWidth = 100;
    image->base.localHeight = 100;
    image->bitmap = prop::NoBitmap;
    image->angle = NoTurn;
    image->colour = prop::OpaqueWhite;
}
