/*
 * Turns bytes from the display and lines from the service into records, with helpers for base64
 * text and frame rates. Feed splits its input at newlines and gives a header line to Header, which
 * either passes a finished record to the sink or, for a "frame", makes Feed collect a body of the
 * announced length first. The parser's state lives on between calls, so pieces must be fed in
 * stream order. Traffic_Parse and FrameRate::Update write their result only on success.
 */
#include "UnitStreams.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

constexpr size_t kMaxHeader = 64 * 1024;         // a page-log line is far shorter
constexpr size_t kMaxPicture = 16 * 1024 * 1024; // a 320x240 PNG is far smaller

// Digits only, so signs that strtoull would take are refused. The longest word allowed, 19 nines,
// still fits in 64 bits, so the conversion cannot overflow.
bool ReadNumber(std::istringstream& in, uint64_t* value) {
    std::string word;
    if (!(in >> word) || word.empty() || word.size() > 19) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    *value = std::strtoull(word.c_str(), nullptr, 10);
    return true;
}

} // namespace

void DisplayStreamParser::Feed(const char* data, size_t size) {
    size_t at = 0;
    while (at < size) {
        if (inBody_) {
            // Body bytes are counted, not searched, since a PNG may hold newlines. With 1000 bytes
            // due and 300 at hand, 300 are taken and 700 stay due for the next call.
            const size_t take = std::min(bodyLeft_, size - at);
            pending_.body.insert(pending_.body.end(), data + at, data + at + take);
            at += take;
            bodyLeft_ -= take;
            if (bodyLeft_ == 0) {
                inBody_ = false;
                sink_(pending_);
            }
            continue;
        }
        const char c = data[at++];
        if (c == '\n') {
            if (!skipping_) Header(line_);
            skipping_ = false;
            line_.clear();
        } else if (!skipping_) {
            line_ += c;
            if (line_.size() > kMaxHeader) {
                ++badHeaders_;
                skipping_ = true;
                line_.clear();
            }
        }
    }
}

void DisplayStreamParser::Header(const std::string& line) {
    std::istringstream in(line);
    DisplayRecord record;
    uint64_t frame = 0;
    if (!(in >> record.kind) || !ReadNumber(in, &frame) || frame > UINT32_MAX ||
        !ReadNumber(in, &record.ms)) {
        ++badHeaders_;
        return;
    }
    record.frame = uint32_t(frame);
    std::getline(in >> std::ws, record.rest);
    if (record.kind == "frame") {
        uint64_t length = 0;
        std::istringstream lengthText(record.rest);
        std::string extra;
        if (!ReadNumber(lengthText, &length) || (lengthText >> extra) || length == 0 ||
            length > kMaxPicture) {
            ++badHeaders_;
            return;
        }
        pending_ = std::move(record);
        pending_.body.reserve(length);
        bodyLeft_ = length;
        inBody_ = true;
        return;
    }
    if (record.kind != "pages" && record.kind != "rate") {
        ++badHeaders_;
        return;
    }
    sink_(record);
}

// "sent 250 a b" gives kind "sent", time 250 and text "a b": only the first two spaces divide, so
// the text may hold more or be empty.
bool Traffic_Parse(const std::string& line, TrafficRecord* out) {
    const size_t kindEnd = line.find(' ');
    if (kindEnd == std::string::npos) return false;
    const size_t msEnd = line.find(' ', kindEnd + 1);
    if (msEnd == std::string::npos || msEnd == kindEnd + 1) return false;
    TrafficRecord record;
    record.kind = line.substr(0, kindEnd);
    if (record.kind != "sent" && record.kind != "command" && record.kind != "link") return false;
    std::istringstream msText(line.substr(kindEnd + 1, msEnd - kindEnd - 1));
    if (!ReadNumber(msText, &record.ms)) return false;
    record.text = line.substr(msEnd + 1);
    if (record.kind == "link" && record.text != "up" && record.text != "down") return false;
    *out = std::move(record);
    return true;
}

std::string Base64_Encode(const uint8_t* data, size_t size) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One or two bytes are left over: "M" becomes "TQ==" and "Ma" becomes "TWE=", so the output
    // length stays a multiple of four.
    if (i < size) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < size) v |= uint32_t(data[i + 1]) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < size ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool FrameRate::Update(uint32_t frame, uint64_t ms, double* fps) {
    const bool had = known_;
    const uint32_t lastFrame = frame_;
    const uint64_t lastMs = ms_;
    known_ = true;
    frame_ = frame;
    ms_ = ms;
    // The new pair is already stored, so after a refusal the next call measures from here. The
    // test also keeps the unsigned differences from wrapping. Frames 100 to 130 in 500 ms give 60.
    if (!had || ms <= lastMs || frame < lastFrame) return false;
    *fps = double(frame - lastFrame) * 1000.0 / double(ms - lastMs);
    return true;
}
