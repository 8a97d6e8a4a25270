// The co-processor's command set as a table.  A row gives the command word,
// its name for the log, its parameter signature and the handler that runs
// once every parameter word has arrived in the ring.  Adding a command is one
// row in kCoCommands (CoCommands.cpp) plus one handler.
//
// Parameter signature, one letter per parameter, in transmission order:
//   'I' unsigned 32-bit word     'i' signed 32-bit word
//   'H' unsigned 16-bit half     'h' signed 16-bit half
//   's' NUL-terminated string, padded with zeros to a multiple of 4
// Two halves share a word, the first in bits 0-15; a word or a string after
// a lone half starts at the next word.  A trailing lone half fills its word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChipModel;

enum class CoStep {
    Done,     // finished; the executor moves on
    NeedMore, // waits for more ring bytes (a stream)
    Fault,    // malformed: REG_CMD_READ becomes 0xFFF
};

struct CoCommandDef;

// Decoded parameters of one command.
struct CoCall {
    const CoCommandDef* def = nullptr;
    int64_t args[16] = {};
    uint32_t argWord[16] = {}; // word index of each parameter from the command word (for results)
    int argCount = 0;
    std::string text;   // the 's' parameter (not counted in args)
    uint32_t bytes = 0; // command word, parameters and string, in bytes
};

// Runs after the parameters have arrived, before they are consumed.  It may
// write result words with ChipModel::RingPoke(call.argWord[i], value) and may
// start a payload stream with ChipModel::BeginStream.
using CoHandler = CoStep (*)(ChipModel& chip, const CoCall& call);

// A payload consumer: takes what it can from the ring (ChipModel::RingByte,
// RingConsume, in whole words) and returns NeedMore until its payload is complete.
using CoStreamFn = CoStep (*)(ChipModel& chip);

// Working state of the current payload stream.
struct CoStreamState {
    uint32_t address = 0;   // destination
    uint32_t remaining = 0; // payload bytes still expected (when known)
    uint32_t options = 0;
    uint32_t consumed = 0;         // payload bytes taken so far
    std::vector<uint8_t> buffer;   // for consumers that need the whole payload
    std::shared_ptr<void> session; // decoder state (zlib ...)
};

struct CoCommandDef {
    uint32_t word;
    const char* name;
    const char* params;
    CoHandler run;
};

extern const CoCommandDef kCoCommands[];
extern const uint32_t kCoCommandCount;

// Row for a command word, or null (the co-processor faults on it).
const CoCommandDef* CoCommand_Find(uint32_t word);

// Decodes the parameters of the command at the ring's read pointer.
// false while they have not all arrived.
bool CoCommand_Decode(const ChipModel& chip, const CoCommandDef& def, CoCall& call);
