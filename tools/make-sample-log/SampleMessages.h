// Builds receiver log messages with made-up contents for sample logs, the
// self-test table, fuzz seeds and benchmarks.  Every value is chosen so that
// it prints exactly in its field's format: a frame converted to ASCII and
// back gives the same bytes, and its ASCII line converts back to itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small deterministic generator (xorshift), so a seed always gives the same log.
class SampleRandom {
  public:
    explicit SampleRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next();
    uint32_t below(uint32_t n) { return n == 0 ? 0 : next() % n; }

  private:
    uint64_t state_;
};

// Messages written with the short header (their names end in S).
bool SampleMessage_UsesShortHeader(int32_t id);

// Binary frame of message id (header, body, CRC) with groupCount repetitions
// of its repeated group (if it has one).  Empty when the id has no layout or
// no round-trip-safe contents were found.
std::vector<uint8_t> SampleMessage_Build(int32_t id, int groupCount, SampleRandom* rng);

// Sets the GPS week and milliseconds in a frame's header and renews its CRC.
void SampleMessage_SetTime(std::vector<uint8_t>* frame, uint16_t week, uint32_t milliseconds);

// The ASCII line of a binary frame, "\r\n" included; empty on failure.
std::string SampleMessage_ToAscii(const std::vector<uint8_t>& frame);

// True when frame -> ASCII -> binary gives the same bytes back and the ASCII
// line converts back to itself.
bool SampleMessage_RoundTrips(const std::vector<uint8_t>& frame);

// A valid NMEA sentence ending in CR LF.
std::string SampleNmea_Build(SampleRandom* rng);

// Every message id that has a body layout, in message-name order.
std::vector<int32_t> SampleMessage_Ids();
