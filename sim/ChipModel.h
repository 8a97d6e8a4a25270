// Model of the FT81x graphics controller at the end of the virtual wire.
//
// It decodes SPI mode 0 from the pin levels (sample MOSI on SCK rising,
// present the next MISO bit after SCK falling), frames transactions by CS_N,
// follows PD_N and the ACTIVE host command, serves the memory map and the
// registers, and runs the co-processor on the command ring whenever a
// transaction that fed it ends.  Nothing above the pins knows it is there.
//
// Extension points for the later parts of the model:
//  - co-processor commands: one row in kCoCommands (CoCommands.cpp) and one
//    handler function (CoCommand.h);
//  - registers with side effects: one row in kExtraRegisterHooks (ExtraRegisterHooks.cpp);
//  - the renderer: SetSwapHook, called with the displayed list on every swap;
//  - the font ROM: ChipFontRom.cpp fills it and ROM_FONTROOT at every reset.
#pragma once

#include "ChipRegisterHooks.h"
#include "CoCommand.h"
#include "FrameLog.h"
#include "SimWire.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ChipOptions {
    // REG_ID reads after the first ACTIVE that still read 0 before it reads
    // 0x7C; -1: never reads 0x7C.
    int regIdDelayReads = 0;
    // REG_CPURESET reads after ACTIVE that read 1 (engines in reset) before it
    // reads its value; -1: never.
    int cpuResetDelayReads = 0;
    // After new work reaches the ring, this many polls of REG_CMD_READ or
    // REG_CMDB_SPACE still see the old read offset before the co-processor runs.
    int coprocessorBusyPolls = 0;
    // Co-processor speed.  0 (the default): queued work runs as soon as a
    // chip-select frame ends.  N > 0: the co-processor earns one ring word of
    // work for every N bytes clocked on the bus while work is queued, and
    // runs what it has earned at the end of each chip-select frame, so that
    // REG_CMD_READ and REG_CMDB_SPACE show a backlog.  When left at 0, the
    // environment variable MARLUNE_COPROC_BUS_BYTES_PER_WORD sets it.
    uint32_t coprocessorBusBytesPerWord = 0;
    // At a set speed: further words of work every co-processor command
    // (0xFFFFFFxx) costs beyond its own words (a gradient, an inflate ...).
    uint32_t coprocessorCommandWords = 0;
    // Start powered and ACTIVE with the identity reached (no bring-up needed).
    bool startActive = false;
    // Keep every chip-select frame's bytes (BusTransaction); off for speed.
    bool recordTransactions = false;
    // Keep the frame log; frames beyond maxLoggedFrames drop the oldest.
    bool logFrames = true;
    size_t maxLoggedFrames = 4096;
};

enum class ChipPower {
    Off,   // PD_N low: everything ignored, MISO reads 0
    Sleep, // PD_N high, waiting for ACTIVE: only host commands
    Active,
};

// One chip-select frame as seen on the wire.
struct BusTransaction {
    std::vector<uint8_t> mosi; // every complete byte the host clocked out
    std::vector<uint8_t> miso; // the byte presented on MISO at the same position
};

struct ChipDrawState; // sim/coproc: co-processor drawing state, renderer, touch

class ChipModel : public SimWireChip {
  public:
    static constexpr uint32_t kMemorySize = 0x400000; // the whole 22-bit space

    explicit ChipModel(const ChipOptions& options = ChipOptions());
    ~ChipModel() override;
    ChipModel(const ChipModel&) = delete;
    ChipModel& operator=(const ChipModel&) = delete;

    // Connects to the virtual wire (one model at a time) and takes the
    // current PD_N and CS_N levels as its starting point.
    void AttachToWire();
    void DetachFromWire();

    ChipOptions& Options() { return options_; }
    ChipPower Power() const { return power_; }

    // ---- Backdoor for tests: no bus traffic, no read side effects ----
    uint8_t Read8(uint32_t address) const;
    uint16_t Read16(uint32_t address) const;
    uint32_t Read32(uint32_t address) const;
    void ReadBlock(uint32_t address, uint8_t* out, uint32_t length) const;
    // Plain memory stores (no register effects).
    void Write8(uint32_t address, uint8_t value);
    void Write32(uint32_t address, uint32_t value);
    void WriteBlock(uint32_t address, const uint8_t* data, uint32_t length);
    // A register as the host would see it now, without counting as a poll.
    uint32_t Register(uint32_t address) const;
    // Stores a register value and runs its write effect, as a host write would.
    void SetRegister(uint32_t address, uint32_t value);
    // Powers up and runs ACTIVE with the identity reached, at once.
    void PowerOnActive();
    // The co-processor stops with REG_CMD_READ 0xFFF (as on a bad command).
    void InjectCoprocessorFault();
    bool CoprocessorFaulted() const { return fault_; }
    // Bytes the host put into the ring beyond the free space REG_CMDB_SPACE
    // allowed (through REG_CMDB_WRITE, into RAM_CMD over unread commands, or
    // by moving REG_CMD_WRITE past the free space): commands not yet read
    // were overwritten.  Counted since reset; 0 for a well-behaved host.
    uint64_t RingOverruns() const { return ringOverruns_; }
    // Ring bytes the co-processor has consumed since reset.
    uint64_t RingBytesConsumed() const { return ringConsumed_; }
    // The most ring bytes waiting at the end of a chip-select frame since reset.
    uint32_t RingBacklogPeak() const { return backlogPeak_; }

    // ---- Frame log ----
    const std::deque<FrameRecord>& Frames() const { return frames_; }
    const FrameRecord& CurrentFrame() const { return current_; }
    uint32_t SwapCount() const { return swapCount_; }
    void ClearLog();
    const std::vector<BusTransaction>& Transactions() const { return transactions_; }
    void ClearTransactions() { transactions_.clear(); }

    // Called on every swap (CMD_SWAP or REG_DLSWAP) with the displayed list
    // (all 2048 words of RAM_DL).
    using SwapHook =
        std::function<void(ChipModel& chip, const uint32_t* displayList, uint32_t words)>;
    void SetSwapHook(SwapHook hook) { swapHook_ = std::move(hook); }

    // The drawing half of the model (sim/coproc/ChipDraw.h).
    ChipDrawState& Draw() { return *draw_; }
    const ChipDrawState& Draw() const { return *draw_; }

    // ---- For co-processor command handlers and register hooks ----
    uint8_t* Memory() { return mem_.data(); }
    const uint8_t* Memory() const { return mem_.data(); }
    // Store through the chip's own bus (co-processor writes): registers get
    // their write effects once the whole store is done.
    void ChipWrite(uint32_t address, const uint8_t* data, uint32_t length);
    // Appends a word to the display list at REG_CMD_DL and logs it.
    void AppendDisplayList(uint32_t word);
    // The command ring from REG_CMD_READ: bytes waiting, a word or byte at an
    // offset from the read pointer, writing a result word back, consuming.
    uint32_t RingAvailable() const;
    uint32_t RingWord(uint32_t wordIndex) const;
    uint8_t RingByte(uint32_t byteIndex) const;
    void RingPoke(uint32_t wordIndex, uint32_t value);
    void RingConsume(uint32_t bytes);
    // Hands the following ring bytes to a streaming handler (payload of
    // MEMWRITE, INFLATE, ...) until it returns Done or Fault.
    void BeginStream(CoStreamFn fn);
    CoStreamState& Stream() { return stream_; }
    // Log entry of the command being executed (null when logging is off).
    CoLogEntry* CurrentEntry();
    // Ends the frame being built: the displayed list is RAM_DL.
    void Swap();
    // REG_CMD_DL.
    uint32_t& CmdDl() { return cmdDl_; }
    uint32_t CmdRead() const { return cmdRead_; }
    uint32_t CmdWrite() const { return cmdWrite_; }
    // End address of the last inflate (CMD_GETPTR); later image loads set it too.
    uint32_t& LastDataEnd() { return lastDataEnd_; }
    // Sets the fault state: REG_CMD_READ 0xFFF, nothing runs until reset.
    void Fault();
    // Runs the co-processor over what the ring holds.
    void RunCoprocessor();

    // SimWireChip
    void OnPinChange(int gpio, int level) override;

  private:
    enum class Phase { Header, Write, CmdbWrite, ReadDummy, Read, Ignore };

    void Reset();
    void PowerUp();
    void PowerDown();
    void Activate();
    void OnCsFall();
    void OnCsRise();
    void OnSckRise();
    void OnSckFall();
    void OnByte(uint8_t byte);
    uint8_t FetchReadByte(uint32_t address);
    void StoreHostByte(uint32_t address, uint8_t value);
    void TouchRegister(uint32_t wordAddress);
    void ApplyRegisterWrites();
    void KickCoprocessor();
    void NotePoll(bool counted);
    const RegisterHook* HookAt(uint32_t wordAddress) const;
    uint32_t ReadRegisterWord(uint32_t wordAddress, bool counted);
    bool ExecuteOne();
    void FinishStream();
    bool Throttled() const { return options_.coprocessorBusBytesPerWord > 0; }
    uint32_t RingQueued() const;
    void EarnWork();

    // Built-in register rows (ChipModel.cpp).
    static uint32_t ReadRegId(ChipModel& chip, bool counted);
    static uint32_t ReadCpuReset(ChipModel& chip, bool counted);
    static void WriteCpuReset(ChipModel& chip, uint32_t value);
    static uint32_t ReadCmdRead(ChipModel& chip, bool counted);
    static void WriteCmdRead(ChipModel& chip, uint32_t value);
    static uint32_t ReadCmdWrite(ChipModel& chip, bool counted);
    static void WriteCmdWrite(ChipModel& chip, uint32_t value);
    static uint32_t ReadCmdDl(ChipModel& chip, bool counted);
    static void WriteCmdDl(ChipModel& chip, uint32_t value);
    static uint32_t ReadCmdbSpace(ChipModel& chip, bool counted);
    static void WriteDlSwap(ChipModel& chip, uint32_t value);
    static const RegisterHook kBuiltInHooks[];

    ChipOptions options_;
    std::vector<uint8_t> mem_;
    const RegisterHook* regHooks_[1024] = {}; // register block, by word
    const RegisterHook* trackerHooks_[4] = {};
    bool attached_ = false;
    uint8_t* wire_ = SimWire_Levels(); // levels by GPIO number
    ChipPower power_ = ChipPower::Off;
    int regIdReads_ = 0;
    int cpuResetReads_ = 0;

    // SPI decoder
    bool selected_ = false;
    uint8_t shiftIn_ = 0;
    int bitsIn_ = 0;
    uint8_t shiftOut_ = 0;
    uint32_t byteCount_ = 0;
    uint8_t header_[3] = {};
    Phase phase_ = Phase::Header;
    uint32_t address_ = 0;
    uint32_t dummyLeft_ = 0;
    bool ringFed_ = false;
    bool runAtCsRise_ = false;
    bool pollPending_ = false; // a register read fetched for MISO, not yet clocked
    uint32_t pollAddress_ = 0;
    uint32_t touched_[16] = {}; // register words written in this frame
    int touchedCount_ = 0;

    // Co-processor
    uint32_t cmdRead_ = 0;
    uint32_t cmdWrite_ = 0;
    uint32_t cmdDl_ = 0;
    bool fault_ = false;
    bool held_ = false; // REG_CPURESET bit 0
    int busyPolls_ = 0;
    bool running_ = false;
    CoStreamFn streamFn_ = nullptr;
    CoStreamState stream_;
    int streamEntry_ = -1; // log entry of the streaming command in current_
    uint32_t lastDataEnd_ = 0;
    int currentEntry_ = -1;
    CoCall scratchCall_; // the command being decoded
    // Speed (ChipOptions::coprocessorBusBytesPerWord)
    uint32_t busBytes_ = 0;    // bus bytes towards the next earned word
    uint32_t budget_ = 0;      // ring bytes the co-processor may still consume
    uint32_t busyWords_ = 0;   // words of work left before the next command runs
    bool costCharged_ = false; // the next command's extra work has been set
    uint64_t unread_ = 0;      // ring bytes written and not yet consumed, not wrapped
    uint64_t ringOverruns_ = 0;
    uint64_t ringConsumed_ = 0;
    uint32_t backlogPeak_ = 0;

    // Log
    std::deque<FrameRecord> frames_;
    FrameRecord current_;
    uint32_t swapCount_ = 0;
    std::vector<BusTransaction> transactions_;
    SwapHook swapHook_;
    std::unique_ptr<ChipDrawState> draw_;
};
