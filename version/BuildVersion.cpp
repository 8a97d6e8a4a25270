/*
 * Writes one line of program name, version and source revision.
 */
#include "BuildVersion.h"

void BuildVersion_Print(FILE* out, const char* program) {
    std::fprintf(out, "%s %s (source %s)\n", program, kBuildVersion, kBuildRevision);
}
