/*
 * Joins the carried start of a line with the new chunk, scans the result and calls the handler for
 * each complete line before the feed returns. Between calls only carryBuffer, skippingDroppedLine
 * and the repeat records matter; the other two buffers are scratch. A splitter must be zeroed
 * before its first feed, because the carry is read as a string.
 */
#include "StatusLineSplitter.h"

#include <cstdio>
#include <cstring>

#include "PlatformTime.h"

namespace {

constexpr const char* kNulDropped = "Status line with a NUL byte dropped";

} // namespace

void StatusLineSplitter_Reset(StatusLineSplitter* splitter) {
    std::memset(splitter, 0, sizeof *splitter);
}

// The line passed to the handler lives in lineBuffer and is overwritten later, so a handler that
// needs it longer must copy it.
void StatusLineSplitter_Feed(StatusLineSplitter* splitter, const char* chunk, size_t length,
                             StatusLineHandler handler, void* context) {
    std::memset(splitter->combinedText, 0, sizeof splitter->combinedText);
    std::memset(splitter->lineBuffer, 0, sizeof splitter->lineBuffer);

    // With at most 1023 carried characters and 1024 new ones, the text and a closing NUL fit the
    // 2048-byte buffers.
    if (length > kReceiveChunkSize) length = kReceiveChunkSize;
    // The carry never holds a NUL, so its length is its string length; the
    // chunk is taken whole, NUL bytes included.
    size_t carried = std::strlen(splitter->carryBuffer);
    size_t received = length;
    std::memcpy(splitter->combinedText, splitter->carryBuffer, carried);
    std::memcpy(splitter->combinedText + carried, chunk, received);
    const char* text = splitter->combinedText;
    size_t textLength = carried + received;
    size_t at = 0;

    // The carry is empty while skipping, so the whole text is new input. Without a line end all of
    // it is discarded and the flag stays set.
    if (splitter->skippingDroppedLine) {
        const char* end = static_cast<const char*>(std::memchr(text, '\n', textLength));
        if (!end) return;
        splitter->skippingDroppedLine = false;
        at = static_cast<size_t>(end - text) + 1;
    }

    while (at < textLength) {
        if (text[at] != '@') {
            ++at;
            continue;
        }
        const char* start = text + at;
        size_t rest = textLength - at;
        const char* end = static_cast<const char*>(std::memchr(start, '\n', rest));
        if (end) {
            // A complete line may be longer than the carry, since its end can arrive in the same
            // chunk that outgrows it.
            size_t lineLength = static_cast<size_t>(end - start) + 1;
            if (std::memchr(start, '\0', lineLength) != nullptr) {
                // Read as a string it would be cut short: not a line of the protocol.
                if (RepeatedMessage_Check(&splitter->nulRepeats, kNulDropped, TickTimer_Millis()))
                    std::printf("%s\n", kNulDropped);
                std::fflush(stdout);
                std::memset(splitter->carryBuffer, 0, sizeof splitter->carryBuffer);
                at += lineLength;
                continue;
            }
            std::memcpy(splitter->lineBuffer, start, lineLength);
            splitter->lineBuffer[lineLength] = '\0';
            handler(splitter->lineBuffer, context);
            // Without this the finished line would be put in front of the next chunk again.
            std::memset(splitter->carryBuffer, 0, sizeof splitter->carryBuffer);
            at += lineLength;
            continue;
        }
        if (std::memchr(start, '\0', rest) != nullptr) {
            // Carried, its head would be glued to whatever follows the NUL.
            if (RepeatedMessage_Check(&splitter->nulRepeats, kNulDropped, TickTimer_Millis()))
                std::printf("%s\n", kNulDropped);
            std::memset(splitter->carryBuffer, 0, sizeof splitter->carryBuffer);
            // The line's end is still to come, so later chunks are discarded up to it.
            splitter->skippingDroppedLine = true;
        } else if (rest < kCarryBufferSize) {
            std::memcpy(splitter->lineBuffer, start, rest);
            splitter->lineBuffer[rest] = '\0';
            if (RepeatedMessage_Check(&splitter->incompleteRepeats, "Incomplete message",
                                      TickTimer_Millis()))
                std::printf("Incomplete message,%d, %s\n", static_cast<int>(textLength + 1),
                            splitter->lineBuffer);
            std::memcpy(splitter->carryBuffer, start, rest);
            splitter->carryBuffer[rest] = '\0';
        } else {
            // A rest of 1023 characters is still carried with its NUL; 1024 or more end here.
            if (RepeatedMessage_Check(&splitter->droppedRepeats, "Incomplete message dropped",
                                      TickTimer_Millis()))
                std::printf("Incomplete message of %d characters dropped: longer than %d\n",
                            static_cast<int>(rest), static_cast<int>(kCarryBufferSize - 1));
            std::memset(splitter->carryBuffer, 0, sizeof splitter->carryBuffer);
            splitter->skippingDroppedLine = true;
        }
        std::fflush(stdout);
        // The unfinished line reaches to the end of the text, so nothing is left to scan.
        break;
    }
}
