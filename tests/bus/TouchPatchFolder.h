// Runs a test in a temporary working folder, where Hal_LoadTouchPatch looks
// for its file, and puts touch patch files there: the build's stand-in, or
// any bytes.  The previous working folder comes back at the end.
#pragma once

#include "TouchPatch.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

struct TouchPatchFolder {
    std::string previous;
    std::string dir;

    TouchPatchFolder() {
        char here[4096];
        previous = getcwd(here, sizeof here) != nullptr ? here : "/";
        char pattern[] = "/tmp/touchpatch-XXXXXX";
        dir = mkdtemp(pattern);
        if (chdir(dir.c_str()) != 0) std::abort();
    }
    ~TouchPatchFolder() {
        if (chdir(previous.c_str()) != 0) std::abort();
        std::system(("rm -rf " + dir).c_str());
    }
    TouchPatchFolder(const TouchPatchFolder&) = delete;
    TouchPatchFolder& operator=(const TouchPatchFolder&) = delete;

    // The stand-in the build wrote beside the page bitmaps.
    static std::vector<uint8_t> StandIn() {
        std::ifstream in(MARLUNE_TOUCH_PATCH_STANDIN, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }
    void Put(const std::vector<uint8_t>& bytes) const {
        std::ofstream(dir + "/" + kTouchPatchFile, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void PutStandIn() const { Put(StandIn()); }
};
