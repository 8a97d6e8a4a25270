// The page log line names every shown page's role from the screen set, next
// to the fields other readers already take from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App.h"
#include "DisplaySim.h"
#include "DisplayState.h"
#include "NavigationState.h"
#include "ScreenSet.h"

namespace {

// Checks the exact text of the page log line for several sets of shown pages, with and without the
// navigation part. Each case names the active page slots and the navigation and splash values. The
// fixture's Show puts these into the program's global state, from which DisplaySim_PageLogLine
// builds the line. Because that state is shared, the fixture saves it before each test and
// restores it afterwards.
struct PageLogCase {
    const char* what;
    std::vector<ScreenSlot> active;
    int saverPhase;
    int configIndex;
    uint8_t editMode;
    uint8_t splashImage;
    const char* line; // without the navigation
    // Expected only when the line is asked for with its third argument true; otherwise the line
    // ends after the roles.
    const char* nav;
};

const PageLogCase kCases[] = {
    {"status page",
     {kSlotPositionStatusPage, kSlotStatusBarPage},
     -1,
     -1,
     0,
     0,
     R"("pages": ["PositionStatusPage", "StatusBarPage"], "edit": 0, "splash": 0, "roles": ["status", "overlay"])",
     R"("nav": {"saver": -1, "entry": 0, "config": -1, "focus": -1})"},
    // Its name holds "Info", its role is a status page's.
    {"system information status page",
     {kSlotSystemInfoPage, kSlotStatusBarPage},
     -1,
     -1,
     0,
     0,
     R"("pages": ["SystemInfoPage", "StatusBarPage"], "edit": 0, "splash": 0, "roles": ["status", "overlay"])",
     R"("nav": {"saver": -1, "entry": 0, "config": -1, "focus": -1})"},
    {"configuration page being edited",
     {kSlotHeadingConfigPage, kSlotStatusBarPage},
     -1,
     kConfigHeading,
     1,
     0,
     R"("pages": ["HeadingConfigPage", "StatusBarPage"], "edit": 1, "splash": 0, "roles": ["config", "overlay"])",
     R"("nav": {"saver": -1, "entry": 0, "config": 1, "focus": 3})"},
    // The saver hides the splash picture.
    {"screen saver",
     {kSlotScreenSaverPageHigh},
     1,
     -1,
     0,
     2,
     R"("pages": ["ScreenSaverPageHigh"], "edit": 0, "splash": 0, "roles": ["saver"])",
     R"("nav": {"saver": 1, "entry": 0, "config": -1, "focus": -1})"},
    {"information page",
     {kSlotInfoPage, kSlotStatusBarPage},
     -1,
     -1,
     0,
     0,
     R"("pages": ["InfoPage", "StatusBarPage"], "edit": 0, "splash": 0, "roles": ["info", "overlay"])",
     R"("nav": {"saver": -1, "entry": 0, "config": -1, "focus": -1})"},
    {"splash picture over a status page",
     {kSlotPositionStatusPage, kSlotStatusBarPage},
     -1,
     -1,
     0,
     2,
     R"("pages": ["PositionStatusPage", "StatusBarPage"], "edit": 0, "splash": 2, "roles": ["status", "overlay"])",
     R"("nav": {"saver": -1, "entry": 0, "config": -1, "focus": -1})"},
    {"nothing shown",
     {},
     -1,
     -1,
     0,
     0,
     R"("pages": [], "edit": 0, "splash": 0, "roles": [])",
     R"("nav": {"saver": -1, "entry": 0, "config": -1, "focus": -1})"},
};

// Pages that are only their active flag: the line reads no more of them.
class DisplaySimPageLog : public ::testing::Test {
  protected:
    // The globals are saved first, then the page pointers are cleared, so no page left by other
    // code can appear in the line.
    void SetUp() override {
        savedPages_ = appObject;
        savedNavigation_ = navigation;
        savedSplash_ = frameState.splashImage;
        // Must be a reference to the pointer: a plain copy would leave the array unchanged.
        for (Widget*& page : appObject.pages)
            page = nullptr;
    }
    void TearDown() override {
        appObject = savedPages_;
        navigation = savedNavigation_;
        frameState.splashImage = savedSplash_;
    }

    // Slots count from 1, so entry 0 stays null and widgets_ has one element more than there are
    // slots.
    void Show(const PageLogCase& c) {
        for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
            // Clears the flags of the case before, as one test runs through all cases with the
            // same widgets.
            widgets_[slot] = Widget{};
            appObject.pages[slot] = &widgets_[slot];
        }
        for (ScreenSlot slot : c.active)
            widgets_[slot].flags = kWidgetActive;
        navigation = NavigationState{};
        navigation.saverPhase = c.saverPhase;
        navigation.statusIndex = 0;
        navigation.configIndex = c.configIndex;
        navigation.editMode = c.editMode;
        // Set for every case, yet only the case with configIndex at the heading page expects focus
        // 3. The others expect -1, which shows that the focus is reported only for the selected
        // configuration page.
        navigation.focusIndex[kConfigHeading] = 3;
        frameState.splashImage = c.splashImage;
    }

  private:
    AppObject savedPages_{};
    NavigationState savedNavigation_{};
    uint8_t savedSplash_ = 0;
    Widget widgets_[kScreenSlotCount + 1]{};
};

TEST_F(DisplaySimPageLog, EachKindOfPageCarriesItsRole) {
    for (const PageLogCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Show(c);
        const std::string head = "{\"frame\": 7, \"ms\": 1234, ";
        // Whole lines are compared, so a change in field order or spacing fails too, not just a
        // wrong value.
        EXPECT_EQ(DisplaySim_PageLogLine(7, 1234), head + c.line + "}");
        EXPECT_EQ(DisplaySim_PageLogLine(7, 1234, true), head + c.line + ", " + c.nav + "}");
    }
}

} // namespace
