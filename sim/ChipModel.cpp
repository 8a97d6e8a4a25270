/*
 * Simulates an SPI display controller at the level of its pins. Clock edges are gathered into
 * bytes, the first three bytes of a frame choose a read, a write or a host command, and everything
 * lands in one flat memory array in which some registers have hooks with side effects. Register
 * hooks and the co-processor wait for chip select to rise, so a frame takes effect as a whole. The
 * co-processor then takes words from the command ring, builds the display list, and a swap hands
 * that list to the drawing state, the frame log and the swap hook. Power-up leaves the chip
 * asleep, and host reads and writes of memory work only after the ACTIVE frame or PowerOnActive.
 */
#include "ChipModel.h"

#include "ChipDraw.h"

#include "BusPins.h"
#include "ChipFontRom.h"
#include "ChipRegisters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Addresses have 22 bits: six from the first header byte and sixteen from the next two.
constexpr uint32_t kAddressMask = 0x3FFFFF;
// Works as a wrap mask only while the ring size is a power of two.
constexpr uint32_t kRingMask = RAM_CMD_SIZE - 1;
constexpr uint32_t kRingCapacity = RAM_CMD_SIZE - 4; // the co-processor keeps one word free
constexpr uint32_t kDlWords = RAM_DL_SIZE / 4;
constexpr uint32_t kCpuResetBootValue = 1; // co-processor still in reset

// Clearing the low twelve bits leaves the start of a 4 KB block, so this covers 1024 register
// words.
bool InRegisterBlock(uint32_t a) {
    return (a & ~0xFFFu) == RAM_REG;
}
bool InTrackerBlock(uint32_t a) {
    // A block of sixteen bytes, which is four register words.
    return (a & ~0xFu) == REG_TRACKER;
}
bool InFontRom(uint32_t a) {
    return a >= ROM_FONT && a < RAM_DL;
}

// The command ring wraps within RAM_CMD, also for direct memory access.
uint32_t NextAddress(uint32_t a) {
    // The byte after the last one of the ring is its first, so a long burst stays inside RAM_CMD
    // instead of running into the memory behind it.
    if ((a & ~kRingMask) == RAM_CMD) return RAM_CMD | ((a + 1) & kRingMask);
    return (a + 1) & kAddressMask;
}

// Built byte by byte, so the result is little-endian whatever the byte order of the machine
// running the model, and p needs no alignment.
uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

// A null read entry means the stored word is returned as it is; a null write entry means the value
// is stored without a side effect. The lookup tables keep pointers to these entries, so the table
// must outlive every chip.
const RegisterHook ChipModel::kBuiltInHooks[] = {
    {REG_ID, ReadRegId, nullptr},
    {REG_CPURESET, ReadCpuReset, WriteCpuReset},
    {REG_CMD_READ, ReadCmdRead, WriteCmdRead},
    {REG_CMD_WRITE, ReadCmdWrite, WriteCmdWrite},
    {REG_CMD_DL, ReadCmdDl, WriteCmdDl},
    {REG_CMDB_SPACE, ReadCmdbSpace, nullptr},
    {REG_DLSWAP, nullptr, WriteDlSwap},
};

// A rate given in the options wins over the environment variable, which is looked at only when the
// option is 0. Text that does not start with a number parses as 0 and so changes nothing.
ChipModel::ChipModel(const ChipOptions& options)
    : options_(options), mem_(kMemorySize, 0), draw_(std::make_unique<ChipDrawState>()) {
    if (options_.coprocessorBusBytesPerWord == 0) {
        // A whole run at a slow co-processor without changing its program.
        const char* rate = std::getenv("MARLUNE_COPROC_BUS_BYTES_PER_WORD");
        if (rate != nullptr)
            options_.coprocessorBusBytesPerWord = uint32_t(std::strtoul(rate, nullptr, 10));
    }
    // Lookup is by word index: a register 0x20 bytes into the block uses slot 8. The extra hooks
    // are entered afterwards, so one for the same register replaces the built-in one, and one
    // outside both blocks is ignored.
    for (const RegisterHook& h : kBuiltInHooks)
        regHooks_[(h.address - RAM_REG) / 4] = &h;
    for (uint32_t i = 0; i < kExtraRegisterHookCount; ++i) {
        const RegisterHook& h = kExtraRegisterHooks[i];
        if (InRegisterBlock(h.address))
            regHooks_[(h.address - RAM_REG) / 4] = &h;
        else if (InTrackerBlock(h.address))
            trackerHooks_[(h.address - REG_TRACKER) / 4] = &h;
    }
    Reset();
    if (options_.startActive) PowerOnActive();
}

// The wire was given a pointer to this object, so it must be detached before the object goes away.
ChipModel::~ChipModel() {
    DetachFromWire();
}

void ChipModel::AttachToWire() {
    SimWire_AttachChip(this);
    // MOSI is read at SCK edges, not followed.
    static const int kWatched[] = {kGpioSck, kGpioCsN, kGpioPdN};
    SimWire_WatchOnly(kWatched, 3);
    // The level array is used directly from here on: OnSckRise takes MOSI from it and OnSckFall
    // puts MISO into it, without a call per bit.
    wire_ = SimWire_Levels();
    attached_ = true;
    selected_ = false;
    wire_[kGpioMiso] = 0;
}

void ChipModel::DetachFromWire() {
    // The flag makes a second detach, or one without an attach, do nothing.
    if (attached_) SimWire_DetachChip(this);
    attached_ = false;
}

// ---------------------------------------------------------------- power

void ChipModel::Reset() {
    // Memory is zeroed first because the font fill, the ID words and the drawing state build on
    // it. The frame log, the transaction record and swapCount_ are not reset here, so they run on
    // across a power cycle.
    std::fill(mem_.begin(), mem_.end(), 0);
    Store32(&mem_[ROM_CHIPID], kChipIdValue);
    ChipFontRom_Fill(mem_.data());
    draw_->Reset(mem_.data());
    Store32(&mem_[REG_ID], kRegIdValue);
    regIdReads_ = 0;
    cpuResetReads_ = 0;
    cmdRead_ = cmdWrite_ = cmdDl_ = 0;
    fault_ = held_ = false;
    busyPolls_ = 0;
    runAtCsRise_ = false;
    streamFn_ = nullptr;
    stream_ = CoStreamState();
    streamEntry_ = -1;
    lastDataEnd_ = 0;
    currentEntry_ = -1;
    busBytes_ = budget_ = busyWords_ = 0;
    costCharged_ = false;
    unread_ = 0;
    ringOverruns_ = ringConsumed_ = 0;
    backlogPeak_ = 0;
}

// Earlier memory contents are lost, and the chip sleeps: host reads give 0 and host writes are
// dropped until it is activated.
void ChipModel::PowerUp() {
    Reset();
    power_ = ChipPower::Sleep;
}

void ChipModel::PowerDown() {
    power_ = ChipPower::Off;
    SimWire_Drive(kGpioMiso, 0);
}

void ChipModel::Activate() {
    // ACTIVE on a running chip changes nothing; the identity wait counts
    // from the first ACTIVE after power-up.
    if (power_ != ChipPower::Sleep) return;
    power_ = ChipPower::Active;
    regIdReads_ = 0;
    cpuResetReads_ = 0;
}

// Brings the chip up as if the host had already waited out the start. With a delay of 5 the
// counter starts at 5, so the first read succeeds. A negative delay keeps its meaning of never
// becoming ready.
void ChipModel::PowerOnActive() {
    PowerUp();
    power_ = ChipPower::Active;
    regIdReads_ = options_.regIdDelayReads < 0 ? 0 : options_.regIdDelayReads;
    cpuResetReads_ = options_.cpuResetDelayReads < 0 ? 0 : options_.cpuResetDelayReads;
}

// ---------------------------------------------------------------- SPI

void ChipModel::OnPinChange(int gpio, int level) {
    // Chip select and power-down are active low: a falling select opens a frame, and a rising
    // power-down pin powers the chip up.
    switch (gpio) {
    case kGpioSck:
        if (level)
            OnSckRise();
        else
            OnSckFall();
        break;
    case kGpioCsN:
        if (level)
            OnCsRise();
        else
            OnCsFall();
        break;
    case kGpioPdN:
        if (level)
            PowerUp();
        else
            PowerDown();
        break;
    default:
        break;
    }
}

// Everything that belongs to one frame starts afresh, including a poll that was fetched but not
// clocked by the host in the previous frame.
void ChipModel::OnCsFall() {
    selected_ = true;
    pollPending_ = false;
    shiftIn_ = 0;
    bitsIn_ = 0;
    shiftOut_ = 0;
    byteCount_ = 0;
    phase_ = Phase::Header;
    ringFed_ = false;
    touchedCount_ = 0;
    SimWire_Drive(kGpioMiso, 0);
    if (options_.recordTransactions) transactions_.emplace_back();
}

void ChipModel::OnSckRise() {
    if (!selected_) return;
    if (pollPending_) {
        // The host clocks the register's first byte: now it is a real poll.
        pollPending_ = false;
        // The value is dropped because its first byte is already on the way out; the call is made
        // only so that the hook counts the poll.
        ReadRegisterWord(pollAddress_, true);
    }
    // Bits arrive most significant first: 1, 0, 1 builds the value 5.
    shiftIn_ = static_cast<uint8_t>(shiftIn_ << 1 | wire_[kGpioMosi]);
    if (++bitsIn_ == 8) {
        bitsIn_ = 0;
        OnByte(shiftIn_);
    }
}

// The host samples MISO before each rising edge: present the next bit now,
// and at a byte boundary fetch the next byte to send.
void ChipModel::OnSckFall() {
    if (!selected_) return;
    // No bits pending means the last rising edge completed a byte. OnByte has then already set the
    // phase, so the first data byte is fetched on the falling edge right after the last dummy
    // byte.
    if (bitsIn_ == 0) {
        if (phase_ == Phase::Read) {
            shiftOut_ = FetchReadByte(address_);
            address_ = NextAddress(address_);
        } else {
            shiftOut_ = 0;
        }
    }
    // With three bits received, bit 4 of the outgoing byte goes on the line.
    wire_[kGpioMiso] = (shiftOut_ >> (7 - bitsIn_)) & 1;
}

void ChipModel::OnByte(uint8_t byte) {
    if (options_.recordTransactions && !transactions_.empty()) {
        transactions_.back().mosi.push_back(byte);
        // shiftOut_ still holds the byte that was just sent, because the next one is loaded only
        // at the falling edge.
        transactions_.back().miso.push_back(shiftOut_);
    }
    ++byteCount_;
    if (power_ == ChipPower::Off) return;
    // Any byte on the bus counts as time passing for the co-processor, reads and headers included.
    if (Throttled()) EarnWork();
    switch (phase_) {
    case Phase::Header:
        header_[byteCount_ - 1] = byte;
        if (byteCount_ < 3) return;
        // The top two bits select the operation and the rest is the address: B0 20 04 in hex gives
        // operation 2, a write, at 0x302004.
        address_ = (uint32_t(header_[0] & 0x3F) << 16 | uint32_t(header_[1]) << 8 | header_[2]);
        switch (header_[0] >> 6) {
        case 0: // read
            phase_ = Phase::ReadDummy;
            // Bit 2 of the SPI width register asks for two dummy bytes before the data instead of
            // one.
            dummyLeft_ = (mem_[REG_SPI_WIDTH] & 4) ? 2 : 1;
            break;
        case 2: // write
            // Writes to this one address feed the ring at cmdWrite_, and the address does not
            // advance. Writes elsewhere go through memory byte by byte.
            phase_ = address_ == REG_CMDB_WRITE ? Phase::CmdbWrite : Phase::Write;
            break;
        default: // host command (STANDBY, SLEEP, CLKEXT ...): accepted, no effect
            phase_ = Phase::Ignore;
            break;
        }
        return;
    case Phase::Write:
        StoreHostByte(address_, byte);
        address_ = NextAddress(address_);
        return;
    case Phase::CmdbWrite:
        if (power_ != ChipPower::Active) return;
        // Past the free space: the byte lands on a command not yet read.
        if (unread_ >= kRingCapacity && !fault_ && !held_) ++ringOverruns_;
        // unread_ counts beyond the ring size, which the masked offsets cannot: after exactly one
        // full ring of unread bytes, RingQueued gives 0 again.
        ++unread_;
        mem_[RAM_CMD + cmdWrite_] = byte;
        cmdWrite_ = (cmdWrite_ + 1) & kRingMask;
        ringFed_ = true;
        return;
    case Phase::ReadDummy:
        if (--dummyLeft_ == 0) phase_ = Phase::Read;
        return;
    case Phase::Read:
    case Phase::Ignore:
        return;
    }
}

void ChipModel::OnCsRise() {
    if (!selected_) return;
    selected_ = false;
    SimWire_Drive(kGpioMiso, 0);
    if (power_ == ChipPower::Off) return;
    // ACTIVE: the all-zero three-byte frame that ends right after its third byte.
    if (byteCount_ == 3 && header_[0] == 0 && header_[1] == 0 && header_[2] == 0) {
        Activate();
        return;
    }
    // Register hooks run before the co-processor is started for ring bytes, so commands sent in
    // the frame already see the registers it wrote.
    if (touchedCount_ > 0) ApplyRegisterWrites();
    if (ringFed_) {
        ringFed_ = false;
        KickCoprocessor();
    }
    // Runs once the last byte of the poll that used up the busy count has gone out, so the whole
    // reply shows the old state.
    if (runAtCsRise_) {
        runAtCsRise_ = false;
        RunCoprocessor();
    } else if (Throttled() && busyPolls_ == 0) {
        RunCoprocessor(); // what the bus bytes of this frame have earned
    }
    // Taken after the co-processor had its turn, so the peak shows what stays queued between
    // frames, not what one frame delivers.
    backlogPeak_ = std::max(backlogPeak_, RingQueued());
}

// ---------------------------------------------------------------- memory

uint8_t ChipModel::FetchReadByte(uint32_t address) {
    if (power_ != ChipPower::Active) return 0;
    if (InRegisterBlock(address) || InTrackerBlock(address)) {
        const uint32_t word = address & ~3u;
        if (HookAt(word) != nullptr) {
            // Fetched ahead of the host's clock: it counts as a poll only once
            // the host clocks it in, not when a frame ends just before it.
            if ((address & 3) == 0) {
                // Only the first byte of a word marks a poll, so reading all four bytes counts
                // once.
                pollPending_ = true;
                pollAddress_ = word;
            }
            return static_cast<uint8_t>(ReadRegisterWord(word, false) >> (8 * (address & 3)));
        }
    }
    return mem_[address];
}

void ChipModel::StoreHostByte(uint32_t address, uint8_t value) {
    if (power_ != ChipPower::Active || InFontRom(address)) return;
    // Direct writes into the ring (the demo's path) over commands not yet read.
    if ((address & ~kRingMask) == RAM_CMD && !fault_ && !held_ &&
        ((address - cmdRead_) & kRingMask) < std::min<uint64_t>(unread_, kRingMask))
        ++ringOverruns_;
    // The byte is visible in memory at once, but a write hook is only noted here and runs at the
    // end of the frame.
    mem_[address] = value;
    if (InRegisterBlock(address) || InTrackerBlock(address)) TouchRegister(address & ~3u);
}

void ChipModel::TouchRegister(uint32_t wordAddress) {
    if (HookAt(wordAddress) == nullptr || HookAt(wordAddress)->write == nullptr) return;
    // A burst visits the bytes of a word one after the other, so comparing with the last entry is
    // enough to note it once. The hook then gets the complete 32-bit value instead of four partial
    // ones.
    if (touchedCount_ > 0 && touched_[touchedCount_ - 1] == wordAddress) return;
    if (touchedCount_ < static_cast<int>(sizeof touched_ / sizeof touched_[0]))
        touched_[touchedCount_++] = wordAddress;
}

void ChipModel::ApplyRegisterWrites() {
    const int count = touchedCount_;
    // The list is emptied before the hooks run. They are called in the order in which the
    // registers were first touched.
    touchedCount_ = 0;
    for (int i = 0; i < count; ++i)
        HookAt(touched_[i])->write(*this, Load32(&mem_[touched_[i]]));
}

// Expects a word-aligned address and gives null outside the register and tracker blocks, where
// memory has no side effects.
const RegisterHook* ChipModel::HookAt(uint32_t wordAddress) const {
    if (InRegisterBlock(wordAddress)) return regHooks_[(wordAddress - RAM_REG) / 4];
    if (InTrackerBlock(wordAddress)) return trackerHooks_[(wordAddress - REG_TRACKER) / 4];
    return nullptr;
}

uint32_t ChipModel::ReadRegisterWord(uint32_t wordAddress, bool counted) {
    const RegisterHook* hook = HookAt(wordAddress);
    if (hook != nullptr && hook->read != nullptr) return hook->read(*this, counted);
    return Load32(&mem_[wordAddress]);
}

uint8_t ChipModel::Read8(uint32_t address) const {
    return mem_[address & kAddressMask];
}

uint16_t ChipModel::Read16(uint32_t address) const {
    // Composed of single reads, so odd addresses work and each byte wraps at the end of the
    // address space.
    return static_cast<uint16_t>(Read8(address) | Read8(address + 1) << 8);
}

uint32_t ChipModel::Read32(uint32_t address) const {
    return uint32_t(Read16(address)) | uint32_t(Read16(address + 2)) << 16;
}

void ChipModel::ReadBlock(uint32_t address, uint8_t* out, uint32_t length) const {
    for (uint32_t i = 0; i < length; ++i)
        out[i] = Read8(address + i);
}

// Plain store for the model's own use: it needs no ACTIVE state, runs no hook and can also change
// the font ROM, unlike StoreHostByte.
void ChipModel::Write8(uint32_t address, uint8_t value) {
    mem_[address & kAddressMask] = value;
}

void ChipModel::Write32(uint32_t address, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        Write8(address + i, static_cast<uint8_t>(value >> (8 * i)));
}

void ChipModel::WriteBlock(uint32_t address, const uint8_t* data, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
        Write8(address + i, data[i]);
}

uint32_t ChipModel::Register(uint32_t address) const {
    // A look, not a poll: the read hooks do not count it.
    return const_cast<ChipModel*>(this)->ReadRegisterWord(address & ~3u, false);
}

// Acts like a completed host write of one register, but at once and in whatever power state the
// chip is in. The low two address bits are dropped.
void ChipModel::SetRegister(uint32_t address, uint32_t value) {
    const uint32_t word = address & ~3u;
    Store32(&mem_[word], value);
    const RegisterHook* hook = HookAt(word);
    if (hook != nullptr && hook->write != nullptr) hook->write(*this, value);
}

// Skips the font ROM and runs the write hooks only after the bytes are in memory, so a hook sees
// whole words. Eight bytes from a word-aligned address can touch two registers.
void ChipModel::ChipWrite(uint32_t address, const uint8_t* data, uint32_t length) {
    uint32_t touched[4];
    int count = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t a = (address + i) & kAddressMask;
        if (InFontRom(a)) continue;
        mem_[a] = data[i];
        const uint32_t word = a & ~3u;
        const RegisterHook* hook = HookAt(word);
        if (hook != nullptr && hook->write != nullptr &&
            (count == 0 || touched[count - 1] != word) && count < 4)
            touched[count++] = word;
    }
    for (int i = 0; i < count; ++i)
        HookAt(touched[i])->write(*this, Load32(&mem_[touched[i]]));
}

// ---------------------------------------------------------------- registers

uint32_t ChipModel::ReadRegId(ChipModel& chip, bool counted) {
    const int delay = chip.options_.regIdDelayReads;
    // With a delay of 3 the first byte of polls one to three reads 0, and the fourth poll gets the
    // ID. A negative delay keeps the register at 0 for good.
    if (delay < 0 || chip.regIdReads_ < delay) {
        if (counted && delay >= 0) ++chip.regIdReads_;
        return 0;
    }
    return Load32(&chip.mem_[REG_ID]);
}

uint32_t ChipModel::ReadCpuReset(ChipModel& chip, bool counted) {
    const int delay = chip.options_.cpuResetDelayReads;
    // Same counting as for the ID, but the waiting value is the one that says the co-processor is
    // still in reset.
    if (delay < 0 || chip.cpuResetReads_ < delay) {
        if (counted && delay >= 0) ++chip.cpuResetReads_;
        return kCpuResetBootValue;
    }
    return Load32(&chip.mem_[REG_CPURESET]);
}

// Bit 0 holds the co-processor in reset; releasing it clears a fault and
// restarts the ring from offset 0 (the host's recovery sequence).
void ChipModel::WriteCpuReset(ChipModel& chip, uint32_t value) {
    if (value & 1) {
        chip.held_ = true;
        return;
    }
    // Writing 0 without a preceding hold is ignored; otherwise it would throw away commands queued
    // on a running co-processor.
    if (!chip.held_) return;
    chip.held_ = false;
    chip.fault_ = false;
    chip.cmdRead_ = chip.cmdWrite_ = chip.cmdDl_ = 0;
    chip.streamFn_ = nullptr;
    chip.stream_ = CoStreamState();
    chip.busyPolls_ = 0;
    chip.budget_ = chip.busyWords_ = 0;
    chip.costCharged_ = false;
    chip.unread_ = 0;
}

uint32_t ChipModel::ReadCmdRead(ChipModel& chip, bool counted) {
    // A fault shows up in place of the read offset, which is how the host learns of it.
    const uint32_t value = chip.fault_ ? kCoprocessorFault : chip.cmdRead_;
    chip.NotePoll(counted);
    return value;
}

void ChipModel::WriteCmdRead(ChipModel& chip, uint32_t value) {
    // The offset is kept inside the ring and on a word boundary, and the unread count is worked
    // out anew from the two offsets.
    chip.cmdRead_ = value & kRingMask & ~3u;
    chip.unread_ = chip.RingQueued();
}

uint32_t ChipModel::ReadCmdWrite(ChipModel& chip, bool) {
    return chip.cmdWrite_;
}

// The demo program's path: it writes commands into RAM_CMD directly, then
// moves the write offset, which starts the co-processor.
void ChipModel::WriteCmdWrite(ChipModel& chip, uint32_t value) {
    // Moving the write offset further than the free space hands the
    // co-processor a ring whose unread commands were overwritten.
    const uint32_t added = (value - chip.cmdWrite_) & kRingMask;
    const uint32_t space =
        kRingCapacity - uint32_t(std::min<uint64_t>(chip.unread_, kRingCapacity));
    // Moving the offset from 100 to 140 adds 40 bytes; with room for 24, the other 16 are
    // overruns. unread_ must grow only after this, since the free space is taken from its old
    // value.
    if (added > space && !chip.fault_ && !chip.held_) chip.ringOverruns_ += added - space;
    chip.unread_ += added;
    chip.cmdWrite_ = value & kRingMask;
    chip.KickCoprocessor();
}

uint32_t ChipModel::ReadCmdDl(ChipModel& chip, bool) {
    return chip.cmdDl_;
}

void ChipModel::WriteCmdDl(ChipModel& chip, uint32_t value) {
    // Keeps the offset inside the display list and on a word boundary.
    chip.cmdDl_ = value & (RAM_DL_SIZE - 1) & ~3u;
}

uint32_t ChipModel::ReadCmdbSpace(ChipModel& chip, bool counted) {
    const uint32_t used = (chip.cmdWrite_ - chip.cmdRead_) & kRingMask;
    chip.NotePoll(counted);
    // With the write offset at 20 and the read offset at 8, 12 bytes are used. The test keeps the
    // subtraction from wrapping when the ring holds more than its capacity.
    return used > kRingCapacity ? 0 : kRingCapacity - used;
}

void ChipModel::WriteDlSwap(ChipModel& chip, uint32_t value) {
    if (value == 1 || value == 2) chip.Swap();
    // The swap has no delay in this model, so the register goes back to 0 at once and a host
    // waiting for that sees it done.
    Store32(&chip.mem_[REG_DLSWAP], 0);
}

// ---------------------------------------------------------------- co-processor

void ChipModel::NotePoll(bool counted) {
    // With two busy polls, the first only counts down, the second arms the run for the end of its
    // frame, and the third sees the result.
    if (!counted || busyPolls_ == 0) return;
    // Run after the poll's frame: the bytes of this read must all show the old state.
    if (--busyPolls_ == 0) runAtCsRise_ = true;
}

// With busy polls configured, new work does not run here; it restarts the count, and NotePoll sets
// off the run later.
void ChipModel::KickCoprocessor() {
    if (options_.coprocessorBusyPolls > 0) {
        busyPolls_ = options_.coprocessorBusyPolls;
        return;
    }
    RunCoprocessor();
}

void ChipModel::RunCoprocessor() {
    // A command may write a register whose hook starts the co-processor again. The read offset has
    // not moved yet at that point, so without running_ the same command would run inside itself.
    if (running_ || fault_ || held_ || power_ != ChipPower::Active) return;
    running_ = true;
    while (ExecuteOne()) {
    }
    running_ = false;
}

uint32_t ChipModel::RingQueued() const {
    return (cmdWrite_ - cmdRead_) & kRingMask;
}

// At a set speed the co-processor sees only the ring bytes it has earned.
uint32_t ChipModel::RingAvailable() const {
    const uint32_t queued = RingQueued();
    return Throttled() ? std::min(queued, budget_) : queued;
}

// One bus byte: every N of them earn a word of work while work is waiting.
// A command's extra cost is worked off first; earned words never run ahead
// of what the ring holds (an idle co-processor saves nothing up).
void ChipModel::EarnWork() {
    // At a rate of 8, eight bus bytes earn one word, which first works off pending busy words and
    // otherwise lets four more ring bytes be seen.
    if (++busBytes_ < options_.coprocessorBusBytesPerWord) return;
    busBytes_ = 0;
    if (busyWords_ > 0) {
        --busyWords_;
        return;
    }
    if (budget_ < RingQueued()) budget_ += 4;
}

uint8_t ChipModel::RingByte(uint32_t byteIndex) const {
    return mem_[RAM_CMD + ((cmdRead_ + byteIndex) & kRingMask)];
}

uint32_t ChipModel::RingWord(uint32_t wordIndex) const {
    const uint32_t at = 4 * wordIndex;
    return uint32_t(RingByte(at)) | uint32_t(RingByte(at + 1)) << 8 |
           uint32_t(RingByte(at + 2)) << 16 | uint32_t(RingByte(at + 3)) << 24;
}

// The index counts from the command being executed: word 3 is its bytes 12 to 15. It must be
// called before RingConsume moves that base, and it lets a command leave a result in the ring.
void ChipModel::RingPoke(uint32_t wordIndex, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i)
        mem_[RAM_CMD + ((cmdRead_ + 4 * wordIndex + i) & kRingMask)] =
            static_cast<uint8_t>(value >> (8 * i));
}

void ChipModel::RingConsume(uint32_t bytes) {
    cmdRead_ = (cmdRead_ + bytes) & kRingMask;
    ringConsumed_ += bytes;
    // Both counters are unsigned and stop at 0: taking 12 bytes from a budget of 8 leaves 0
    // instead of a huge number.
    unread_ -= std::min<uint64_t>(unread_, bytes);
    budget_ -= std::min(budget_, bytes);
}

// The log entry is remembered separately because currentEntry_ is cleared once the command is
// consumed, while its payload may arrive over many later frames.
void ChipModel::BeginStream(CoStreamFn fn) {
    streamFn_ = fn;
    streamEntry_ = currentEntry_;
}

// Null when frames are not logged or when a swap has moved the entry into a finished frame. The
// pointer lasts only until the entry list changes.
CoLogEntry* ChipModel::CurrentEntry() {
    if (currentEntry_ < 0 || currentEntry_ >= static_cast<int>(current_.entries.size()))
        return nullptr;
    return &current_.entries[currentEntry_];
}

// The fault stays, and RunCoprocessor refuses to work, until the host holds and releases the reset
// or the chip is powered up again. The ring offsets are left where they were.
void ChipModel::Fault() {
    fault_ = true;
    streamFn_ = nullptr;
    stream_ = CoStreamState();
}

void ChipModel::InjectCoprocessorFault() {
    Fault();
}

void ChipModel::AppendDisplayList(uint32_t word) {
    if (cmdDl_ + 4 > RAM_DL_SIZE) return; // a full list takes no more words
    Store32(&mem_[RAM_DL + cmdDl_], word);
    cmdDl_ += 4;
    if (options_.logFrames) current_.dlWords.push_back(word);
}

void ChipModel::FinishStream() {
    streamFn_ = nullptr;
    // The byte count must be saved before the stream state is cleared below. The entry is gone if
    // a swap closed its frame in the meantime.
    if (streamEntry_ >= 0 && streamEntry_ < static_cast<int>(current_.entries.size()))
        current_.entries[streamEntry_].payloadBytes = stream_.consumed;
    streamEntry_ = -1;
    stream_ = CoStreamState();
}

// Does one step and returns true if another may follow, or false when it must wait or has faulted.
// An open stream goes first, because the ring bytes behind its command are payload and not
// commands.
bool ChipModel::ExecuteOne() {
    if (busyWords_ > 0) return false; // still working on the last command
    if (streamFn_ != nullptr) {
        CoStep step = streamFn_(*this);
        if (step == CoStep::NeedMore) return false;
        if (step == CoStep::Fault) {
            Fault();
            return false;
        }
        FinishStream();
        return true;
    }
    if (RingAvailable() < 4) return false;
    const uint32_t word = RingWord(0);
    // Words with the upper 24 bits set are commands; others go straight into the display list. So
    // 0xFFFFFF00 is looked up, while 0x26000007 is appended.
    if ((word & 0xFFFFFF00u) != 0xFFFFFF00u) {
        if (options_.logFrames) {
            CoLogEntry e;
            e.word = word;
            e.isDisplayList = true;
            e.name = "DL";
            e.ringOffset = cmdRead_;
            current_.entries.push_back(std::move(e));
        }
        AppendDisplayList(word);
        RingConsume(4);
        return true;
    }
    const CoCommandDef* def = CoCommand_Find(word);
    if (def == nullptr) {
        Fault();
        return false;
    }
    // One call record reused for every command: its text keeps its capacity,
    // so steady frames cost the model no allocation.
    CoCall& call = scratchCall_;
    call.def = nullptr;
    call.argCount = 0;
    call.text.clear();
    call.bytes = 0;
    // An incomplete command is left in the ring untouched and decoded from its first word again on
    // the next run.
    if (!CoCommand_Decode(*this, *def, call)) {
        // A command longer than the ring can hold never completes.
        if (RingAvailable() >= kRingCapacity) Fault();
        return false;
    }
    // With a cost of 3, the first pass charges three words and stops, EarnWork pays them off, and
    // a later pass finds the cost already charged and runs the command.
    if (Throttled() && options_.coprocessorCommandWords > 0) {
        // The command's own work comes before its effect.
        if (!costCharged_) {
            busyWords_ = options_.coprocessorCommandWords;
            costCharged_ = true;
        }
        if (busyWords_ > 0) return false;
    }
    costCharged_ = false;
    currentEntry_ = -1;
    // The entry is added before the command runs, so that the command can reach it through
    // CurrentEntry or attach a stream to it.
    if (options_.logFrames) {
        CoLogEntry e;
        e.word = word;
        e.name = def->name;
        e.args.assign(call.args, call.args + call.argCount);
        e.text = call.text;
        e.ringOffset = cmdRead_;
        current_.entries.push_back(std::move(e));
        currentEntry_ = static_cast<int>(current_.entries.size()) - 1;
    }
    const uint32_t frameBefore = swapCount_;
    CoStep step = def->run(*this, call);
    if (step == CoStep::NeedMore) {
        // Waiting (for taps, say): the command runs again from the start.
        if (currentEntry_ >= 0 && swapCount_ == frameBefore) current_.entries.pop_back();
        currentEntry_ = -1;
        streamFn_ = nullptr;
        return false;
    }
    if (step == CoStep::Fault) {
        Fault();
        return false;
    }
    // The command leaves the ring only after it has succeeded. What follows it, a stream's payload
    // included, then starts at the read offset.
    RingConsume(call.bytes);
    currentEntry_ = -1;
    return true;
}

void ChipModel::Swap() {
    ++swapCount_;
    Store32(&mem_[REG_FRAMES], Load32(&mem_[REG_FRAMES]) + 1);
    const uint32_t* list = reinterpret_cast<const uint32_t*>(&mem_[RAM_DL]);
    if (options_.logFrames) {
        current_.swapped = true;
        // Copies up to and including the first zero word, or the whole list if there is none.
        for (uint32_t i = 0; i < kDlWords; ++i) {
            const uint32_t w = Load32(&mem_[RAM_DL + 4 * i]);
            current_.displayList.push_back(w);
            if (w == 0) break; // DISPLAY
        }
        // Read before the move, because the record is replaced by a fresh one that carries on the
        // numbering.
        const uint32_t number = current_.number;
        frames_.push_back(std::move(current_));
        while (frames_.size() > options_.maxLoggedFrames)
            frames_.pop_front();
        current_ = FrameRecord();
        current_.number = number + 1;
        // Both indexes pointed into the record that has just been moved away.
        currentEntry_ = -1;
        streamEntry_ = -1;
    }
    // The drawing state is brought up to date before the swap hook is called. Swap itself does not
    // move cmdDl_.
    draw_->OnSwap(*this, mem_.data());
    if (swapHook_) swapHook_(*this, list, kDlWords);
}

// Drops the finished frames and the one being recorded, but keeps the current number, so that
// later frames continue the sequence.
void ChipModel::ClearLog() {
    frames_.clear();
    const uint32_t number = current_.number;
    current_ = FrameRecord();
    current_.number = number;
    currentEntry_ = -1;
    streamEntry_ = -1;
}
