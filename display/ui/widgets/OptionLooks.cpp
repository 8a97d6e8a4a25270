// CheckOption and OptionButton: one record (OptionRecord.h), one drawing.

#include "Bitmap.h"
#include "CheckOption.h"
#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "KindLook.h"
#include "OptionButton.h"
#include "Properties.h"
#include "TouchSlots.h"

namespace {

using DrawMark = void (*)(OptionRecord* option, const Theme* theme);

// The fill is inset by a quarter of the width on each side: a 20 by 20 mark gets a 10 by 10 fill
// at an offset of 5. The inset ignores the height, so the height must be more than half the width
// for a fill to remain.
void SquareMark(OptionRecord* option, const Theme* theme) {
    const Widget* w = &option->base;
    Draw_SunkenPanel(theme->secondary, w->x, w->y, w->width, w->height, 3);
    if (option->selected(w->owner)) {
        int16_t inset = static_cast<int16_t>(w->width / 4);
        Draw_RoundRect16((w->x + inset) * 16, (w->y + inset) * 16, (w->width - 2 * inset) * 16,
                         (w->height - 2 * inset) * 16, 16, 0xFF000000u | theme->primary);
    }
}

// Centre and radius are whole pixels and the radius comes from the smaller side, so 21 by 20 still
// gives 10 and an inner dot of 5.
void RoundMark(OptionRecord* option, const Theme* theme) {
    const Widget* w = &option->base;
    int16_t cx = static_cast<int16_t>(w->x + w->width / 2),
            cy = static_cast<int16_t>(w->y + w->height / 2);
    int16_t r = static_cast<int16_t>((w->width < w->height ? w->width : w->height) / 2);
    Draw_SunkenDot(0xFF000000u | theme->secondary, cx, cy, r);
    if (option->selected(w->owner))
        Draw_Dot(0xFF000000u | theme->primary, cx, cy, static_cast<int16_t>(r / 2));
}

const char* DefaultCaption(void*) {
    return "Option";
}

// The mark is a template argument, not a field, so each kind gets a plain function of its own that
// fits the render slot, and the record needs no pointer to it.
template <DrawMark mark> void Render(Widget* w) {
    OptionRecord* option = reinterpret_cast<OptionRecord*>(w);
    void* owner = w->owner;
    const Theme* theme = Theme_OrCurrent(option->theme(owner));
    Dl_ColorA(255);
    // The tag stays on from here through the caption, so mark and caption both take the tap.
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&option->touch)));
    mark(option, theme);
    Dl_ColorRgb(theme->text);
    CoCmd_Text(static_cast<int16_t>(w->x + w->width + 6),
               static_cast<int16_t>(w->y + w->height / 2),
               static_cast<int16_t>(Font_BindHandle(option->font(owner) & 0xFF)), OPT_CENTERY,
               option->caption(owner));
    Gfx_EmitDl(dl::Tag(255));
    Widget_DefaultRender(w);
}

using Touch = TouchSlots<OptionRecord>;

// One table per mark, alike but for the render slot.
template <DrawMark mark>
const WidgetSlots kSlots = {Widget_DefaultInitialize,
                            Touch::Start,
                            Widget_DefaultEnable,
                            Touch::Update,
                            Render<mark>,
                            Widget_DefaultIdle,
                            Widget_DefaultDisable,
                            Touch::End};

// These values index kLooks, so both lists must keep the same order.
enum Look { kSquare, kRound };
const KindLook kLooks[] = {
    {kKindCheckOption, &kSlots<SquareMark>, 0, 0, 20, 20},
    {kKindOptionButton, &kSlots<RoundMark>, 0, 0, 20, 20},
};

// The look sets kind, slots and rectangle; the callbacks that follow are the same for both kinds.
void Init(OptionRecord* option, Look look) {
    KindLook_Init(&option->base, kLooks[look]);
    option->theme = prop::CurrentTheme;
    option->font = prop::Font27;
    option->caption = DefaultCaption;
    option->selected = prop::Zero;
    option->onTap = prop::Nothing;
    TouchTag_Init(&option->touch, option);
    option->touch.onTap = Touch::ForwardTap;
}

} // namespace

void CheckOption_Init(CheckOption* option) {
    Init(option, kSquare);
}

void OptionButton_Init(OptionButton* option) {
    Init(option, kRound);
}
