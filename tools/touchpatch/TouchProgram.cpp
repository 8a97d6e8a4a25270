/*
 * Makes a filler program whose zlib stream has one exact length, and wraps such a stream in
 * command words. TouchProgram_Build puts hard-to-compress words before a repeating pattern,
 * TouchProgram_Generate varies the seed and the share of hard words until the compressed size
 * fits, and TouchProgram_Patch adds the fixed words around the result. Nothing is kept between
 * calls.
 */
#include "TouchProgram.h"

#include <zlib.h>

namespace {

// Lowest byte first: 0x302020 goes out as 20 20 30 00.
void PutWord(std::vector<uint8_t>& out, uint32_t w) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

// Empty on failure; the search then sees a size of 0, which is under the target, and goes on.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), 9) != Z_OK) return {};
    out.resize(size);
    return out;
}

} // namespace

std::vector<uint8_t> TouchProgram_Build(uint32_t seed, uint32_t denseWords) {
    std::vector<uint8_t> program;
    // xorshift never leaves zero, so the + 1 lets even seed 0 start from 1.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        // xorshift32: every bit varies, so these words hardly compress.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    const uint32_t words = kTouchProgramBytes / 4;
    for (uint32_t i = 0; i < words; ++i) {
        uint32_t w;
        if (i < denseWords) {
            // Sampling and filter code: varied opcodes and operands.
            w = next();
        } else {
            // Coefficient tables: a short pattern repeated to the end.
            uint32_t opcode = 0x40u + (i % 4);
            // Repeats every 16 words. For i = 5 the opcode is 0x41 and the operand 0x5555, giving
            // 0x41005555.
            w = opcode << 24 | (i % 16u) * 0x1111u;
        }
        PutWord(program, w);
    }
    return program;
}

bool TouchProgram_Generate(TouchProgram& out) {
    for (uint32_t seed = 1; seed < 64; ++seed) {
        for (uint32_t dense = 100; dense < kTouchProgramBytes / 4; ++dense) {
            std::vector<uint8_t> program = TouchProgram_Build(seed, dense);
            std::vector<uint8_t> stream = Compress(program);
            // More dense words tend to lengthen the stream, so once it is past the target the next
            // seed is tried.
            if (stream.size() > kTouchProgramStreamBytes) break;
            if (stream.size() == kTouchProgramStreamBytes) {
                out.seed = seed;
                out.denseWords = dense;
                out.program = program;
                out.stream = stream;
                return true;
            }
        }
    }
    return false;
}

std::vector<uint8_t> TouchProgram_Patch(const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> patch;
    // Hold the touch engine in reset.
    for (uint32_t w : {0xFFFFFF1Au, 0x302020u, 4u, 2u})
        PutWord(patch, w);
    // Inflate the program into the touch engine's memory.
    for (uint32_t w : {0xFFFFFF22u, 0x30B000u})
        PutWord(patch, w);
    // 1116 is a multiple of 4, so the words after the stream stay aligned: 16 + 8 + 1116 + 16 + 16
    // = 1172 bytes.
    patch.insert(patch.end(), stream.begin(), stream.end());
    // Configuration word, then release the engine.
    for (uint32_t w : {0xFFFFFF1Au, 0x302114u, 4u, 15u})
        PutWord(patch, w);
    for (uint32_t w : {0xFFFFFF1Au, 0x302020u, 4u, 0u})
        PutWord(patch, w);
    return patch;
}
