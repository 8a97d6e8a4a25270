// The words that start a built program from a test: none on the host, the
// emulator command in the cross build (MARLUNE_TEST_LAUNCHER).
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> LauncherArgs() {
    std::vector<std::string> args;
    std::istringstream in(MARLUNE_TEST_LAUNCHER);
    for (std::string word; in >> word;)
        args.push_back(word);
    return args;
}
