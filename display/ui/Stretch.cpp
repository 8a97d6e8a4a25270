/*
 * Sets up a plain widget with default slots and weight 1.
 */
#include "Stretch.h"

#include "KindIds.h"

void Stretch_Init(Stretch* stretch) {
    Widget_Init(&stretch->base);
    stretch->base.kind = kKindStretch;
    stretch->base.localWidth = 50;
    stretch->base.localHeight = 50;
    stretch->weight = 1;
}
