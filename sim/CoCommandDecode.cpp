// Parameter decoding by signature (see CoCommand.h).
#include "ChipModel.h"
#include "CoCommand.h"

// Walks the signature with a word cursor, reading the ring at offsets from the read pointer and
// consuming nothing, so a command whose bytes have not all arrived can be decoded again from the
// start. After false, call may hold partial results.
bool CoCommand_Decode(const ChipModel& chip, const CoCommandDef& def, CoCall& call) {
    const uint32_t available = chip.RingAvailable();
    uint32_t word = 1; // parameters start after the command word
    bool lowHalfUsed = false;
    call = CoCall();
    call.def = &def;
    // Index 0 is the command word, so parameter word 1 needs 8 bytes waiting.
    auto haveWord = [&](uint32_t index) { return available >= 4 * (index + 1); };
    for (const char* p = def.params; *p != '\0'; ++p) {
        if (call.argCount == static_cast<int>(sizeof call.args / sizeof call.args[0])) return false;
        const char kind = *p;
        if ((kind == 'I' || kind == 'i' || kind == 's') && lowHalfUsed) {
            ++word;
            lowHalfUsed = false;
        }
        if (!haveWord(word)) return false;
        const uint32_t w = chip.RingWord(word);
        int64_t value = 0;
        switch (kind) {
        case 'I':
            value = w;
            call.argWord[call.argCount] = word++;
            break;
        case 'i':
            value = static_cast<int32_t>(w);
            call.argWord[call.argCount] = word++;
            break;
        case 'H':
        case 'h': {
            // For "HH", 0x00020001 yields 1, then 2; both get the same argWord, as the cursor
            // moves only after the high half.
            const uint16_t half = static_cast<uint16_t>(lowHalfUsed ? w >> 16 : w);
            value = kind == 'h' ? int64_t(static_cast<int16_t>(half)) : int64_t(half);
            call.argWord[call.argCount] = word;
            if (lowHalfUsed) ++word;
            lowHalfUsed = !lowHalfUsed;
            break;
        }
        case 's': {
            // Up to and including the NUL, then zeros to the next word.
            uint32_t at = 4 * word;
            while (at < available && chip.RingByte(at) != 0)
                ++at;
            if (at >= available) return false;
            for (uint32_t i = 4 * word; i < at; ++i)
                call.text.push_back(static_cast<char>(chip.RingByte(i)));
            // Counts the NUL and rounds up: from word 1, "abc" has its NUL at byte 7 and gives 2,
            // "abcd" at byte 8 gives 3.
            word = (at + 1 + 3) / 4;
            continue; // the string goes to call.text, not to the numbers
        }
        default:
            return false;
        }
        call.args[call.argCount++] = value;
    }
    if (lowHalfUsed) ++word;
    call.bytes = 4 * word;
    // The NUL can arrive before its padding, so the last word is checked whole.
    return available >= call.bytes;
}
