/*
 * Hands published events to any number of readers without keeping a list of them. Publish numbers
 * each event, stores its text for later joiners and in a bounded backlog, and wakes the waiting
 * readers. A reader calls Join once for the current state and a cursor, then Next repeatedly with
 * that cursor. One mutex guards all of it.
 */
#include "EventHub.h"

#include <chrono>

#include "UnitStreams.h"

namespace {

constexpr size_t kBacklog = 512;         // events a slow browser may lag behind
constexpr size_t kTrafficForJoin = 1000; // traffic lines a new browser is shown

} // namespace

std::string Sse_Event(const std::string& kind, const std::string& json) {
    return "event: " + kind + "\ndata: " + json + "\n\n";
}

void EventHub::Publish(const std::string& kind, const std::string& json) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (closed_) return;
        std::string text = Sse_Event(kind, json);
        if (kind == "traffic") {
            traffic_.push_back(text);
            if (traffic_.size() > kTrafficForJoin) traffic_.pop_front();
        } else {
            state_[kind] = text;
        }
        // Numbers have no gaps, which is how Next can tell that a reader missed something.
        backlog_.push_back({++seq_, std::move(text)});
        if (backlog_.size() > kBacklog) backlog_.pop_front();
    }
    changed_.notify_all();
}

// The picture is stored before its event goes out, so a reader told of a frame finds that one or a
// newer one in LatestPng. The lock is released first because Publish takes it again.
void EventHub::PublishFrame(uint32_t frame, uint64_t ms, const std::vector<uint8_t>& png) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        png_ = png;
    }
    Publish("frame", "{\"n\": " + std::to_string(frame) + ", \"ms\": " + std::to_string(ms) +
                         ", \"png\": \"" + Base64_Encode(png.data(), png.size()) + "\"}");
}

// The caller must hold lock_.
std::string EventHub::StateLocked() {
    std::string out;
    for (const auto& entry : state_)
        out += entry.second;
    for (const std::string& line : traffic_)
        out += line;
    return out;
}

std::string EventHub::Join(uint64_t* cursor) {
    std::lock_guard<std::mutex> hold(lock_);
    *cursor = seq_;
    return StateLocked();
}

std::string EventHub::Next(uint64_t* cursor, int timeoutMs) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                      [&] { return closed_ || seq_ > *cursor; });
    if (closed_ || seq_ <= *cursor) return std::string();
    std::string out;
    // With 600 events published the backlog starts at 89. A cursor of 88 still gets every event it
    // lacks; a cursor of 87 has lost number 88 and gets the state.
    if (backlog_.empty() || backlog_.front().seq > *cursor + 1) {
        out = StateLocked();
    } else {
        for (const Event& event : backlog_)
            if (event.seq > *cursor) out += event.text;
    }
    *cursor = seq_;
    return out;
}

void EventHub::Close() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool EventHub::Closed() {
    std::lock_guard<std::mutex> hold(lock_);
    return closed_;
}

std::vector<uint8_t> EventHub::LatestPng() {
    std::lock_guard<std::mutex> hold(lock_);
    return png_;
}

uint64_t EventHub::Published() {
    std::lock_guard<std::mutex> hold(lock_);
    return seq_;
}
