// The touch patch: the stand-in file the build writes (its layout, its
// stream is the generator's program, the chip model runs it), the checks a
// file must pass before it goes to the chip, and the product programs that
// must carry no touch-engine program of their own.
#include "TouchPatch.h"
#include "ChipRegisters.h"
#include "Hal.h"
#include "SimRig.h"
#include "TouchPatchFolder.h"
#include "TouchProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

uint32_t Word(const std::vector<uint8_t>& bytes, uint32_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

// Overwrites four bytes in place, lowest first, so the file keeps its size and only the checks on
// its content can refuse it.
void PutWord(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t word) {
    for (uint32_t i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(word >> (8 * i));
}

TEST(TouchPatch, StandInLayoutIsResetInflateConfigureRelease) {
    const std::vector<uint8_t> patch = TouchPatchFolder::StandIn();
    ASSERT_EQ(patch.size(), 1172u);
    // Six words, 24 bytes: a 4-byte write of 2 to 0x302020 sets the reset, then the inflate names
    // its target 0x30B000. The stream has to follow directly, since the command takes its data
    // from the bytes after it.
    const uint32_t head[] = {0xFFFFFF1A, 0x302020, 4, 2, 0xFFFFFF22, 0x30B000};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Word(patch, 4 * i), head[i]) << i;
    const uint32_t tail[] = {0xFFFFFF1A, 0x302114, 4, 15, 0xFFFFFF1A, 0x302020, 4, 0};
    // 24 bytes of head and 1116 of stream put the tail at 1140, and its 32 bytes end the file at
    // 1172. The release has to be the last write, after the program and the configuration are in
    // place.
    const uint32_t tailOffset = kTouchPatchStreamOffset + kTouchProgramZlibSize;
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Word(patch, tailOffset + 4 * i), tail[i]) << i;
}

TEST(TouchPatch, StandInStreamIs1116BytesInflatingToTheGeneratedProgram) {
    std::vector<uint8_t> patch = TouchPatchFolder::StandIn();
    ASSERT_EQ(patch.size(), kTouchPatchSize);
    // The 16 spare bytes let a stream that yields too much show up in total_out, instead of
    // stopping at a full buffer.
    std::vector<uint8_t> program(kTouchProgramSize + 16);
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = patch.data() + kTouchPatchStreamOffset;
    z.avail_in =
        kTouchPatchSize - kTouchPatchStreamOffset; // more than the stream: it must end by itself
    z.next_out = program.data();
    z.avail_out = static_cast<uInt>(program.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    // 1148 bytes were offered, so a count of 1116 shows that the stream ended just before the 32
    // bytes of tail.
    EXPECT_EQ(z.total_in, kTouchProgramZlibSize);
    EXPECT_EQ(z.total_out, kTouchProgramSize);
    inflateEnd(&z);
    // Cuts off the spare bytes, which would make the comparison with the generated program fail.
    program.resize(kTouchProgramSize);

    TouchProgram generated;
    ASSERT_TRUE(TouchProgram_Generate(generated));
    EXPECT_EQ(program, generated.program);
    // The file is exactly what the generator writes around its stream.
    EXPECT_EQ(patch, TouchProgram_Patch(generated.stream));
}

TEST(TouchPatch, ChipModelLoadsTheProgramFromTheWorkingFolderAndReleasesTheEngine) {
    TouchPatchFolder folder;
    folder.PutStandIn();
    ChipOptions options;
    // No bring-up runs before the loader here, so the chip model has to start active.
    options.startActive = true;
    SimRig rig(options);
    HalContext ctx;
    Hal_Init(&ctx);
    testing::internal::CaptureStdout();
    Hal_LoadTouchPatch(&ctx);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    TouchProgram generated;
    ASSERT_TRUE(TouchProgram_Generate(generated));
    std::vector<uint8_t> loaded(kTouchProgramSize);
    rig.chip.ReadBlock(kTouchProgramAddress, loaded.data(), kTouchProgramSize);
    EXPECT_EQ(loaded, generated.program);
    EXPECT_EQ(rig.chip.Read32(REG_TOUCH_CONFIG_VALUE), 15u);
    EXPECT_EQ(rig.chip.Read32(REG_CPURESET), 0u);
    EXPECT_EQ(rig.chip.LastDataEnd(), kTouchProgramAddress + kTouchProgramSize);
    // The read pointer started at 0, so its standing at the file's size means that the
    // co-processor took in the whole patch.
    EXPECT_EQ(rig.chip.CmdRead(), kTouchPatchSize);
    const FrameRecord& log = rig.chip.CurrentFrame();
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_STREQ(log.entries[1].name, "CMD_INFLATE");
    EXPECT_EQ(log.entries[1].args, (std::vector<int64_t>{0x30B000}));
    EXPECT_EQ(log.entries[1].payloadBytes, kTouchProgramZlibSize);
    // The log keeps a write's address and byte count but not its value; that the last write really
    // cleared the reset is seen from REG_CPURESET above.
    EXPECT_EQ(log.entries[3].args, (std::vector<int64_t>{0x302020, 4}));
}

// A path from the settings: the start-up reads that file, not the one in
// the working folder, and names it when it is missing.
TEST(TouchPatch, PathFromTheSettingsIsTheOneRead) {
    TouchPatchFolder folder;
    folder.PutStandIn();
    // Renamed so that nothing is left under the default name: the first load must fail, and the
    // second can succeed only through the path that is set.
    ASSERT_EQ(
        rename((folder.dir + "/" + kTouchPatchFile).c_str(), (folder.dir + "/panel.bin").c_str()),
        0);
    ChipOptions options;
    options.startActive = true;
    SimRig rig(options);
    HalContext ctx;
    Hal_Init(&ctx);
    testing::internal::CaptureStdout();
    Hal_LoadTouchPatch(&ctx);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Touch patch skipped: cannot open touch_patch.bin: No such file or directory\n");
    EXPECT_EQ(rig.chip.CmdRead(), 0u);

    TouchPatch_SetPath((folder.dir + "/panel.bin").c_str());
    testing::internal::CaptureStdout();
    Hal_LoadTouchPatch(&ctx);
    const std::string out = testing::internal::GetCapturedStdout();
    // The path outlives this test, so the default goes back; otherwise a later test would look for
    // panel.bin in a deleted folder.
    TouchPatch_SetPath(kTouchPatchFile);
    EXPECT_EQ(out, "");
    EXPECT_EQ(rig.chip.CmdRead(), kTouchPatchSize);
    EXPECT_EQ(rig.chip.Read32(REG_TOUCH_CONFIG_VALUE), 15u);
}

// Every file that is not a touch patch for this panel: one line, nothing
// reaches the co-processor, the touch engine keeps its program memory.
TEST(TouchPatch, FileThatIsNotAPatchIsSkippedWithOneLineAndNothingSent) {
    const std::vector<uint8_t> good = TouchPatchFolder::StandIn();
    ASSERT_EQ(good.size(), kTouchPatchSize);
    auto changed = [&good](uint32_t offset, uint32_t word) {
        std::vector<uint8_t> bytes = good;
        PutWord(bytes, offset, word);
        return bytes;
    };
    std::vector<uint8_t> badZlib = good;
    // The first two bytes of a zlib stream, read as one big-endian number, must be a multiple of
    // 31. Flipping the lowest bit moves that number by 1, so the check fails.
    badZlib[kTouchPatchStreamOffset + 1] ^= 0x01; // check bits no longer right
    // One byte too many: the size must match exactly, not merely be large enough.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    enum class Make { Missing, Bytes, Directory, Fifo };
    struct Case {
        const char* what;
        Make make;
        // Used only with Make::Bytes; the other kinds put no content in the folder.
        std::vector<uint8_t> bytes;
        std::string line;
    };
    // The changed words keep the size at 1172, so these cases get past the size check. Offset 4 is
    // the address of the first write, 20 the inflate's target, and 1168 the value of the last
    // write, where 2 would leave the reset set.
    const std::vector<Case> cases = {
        {"missing",
         Make::Missing,
         {},
         "Touch patch skipped: cannot open touch_patch.bin: No such file or directory\n"},
        {"empty",
         Make::Bytes,
         {},
         "Touch patch skipped: touch_patch.bin holds 0 bytes, not 1172\n"},
        {"cut", Make::Bytes, std::vector<uint8_t>(good.begin(), good.end() - 4),
         "Touch patch skipped: touch_patch.bin holds 1168 bytes, not 1172\n"},
        {"longer", Make::Bytes, longer,
         "Touch patch skipped: touch_patch.bin holds 1173 bytes, not 1172\n"},
        {"reset write elsewhere", Make::Bytes, changed(4, 0x302024),
         "Touch patch skipped: touch_patch.bin is not a touch patch (wrong header)\n"},
        {"inflate elsewhere", Make::Bytes, changed(20, 0x000000),
         "Touch patch skipped: touch_patch.bin is not a touch patch (wrong header)\n"},
        {"no zlib stream", Make::Bytes, badZlib,
         "Touch patch skipped: touch_patch.bin is not a touch patch (wrong header)\n"},
        {"engine never released", Make::Bytes, changed(kTouchPatchSize - 4, 2),
         "Touch patch skipped: touch_patch.bin is not a touch patch (wrong tail)\n"},
        {"a directory",
         Make::Directory,
         {},
         "Touch patch skipped: touch_patch.bin is not a regular file\n"},
        {"a FIFO", Make::Fifo, {}, "Touch patch skipped: touch_patch.bin is not a regular file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchPatchFolder folder;
        if (c.make == Make::Bytes) folder.Put(c.bytes);
        if (c.make == Make::Directory) {
            ASSERT_EQ(mkdir(kTouchPatchFile, 0755), 0);
        }
        if (c.make == Make::Fifo) {
            // Nothing ever writes to this FIFO, so a loader that opened it for reading in blocking
            // mode would hang here instead of printing its line.
            ASSERT_EQ(mkfifo(kTouchPatchFile, 0644), 0);
        }
        ChipOptions options;
        options.startActive = true;
        SimRig rig(options);
        HalContext ctx;
        Hal_Init(&ctx);
        testing::internal::CaptureStdout();
        Hal_LoadTouchPatch(&ctx);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        // The write pointer still at 0 shows that not even the first command was queued, so a file
        // is judged as a whole before any of it is sent.
        EXPECT_EQ(rig.chip.CmdWrite(), 0u);
        EXPECT_EQ(rig.chip.Read32(kTouchProgramAddress), 0u);
        EXPECT_EQ(rig.chip.Read32(REG_TOUCH_CONFIG_VALUE), 0u);
    }
}

// A file that cannot be opened comes back as an empty vector without an error; the caller's size
// check is what catches a wrong path.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// The programs for the board carry no touch-engine program: not the
// stand-in's stream, nor any run of it.
TEST(TouchPatch, ProductProgramsHoldNoPartOfTheStandIn) {
    const std::vector<uint8_t> patch = TouchPatchFolder::StandIn();
    ASSERT_EQ(patch.size(), kTouchPatchSize);
    std::stringstream programs(MARLUNE_PRODUCT_PROGRAMS);
    std::string path;
    int checked = 0;
    while (std::getline(programs, path, ':')) {
        const std::vector<uint8_t> binary = ReadFile(path);
        ASSERT_GT(binary.size(), 10000u) << path;
        // Steps through the 1116 bytes in 34 separate windows of 32, leaving the last 28 out. Each
        // window is searched for at every position of the program, so a copy need not be aligned
        // to be found.
        for (uint32_t offset = kTouchPatchStreamOffset;
             offset + 32 <= kTouchPatchStreamOffset + kTouchProgramZlibSize; offset += 32) {
            auto window = patch.begin() + offset;
            EXPECT_EQ(std::search(binary.begin(), binary.end(), window, window + 32), binary.end())
                << path << " holds the stand-in's bytes at stream offset " << offset;
        }
        ++checked;
    }
    // The exact count keeps an empty or shortened list of programs from passing without a search.
    EXPECT_EQ(checked, 2);
}

} // namespace
