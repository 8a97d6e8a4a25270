// printf's "%.Nf" of a double by exact integer arithmetic.
#pragma once

// Writes what snprintf(text, ..., "%.Nf", value) writes (N = precision, at
// most 17) when the value times 10^N, rounded, fits in 64 bits; text must
// hold 32 bytes. Returns the length, or -1 (nothing written) for values it
// does not take: infinities, NaNs, magnitudes that large, bigger precisions.
int FixedDecimalFormat(double value, int precision, char* text);
