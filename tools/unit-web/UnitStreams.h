// Reading what the two stand-in programs report: the display's live stream
// (pictures, pages, frame counts) and the service's traffic lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DisplayRecord {
    std::string kind; // "frame", "pages" or "rate"
    uint32_t frame = 0;
    uint64_t ms = 0;
    std::string rest;          // after the time: the PNG length or the page-log line
    std::vector<uint8_t> body; // the PNG of a "frame" record
};

// Takes the display stream in pieces of any size; a record is handed on
// once it is whole.  A header it cannot read is skipped up to its line end.
class DisplayStreamParser {
  public:
    using Sink = std::function<void(const DisplayRecord&)>;
    explicit DisplayStreamParser(Sink sink) : sink_(std::move(sink)) {}
    void Feed(const char* data, size_t size);
    int BadHeaders() const { return badHeaders_; }

  private:
    void Header(const std::string& line);

    Sink sink_;
    std::string line_;
    DisplayRecord pending_;
    size_t bodyLeft_ = 0;
    bool inBody_ = false;
    bool skipping_ = false; // an overlong header: drop up to its line end
    int badHeaders_ = 0;
};

struct TrafficRecord {
    std::string kind; // "sent", "command" or "link"
    uint64_t ms = 0;
    std::string text; // as the service wrote it (control bytes as \xNN)
};
bool Traffic_Parse(const std::string& line, TrafficRecord* out);

std::string Base64_Encode(const uint8_t* data, size_t size);

// Frames per second from two "rate" records; updates *last.
class FrameRate {
  public:
    // False until two records are known or when time stood still.
    bool Update(uint32_t frame, uint64_t ms, double* fps);

  private:
    bool known_ = false;
    uint32_t frame_ = 0;
    uint64_t ms_ = 0;
};
