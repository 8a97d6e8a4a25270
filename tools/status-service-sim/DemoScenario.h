#pragma once

// The built-in demo: every status keyword the display knows, then a slowly
// moving receiver, satellites coming and going, the battery draining, the
// clock ticking and the icons changing, one update a second, over and over.

#include <string>

std::string DemoScenario_Text();
