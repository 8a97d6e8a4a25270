// The -l listing of every message name the converter knows.
#pragma once

#include <cstdio>

// "%s (%d)\n" per name in table order, then "Total messages = %d\n".
void ConvertListMessages(FILE* out);
