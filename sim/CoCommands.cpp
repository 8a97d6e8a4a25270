// The co-processor command table and the handlers of the commands that move
// memory and build the list.  Commands whose drawing or effect is not
// modelled yet are decoded and logged (handler Co_LogOnly); a command word
// without a row faults the co-processor.
#include "CoCommands.h"

#include "ChipModel.h"
#include "ChipRegisters.h"
#include "CoDraw.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

constexpr uint32_t kMemoryEnd = ChipModel::kMemorySize;

// The sum is taken in 64 bits, so a range that would wrap in 32 bits is refused: 0xFFFFFFFC plus 8
// gives 0x100000004, not 4. A zero length passes even at kMemoryEnd itself, which Co_Inflate rules
// out separately.
bool InMemory(int64_t address, int64_t length) {
    return address >= 0 && length >= 0 && address + length <= int64_t(kMemoryEnd);
}

// ---- payload streams

// CMD_MEMWRITE: num bytes, padded to a word, copied to the destination.
CoStep MemWriteStream(ChipModel& chip) {
    CoStreamState& s = chip.Stream();
    // remaining keeps the unpadded length while the ring carries whole words. For 5 bytes total is
    // 8: the first pass writes 4 bytes, the second writes 1 and still consumes 4, so the next
    // command starts on a word.
    const uint32_t total = (s.remaining + 3u) & ~3u;
    while (s.consumed < total && chip.RingAvailable() >= 4) {
        uint8_t bytes[4];
        uint32_t n = 0;
        for (uint32_t i = 0; i < 4; ++i)
            if (s.consumed + i < s.remaining) bytes[n++] = chip.RingByte(i);
        chip.ChipWrite(s.address + s.consumed, bytes, n);
        chip.RingConsume(4);
        s.consumed += 4;
    }
    // consumed is kept between calls, so a later call carries on at the next word. A count of 0 is
    // Done at once.
    return s.consumed == total ? CoStep::Done : CoStep::NeedMore;
}

// zlib's state points back to its z_stream, so the session stays at one heap address and is shared
// by pointer, not copied. open is set after inflateInit succeeds, so the destructor never ends a
// stream that was not set up.
struct InflateSession {
    z_stream z{};
    bool open = false;
    ~InflateSession() {
        if (open) inflateEnd(&z);
    }
};

// CMD_INFLATE: a zlib stream of unknown length; it ends with the stream, and
// the co-processor moves on at the next whole word.
CoStep InflateStream(ChipModel& chip) {
    CoStreamState& s = chip.Stream();
    auto* session = static_cast<InflateSession*>(s.session.get());
    while (chip.RingAvailable() >= 4) {
        // Contiguous whole words up to the ring's end.
        const uint32_t readAt = chip.CmdRead();
        // zlib takes one contiguous input block, so data that wraps is fed in two passes: with 20
        // bytes available and 8 left before the ring's end, the first pass takes 8 and the next
        // 12.
        const uint32_t toEnd = RAM_CMD_SIZE - readAt;
        const uint32_t length = std::min(chip.RingAvailable() & ~3u, toEnd);
        // total_out counts across calls, so it tells where the output resumes.
        const uint32_t produced = static_cast<uint32_t>(session->z.total_out);
        session->z.next_in = chip.Memory() + RAM_CMD + readAt;
        session->z.avail_in = length;
        session->z.next_out = chip.Memory() + s.address + produced;
        session->z.avail_out = kMemoryEnd - (s.address + produced);
        const int rc = inflate(&session->z, Z_NO_FLUSH);
        const uint32_t used = length - session->z.avail_in;
        if (rc == Z_STREAM_END) {
            // The stream may end inside a word: after 13 used bytes, 16 are consumed to skip the
            // padding.
            const uint32_t words = (used + 3u) & ~3u;
            chip.RingConsume(words);
            s.consumed += words;
            // Set only once the stream is complete, so a faulted or unfinished inflate leaves the
            // earlier value for Co_GetPtr.
            chip.LastDataEnd() = s.address + static_cast<uint32_t>(session->z.total_out);
            return CoStep::Done;
        }
        // Z_BUF_ERROR means that no progress was possible, not that the data is bad, so it is left
        // to the check of used below. Corrupt data and streams that ask for a preset dictionary
        // stop here.
        if (rc != Z_OK && rc != Z_BUF_ERROR) return CoStep::Fault;
        if (used != length) return CoStep::Fault; // output space exhausted
        chip.RingConsume(used);
        s.consumed += used;
    }
    return CoStep::NeedMore;
}

} // namespace

// ---- handlers

CoStep Co_LogOnly(ChipModel&, const CoCall&) {
    return CoStep::Done;
}

CoStep Co_DlStart(ChipModel& chip, const CoCall&) {
    chip.CmdDl() = 0;
    return CoStep::Done;
}

CoStep Co_Swap(ChipModel& chip, const CoCall&) {
    chip.Swap();
    return CoStep::Done;
}

// Done covers the parameters only; the payload is left to MemWriteStream, which finds the
// destination and count in the stream state. That state is replaced first so that nothing of an
// earlier stream carries over.
CoStep Co_MemWrite(ChipModel& chip, const CoCall& call) {
    if (!InMemory(call.args[0], call.args[1])) return CoStep::Fault;
    CoStreamState& s = chip.Stream();
    s = CoStreamState();
    s.address = static_cast<uint32_t>(call.args[0]);
    s.remaining = static_cast<uint32_t>(call.args[1]);
    chip.BeginStream(MemWriteStream);
    return CoStep::Done;
}

CoStep Co_MemZero(ChipModel& chip, const CoCall& call) {
    if (!InMemory(call.args[0], call.args[1])) return CoStep::Fault;
    memset(chip.Memory() + call.args[0], 0, static_cast<size_t>(call.args[1]));
    return CoStep::Done;
}

CoStep Co_MemCpy(ChipModel& chip, const CoCall& call) {
    if (!InMemory(call.args[0], call.args[2]) || !InMemory(call.args[1], call.args[2]))
        return CoStep::Fault;
    // Source and destination may overlap, which memcpy does not allow.
    memmove(chip.Memory() + call.args[0], chip.Memory() + call.args[1],
            static_cast<size_t>(call.args[2]));
    return CoStep::Done;
}

CoStep Co_Append(ChipModel& chip, const CoCall& call) {
    if (!InMemory(call.args[0], call.args[1])) return CoStep::Fault;
    const uint32_t address = static_cast<uint32_t>(call.args[0]);
    // A tail shorter than a word is dropped: 10 bytes append the words at offsets 0 and 4.
    for (uint32_t i = 0; i + 4 <= call.args[1]; i += 4)
        chip.AppendDisplayList(chip.Read32(address + i));
    return CoStep::Done;
}

CoStep Co_Inflate(ChipModel& chip, const CoCall& call) {
    // The unpacked size is not known yet, so only the start is checked here; InflateStream limits
    // the output through avail_out on each pass.
    if (!InMemory(call.args[0], 0) || call.args[0] == kMemoryEnd) return CoStep::Fault;
    auto session = std::make_shared<InflateSession>();
    if (inflateInit(&session->z) != Z_OK) return CoStep::Fault;
    session->open = true;
    CoStreamState& s = chip.Stream();
    s = CoStreamState();
    s.address = static_cast<uint32_t>(call.args[0]);
    s.session = session;
    chip.BeginStream(InflateStream);
    return CoStep::Done;
}

CoStep Co_GetPtr(ChipModel& chip, const CoCall& call) {
    // The result replaces the command's own parameter in the ring, and the log entry, if there is
    // one, shows the same value.
    chip.RingPoke(call.argWord[0], chip.LastDataEnd());
    if (CoLogEntry* e = chip.CurrentEntry()) e->args[0] = chip.LastDataEnd();
    return CoStep::Done;
}

// ---- the table, by command word

const CoCommandDef kCoCommands[] = {
    {0xFFFFFF00, "CMD_DLSTART", "", Co_DlStart},
    {0xFFFFFF01, "CMD_SWAP", "", Co_Swap},
    {0xFFFFFF09, "CMD_BGCOLOR", "I", Co_BgColor},
    {0xFFFFFF0A, "CMD_FGCOLOR", "I", Co_FgColor},
    {0xFFFFFF0B, "CMD_GRADIENT", "hhIhhI", Co_Gradient},
    {0xFFFFFF0C, "CMD_TEXT", "hhhHs", Co_Text},
    {0xFFFFFF0D, "CMD_BUTTON", "hhhhhHs", Co_Button},
    {0xFFFFFF0F, "CMD_PROGRESS", "hhhhHHH", Co_Progress},
    {0xFFFFFF10, "CMD_SLIDER", "hhhhHHH", Co_Slider},
    {0xFFFFFF11, "CMD_SCROLLBAR", "hhhhHHHH", Co_Scrollbar},
    {0xFFFFFF12, "CMD_TOGGLE", "hhhhHHs", Co_Toggle},
    {0xFFFFFF13, "CMD_GAUGE", "hhhHHHHH", Co_Gauge},
    {0xFFFFFF15, "CMD_CALIBRATE", "I", Co_Calibrate},
    {0xFFFFFF14, "CMD_CLOCK", "hhhHHHHH", Co_Clock},
    {0xFFFFFF16, "CMD_SPINNER", "hhHH", Co_Spinner},
    {0xFFFFFF17, "CMD_STOP", "", Co_LogOnly},
    {0xFFFFFF1A, "CMD_MEMWRITE", "II", Co_MemWrite},
    {0xFFFFFF1C, "CMD_MEMZERO", "II", Co_MemZero},
    {0xFFFFFF1D, "CMD_MEMCPY", "III", Co_MemCpy},
    {0xFFFFFF1E, "CMD_APPEND", "II", Co_Append},
    {0xFFFFFF21, "CMD_BITMAP_TRANSFORM", "iiiiiiiiiiiiH", Co_BitmapTransform},
    {0xFFFFFF22, "CMD_INFLATE", "I", Co_Inflate},
    {0xFFFFFF23, "CMD_GETPTR", "I", Co_GetPtr},
    {0xFFFFFF24, "CMD_LOADIMAGE", "II", Co_LoadImage},
    {0xFFFFFF25, "CMD_GETPROPS", "III", Co_GetProps},
    {0xFFFFFF26, "CMD_LOADIDENTITY", "", Co_LoadIdentity},
    {0xFFFFFF27, "CMD_TRANSLATE", "ii", Co_Translate},
    {0xFFFFFF28, "CMD_SCALE", "ii", Co_Scale},
    {0xFFFFFF29, "CMD_ROTATE", "i", Co_Rotate},
    {0xFFFFFF2A, "CMD_SETMATRIX", "", Co_SetMatrix},
    {0xFFFFFF2B, "CMD_SETFONT", "II", Co_SetFont},
    {0xFFFFFF2C, "CMD_TRACK", "hhhhh", Co_Track},
    {0xFFFFFF2E, "CMD_NUMBER", "hhhHi", Co_Number},
    {0xFFFFFF2F, "CMD_SCREENSAVER", "", Co_LogOnly},
    {0xFFFFFF30, "CMD_SKETCH", "hhHHIH", Co_LogOnly},
    {0xFFFFFF36, "CMD_SETROTATE", "I", Co_SetRotate},
    {0xFFFFFF37, "CMD_SNAPSHOT2", "IIhhhh", Co_Snapshot2},
    {0xFFFFFF38, "CMD_SETBASE", "I", Co_SetBase},
    {0xFFFFFF3F, "CMD_ROMFONT", "II", Co_RomFont},
    {0xFFFFFF43, "CMD_SETBITMAP", "IHHH", Co_SetBitmap},
};
const uint32_t kCoCommandCount = sizeof kCoCommands / sizeof kCoCommands[0];

// Gives nullptr for a word without a row. 0xFFFFFF22 passes the prefix check and picks rows[0x22],
// CMD_INFLATE; without that check 0x00000022 would match as well, because the index sees the low
// byte alone.
const CoCommandDef* CoCommand_Find(uint32_t word) {
    // Built once: the low byte of a command word indexes its row.
    static const CoCommandDef* const* index = [] {
        static const CoCommandDef* rows[256] = {};
        for (uint32_t i = 0; i < kCoCommandCount; ++i)
            rows[kCoCommands[i].word & 0xFF] = &kCoCommands[i];
        return rows;
    }();
    if ((word & 0xFFFFFF00u) != 0xFFFFFF00u) return nullptr;
    return index[word & 0xFF];
}
