// Opening and releasing the five bus lines, per program, on the virtual wire.
#include "BusPins.h"
#include "Platform.h"
#include "PlatformTime.h"
#include "SimRig.h"
#include "WireTrace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

std::vector<int> GpiosOf(const WireTrace& trace, SimPinOp op) {
    std::vector<int> out;
    for (const SimPinEvent& e : trace.events)
        if (e.op == op) out.push_back(e.gpio);
    return out;
}

struct BusPins : ::testing::Test {
    void SetUp() override {
        SimWire_Reset();
        SimClock_Reset();
        Bus_ResetForTest();
        TickTimer_Start(); // the messages' clock, as in the display controller
    }
    void TearDown() override {
        TickTimer_Stop();
        Bus_ResetForTest();
    }
};

const std::string kNoExport = " (/sys/class/gpio/export: No such file or directory)";

TEST_F(BusPins, DisplayControllerPrintsThePinsAndRetriesEachPin) {
    SimWire_InjectFault(kGpioPdN, SimPinOp::Open, 0, 2);
    SimWire_InjectFault(kGpioSck, SimPinOp::Open, 0, 1);
    WireTrace trace;
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::DisplayController);
    const std::string e = std::to_string(ENOENT);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using pins: SCK 138, MISO 140, MOSI 139, CS 113, PD 29, INT 30\n"
              "Failed to open PD_N, error -1000, " +
                  e + kNoExport +
                  "\n"
                  // The repeat is only counted, and summed up once the line opens.
                  "\"Failed to open PD_N, error -1000, " +
                  e + kNoExport +
                  "\" repeated 1 more time in 0.1 s\n"
                  "Failed to open SCK, error -1000, " +
                  e + kNoExport + "\n");
    EXPECT_EQ(GpiosOf(trace, SimPinOp::Open),
              (std::vector<int>{kGpioPdN, kGpioPdN, kGpioPdN, kGpioCsN, kGpioMiso, kGpioMosi,
                                kGpioSck, kGpioSck}));
    for (int gpio : {kGpioSck, kGpioMiso, kGpioMosi, kGpioCsN, kGpioPdN})
        EXPECT_TRUE(SimWire_IsExported(gpio));
    EXPECT_EQ(SimClock_Now(), 300u); // a pause between attempts
    // SCK is parked low.
    ASSERT_FALSE(trace.events.empty());
    EXPECT_EQ(trace.events.back().gpio, kGpioSck);
    EXPECT_EQ(trace.events.back().op, SimPinOp::Write);
    EXPECT_EQ(trace.events.back().level, 0);
}

TEST_F(BusPins, LinesFromTheSettingsAreOpenedDrivenAndReleased) {
    const int lines[kBusLineCount] = {20, 21, 22, 23, 24}; // SCK MOSI MISO CS_N PD_N
    BusPins_SetLines(lines);
    WireTrace trace;
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::DisplayController);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using pins: SCK 20, MISO 22, MOSI 21, CS 23, PD 24, INT 30\n");
    EXPECT_EQ(GpiosOf(trace, SimPinOp::Open), (std::vector<int>{24, 23, 22, 21, 20}));
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN})
        EXPECT_FALSE(SimWire_IsExported(gpio));
    MCU_CSlow();
    MCU_SPIReadWrite(0x80);
    EXPECT_EQ(SimWire_Level(23), 0);
    EXPECT_EQ(SimWire_Counters(21).writes, 8u);
    EXPECT_EQ(SimWire_Counters(20).writes, 17u); // parked low, then two edges a bit
    MCU_Exit();
    EXPECT_EQ(SimWire_Level(23), 1);
    EXPECT_EQ(SimWire_Level(24), 1);
    for (int gpio : lines)
        EXPECT_FALSE(SimWire_IsExported(gpio));
    // The test reset puts the board's lines back.
    Bus_ResetForTest();
    SimWire_Reset();
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::DisplayController);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using pins: SCK 138, MISO 140, MOSI 139, CS 113, PD 29, INT 30\n");
}

TEST_F(BusPins, PanelDemoTriesEachPinOnceAndGoesOn) {
    SimWire_InjectFault(kGpioCsN, SimPinOp::Open, 0, 1);
    WireTrace trace;
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::PanelDemo);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to open CS_N, error -1000, " + std::to_string(ENOENT) + kNoExport + "\n");
    EXPECT_EQ(GpiosOf(trace, SimPinOp::Open),
              (std::vector<int>{kGpioCsN, kGpioPdN, kGpioMiso, kGpioMosi, kGpioSck}));
    EXPECT_FALSE(SimWire_IsExported(kGpioCsN));
    // The unopened line reports on use and the caller carries on.
    testing::internal::CaptureStdout();
    MCU_CSlow();
    MCU_PDhigh();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("MCU_CSlow error, errno: -1000, ", 0), 0u) << out;
    EXPECT_EQ(SimWire_Level(kGpioPdN), 1);
}

TEST_F(BusPins, ExitRaisesCsAndPdThenReleasesInTheProgramsOrder) {
    struct Case {
        BusProgram program;
        std::vector<int> order;
    };
    for (const Case& c :
         {Case{BusProgram::DisplayController, {kGpioPdN, kGpioCsN, kGpioMiso, kGpioMosi, kGpioSck}},
          Case{BusProgram::PanelDemo, {kGpioCsN, kGpioPdN, kGpioMiso, kGpioMosi, kGpioSck}}}) {
        testing::internal::CaptureStdout();
        MCU_Init(c.program);
        testing::internal::GetCapturedStdout();
        MCU_CSlow();
        MCU_PDlow();
        WireTrace trace;
        MCU_Exit();
        ASSERT_GE(trace.events.size(), 2u);
        EXPECT_EQ(trace.events[0].gpio, kGpioCsN);
        EXPECT_EQ(trace.events[0].level, 1);
        EXPECT_EQ(trace.events[1].gpio, kGpioPdN);
        EXPECT_EQ(trace.events[1].level, 1);
        EXPECT_EQ(GpiosOf(trace, SimPinOp::Release), c.order);
        for (int gpio : c.order)
            EXPECT_FALSE(SimWire_IsExported(gpio));
        // Released pins hold no line: a second release changes nothing.
        EXPECT_EQ(GpioPin_Release(&g_busPins.sck), kGpioNoLine);
    }
}

TEST_F(BusPins, SignalSafeExitDoesWhatExitDoes) {
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::PanelDemo);
    testing::internal::GetCapturedStdout();
    MCU_CSlow();
    WireTrace trace;
    MCU_ExitSignalSafe();
    EXPECT_EQ(SimWire_Level(kGpioCsN), 1);
    EXPECT_EQ(SimWire_Level(kGpioPdN), 1);
    EXPECT_EQ(GpiosOf(trace, SimPinOp::Release),
              (std::vector<int>{kGpioCsN, kGpioPdN, kGpioMiso, kGpioMosi, kGpioSck}));
}

TEST_F(BusPins, SignalSafeErrorLinesMatchThePrintfOnes) {
    // CS_N and PD_N never opened: both raises fail with -1000.
    testing::internal::CaptureStdout();
    errno = 0;
    MCU_ExitSignalSafe();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MCU_CShigh error, errno: -1000, 0\nMCU_PDhigh error, errno: -1000, 0\n");
    testing::internal::CaptureStdout();
    SignalSafe_WriteCaughtSignal(15);
    SignalSafe_WriteCaughtSignal(-2147483647 - 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Caught signal 15\nCaught signal -2147483648\n");
}

// A line that never opens is retried ten times a second; an hour of it
// leaves a handful of lines: the first failure as it is, then summaries at
// most every 10 s, further apart while it goes on, and the count once the
// line opens at last.
TEST_F(BusPins, LineThatStaysUnavailableForAnHourPrintsAFewLines) {
    constexpr int kAttempts = 36000; // an hour at one attempt per 100 ms
    SimWire_InjectFault(kGpioPdN, SimPinOp::Open, 0, kAttempts);
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::DisplayController);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(SimClock_Now(), uint64_t(kAttempts) * 100);
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_LE(lines.size(), 30u) << out;
    const std::string first =
        "Failed to open PD_N, error -1000, " + std::to_string(ENOENT) + kNoExport;
    EXPECT_EQ(lines[1], first);
    // Every other line sums up; together they count every failed attempt.
    long counted = 1;
    uint64_t previousMs = 0;
    for (size_t i = 2; i < lines.size(); ++i) {
        unsigned repeats = 0, seconds = 0, tenths = 0;
        const std::string head = "\"" + first + "\" repeated ";
        ASSERT_EQ(lines[i].rfind(head, 0), 0u) << lines[i];
        ASSERT_EQ(sscanf(lines[i].c_str() + head.size(), "%u more times in %u.%u s", &repeats,
                         &seconds, &tenths),
                  3)
            << lines[i];
        const uint64_t spanMs = seconds * 1000u + tenths * 100u;
        if (i + 1 < lines.size()) {               // the last one comes when the line opens
            EXPECT_GE(spanMs, 9900u) << lines[i]; // never more often than every 10 s
            EXPECT_GE(spanMs + 100, previousMs) << lines[i];
        }
        previousMs = spanMs;
        counted += repeats;
    }
    EXPECT_EQ(counted, kAttempts);
    EXPECT_TRUE(SimWire_IsExported(kGpioPdN));
}

} // namespace
