/*
 * Renders one logged frame as text in three ways: a digest of the entire log, a listing of
 * commands and display-list runs, and the drawn strings grouped into rows. Each walks the log in
 * order and keeps nothing between calls. The listing shortens long runs, so a change in a word it
 * leaves out shows only in the digest.
 */
#include "FrameText.h"

#include "Digest.h"

namespace {

constexpr uint32_t kCmdText = 0xFFFFFF0C;
constexpr size_t kShownWords = 8;

// Keeps a string on one line and unambiguous: a tab becomes \x09, a quote \x22 and a backslash
// \x5c. The loop variable is unsigned so that bytes from 0x80 up print as two digits instead of as
// negative numbers.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

std::string FrameText_Digest(const FrameRecord& frame) {
    Digest digest;
    int commands = 0, words = 0;
    for (const CoLogEntry& e : frame.entries) {
        digest.Word(e.word);
        // A display-list entry adds just its word; the arguments, text and payload size below are
        // hashed for commands alone.
        if (e.isDisplayList) {
            ++words;
            continue;
        }
        ++commands;
        for (int64_t a : e.args)
            digest.Bytes(&a, sizeof a);
        digest.Text(e.text);
        digest.Word(e.payloadBytes);
    }
    return std::to_string(commands) + " commands, " + std::to_string(words) +
           " display-list words, stream " + digest.Hex();
}

std::string FrameText_Commands(const FrameRecord& frame, const char* indent) {
    std::string out;
    const std::vector<CoLogEntry>& entries = frame.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CoLogEntry& e = entries[i];
        if (e.isDisplayList) {
            // A run of display-list words: the first few in hex, the rest
            // counted (the frame's digest covers them all).
            size_t end = i;
            while (end < entries.size() && entries[end].isDisplayList)
                ++end;
            out += indent;
            out += "DL";
            for (size_t k = i; k < end && k < i + kShownWords; ++k) {
                char word[12];
                std::snprintf(word, sizeof word, " %08x", entries[k].word);
                out += word;
            }
            if (end - i > kShownWords)
                out += " (+" + std::to_string(end - i - kShownWords) + " more)";
            out += "\n";
            // The loop's own ++i then lands on the first entry after the run. For 11 words
            // starting at i = 3, end is 14, eight words are shown with "(+3 more)", and i goes to
            // 13 and on to 14.
            i = end - 1;
            continue;
        }
        out += indent;
        out += e.name;
        for (int64_t a : e.args)
            out += " " + std::to_string(a);
        // A text command shows its string even when empty, as ""; other commands show one only if
        // they have it.
        if (e.word == kCmdText || !e.text.empty()) out += " " + Quoted(e.text);
        if (e.payloadBytes) out += " +" + std::to_string(e.payloadBytes) + " bytes";
        out += "\n";
    }
    return out;
}

std::string FrameText_Texts(const FrameRecord& frame, const char* indent) {
    std::string out;
    int64_t rowY = 0, rowFont = 0, rowOptions = 0;
    bool open = false;
    for (const CoLogEntry* e : frame.Commands(kCmdText)) {
        // The next line reads four arguments, so a shorter entry is passed over.
        if (e->args.size() < 4) continue;
        const int64_t x = e->args[0], y = e->args[1], font = e->args[2], options = e->args[3];
        // Texts drawn one after another on one line share a row: a page
        // that draws a value digit by digit stays one line here.
        if (!open || y != rowY || font != rowFont || options != rowOptions) {
            if (open) out += "\n";
            char head[80];
            std::snprintf(head, sizeof head, "%sy %lld font %lld opt %lld:", indent,
                          static_cast<long long>(y), static_cast<long long>(font),
                          static_cast<long long>(options));
            out += head;
            rowY = y;
            rowFont = font;
            rowOptions = options;
            open = true;
        }
        out += " " + std::to_string(x) + " " + Quoted(e->text);
    }
    // A row is otherwise ended by the start of the next one, so the last is closed here; a frame
    // without texts gives an empty string.
    if (open) out += "\n";
    return out;
}
