// Opening and releasing the five bus lines, per program, on the virtual wire.
#include "BusPins.h"
#include "Platform.h"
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
    }
    void TearDown() override { Bus_ResetForTest(); }
};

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
                  e +
                  "\n"
                  "Failed to open PD_N, error -1000, " +
                  e +
                  "\n"
                  "Failed to open SCK, error -1000, " +
                  e + "\n");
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

TEST_F(BusPins, PanelDemoTriesEachPinOnceAndGoesOn) {
    SimWire_InjectFault(kGpioCsN, SimPinOp::Open, 0, 1);
    WireTrace trace;
    testing::internal::CaptureStdout();
    MCU_Init(BusProgram::PanelDemo);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to open CS_N, error -1000, " + std::to_string(ENOENT) + "\n");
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

} // namespace
