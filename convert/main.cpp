// QuillonConvert: converts receiver log files between binary and ASCII.
#include <cstdio>
#include <cstring>

#include "BuildVersion.h"
#include "ConvertCommandLine.h"
#include "QuillonConvertMain.h"
#include "versionstrings.h"

// The two long options are looked for only as the first argument. Anywhere later they are passed
// on to QuillonConvert_Main with the rest of the unchanged argv. Both answers go to standard
// output and end with status 0.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        ConvertCommandLine_PrintUsage(stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        BuildVersion_Print(stdout, "QuillonConvert");
        char converterVersion[32] = "";
        get_version_string(converterVersion, sizeof converterVersion);
        std::printf("converter version %s\n", converterVersion);
        return 0;
    }
    return QuillonConvert_Main(argc, argv);
}
