/*
 * Gives a run of the unit its scratch folder, its recording and the JSON that the page's script
 * reads. A temporary folder lives as long as its object and is deleted with its contents. Link
 * lines go into a size-bounded recording under a lock, so it can be read out while lines are still
 * being added. Traffic records become JSON objects, with single-key input lines turned into key
 * records on the way. The bus meter takes running totals and gives rates, each from the difference
 * to the line before, so its lines have to come in order.
 */
#include "UnitRun.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "JsonText.h"

namespace {

// Called by nftw for each entry. std::remove takes both files and empty directories, so one call
// does for either; a nonzero return ends the walk at the first entry that can't be removed.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path) == 0 ? 0 : -1;
}

// Each name is used twice: as the counter looked up in the stats line and, with _per_s added, as
// the field written out. The page's script reads the second form, so a change here needs one
// there. The index also ties a name to its place in the sample arrays.
const char* const kMeterFields[3] = {"bus_bytes", "pin_ops", "frames_sent"};

} // namespace

// An unset or empty TMPDIR falls back to /tmp. path_ is set only when the folder was really
// created, so an empty path_ means there is nothing to use or to remove.
TempFolder::TempFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    // mkdtemp writes the unique ending over the six X characters in place, hence the pointer into
    // the string's own buffer; folder holds the final name only after the call.
    if (mkdtemp(&folder[0])) path_ = folder;
}

TempFolder::~TempFolder() {
    Remove();
}

// Can be called early and again by the destructor: the path is cleared at the end, so a second
// call does nothing. It is cleared after a failure too, so the removal is tried once and the
// leftover folder is named on stderr.
void TempFolder::Remove() {
    if (path_.empty()) return;
    if (!Folder_RemoveTree(path_)) std::fprintf(stderr, "%s left behind\n", path_.c_str());
    path_.clear();
}

// The answer comes from looking at the path afterwards, not from nftw's result, so a path that
// never existed counts as removed. lstat rather than stat makes a dangling symbolic link count as
// still there.
bool Folder_RemoveTree(const std::string& path) {
    // FTW_DEPTH visits a folder after its contents, which is needed because a folder that isn't
    // empty can't be removed. FTW_PHYS keeps the walk from following symbolic links, so a link is
    // deleted and its target outside the tree stays. At most 16 directories are held open at once.
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    struct stat info;
    return lstat(path.c_str(), &info) != 0;
}

// One record is one line, such as "sent 1500 @input,u". The text must arrive escaped, since a raw
// line break in it would split the record in two. The line is put together before the lock is
// taken, to hold it only for the check and the append.
void RunRecording::Add(const std::string& kind, uint64_t ms, const std::string& escapedText) {
    const std::string line = kind + " " + std::to_string(ms) + " " + escapedText + "\n";
    std::lock_guard<std::mutex> hold(lock_);
    // Lines are kept whole or not at all. With a limit of 100 bytes and 90 in use, a line of 12 is
    // dropped and counted, while a later one of 10, its line break included, still fits.
    if (lines_.size() + line.size() > maxBytes_) {
        ++dropped_;
        return;
    }
    lines_ += line;
}

// Returns a copy made under the lock, so the caller can send it while Add goes on. The heading and
// the closing note about dropped lines are added here and don't count towards maxBytes_.
std::string RunRecording::Text() {
    std::lock_guard<std::mutex> hold(lock_);
    std::string text = "# Recorded by unit-web: the status link of a run of the unit.\n"
                       "# sent: service to display; command: display to service; times in ms.\n";
    text += lines_;
    if (dropped_ > 0)
        text += "# recording full: " + std::to_string(dropped_) + " later lines not kept\n";
    return text;
}

// An unknown letter gives an empty string, not a null pointer, so Traffic_Json can append the
// result directly. The page takes an empty name as a key that is activity only.
const char* UnitKey_Name(char key) {
    switch (key) {
    case 'u':
        return "Up";
    case 'd':
        return "Down";
    case 'l':
        return "Left";
    case 'r':
        return "Right";
    case 'o':
        return "OK";
    case 'b':
        return "Back";
    case 'h':
        return "Home";
    default:
        return "";
    }
}

std::string Traffic_Json(const TrafficRecord& record, uint64_t ms) {
    std::string kind = record.kind, extra;
    // Exactly 8 characters means the 7 of "@input," and one key: "@input,u" becomes kind key with
    // key "u" and name "Up". A longer one such as "@input,12" keeps the kind sent.
    if (record.kind == "sent" && record.text.size() == 8 &&
        record.text.compare(0, 7, "@input,") == 0) {
        const char key = record.text[7];
        kind = "key";
        // The key may be any character, a quote included, so it is escaped like the text. The kind
        // is put in unescaped and must hold nothing that JsonText_Escape would have to change.
        extra = std::string(", \"key\": \"") + JsonText_Escape(std::string(1, key)) +
                "\", \"name\": \"" + UnitKey_Name(key) + "\"";
    }
    return "{\"kind\": \"" + kind + "\", \"ms\": " + std::to_string(ms) + ", \"text\": \"" +
           JsonText_Escape(record.text) + "\"" + extra + "}";
}

// A plain text search, not a parser: the first place where the quoted name stands decides, at
// whatever depth, and it must be followed by a colon. The quotes in the search key keep "ms" from
// matching the end of a longer name. *value is written only on success.
bool Json_Number(const std::string& json, const std::string& name, double* value) {
    const std::string key = "\"" + name + "\"";
    size_t at = json.find(key);
    if (at == std::string::npos) return false;
    at = json.find_first_not_of(" \t", at + key.size());
    if (at == std::string::npos || json[at] != ':') return false;
    const char* start = json.c_str() + at + 1;
    char* end = nullptr;
    // strtod skips blanks after the colon and stops at the comma or brace. For null or a quoted
    // value it consumes nothing, end stays at start and the field counts as absent.
    const double number = std::strtod(start, &end);
    if (end == start) return false;
    *value = number;
    return true;
}

// Gives rates from two successive lines: ms going from 1000 to 3000 and bus_bytes from 4000 to
// 10000 is 6000 over 2 seconds, so "bus_bytes_per_s": 3000. Without an ms field the line is
// ignored and the stored sample stays. *json is written only when the result is true.
bool BusMeter::Update(const std::string& statsLine, std::string* json) {
    double ms = 0;
    if (!Json_Number(statsLine, "ms", &ms)) return false;
    Sample now[3];
    for (int i = 0; i < 3; ++i)
        now[i].known = Json_Number(statsLine, kMeterFields[i], &now[i].value);
    const bool first = !started_;
    const double seconds = (ms - lastMs_) / 1000.0;
    // The old sample has to be copied out before last_ is overwritten below, or each difference
    // would be zero.
    Sample before[3] = {last_[0], last_[1], last_[2]};
    started_ = true;
    lastMs_ = ms;
    for (int i = 0; i < 3; ++i)
        last_[i] = now[i];
    // Checked only after the new sample is stored. When ms goes backwards, as after a restart of
    // the clock, this line yields nothing but becomes the base, and the next one gives rates
    // again.
    if (first || seconds <= 0) return false;
    std::string out = "{";
    for (int i = 0; i < 3; ++i) {
        out += std::string(i ? ", " : "") + "\"" + kMeterFields[i] + "_per_s\": ";
        // A restarted display counts from 0 again: no rate across that.
        if (now[i].known && before[i].known && now[i].value >= before[i].value) {
            char number[32];
            // Rounded to a whole number. A counter missing from either line, or lower than before,
            // gives null instead, and the other counters still get their rates.
            std::snprintf(number, sizeof number, "%.0f",
                          (now[i].value - before[i].value) / seconds);
            out += number;
        } else {
            out += "null";
        }
    }
    *json = out + "}";
    return true;
}
