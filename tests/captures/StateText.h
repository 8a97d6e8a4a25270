#pragma once

// A DisplayState as text, against the record it started from: each inbound
// message whose destinations changed is written back as the status line
// that would store the values now held, then the values the parser derives
// or reads from data files.  Messages whose fields all kept their start
// values are left out, so the text stays short.

#include <string>

#include "DisplayState.h"

std::string StateText(const DisplayState& state, const DisplayState& start);
