// The baseline of the converter benchmark: read a file one byte at a time
// through the C library's buffered stream, as the converter does, and do
// nothing else with the bytes but add them up. With --locked it uses getc,
// which takes the stream lock per byte, instead of getc_unlocked.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool locked = argc == 3 && std::strcmp(argv[1], "--locked") == 0;
    if (argc != 2 && !locked) {
        std::fprintf(stderr, "usage: bench_convert_plain_loop [--locked] FILE\n");
        return 2;
    }
    FILE* in = std::fopen(argv[argc - 1], "rb");
    if (in == nullptr) {
        std::perror(argv[argc - 1]);
        return 1;
    }
    unsigned long long count = 0;
    unsigned sum = 0;
    if (locked) {
        for (int c; (c = std::getc(in)) != EOF;) {
            ++count;
            sum += static_cast<unsigned>(c);
        }
    } else {
        for (int c; (c = getc_unlocked(in)) != EOF;) {
            ++count;
            sum += static_cast<unsigned>(c);
        }
    }
    std::fclose(in);
    std::fprintf(stderr, "%llu bytes, sum %u\n", count, sum);
    return 0;
}
