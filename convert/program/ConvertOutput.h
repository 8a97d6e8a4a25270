// The destination of a conversion run.  A destination file is written under
// a temporary name in its folder and renamed over the destination only when
// the run succeeded: a failed run leaves no partial output behind, and a file
// that was there keeps its contents.
#pragma once

#include <cstdint>
#include <cstdio>

// Which file a name or stream reaches.  Plain numbers rather than struct
// stat, whose layout depends on the file-offset width of each unit.
struct ConvertFileIdentity {
    uint64_t device;
    uint64_t inode;
};

struct ConvertOutput {
    FILE* file = nullptr;
    const char* name = nullptr; // as given; nullptr for standard output
    bool temporary = false;     // written under the temporary name
    bool regular = false;       // a regular file written in place
};

// Opens the destination (standard output when name is nullptr).  When input
// is given (the source, a regular file) and the destination is that same
// file, by any path or link, nothing is opened and CONVERT_OUTPUT_IS_INPUT is
// returned.  Without mayStage (forever mode, whose output must show while it
// runs) a file is written in place.  Returns CONVERT_OK,
// CONVERT_OUTPUT_IS_INPUT or CONVERT_CANNOT_CREATE, the message printed on
// err.
int ConvertOutput_Open(const char* name, const ConvertFileIdentity* input, bool mayStage, FILE* err,
                       ConvertOutput* out);

// Writes out what is buffered, closes the destination and puts it in place.
// False when any of it failed; the destination is then removed as by
// ConvertOutput_Discard.
bool ConvertOutput_Finish(ConvertOutput* out);

// After a failed run: closes the destination and removes the temporary file
// (a regular file written in place is removed as well).
void ConvertOutput_Discard(ConvertOutput* out);
