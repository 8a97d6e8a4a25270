// What the page's browsers are told, as server-sent events.  The latest
// picture, pages, frame rate and link state are kept for every browser that
// joins later, with the recent traffic; everything after that is handed out
// in order to every browser, each at its own pace.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class EventHub {
  public:
    // One event; kinds other than "traffic" replace the one kept before.
    void Publish(const std::string& kind, const std::string& json);
    void PublishFrame(uint32_t frame, uint64_t ms, const std::vector<uint8_t>& png);

    // The state a new browser starts from, and where it stands.
    std::string Join(uint64_t* cursor);
    // Events after *cursor, waiting up to timeoutMs for one; empty on
    // timeout or once closed.  A browser that fell behind the backlog gets
    // the state again instead of what it missed.
    std::string Next(uint64_t* cursor, int timeoutMs);
    void Close();
    bool Closed();

    std::vector<uint8_t> LatestPng();
    uint64_t Published();

  private:
    struct Event {
        uint64_t seq;
        std::string text; // "event: K\ndata: J\n\n"
    };
    std::string StateLocked();

    std::mutex lock_;
    std::condition_variable changed_;
    uint64_t seq_ = 0;
    std::deque<Event> backlog_;
    std::map<std::string, std::string> state_; // kind -> its event text
    std::deque<std::string> traffic_;
    std::vector<uint8_t> png_;
    bool closed_ = false;
};

std::string Sse_Event(const std::string& kind, const std::string& json);
