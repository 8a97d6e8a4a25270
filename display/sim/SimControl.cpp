/*
 * Carries fault requests from a text file to the frame loop across threads. A detached thread
 * reads and parses one line at a time and merges each good request into a single pending record,
 * which SimControl_Take hands over and resets. The mutex guards that record.
 */
#include "SimControl.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

std::mutex lock;
SimControlRequest pending;

// Succeeds only if exactly one word is left on the line and it is a whole number from 0 to high;
// *value is untouched otherwise.
bool Number(std::istringstream& words, int high, int* value) {
    std::string word, extra;
    if (!(words >> word) || (words >> extra)) return false;
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || number < 0 || number > high) return false;
    *value = int(number);
    return true;
}

void ReadRequests(const std::string& path) {
    // On a FIFO this open blocks until a writer appears, which is one reason for the separate
    // thread. Reading ends for good at end of file.
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "sim: cannot read the control file %s\n", path.c_str());
        return;
    }
    std::string line, error;
    while (std::getline(in, line)) {
        SimControlRequest request;
        if (!SimControl_Parse(line, &request, &error)) {
            std::fprintf(stderr, "sim: control: %s\n", error.c_str());
            continue;
        }
        // Taken per line and after parsing, so a getline waiting on a quiet pipe never holds up
        // SimControl_Take.
        std::lock_guard<std::mutex> hold(lock);
        // Single faults add up while figures are replaced: two "coproc-fault" lines, then
        // "coproc-faults 5" and "coproc-faults 20", leave faultsNow at 2 and the percentage at 20.
        pending.faultsNow += request.faultsNow;
        if (request.coprocessorPercent >= 0)
            pending.coprocessorPercent = request.coprocessorPercent;
        if (request.garbagePermille >= 0) pending.garbagePermille = request.garbagePermille;
    }
}

} // namespace

bool SimControl_Parse(const std::string& line, SimControlRequest* request, std::string* error) {
    std::istringstream words(line);
    std::string name, extra;
    // A blank line leaves name empty and ends as an unknown request.
    words >> name;
    *request = SimControlRequest();
    if (name == "coproc-fault") {
        if (words >> extra) {
            *error = "coproc-fault takes nothing after it: " + line;
            return false;
        }
        request->faultsNow = 1;
        return true;
    }
    if (name == "coproc-faults") {
        if (Number(words, 100, &request->coprocessorPercent)) return true;
        *error = "coproc-faults needs a percentage from 0 to 100: " + line;
        return false;
    }
    if (name == "garbage-reads") {
        if (Number(words, 1000, &request->garbagePermille)) return true;
        *error = "garbage-reads needs a per-mille figure from 0 to 1000: " + line;
        return false;
    }
    *error = "unknown request: " + line;
    return false;
}

void SimControl_Start(const std::string& path) {
    std::thread(ReadRequests, path).detach();
}

SimControlRequest SimControl_Take() {
    std::lock_guard<std::mutex> hold(lock);
    SimControlRequest taken = pending;
    // Back to 0 and -1, so no fault is handed out twice and an unchanged figure is not applied
    // again.
    pending = SimControlRequest();
    return taken;
}
