// Plain grouping container (default slots), and a group drawn under one
// touch tag.
#pragma once

#include <cstdint>

#include "Widget.h"

struct Group {
    Widget base;
};

struct TagGroup {
    Widget base;
    uint8_t (*tag)(void* owner);
};

void Group_Init(Group* group);
void TagGroup_Init(TagGroup* group);
