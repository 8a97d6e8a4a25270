// The slot table of a kind that overrides only `render`: every other slot is
// the default, which forwards to the children.
#pragma once

#include "Widget.h"

template <void (*render)(Widget*)>
const WidgetSlots kRenderSlots = {Widget_DefaultInitialize,
                                  Widget_DefaultStart,
                                  Widget_DefaultEnable,
                                  Widget_DefaultUpdate,
                                  render,
                                  Widget_DefaultIdle,
                                  Widget_DefaultDisable,
                                  Widget_DefaultEnd};
