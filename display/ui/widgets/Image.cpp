/*
 * Draws one bitmap cell scaled, fitted and aligned in the widget's box, then lets the widget's
 * local size follow the drawn size where autoSize asks for it. Render does all of this in one
 * pass: the natural size is scaled, fitted to the box, aligned and drawn, and then used for
 * resizing. Without a bitmap the drawing and the resizing are both skipped.
 */
#include "Image.h"

#include "KindIds.h"
#include "Properties.h"

namespace {

int32_t Ratio16(int32_t a, int32_t b) {
    // A quotient in 16.16: 300 over 200 gives 98304, which is 1.5. The shift is done in 64 bits
    // because a value of 32768 or more would overflow 32. A zero divisor gives 0 rather than a
    // fault.
    return b == 0 ? 0 : static_cast<int32_t>((static_cast<int64_t>(a) << 16) / b);
}

void Render(Widget* w) {
    Image* image = reinterpret_cast<Image*>(w);
    BitmapCell cell = image->bitmap(w->owner);
    if (cell.info) {
        BitmapInfo* info = cell.info;
        // A scale of 0x18000 is 1.5, so a bitmap 100 wide counts as 150 before fitting; fractions
        // are dropped.
        BitmapSize natural{
            static_cast<int32_t>((static_cast<int64_t>(info->width) * image->scaleX) >> 16),
            static_cast<int32_t>((static_cast<int64_t>(info->height) * image->scaleY) >> 16)};
        BitmapSize box{w->width, w->height};
        BitmapSize shown = Bitmap_FitSize(box, natural, image->scaling);
        BitmapPlacement place = Bitmap_Align(box, shown, image->alignment);
        Bitmap_DrawInBox(info, cell.cell, image->colour(w->owner), w->x, w->y, w->width, w->height,
                         place, image->alphaRef);
        // In this mode the size follows the proportions of the drawn picture, not its pixels:
        // shown at 200 by 100 in a box 50 high, the ratio 2 gives a local width of 100.
        if (image->scaling == 2) {
            if (image->autoSize & 1) {
                Widget_SetLocalWidth(
                    w, static_cast<int16_t>(
                           (static_cast<int64_t>(Ratio16(shown.width, shown.height)) * w->height) >>
                           16));
            }
            if (image->autoSize & 2) {
                Widget_SetLocalHeight(
                    w, static_cast<int16_t>(
                           (static_cast<int64_t>(Ratio16(shown.height, shown.width)) * w->width) >>
                           16));
            }
        } else {
            if (image->autoSize & 1) Widget_SetLocalWidth(w, static_cast<int16_t>(shown.width));
            if (image->autoSize & 2) Widget_SetLocalHeight(w, static_cast<int16_t>(shown.height));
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

void Image_Init(Image* image) {
    Widget_Init(&image->base);
    image->base.kind = kKindImage;
    image->base.slots = &kSlots;
    image->base.localX = 70;
    image->base.localY = 92;
    image->base.localWidth = 100;
    image->base.localHeight = 100;
    image->colour = prop::OpaqueWhite;
    image->bitmap = prop::NoBitmap;
    image->alignment = 0;
    image->scaling = 0;
    image->autoSize = 3;
    image->scaleX = 0x10000;
    image->scaleY = 0x10000;
    image->alphaRef = 1;
}
