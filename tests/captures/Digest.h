/*
 * Folds bytes, words and strings into one running hash, so the result depends on the order of the
 * calls as well as on their data.
 */
#pragma once

// 64-bit FNV-1a, so that big blobs (display lists, command streams) take
// one line in an expected file.

#include <cstdint>
#include <cstdio>
#include <string>

class Digest {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001B3ull;
        }
    }
    // Low byte first, whatever the byte order of the host.
    void Word(uint32_t word) {
        const unsigned char b[4] = {
            static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
        Bytes(b, sizeof b);
    }
    // The closing NUL is hashed too, so "ab" then "c" differs from "a" then "bc".
    void Text(const std::string& text) { Bytes(text.c_str(), text.size() + 1); }

    std::string Hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
        return out;
    }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};
