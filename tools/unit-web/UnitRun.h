// What unit-web keeps of a run: its temporary folder, the recording of the
// link (the replay corpus's traffic format), the traffic as the page shows
// it, and the bus meter from the display's figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "UnitStreams.h"

// A new folder under $TMPDIR (default /tmp), removed with all it holds when
// this goes: every way out of the program passes here.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool Made() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    void Remove();

  private:
    std::string path_;
};

// Removes a folder and everything in it; false when something stayed.
bool Folder_RemoveTree(const std::string& path);

// The link lines of the run so far, as `tests/captures` replays them
// ("sent|command|link MS TEXT", times from the start of the run).  Bounded:
// once full, later lines are dropped and the text says so.
class RunRecording {
  public:
    explicit RunRecording(size_t maxBytes = 32 * 1024 * 1024) : maxBytes_(maxBytes) {}
    void Add(const std::string& kind, uint64_t ms, const std::string& escapedText);
    std::string Text();

  private:
    std::mutex lock_;
    std::string lines_;
    size_t maxBytes_;
    uint64_t dropped_ = 0;
};

// The page's name of a key ("OK" for o), empty for no key of the unit.
const char* UnitKey_Name(char key);

// A traffic record as the page's "traffic" event: a status line that is a
// key press becomes kind "key" with the key and its name.
std::string Traffic_Json(const TrafficRecord& record, uint64_t ms);

// Rates from the display's once-a-second figures: bus bytes, pin operations
// and frames sent per second, and the board's CPU share as pin operations a
// second times the cost of one.  Fields the figures do not carry are null.
class BusMeter {
  public:
    // The "meter" event for a new figures line; false when the line is no
    // figures line or is the first one (no rate yet).
    bool Update(const std::string& statsLine, std::string* json);

  private:
    struct Sample {
        bool known = false;
        double value = 0;
    };
    bool started_ = false;
    double lastMs_ = 0;
    Sample last_[3];
};

// A number field of a one-level JSON object; false when absent.
bool Json_Number(const std::string& json, const std::string& name, double* value);
