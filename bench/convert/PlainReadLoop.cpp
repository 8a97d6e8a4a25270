// The baselines of the converter benchmark: read a file and do nothing with
// its bytes but add them up. Default: one byte at a time with getc_unlocked;
// --locked: getc, which takes the stream lock per byte; --fread: blocks of
// 64 KiB with fread.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* mode = argc == 3 ? argv[1] : "";
    const bool locked = std::strcmp(mode, "--locked") == 0;
    const bool block = std::strcmp(mode, "--fread") == 0;
    if (argc != 2 && !locked && !block) {
        std::fprintf(stderr, "usage: bench_convert_plain_loop [--locked|--fread] FILE\n");
        return 2;
    }
    FILE* in = std::fopen(argv[argc - 1], "rb");
    if (in == nullptr) {
        std::perror(argv[argc - 1]);
        return 1;
    }
    unsigned long long count = 0;
    unsigned sum = 0;
    if (block) {
        static unsigned char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) {
            count += n;
            for (size_t i = 0; i < n; ++i)
                sum += buf[i];
        }
    } else if (locked) {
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
