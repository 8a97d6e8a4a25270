// PanelDemo on the chip model:
//   PanelDemo-sim [--out DIR] [--frames N] INDEX [TEXT...]
// writes every displayed frame as DIR/frame-0001.png ... and, after N
// frames (or once the demo shows nothing new), stops the program as a
// signal would.  Without the options it runs as PanelDemo does.
// --help and --version answer and end at once.
#include "BuildVersion.h"
#include "DemoSimRun.h"
#include "PanelDemo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

int main(int argc, char** argv) {
    DemoSimOptions options;
    std::vector<char*> args = {argv[0]};
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: PanelDemo-sim [--out DIR] [--frames N] INDEX [TEXT...]\n"
                        "  --out DIR   every displayed frame as DIR/frame-0001.png ...\n"
                        "  --frames N  stop after N frames (default: once nothing new shows)\n"
                        "  --version   the version and the source revision\n");
            PanelDemo_PrintUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            BuildVersion_Print(stdout, "PanelDemo-sim");
            return 0;
        }
        const bool takesValue =
            std::strcmp(argv[i], "--out") == 0 || std::strcmp(argv[i], "--frames") == 0;
        if (std::strncmp(argv[i], "--", 2) == 0 && (!takesValue || i + 1 >= argc)) {
            std::fprintf(stderr, "PanelDemo-sim: %s %s\n",
                         takesValue ? "missing value after" : "unknown option", argv[i]);
            return 2;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 1 || n > 1000000) {
                std::fprintf(stderr, "PanelDemo-sim: --frames needs a count from 1 to 1000000\n");
                return 2;
            }
            options.frames = int(n);
        } else {
            break;
        }
    }
    if (!options.outDir.empty() && mkdir(options.outDir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "PanelDemo-sim: cannot create %s\n", options.outDir.c_str());
        return 2;
    }
    for (; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return DemoSim_Run(options, int(args.size()) - 1, args.data());
}
