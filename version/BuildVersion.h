// The version of this build, for the programs' --version.
#pragma once

#include <cstdio>

// The project version, "1.0.0".
extern const char* const kBuildVersion;
// The source revision the build was made from: git describe of the source
// tree when the build ran ("-dirty" with uncommitted changes), "unknown"
// outside a git checkout.
extern const char* const kBuildRevision;

// Prints "PROGRAM VERSION (source REVISION)" and a line end.
void BuildVersion_Print(FILE* out, const char* program);
