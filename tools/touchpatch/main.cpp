// touchpatch-gen OUTPUT.bin: writes our stand-in touch patch (the whole
// 1172-byte command list around our generated touch-engine program) for the
// chip model and the -sim programs.  It never goes to a board.
#include "TouchProgram.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: touchpatch-gen OUTPUT.bin\n");
        return 2;
    }
    TouchProgram program;
    if (!TouchProgram_Generate(program)) {
        fprintf(stderr, "touchpatch-gen: no stream of %u bytes found\n",
                static_cast<unsigned>(kTouchProgramStreamBytes));
        return 1;
    }
    std::vector<uint8_t> patch = TouchProgram_Patch(program.stream);
    FILE* f = fopen(argv[1], "wb");
    if (f == nullptr) {
        perror(argv[1]);
        return 1;
    }
    const bool written = fwrite(patch.data(), 1, patch.size(), f) == patch.size();
    if (fclose(f) != 0 || !written) {
        perror(argv[1]);
        return 1;
    }
    printf("touchpatch-gen: %zu bytes written to %s (seed %u, %u dense words)\n", patch.size(),
           argv[1], static_cast<unsigned>(program.seed), static_cast<unsigned>(program.denseWords));
    return 0;
}
