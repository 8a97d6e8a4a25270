// The converter's built-in self-test (-t) and its reporting helpers.
#pragma once

#include <cstdint>
#include <cstdio>

// Feeds data through a fresh framer and, for each complete frame, checks its
// checksum and converts it both ways, reporting each step on out.  Returns
// the number of problems found (bad checksums, conversion errors, lengths
// other than expected, fields that did not come back identical).
int checkMessage(FILE* out, const uint8_t* data, int length, int expectedLength);

// Prints each field (texts split at separator) that differs between a and b.
// Returns the number of differing fields.
int reportFieldDifferences(FILE* out, const char* a, const char* b, char separator);

// Runs every built-in sample; returns the total of checkMessage's problems.
int QuillonSelfTest_Run(FILE* out);
