#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ChipFixture.h"
#include "CmdBuffer.h"
#include "CoCmd.h"
#include "DlWords.h"
#include "PngWriter.h"
#include "ResourceStream.h"

namespace {

class ResourceStreamTest : public ChipFixture {
  protected:
    void Configure(ChipOptions& options) override { options.recordTransactions = true; }

    void SetUp() override {
        ChipFixture::SetUp();
        dir = ::testing::TempDir() + "resource_" + std::to_string(::getpid()) + "_";
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        paths.push_back(path);
        return path;
    }

    void TearDown() override {
        Resource_SetFolder("");
        for (const std::string& p : paths)
            std::remove(p.c_str());
        ChipFixture::TearDown();
    }

    // A zlib stream of exactly `size` bytes: stored (level 0) blocks cost
    // 11 bytes of framing for inputs below 64 KiB.
    static std::vector<uint8_t> StoredZlib(size_t size, std::vector<uint8_t>* plain) {
        plain->resize(size - 11);
        for (size_t i = 0; i < plain->size(); ++i)
            (*plain)[i] = static_cast<uint8_t>(i * 7 + 3);
        uLongf outLen = compressBound(plain->size());
        std::vector<uint8_t> out(outLen);
        EXPECT_EQ(compress2(out.data(), &outLen, plain->data(), plain->size(), 0), Z_OK);
        out.resize(outLen);
        EXPECT_EQ(out.size(), size);
        return out;
    }

    // Lengths of the payload frames written at REG_CMDB_WRITE, after the
    // first `skipWords` single-word frames.
    std::vector<size_t> CmdFrames() const {
        std::vector<size_t> lengths;
        for (const BusTransaction& t : chip->Transactions()) {
            if (t.mosi.size() >= 3 && t.mosi[0] == 0xB0 && t.mosi[1] == 0x25 && t.mosi[2] == 0x78) {
                lengths.push_back(t.mosi.size() - 3);
            }
        }
        return lengths;
    }

    std::string dir;
    std::vector<std::string> paths;
};

TEST_F(ResourceStreamTest, InflateSendsWholeChunksOfAtMost512Bytes) {
    struct Case {
        size_t fileSize;
        std::vector<size_t> frames; // after the command and address words
    } cases[] = {{1000, {512, 488}}, {1001, {512, 492}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> plain;
        std::string path = Write("inflate.z", StoredZlib(c.fileSize, &plain));
        chip->ClearTransactions();
        Clear();
        ASSERT_EQ(Resource_LoadInflate(&hal, 0x2000, path.c_str()), 1);
        std::vector<size_t> frames = CmdFrames();
        ASSERT_EQ(frames.size(), 2 + c.frames.size()) << c.fileSize;
        EXPECT_EQ(frames[0], 4u);
        EXPECT_EQ(frames[1], 4u);
        EXPECT_EQ(std::vector<size_t>(frames.begin() + 2, frames.end()), c.frames) << c.fileSize;
        auto inflates = Commands(CMD_INFLATE);
        ASSERT_EQ(inflates.size(), 1u);
        EXPECT_EQ(inflates[0]->args[0], 0x2000);
        std::vector<uint8_t> ram(plain.size());
        chip->ReadBlock(0x2000, ram.data(), static_cast<uint32_t>(ram.size()));
        EXPECT_EQ(ram, plain);
        EXPECT_EQ(chip->Register(REG_CMD_READ), chip->Register(REG_CMD_WRITE))
            << "waited for the co-processor";
    }
}

TEST_F(ResourceStreamTest, RawCopyWritesConsecutiveChunks) {
    std::vector<uint8_t> bytes(1300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i ^ 0x5A);
    std::string path = Write("raw.bin", bytes);
    ASSERT_EQ(Resource_LoadRaw(&hal, 0x100, path.c_str()), 1);
    std::vector<uint8_t> ram(bytes.size());
    chip->ReadBlock(0x100, ram.data(), static_cast<uint32_t>(ram.size()));
    EXPECT_EQ(ram, bytes);
}

TEST_F(ResourceStreamTest, RelativeNamesAreReadFromTheFolderSet) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string path = Write("folder.bin", bytes);
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string name = path.substr(path.rfind('/') + 1);
    Resource_SetFolder(folder.c_str());
    ASSERT_EQ(Resource_LoadRaw(&hal, 0x200, name.c_str()), 1);
    EXPECT_EQ(chip->Read8(0x200 + 7), 8);
    // An absolute name is taken as it is; a missing file is named in full.
    EXPECT_EQ(Resource_LoadRaw(&hal, 0x300, path.c_str()), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Resource_LoadRaw(&hal, 0, "Missing.bin"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to open file: \"" + folder + "/Missing.bin\"\n");
    // Empty: the working folder again.
    Resource_SetFolder("");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Resource_LoadRaw(&hal, 0x200, name.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open file: \"" + name + "\"\n");
}

TEST_F(ResourceStreamTest, MissingFilePrintsAndSendsNothing) {
    chip->ClearTransactions();
    const char* missing = "/nonexistent/dir/Battery050pc.bin";
    for (auto load : {Resource_LoadRaw, Resource_LoadInflate, Resource_LoadImage}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(load(&hal, 0, missing), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Unable to open file: \"/nonexistent/dir/Battery050pc.bin\"\n");
    }
    EXPECT_TRUE(chip->Transactions().empty());
}

// The size taken at open time says 2000 bytes, but the file is emptied as
// soon as the first chunk goes out: the read loop must end on the empty
// read instead of spinning.
std::string g_shrinkPath;
bool g_shrunk = false;

void ShrinkOnFirstPinWrite(void*, const SimPinEvent& event) {
    if (g_shrunk || event.op != SimPinOp::Write) return;
    g_shrunk = true;
    std::FILE* f = std::fopen(g_shrinkPath.c_str(), "wb");
    if (f) std::fclose(f);
}

TEST_F(ResourceStreamTest, ReadStopsWhenTheFileShrinksUnderIt) {
    std::vector<uint8_t> bytes(2000, 0xAB);
    g_shrinkPath = Write("shrink.bin", bytes);
    g_shrunk = false;
    SimWire_SetTracer(ShrinkOnFirstPinWrite, nullptr);
    EXPECT_EQ(Resource_LoadRaw(&hal, 0x400, g_shrinkPath.c_str()), 1);
    SimWire_SetTracer(nullptr, nullptr);
    EXPECT_TRUE(g_shrunk);
    EXPECT_EQ(chip->Read8(0x400 + 511), 0xAB);
    EXPECT_EQ(chip->Read8(0x400 + 512 + 600), 0x00) << "nothing beyond what was read";
}

// An economy frame that uploads a picture in its middle, on a slow
// co-processor (one word of work per 24 bus bytes, 8 more per command): the
// words collected so far go out first, so many that the ring is still full
// when they are all written, and the loader's command words and its stream
// follow; each waits for ring space,
// and the frame's words, the picture and the rest of the frame all arrive.
class SlowUploadTest : public ResourceStreamTest {
  protected:
    void Configure(ChipOptions& options) override {
        options.coprocessorBusBytesPerWord = 24;
        options.coprocessorCommandWords = 8;
    }
};

TEST_F(SlowUploadTest, AFlushLongerThanTheRingThenAnUploadWaitForSpace) {
    // A 24 x 16 picture: zlib-compressed RGB565 for CMD_INFLATE, and the same
    // colours as a PNG for CMD_LOADIMAGE.
    std::vector<uint8_t> rgb, rgb565;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const uint8_t r = uint8_t(x * 10), g = uint8_t(y * 16), b = uint8_t((x ^ y) * 8);
            rgb.insert(rgb.end(), {r, g, b});
            const uint16_t v = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            rgb565.insert(rgb565.end(), {uint8_t(v), uint8_t(v >> 8)});
        }
    }
    uLongf packedLength = compressBound(rgb565.size());
    std::vector<uint8_t> packed(packedLength);
    ASSERT_EQ(compress2(packed.data(), &packedLength, rgb565.data(), rgb565.size(), 9), Z_OK);
    packed.resize(packedLength);
    std::vector<uint8_t> png;
    ASSERT_TRUE(simrender::Png_Encode(rgb.data(), 24, 16, 3, png));

    struct Case {
        const char* name;
        int (*load)(HalContext*, uint32_t, const char*);
        uint32_t command;
        std::string path;
    } cases[] = {
        {"inflate", Resource_LoadInflate, CMD_INFLATE, Write("slow.z", packed)},
        {"load image", Resource_LoadImage, CMD_LOADIMAGE, Write("slow.png", png)},
    };
    const uint32_t address = 0x10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        chip->WriteBlock(address, std::vector<uint8_t>(rgb565.size(), 0).data(),
                         uint32_t(rgb565.size()));
        std::vector<uint32_t> before, after;
        for (uint32_t i = 0; i < 1500; ++i)
            before.push_back(dl::ColorRgb(i));
        for (uint32_t i = 0; i < 20; ++i)
            after.push_back(dl::ColorRgb(0x100000 + i));
        CmdBuffer_SetCollecting(&hal);
        CoCmd_DlStart();
        for (uint32_t word : before)
            Gfx_EmitDl(word);
        ASSERT_EQ(c.load(&hal, address, c.path.c_str()), 1);
        for (uint32_t word : after)
            Gfx_EmitDl(word);
        CmdBuffer_Send(&hal);
        CmdBuffer_SetCollecting(nullptr);
        Hal_WaitCmdIdle(&hal);

        EXPECT_EQ(chip->RingOverruns(), 0u);
        EXPECT_FALSE(chip->CoprocessorFaulted());
        EXPECT_GE(chip->RingBacklogPeak(), 4000u) << "the flush filled the ring";
        before.insert(before.end(), after.begin(), after.end());
        EXPECT_EQ(DlSent(), before);
        EXPECT_EQ(Commands(c.command).size(), 1u);
        std::vector<uint8_t> got(rgb565.size());
        chip->ReadBlock(address, got.data(), uint32_t(got.size()));
        EXPECT_EQ(got, rgb565);
    }
}

} // namespace
