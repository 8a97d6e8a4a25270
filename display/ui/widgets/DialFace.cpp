/*
 * Draws a ring of ticks and a number, and keeps the child knob centred inside the ring. Update and
 * Render both take the knob's square from DialFace_KnobRect, so the ticks stay fitted to the knob
 * whatever the size of the face. Ticks, mark and value are read through callbacks at each render.
 */
#include "DialFace.h"

#include <cmath>

#include "Bitmap.h"
#include "CoCmd.h"
#include "DlState.h"
#include "Draw.h"
#include "KindIds.h"
#include "Properties.h"

namespace {

int Twelve(void*) {
    return 12;
}
int None(void*) {
    return -1;
}
int32_t Zero32(void*) {
    return 0;
}

void Update(Widget* w) {
    int16_t x, y, side;
    DialFace_KnobRect(w, &x, &y, &side);
    // Every active child gets the same square, so two active children would lie on top of each
    // other.
    for (Widget* c = w->firstChild; c; c = c->next)
        if (Widget_Has(c, kWidgetActive)) Widget_MoveTo(c, x, y, side, side);
    w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty); // placed here, not spread
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    DialFace* face = reinterpret_cast<DialFace*>(w);
    void* owner = face->base.owner;
    const Theme* theme = Theme_OrCurrent(face->theme(owner));
    int16_t x, y, side;
    DialFace_KnobRect(w, &x, &y, &side);
    // The centre is kept in sixteenths of a pixel, so an odd side keeps its half pixel: side 81
    // adds 648, which is 40.5 pixels.
    int32_t cx16 = x * 16 + side * 8, cy16 = y * 16 + side * 8;
    int ticks = face->ticks(owner);
    if (ticks > kDialFaceMaxTicks) ticks = kDialFaceMaxTicks;
    int marked = face->marked(owner);
    // Step 0 at the top, like the knob's own zero, then clockwise.
    for (int i = 0; i < ticks; ++i) {
        // Screen y grows downwards, so the half subtracted puts tick 0 at the top: with 12 ticks,
        // i = 3 gives angle 0, pointing right. With no ticks the loop is skipped and nothing is
        // divided by zero.
        double a = (i * 2.0 / ticks - 0.5) * M_PI;
        double inner = (side * 0.5 + 2) * 16, outer = (side * 0.5 + kDialFaceTick) * 16;
        uint32_t rgb = i == marked ? theme->primary : theme->secondary;
        Draw_Line16(
            cx16 + std::lround(std::cos(a) * inner), cy16 + std::lround(std::sin(a) * inner),
            cx16 + std::lround(std::cos(a) * outer), cy16 + std::lround(std::sin(a) * outer),
            i == marked ? 24 : 12, 0xFF000000u | rgb);
    }
    Dl_ColorA(255);
    Dl_ColorRgb(theme->text);
    CoCmd_Number(static_cast<int16_t>(w->x + w->width / 2),
                 static_cast<int16_t>(w->y + w->height - kDialFaceFigures / 2),
                 static_cast<int16_t>(Font_BindHandle(27)), OPT_CENTERX | OPT_CENTERY,
                 face->value(owner));
    Widget_DefaultRender(w);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart,   Widget_DefaultEnable, Update, Render,
    Widget_DefaultIdle,       Widget_DefaultDisable, Widget_DefaultEnd};

} // namespace

void DialFace_KnobRect(const Widget* face, int16_t* x, int16_t* y, int16_t* side) {
    // At the default 96 by 116, h is 96 and s is 80, placed 8 pixels in from the left and top. A
    // face too small for its ticks gets side 0 instead of a negative one.
    int h = face->height - kDialFaceFigures;
    int s = (face->width < h ? face->width : h) - 2 * kDialFaceTick;
    if (s < 0) s = 0;
    *side = static_cast<int16_t>(s);
    *x = static_cast<int16_t>(face->x + (face->width - s) / 2);
    *y = static_cast<int16_t>(face->y + (h - s) / 2);
}

void DialFace_Init(DialFace* face) {
    Widget_Init(&face->base);
    face->base.kind = kKindDialFace;
    face->base.slots = &kSlots;
    face->base.localWidth = 96;
    face->base.localHeight = 116;
    face->theme = prop::CurrentTheme;
    face->ticks = Twelve;
    face->marked = None;
    face->value = Zero32;
}
