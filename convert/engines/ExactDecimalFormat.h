// printf's "%.Nf" and "%.Ne" of a double by exact integer arithmetic.
#pragma once

// Writes what snprintf(text, ..., "%.Nf", value) writes (N = precision, at
// most 17) when the value times 10^N, rounded, fits in 64 bits; text must
// hold 32 bytes. Returns the length, or -1 (nothing written) for values it
// does not take: infinities, NaNs, magnitudes that large, bigger precisions.
int FixedDecimalFormat(double value, int precision, char* text);

// Writes what snprintf(text, ..., "%.Ne", value) writes (N at most 17) when
// the decimal exponent lies between N - 17 and N (zero always does); text
// must hold 32 bytes. Returns the length, or -1 (nothing written) for the
// values it does not take: infinities, NaNs, magnitudes outside that range.
int ScientificDecimalFormat(double value, int precision, char* text);
