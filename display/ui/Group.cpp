/*
 * Sets up two containers that start at 50 by 50. The plain group keeps the slots from Widget_Init,
 * while the tag group swaps in a render slot that asks its callback for a tag each frame.
 */
#include "Group.h"

#include "DlWords.h"
#include "GfxContext.h"
#include "KindIds.h"

namespace {

uint8_t DefaultTag(void*) {
    return 255;
}

void TagGroupRender(Widget* w) {
    TagGroup* g = reinterpret_cast<TagGroup*>(w);
    Gfx_EmitDl(dl::Tag(g->tag(w->owner)));
    Widget_DefaultRender(w);
    // Without this, whatever is drawn after the group would still carry its tag.
    Gfx_EmitDl(dl::Tag(255));
}

const WidgetSlots kTagGroupSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  Widget_DefaultUpdate,
    TagGroupRender,           Widget_DefaultIdle,  Widget_DefaultDisable, Widget_DefaultEnd};

} // namespace

void Group_Init(Group* group) {
    Widget_Init(&group->base);
    group->base.kind = kKindGroup;
    group->base.localWidth = 50;
    group->base.localHeight = 50;
}

void TagGroup_Init(TagGroup* group) {
    Widget_Init(&group->base);
    group->base.kind = kKindTagGroup;
    group->base.slots = &kTagGroupSlots;
    group->base.localWidth = 50;
    group->base.localHeight = 50;
    group->tag = DefaultTag;
}
