// Our stand-in for the panel's touch-engine program: 2032 bytes of made-up
// engine code, and its zlib stream of exactly 1116 bytes, from which the
// 1172-byte touch patch in bus/TouchPatch.cpp is generated.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kTouchProgramBytes = 2032;
constexpr uint32_t kTouchProgramStreamBytes = 1116;

struct TouchProgram {
    uint32_t seed = 0; // what the search settled on
    uint32_t denseWords = 0;
    std::vector<uint8_t> program; // 2032 bytes
    std::vector<uint8_t> stream;  // its zlib stream, 1116 bytes
};

// The program for a given seed and number of dense (hard to compress) words.
std::vector<uint8_t> TouchProgram_Build(uint32_t seed, uint32_t denseWords);

// Searches seeds and dense-word counts until the zlib stream (level 9) is
// exactly 1116 bytes.  Deterministic for one zlib.
bool TouchProgram_Generate(TouchProgram& out);

// The whole 1172-byte patch around a stream.
std::vector<uint8_t> TouchProgram_Patch(const std::vector<uint8_t>& stream);
