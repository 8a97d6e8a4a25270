// The page bitmaps: every file is one zlib stream of exactly the size the
// display reserves, runs of the tool agree byte for byte with each other and
// with the build's copy, and each picture shows what its name says.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScreenBitmapFiles.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check for empty
// where that matters.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The whole stream inflated, or empty when it is not one complete stream
// with nothing after it.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, size_t limit) {
    // One byte more than allowed, so that a stream that is too long shows: a result of limit + 1
    // bytes fails the caller's size check, and a still longer one cannot reach Z_STREAM_END and
    // comes back empty.
    std::vector<uint8_t> out(limit + 1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = inflate(&z, Z_FINISH);
    size_t produced = z.total_out;
    bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return {};
    out.resize(produced);
    return out;
}

std::string TempDir() {
    // mkdtemp writes the real name over the X's, so this has to be a writable array. On failure
    // the result is empty, and the tool then exits with 2 and fails the suite's set-up.
    char name[] = "/tmp/page-bitmaps-XXXXXX";
    return mkdtemp(name) ? name : "";
}

// Gives the exit code, or -1 when the command did not exit normally, which no test expects. args
// goes into the shell line as it is, so it may be empty or an option.
int RunTool(const std::string& args) {
    std::string command =
        std::string(MARLUNE_TEST_LAUNCHER) + " " PAGE_BITMAP_GEN " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One picture decoded from ARGB1555.
struct Picture {
    const ScreenBitmapFile* file;
    std::vector<uint8_t> raw;

    bool Opaque(int x, int y) const { return Word(x, y) & 0x8000; }
    // Channels 0..31.
    int R(int x, int y) const { return Word(x, y) >> 10 & 31; }
    int G(int x, int y) const { return Word(x, y) >> 5 & 31; }
    int B(int x, int y) const { return Word(x, y) & 31; }
    // Two bytes per pixel, low byte first, with rows stride bytes apart. Bytes 00 FC make 0xFC00:
    // opaque, R 31, G 0, B 0. There is no bounds check, so raw must hold the whole picture.
    unsigned Word(int x, int y) const {
        size_t at = size_t(y) * size_t(file->stride) + size_t(x) * 2;
        return raw[at] | unsigned(raw[at + 1]) << 8;
    }
};

// The order matters: the colour test indexes its counts array with these values, and slot 0 stands
// for kOther.
enum Hue { kOther, kGreen, kYellow, kRed };

Hue HueAt(const Picture& p, int x, int y) {
    if (!p.Opaque(x, y)) return kOther;
    int r = p.R(x, y), g = p.G(x, y), b = p.B(x, y);
    // Yellow is tested first because a strong yellow can also pass a later test: (31, 18, 0) has r
    // > g + 10 and would otherwise count as red.
    if (r > 20 && g > 16 && b < 10) return kYellow;
    if (g > r + 6 && g > b + 6) return kGreen;
    if (r > g + 10 && r > b + 10) return kRed;
    return kOther;
}

int CountHue(const Picture& p, Hue hue) {
    int n = 0;
    for (int y = 0; y < p.file->height; ++y)
        for (int x = 0; x < p.file->width; ++x)
            n += HueAt(p, x, y) == hue;
    return n;
}

class PageBitmapsTest : public ::testing::Test {
  protected:
    // The tool fills both folders once for the whole suite. The second run is there only for the
    // byte comparison; the picture tests load from the first.
    static void SetUpTestSuite() {
        first = new std::string(TempDir());
        second = new std::string(TempDir());
        ASSERT_EQ(RunTool(*first), 0);
        ASSERT_EQ(RunTool(*second), 0);
    }
    static void TearDownTestSuite() {
        for (std::string* dir : {first, second}) {
            int rc = std::system(("rm -rf '" + *dir + "'").c_str());
            (void)rc;
            delete dir;
        }
    }

    static Picture Load(ScreenBitmap bitmap) {
        const ScreenBitmapFile& f = kScreenBitmapFiles[bitmap];
        return Picture{&f, Inflate(ReadFile(*first + "/" + f.file), size_t(f.size))};
    }

    static std::string* first;
    static std::string* second;
};

std::string* PageBitmapsTest::first = nullptr;
std::string* PageBitmapsTest::second = nullptr;

TEST_F(PageBitmapsTest, EveryFileInflatesToItsReservedSize) {
    for (const ScreenBitmapFile& f : kScreenBitmapFiles) {
        SCOPED_TRACE(f.file);
        std::vector<uint8_t> packed = ReadFile(*first + "/" + f.file);
        // Stops here for a missing file, as size() - 4 below would wrap around on an empty vector.
        ASSERT_FALSE(packed.empty());
        EXPECT_LT(packed.size(), size_t(f.size));
        EXPECT_EQ(Inflate(packed, size_t(f.size)).size(), size_t(f.size));
        // A cut stream is not taken for a whole one.
        packed.resize(packed.size() - 4);
        // The last four bytes of a zlib stream are its Adler-32 checksum, so the picture data is
        // still complete and only the missing end gives the cut away.
        EXPECT_TRUE(Inflate(packed, size_t(f.size)).empty());
    }
}

TEST_F(PageBitmapsTest, RunsAndTheBuildsCopyAreIdentical) {
    for (const ScreenBitmapFile& f : kScreenBitmapFiles) {
        SCOPED_TRACE(f.file);
        std::vector<uint8_t> a = ReadFile(*first + "/" + f.file);
        // Two missing files would compare as equal, so an empty one has to fail by itself.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, ReadFile(*second + "/" + f.file));
        EXPECT_EQ(a, ReadFile(std::string(PAGE_BITMAP_DIR) + "/" + f.file));
    }
}

TEST_F(PageBitmapsTest, UsageAndUnwritableFolderAreErrors) {
    EXPECT_EQ(RunTool(""), 2);
    EXPECT_EQ(RunTool("--png"), 2);
    // Not even root can create a folder under /proc.
    EXPECT_EQ(RunTool("/proc/no-such-folder/pages"), 1);
}

TEST_F(PageBitmapsTest, IconsAreCutOutAndSplashesCoverTheScreen) {
    for (int i = 0; i < kScreenBitmapCount; ++i) {
        Picture p = Load(ScreenBitmap(i));
        SCOPED_TRACE(p.file->file);
        // Has to stop here on a short picture, since Opaque indexes raw without a check.
        ASSERT_EQ(p.raw.size(), size_t(p.file->size));
        int opaque = 0;
        for (int y = 0; y < p.file->height; ++y)
            for (int x = 0; x < p.file->width; ++x)
                opaque += p.Opaque(x, y);
        const int all = p.file->width * p.file->height;
        if (p.file->width == 320) {
            EXPECT_EQ(opaque, all);
        } else {
            EXPECT_FALSE(p.Opaque(0, 0));
            EXPECT_FALSE(p.Opaque(p.file->width - 1, 0));
            // For a 48 x 60 picture this means more than 360 and fewer than 2880 opaque pixels.
            EXPECT_GT(opaque, all / 8);
            EXPECT_LT(opaque, all);
        }
    }
    // Three different splash pictures.
    EXPECT_NE(Load(kBitmapSplash1).raw, Load(kBitmapSplash2).raw);
    EXPECT_NE(Load(kBitmapSplash2).raw, Load(kBitmapSplash3).raw);
    // All three pairs are compared because two pictures can both differ from the second and still
    // be the same.
    EXPECT_NE(Load(kBitmapSplash1).raw, Load(kBitmapSplash3).raw);
}

TEST_F(PageBitmapsTest, PicturesCarryTheColourOfTheirMeaning) {
    struct Case {
        ScreenBitmap bitmap;
        Hue main;   // the colour with most pixels among green, yellow and red
        Hue absent; // a colour it must not show
    };
    const Case cases[] = {
        {kBitmapSystemWarning, kYellow, kGreen}, {kBitmapSystemOk, kGreen, kRed},
        {kBitmapSystemBad, kRed, kGreen},        {kBitmapBatteryGreen, kGreen, kRed},
        {kBitmapBatteryYellow, kYellow, kGreen}, {kBitmapBatteryRed, kRed, kGreen},
        {kBitmapSignalGreen, kGreen, kRed},      {kBitmapSignalRed, kRed, kGreen},
        {kBitmapBattery100, kGreen, kRed},       {kBitmapBattery050, kGreen, kRed},
        {kBitmapBattery025, kYellow, kRed},      {kBitmapBattery002, kRed, kGreen},
        {kBitmapBatteryFill, kGreen, kRed},
    };
    for (const Case& c : cases) {
        Picture p = Load(c.bitmap);
        SCOPED_TRACE(p.file->file);
        int counts[4] = {0, CountHue(p, kGreen), CountHue(p, kYellow), CountHue(p, kRed)};
        for (Hue other : {kGreen, kYellow, kRed})
            if (other != c.main) {
                EXPECT_GT(counts[c.main], counts[other]);
            }
        EXPECT_EQ(counts[c.absent], 0);
    }
    // The charging picture has its bolt.
    EXPECT_GT(CountHue(Load(kBitmapBatteryFill), kYellow), 100);
}

TEST_F(PageBitmapsTest, BatteryFillFallsWithTheLevel) {
    const ScreenBitmap levels[] = {kBitmapBattery100, kBitmapBattery090, kBitmapBattery075,
                                   kBitmapBattery050, kBitmapBattery025, kBitmapBattery010,
                                   kBitmapBattery005, kBitmapBattery002};
    // The pixel count of a 48 x 60 picture, so the first level only has to leave something
    // uncoloured.
    int previous = 48 * 60;
    for (ScreenBitmap level : levels) {
        Picture p = Load(level);
        SCOPED_TRACE(p.file->file);
        // The three colours are added because the fill changes hue on the way down: green at 50,
        // yellow at 25, red at 2.
        int fill = CountHue(p, kGreen) + CountHue(p, kYellow) + CountHue(p, kRed);
        EXPECT_GT(fill, 0);
        EXPECT_LT(fill, previous);
        previous = fill;
    }
    // Filled from the bottom: the 50 % picture is coloured near the bottom
    // of its body and not near the top.
    Picture half = Load(kBitmapBattery050);
    // Column 24 is the middle of the 48 pixel width, and y counts down from the top.
    EXPECT_EQ(HueAt(half, 24, 50), kGreen);
    EXPECT_EQ(HueAt(half, 24, 16), kOther);
}

} // namespace
