/*
 * Walks the status message table and formats messages with changed fields from the raw bytes of
 * the state record, then appends derived values, ports and data-file lists. The table drives the
 * first part: a field's offset and size locate its bytes in both records, and its letter in the
 * signature picks the format. The later sections print from the state alone, whether or not it
 * differs from the start.
 */
#include "StateText.h"

#include <cstdio>
#include <cstring>

#include "StatusMessageTable.h"

namespace {

// Compares raw bytes, so a text field also counts as changed when only bytes behind its NUL
// differ.
bool Changed(const char* now, const char* start, size_t size) {
    return std::memcmp(now, start, size) != 0;
}

bool AllZero(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}

// A text field up to its NUL, never past its capacity.
std::string TextAt(const char* bytes, size_t capacity) {
    return std::string(bytes, strnlen(bytes, capacity));
}

// Numbers are copied out with memcpy because a byte offset gives no typed or aligned pointer.
// Letters other than i, f and d are read as text, bounded by the field's size.
std::string FieldText(const char* base, char letter, const FieldDestination& d) {
    char out[64];
    const char* p = base + d.offset;
    switch (letter) {
    case 'i': {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        std::snprintf(out, sizeof out, "%d", v);
        return out;
    }
    case 'f': {
        float v;
        std::memcpy(&v, p, sizeof v);
        // Seven significant digits hide float rounding: 0.1f prints as 0.1, not 0.100000001.
        std::snprintf(out, sizeof out, "%.7g", static_cast<double>(v));
        return out;
    }
    case 'd': {
        double v;
        std::memcpy(&v, p, sizeof v);
        std::snprintf(out, sizeof out, "%.10g", v);
        return out;
    }
    default:
        return TextAt(p, d.size);
    }
}

} // namespace

std::string StateText(const DisplayState& state, const DisplayState& start) {
    const char* base = reinterpret_cast<const char*>(&state);
    const char* startBase = reinterpret_cast<const char*>(&start);
    std::string out;
    for (size_t m = 0; m < kStatusMessageCount; ++m) {
        const StatusMessageDef& def = kStatusMessages[m];
        const size_t count = std::strlen(def.signature);
        // The key is consumed by the frame that handles it; messages with
        // their own handling are shown below from what they store.
        if (count == 0 || std::strcmp(def.identifier, "@input") == 0) continue;
        // One changed field is enough to write the whole message, since values are identified by
        // their position in the line.
        bool changed = false;
        for (size_t f = 0; f < count; ++f)
            changed |= Changed(base + def.fields[f].offset, startBase + def.fields[f].offset,
                               def.fields[f].size);
        if (!changed) continue;
        out += def.identifier;
        for (size_t f = 0; f < count; ++f)
            out += "," + FieldText(base, def.signature[f], def.fields[f]);
        out += "\n";
    }

    char line[160];
    std::snprintf(line, sizeof line, "derived: gsmSignalBars %d, uhf %s/%d/%s, splash %d\n",
                  state.gsmSignalBars,
                  TextAt(state.uhfCompatName, sizeof state.uhfCompatName).c_str(), state.uhfBaud,
                  TextAt(state.uhfFec, sizeof state.uhfFec).c_str(), state.splashImage);
    out += line;
    for (int p = 0; p < kPortCount; ++p) {
        const PortEntry& entry = state.portTable[p];
        // Skipped entries leave gaps in the numbering: with only entry 2 filled, the sole line
        // starts with "port 2:".
        if (AllZero(reinterpret_cast<const char*>(&entry), sizeof entry)) continue;
        out += "port " + std::to_string(p) + ":";
        for (int n = 1; n <= kPortSettingCount; ++n)
            out += " [" + TextAt(PortEntry_Setting(entry, n), PortEntry_SettingCapacity(n)) + "]";
        out += "\n";
    }
    std::snprintf(line, sizeof line, "data files: %d mount points, %d uhf channels\n",
                  state.mountPointCount, state.uhfChannelCount);
    out += line;
    // The line above shows the count as stored; the second bound keeps a larger one from reading
    // past the table.
    for (int i = 0; i < state.mountPointCount && i < kMountPointCapacity; ++i)
        out += "  mount point " + TextAt(state.mountPoints[i], sizeof state.mountPoints[i]) + "\n";
    for (int i = 0; i < state.uhfChannelCount && i < kUhfChannelCapacity; ++i)
        out += "  uhf channel " +
               TextAt(state.uhfChannelTable[i], sizeof state.uhfChannelTable[i]) + "\n";
    // Scanned to its capacity without a count, so entries after an empty one still appear.
    for (int i = 0; i < kUhfCompatCapacity; ++i)
        if (state.uhfCompatTable[i][0])
            out += "  uhf compat " +
                   TextAt(state.uhfCompatTable[i], sizeof state.uhfCompatTable[i]) + "\n";
    return out;
}
