// Feeds arbitrary text to the inbound dispatcher, one "\n"-ended line at a
// time, and checks after each input that every text of liveState is still
// terminated inside its array and the counts stay within their lists.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayState.h"
#include "ReferenceDataFiles.h"
#include "StateRecordChecks.h"
#include "StatusMessage.h"
#include "StatusState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The error lines would drown the fuzzer's own output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
    StatusState_Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A filled-in table entry lets "@uhfconfig" derive from real text; the
    // record otherwise carries over from input to input like the live link.
    std::strcpy(liveState.uhfCompatTable[3], "P:NAME,x,9600,FEC");
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        StatusMessage_Dispatch(line.c_str());
        start = end;
    }
    recordcheck::CheckRecord(liveState);
    return 0;
}
