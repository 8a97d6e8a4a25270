// What the co-processor did in each frame, for tests of the upper layers:
// commands with their decoded parameters and the display-list words, in the
// order they were executed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CoLogEntry {
    uint32_t word = 0;          // the command word, or the display-list word
    bool isDisplayList = false; // a display-list word passed into RAM_DL
    const char* name = "";      // "CMD_TEXT" ...; "DL" for display-list words
    std::vector<int64_t> args;  // decoded numeric parameters in order (see CoCommand.h)
    std::string text;           // the string parameter, if the command has one
    uint32_t payloadBytes = 0;  // bulk bytes after the parameters (MEMWRITE, INFLATE ...)
    uint32_t ringOffset = 0;    // REG_CMD_READ at the command word
};

struct FrameRecord {
    uint32_t number = 0;               // frames counted from 0, in order of swaps
    std::vector<CoLogEntry> entries;   // commands and display-list words, in order
    std::vector<uint32_t> dlWords;     // words the co-processor wrote into RAM_DL
    std::vector<uint32_t> displayList; // displayed list at the swap, up to and including DISPLAY
    bool swapped = false;              // ended by CMD_SWAP or REG_DLSWAP

    // Commands (not display-list words) with this command word, in order.
    std::vector<const CoLogEntry*> Commands(uint32_t word) const {
        std::vector<const CoLogEntry*> out;
        for (const CoLogEntry& e : entries)
            if (!e.isDisplayList && e.word == word) out.push_back(&e);
        return out;
    }
};
