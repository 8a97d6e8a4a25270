#pragma once

// Byte streams with which the stand-in service misbehaves on purpose.

#include <string>
#include <utility>
#include <vector>

// `count` bytes of noise in which every byte value occurs (NUL and "@"
// too), then "\n", so that a line the noise opened ends before what follows.
std::string FaultTraffic_Noise(int count, unsigned seed);

// The line (with "\n") cut in two at every byte boundary, one pair per
// boundary: {head, tail}.  "{k}" in the line becomes the boundary as four
// digits, so that every copy is told apart.
std::vector<std::pair<std::string, std::string>> FaultTraffic_SplitAll(const std::string& line);

// The line with "{n}" replaced by `number` as six digits.
std::string FaultTraffic_Numbered(const std::string& line, int number);
