// GpioPin over sysfs, on a temporary tree: every result code and the files
// each step touches.
#include "BusPins.h"
#include "GpioPin.h"
#include "GpioSysfs.h"
#include "SysfsTree.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

struct GpioSysfs : ::testing::Test {
    SysfsTree tree;
    GpioPin pin;

    void SetUp() override {
        ASSERT_EQ(GpioSysfs_SetRoot(tree.root.c_str()), 0);
        tree.Line(138);
    }
    void TearDown() override {
        // Released before the root goes back, so that the unexport of a pin a test left open lands
        // in the temporary tree.
        GpioPin_Release(&pin);
        GpioSysfs_SetRoot(kGpioSysfsRoot);
    }
    // The characters written to a value file since it was emptied (the open
    // descriptor keeps its offset, so the emptied start reads as zeros).
    std::string Levels(const std::string& name) const {
        std::string out;
        for (char c : tree.Get(name))
            if (c != '\0') out += c;
        return out;
    }
    bool Released() const { return pin.fd == -1 && pin.name[0] == '\0' && !pin.exported; }
};

TEST_F(GpioSysfs, OpenExportsSetsTheDirectionAndKeepsTheValueFile) {
    tree.Line(140);
    ASSERT_EQ(GpioPin_Open(&pin, 138, "out"), 0);
    EXPECT_GE(pin.fd, 0);
    EXPECT_STREQ(pin.name, "138");
    EXPECT_TRUE(pin.exported);
    EXPECT_FALSE(pin.attached);
    EXPECT_EQ(std::string(pin.valuePath), tree.Path("gpio138/value"));
    EXPECT_EQ(std::string(pin.directionPath), tree.Path("gpio138/direction"));
    // A line left exported by an earlier run is unexported first.
    EXPECT_EQ(tree.Get("unexport"), "138");
    EXPECT_EQ(tree.Get("export"), "138");
    EXPECT_EQ(tree.Get("gpio138/direction"), "out");

    GpioPin in;
    ASSERT_EQ(GpioPin_Open(&in, 140, "in"), 0);
    // Built with a length because the file holds three bytes: "in" is written with its closing
    // zero, which a plain string literal would lose in the comparison.
    EXPECT_EQ(tree.Get("gpio140/direction"), std::string("in\0", 3));
}

TEST_F(GpioSysfs, BadDirectionTouchesNoFile) {
    for (const char* direction : {"input", "", "OUT"}) {
        EXPECT_EQ(GpioPin_Open(&pin, 138, direction), -1000) << direction;
        // A missing export file gives -1000 too, so the code alone does not show that the
        // direction was refused first; the untouched files do.
        EXPECT_EQ(tree.Get("export"), "");
        EXPECT_EQ(tree.Get("unexport"), "");
        EXPECT_EQ(pin.fd, -1);
    }
}

TEST_F(GpioSysfs, OpenFailuresAndWhatTheyLeave) {
    struct Case {
        const char* what;
        void (*breakTree)(SysfsTree&);
        int code;
        // True where the failure comes after the export succeeded, so that Open itself has to give
        // the line back.
        bool releasedAfterExport;
    };
    // The thousands name the step (1 export, 2 direction, 3 value) and a final 1 means that the
    // write failed, not the open: -2001 is a direction file that opened but took no data.
    const Case cases[] = {
        {"export file missing", [](SysfsTree& t) { t.Remove("export"); }, -1000, false},
        {"export write fails", [](SysfsTree& t) { t.Full("export"); }, -1001, false},
        {"direction file missing", [](SysfsTree& t) { t.Remove("gpio138/direction"); }, -2000,
         true},
        {"direction write fails", [](SysfsTree& t) { t.Full("gpio138/direction"); }, -2001, true},
        {"value file missing", [](SysfsTree& t) { t.Remove("gpio138/value"); }, -3000, true},
    };
    for (const Case& c : cases) {
        // Hides the fixture's tree, so each case breaks a whole one. It is deleted at the end of
        // the pass, and the root leads nowhere until the next pass or TearDown sets it.
        SysfsTree tree;
        ASSERT_EQ(GpioSysfs_SetRoot(tree.root.c_str()), 0);
        tree.Line(138);
        c.breakTree(tree);
        GpioPin p;
        EXPECT_EQ(GpioPin_Open(&p, 138, "out"), c.code) << c.what;
        EXPECT_EQ(p.fd, -1) << c.what;
        EXPECT_FALSE(p.exported) << c.what;
        if (c.releasedAfterExport) {
            // Released: the name is gone, so a second release changes nothing.
            EXPECT_STREQ(p.name, "") << c.what;
            EXPECT_EQ(tree.Get("unexport"), "138") << c.what;
            tree.Put("unexport", "");
            EXPECT_EQ(GpioPin_Release(&p), -300) << c.what;
            EXPECT_EQ(tree.Get("unexport"), "") << c.what;
        } else {
            EXPECT_STREQ(p.name, "138") << c.what; // recorded before the export step
        }
    }
}

TEST_F(GpioSysfs, ReleaseUnexportsOnceThenReportsNoLine) {
    ASSERT_EQ(GpioPin_Open(&pin, 138, "out"), 0);
    // Open has already written 138 here to free a leftover export; emptied so that the next check
    // sees only what Release writes.
    tree.Put("unexport", "");
    EXPECT_EQ(GpioPin_Release(&pin), 0);
    EXPECT_EQ(tree.Get("unexport"), "138");
    EXPECT_TRUE(Released());
    tree.Put("unexport", "");
    EXPECT_EQ(GpioPin_Release(&pin), -300);
    EXPECT_EQ(tree.Get("unexport"), "");

    GpioPin never;
    EXPECT_EQ(GpioPin_Release(&never), -300);
}

TEST_F(GpioSysfs, ReleaseFailures) {
    ASSERT_EQ(GpioPin_Open(&pin, 138, "out"), 0);
    tree.Remove("unexport");
    // A missing file gives -200 and a failing write -100. The descriptor is closed at the first
    // try, but the name stays until an unexport succeeds, which is how the third release still
    // knows its line.
    EXPECT_EQ(GpioPin_Release(&pin), -200);
    EXPECT_EQ(pin.fd, -1);
    EXPECT_STREQ(pin.name, "138"); // still held: a later release may succeed
    tree.Full("unexport");
    EXPECT_EQ(GpioPin_Release(&pin), -100);
    // The link to /dev/full has to go first, because Put would write through it instead of making
    // a new file.
    tree.Remove("unexport");
    tree.Put("unexport", "");
    EXPECT_EQ(GpioPin_Release(&pin), 0);
    EXPECT_EQ(tree.Get("unexport"), "138");
}

TEST_F(GpioSysfs, AttachedLineIsNeverUnexported) {
    ASSERT_EQ(GpioPin_Attach(&pin, 138), 0);
    EXPECT_TRUE(pin.attached);
    EXPECT_GE(pin.fd, 0);
    EXPECT_EQ(tree.Get("export"), "");
    EXPECT_EQ(GpioPin_Write(&pin, 1), 0);
    // For an attached line, release closes the descriptor and reports success without touching
    // unexport.
    EXPECT_EQ(GpioPin_Release(&pin), 0);
    EXPECT_EQ(pin.fd, -1);
    EXPECT_EQ(tree.Get("unexport"), "");
    // Opening an attached pin does not unexport it first either.
    ASSERT_EQ(GpioPin_Attach(&pin, 138), 0);
    ASSERT_EQ(GpioPin_Open(&pin, 138, "out"), 0);
    EXPECT_EQ(tree.Get("unexport"), "");
    EXPECT_FALSE(pin.attached);

    GpioPin missing;
    EXPECT_EQ(GpioPin_Attach(&missing, 77), -100);
    EXPECT_FALSE(missing.attached);
}

TEST_F(GpioSysfs, WriteLevels) {
    EXPECT_EQ(GpioPin_Write(&pin, 1), -1000); // not open
    ASSERT_EQ(GpioPin_Open(&pin, 138, "out"), 0);
    tree.Put("gpio138/value", "");
    // Zero writes '0' and other values, negative ones included, write '1': 1, 0, -5, 7, 0 gives
    // "10010".
    for (int level : {1, 0, -5, 7, 0})
        EXPECT_EQ(GpioPin_Write(&pin, level), 0);
    // The real value file ignores the offset; ours collects the characters.
    EXPECT_EQ(tree.Get("gpio138/value"), "10010");

    tree.Full("gpio138/value");
    // A second pin is needed: the first still holds the replaced file open and would go on writing
    // to it. The code then tells which level failed, -1001 for high and -1002 for low.
    GpioPin full;
    ASSERT_EQ(GpioPin_Open(&full, 138, "out"), 0);
    EXPECT_EQ(GpioPin_Write(&full, 1), -1001);
    EXPECT_EQ(GpioPin_Write(&full, 0), -1002);
}

TEST_F(GpioSysfs, ReadReturnsTheFirstCharacterMinusZero) {
    EXPECT_EQ(GpioPin_Read(&pin), -1000); // not open
    ASSERT_EQ(GpioPin_Open(&pin, 138, "in"), 0);
    struct Case {
        const char* content;
        int value;
    };
    for (Case c : {Case{"1\n", 1}, Case{"0\n", 0}, Case{"2", 2}, Case{"1", 1}, Case{"", -1002}}) {
        // Put rewrites the same file in place while the pin stays open, so each pass also shows
        // that Read goes back to the start first.
        tree.Put("gpio138/value", c.content);
        EXPECT_EQ(GpioPin_Read(&pin), c.value) << '"' << c.content << '"';
    }
    // A value file that cannot seek.
    tree.Remove("gpio138/value");
    mkfifo(tree.Path("gpio138/value").c_str(), 0644);
    GpioPin fifo;
    // Gets past this line only if the value file is not opened read-only and blocking, which would
    // wait for a writer. The seek in Read then fails, hence -1001.
    ASSERT_EQ(GpioPin_Open(&fifo, 138, "in"), 0);
    EXPECT_EQ(GpioPin_Read(&fifo), -1001);
}

TEST_F(GpioSysfs, RootMustFitThePathFields) {
    // A root that is too long is refused as a whole, and the one set before stays in force.
    EXPECT_EQ(GpioSysfs_SetRoot(std::string(40, 'x').c_str()), -1);
    EXPECT_EQ(std::string(GpioSysfs_Root()), tree.root);
}

// The bus itself over sysfs: a MISO file reading "2" counts as a 0 bit.
TEST_F(GpioSysfs, SpiReadTakesOnlyOneAsAOneBit) {
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN})
        tree.Line(gpio);
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::PanelDemo);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    struct Case {
        const char* miso;
        int value;
    };
    for (Case c : {Case{"1", 255}, Case{"2", 0}, Case{"0", 0}}) {
        tree.Put("gpio140/value", c.miso);
        // Emptying the file does not move the bus's open descriptor, so from the second pass on
        // the new levels come after a run of zero bytes, which Levels drops.
        tree.Put("gpio138/value", "");
        EXPECT_EQ(MCU_SPIRead(), c.value) << c.miso;
        EXPECT_EQ(Levels("gpio138/value"), "1010101010101010"); // SCK: one pulse per bit
    }
    tree.Put("gpio139/value", "");
    // MISO still reads "0" from the last case, hence the result 0. 0xA5 is 1010 0101 and goes out
    // highest bit first, one level per bit.
    EXPECT_EQ(MCU_SPIReadWrite(0xA5), 0);
    EXPECT_EQ(Levels("gpio139/value"), "10100101");
    MCU_Exit();
    for (GpioPin* p :
         {&g_busPins.sck, &g_busPins.miso, &g_busPins.mosi, &g_busPins.csN, &g_busPins.pdN}) {
        EXPECT_EQ(p->fd, -1);
        EXPECT_STREQ(p->name, "");
    }
}

} // namespace
