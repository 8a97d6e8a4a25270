// The position, heading, INS, GNSS, L-band, MSK and UHF status pages: their
// widget trees, what they draw for a given status copy, their icons, and
// that a hidden page keeps its texts.

#include <sstream>
#include <string>
#include <vector>

#include "ScreenBitmaps.h"
#include "ScreenSet.h"
#include "ScreenTestSupport.h"

namespace {

using Create = Page* (*)();
using Refresh = void (*)(Page*, const DisplayState&);

// One row per status page, so the tests can loop over the pages instead of repeating themselves.
// The create and refresh pointers drive a page through its life in a test: BuildKind or Build
// calls create, the test then passes a status copy to refresh, and only then inspects or draws the
// widgets.
struct StatusPageKind {
    // Labels the failure traces, and in the picture test also becomes the PNG file name, so it has
    // to stay usable as a file name.
    const char* name;
    Create create;
    Refresh refresh;
    // A pointer to member rather than a value, so one row works with whichever DisplayState a test
    // holds: state.*kind.icon reads or writes this page's own icon field in that copy.
    int DisplayState::*icon;
};

// The enumerators are indexes into kPages, so both must keep the same order. Swapping two rows
// there still compiles but makes every case table build the wrong page, and a page added here
// without a row leaves null function pointers at the end of the array.
enum PageId { kPosition, kHeading, kIns, kGnss, kLband, kMsk, kUhf, kPageCount };

// IconFollowsThePagesOwnIconField and HiddenPageKeepsItsTextsAndIcon walk this table directly, so
// a page added here is covered by both without further work. The tree, frame, value and picture
// tables need their own rows.
const StatusPageKind kPages[kPageCount] = {
    {"PositionStatusPage", PositionStatusPage_Create, PositionStatusPage_Refresh,
     &DisplayState::posIcon},
    {"HeadingStatusPage", HeadingStatusPage_Create, HeadingStatusPage_Refresh,
     &DisplayState::headingIcon},
    {"InsStatusPage", InsStatusPage_Create, InsStatusPage_Refresh, &DisplayState::insIcon},
    {"GnssStatusPage", GnssStatusPage_Create, GnssStatusPage_Refresh, &DisplayState::gnssIcon},
    {"LbandStatusPage", LbandStatusPage_Create, LbandStatusPage_Refresh, &DisplayState::lbandIcon},
    {"MskStatusPage", MskStatusPage_Create, MskStatusPage_Refresh, &DisplayState::mskIcon},
    {"UhfStatusPage", UhfStatusPage_Create, UhfStatusPage_Refresh, &DisplayState::uhfIcon},
};

// Every value these pages show, different from its start value.
void FillStatus(DisplayState& s) {
    // The expected texts in kFrames are worked out from these numbers, so a change here needs the
    // same change there. Several values are picked to show rounding or padding: 0.0123 is drawn as
    // "  0.01m (H)", 1.26 as "  1.3" and 7.6 as " 8".
    SetText(s.positionMode, "DIFF-NARROW");
    s.posSigmaHorizontal = 0.0123;
    s.posSigmaVertical = 1.5;
    s.posSatellites = 17;
    s.heading = 12.5;
    s.headingAccuracy = 0.25;
    // The three angles are formatted differently, which is why their signs differ: the azimuth is
    // drawn without a sign as "005.250", while pitch and roll carry one, "-01.250" and "+02.500".
    s.insAzimuth = 5.25f;
    s.insPitch = -1.25f;
    s.insRoll = 2.5f;
    s.satCountGps = 12;
    s.satCountGlonass = 7;
    s.satCountBeidou = 3;
    s.satCountGalileo = 31;
    s.dopHorizontal = 0.9f;
    s.dopPosition = 1.26f;
    s.dopVertical = 12.34f;
    s.elevationMask = 7.6f;
    SetText(s.lbandBeams[0].name, "WEST-A");
    s.lbandBeams[0].signal = 42;
    SetText(s.lbandBeams[1].name, "MID-B");
    s.lbandBeams[1].signal = 38;
    SetText(s.lbandBeams[2].name, "EAST-C");
    // A negative signal checks that the sign survives formatting: it is drawn as "-3dB-Hz".
    s.lbandBeams[2].signal = -3;
    SetText(s.lbandMode, "AUTO");
    SetText(s.lbandServiceStatus, "SUBSCRIBED");
    s.mskStation = 512;
    s.mskSignal = 35;
    SetText(s.mskMode, "MANUAL");
    s.mskFrequencyKhz = 305.5f;
    s.uhfSignalDbm = -87.3f;
    SetText(s.uhfMode, "RELAY");
    SetText(s.uhfCompatTable[0], "ORBELINK,4800,FEC");
    SetText(s.uhfCompatTable[1], "TALVEX 2,9600,NONE");
    s.uhfCompatCount = 2;
    // Selects the second table row. Row 0 holds a different text, so a page that ignored the index
    // and took the first row would draw "ORBELINK,4800,FEC" and fail.
    s.uhfCompatIndex = 1;
    s.uhfFrequencyMhz = 445.125f;
}

class StatusPagesTest : public PageFixture {
  protected:
    // The base SetUp has to come first: its ResetState copies liveState into state, and the
    // snapshot is taken from that. Taken earlier, startState would hold only the value-initialized
    // record.
    void SetUp() override {
        PageFixture::SetUp();
        startState = state;
    }

    // Each call creates a new page, which the fixture keeps in builtPages and destroys in
    // TearDown. Tests must not destroy it themselves, and pages built in a loop all stay alive
    // until the test ends.
    Page* BuildKind(PageId id) { return Build(kPages[id].create); }

    // The status as it stood after set-up. ValuesAreFormattedAndCut copies it back into state
    // before each case, so that no case sees what an earlier one changed.
    DisplayState startState{};
};

// DumpPage lists the widgets drawn first first; the tables below list them
// in order of attachment, as the pages are described.  A caption's label
// line stays under its panel.
std::string AttachmentOrder(const std::string& dump) {
    // Reverses whole blocks, not lines, because reversing lines would put a caption's label above
    // its panel. The background shows the effect: it is drawn first and so opens the dump, but
    // comes last here. DumpBlocks strips the final newline of a block, so one is added back after
    // each.
    const std::vector<std::string> blocks = DumpBlocks(dump);
    std::string out;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        out += *it + "\n";
    return out;
}

// Looks at the first icon cell only. The result is "none" until a refresh has given the cell a
// bitmap that has a file.
std::string IconFile(const Page* page) {
    return BitmapFile(page->iconCells[0]);
}

// ---------------------------------------------------------------- widget trees

struct TreeCase {
    PageId page;
    // The position of the page's layout, checked separately because the rectangles in the dump are
    // relative to their parent and would look the same wherever the layout sits. Only the INS page
    // is shifted, by 4 and -2.
    int layoutX, layoutY;
    const char* dump;
};

// The raw strings are compared character for character with AttachmentOrder, so the two leading
// spaces of a caption's label and the final newline both matter. A hidden UHF panel ends in
// "inactive" while its label does not, because the dump reports each widget's own flag and not
// that of its parent. Those hidden widgets lie over the area of visible ones: the "Baud" panel at
// 107,135 is inside the "Compatibility" bar.
const TreeCase kTrees[] = {
    {kPosition, 0, 0, R"(Label 48,35,270,50 font 30 align 1/1 theme black "POSITION STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "MODE"
Label 0,110,320,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "ACCURACY"
Label 0,160,160,20 font 27 align 1/0 theme current ""
Label 160,160,160,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "SATELLITES"
Label 0,210,320,20 font 27 align 1/0 theme current ""
Panel 0,0,320,240 theme black
)"},
    {kHeading, 0, 0, R"(Label 48,35,270,50 font 30 align 1/1 theme black "HEADING STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "HEADING"
Label 0,110,320,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "HEADING ACCURACY"
Label 0,160,320,20 font 27 align 1/0 theme current ""
Panel 0,0,320,240 theme black
)"},
    {kIns, 4, -2, R"(Label 0,35,320,50 font 30 align 1/1 theme black "INS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current "Azimuth"
Label 0,110,106,20 font 27 align 1/0 theme current ""
Panel 107,85,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current "Pitch"
Label 107,110,106,20 font 27 align 1/0 theme current ""
Panel 214,85,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current "Roll"
Label 214,110,106,20 font 27 align 1/0 theme current ""
Panel 0,0,320,240 theme black
)"},
    {kGnss, 0, 0, R"(Label 48,35,270,50 font 30 align 1/1 theme black "GNSS STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,80,20 theme caption
  Label 0,0,80,20 font 27 align 1/1 theme current "#GPS"
Label 0,110,80,20 font 27 align 1/0 theme current ""
Panel 80,85,80,20 theme caption
  Label 0,0,80,20 font 27 align 1/1 theme current "#GLO"
Label 80,110,80,20 font 27 align 1/0 theme current ""
Panel 160,85,80,20 theme caption
  Label 0,0,80,20 font 27 align 1/1 theme current "#BDS"
Label 160,110,80,20 font 27 align 1/0 theme current ""
Panel 240,85,80,20 theme caption
  Label 0,0,80,20 font 27 align 1/1 theme current "#GAL"
Label 240,110,80,20 font 27 align 1/0 theme current ""
Panel 0,135,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current "HDOP"
Label 0,160,106,20 font 27 align 1/0 theme current ""
Panel 107,135,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current "PDOP"
Label 107,160,106,20 font 27 align 1/0 theme current ""
Panel 214,135,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current "VDOP"
Label 214,160,106,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Elevation Mask"
Label 0,210,320,20 font 27 align 1/0 theme current ""
Panel 0,0,320,240 theme black
)"},
    {kLband, 0, 0, R"(Label 48,35,270,50 font 30 align 1/1 theme black "LBAND STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current ""
Label 0,110,106,20 font 27 align 1/0 theme current ""
Panel 107,85,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current ""
Label 107,110,106,20 font 27 align 1/0 theme current ""
Panel 214,85,106,20 theme caption
  Label 0,0,106,20 font 27 align 1/1 theme current ""
Label 214,110,106,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Tracking Mode"
Label 0,160,320,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Zephran Status"
Label 0,210,320,20 font 27 align 1/0 theme current ""
Panel 0,0,320,240 theme black
)"},
    {kMsk, 0, 0, R"(Label 48,35,270,50 font 30 align 1/1 theme black "MSK STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current ""
Label 0,110,320,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Tracking Mode"
Label 0,160,320,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Frequency"
Label 0,210,320,20 font 27 align 1/0 theme current ""
Panel 0,0,320,240 theme black
)"},
    {kUhf, 0, 0, R"(Label 48,35,270,50 font 30 align 1/1 theme black "UHF STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Signal Strength"
Label 0,110,160,20 font 27 align 1/0 theme current ""
Panel 160,85,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Mode"
Label 160,110,160,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Compatibility"
Label 0,160,320,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Frequency"
Label 0,210,320,20 font 27 align 1/0 theme current ""
Panel 107,135,106,20 theme caption inactive
  Label 0,0,106,20 font 27 align 1/1 theme current "Baud"
Label 107,160,106,20 font 27 align 1/0 theme current "" inactive
Panel 214,135,106,20 theme caption inactive
  Label 0,0,106,20 font 27 align 1/1 theme current "FEC"
Label 214,160,106,20 font 27 align 1/0 theme current "" inactive
Panel 0,185,160,20 theme caption inactive
  Label 0,0,160,20 font 27 align 1/1 theme current "Channel"
Label 0,210,160,20 font 27 align 1/0 theme current "" inactive
Panel 0,0,320,240 theme black
)"},
};

// The pages are dumped before any refresh, which is why the expected trees show empty value labels
// and "bitmap none". Text that is already there, such as "MODE", was set when the page was
// created.
TEST_F(StatusPagesTest, WidgetTreesFollowThePageTables) {
    for (const TreeCase& c : kTrees) {
        SCOPED_TRACE(kPages[c.page].name);
        Page* page = BuildKind(c.page);
        EXPECT_EQ(page->layout.base.localX, c.layoutX);
        EXPECT_EQ(page->layout.base.localY, c.layoutY);
        EXPECT_EQ(AttachmentOrder(DumpPage(page)), c.dump);
    }
}

TEST_F(StatusPagesTest, RefreshKeepsTheTreeAndLeavesUnusedUhfFieldsHidden) {
    // Refreshing writes slots and cells only: no widget moves, appears or
    // disappears, and the unused UHF fields stay hidden and empty.
    FillStatus(state);
    for (const TreeCase& c : kTrees) {
        SCOPED_TRACE(kPages[c.page].name);
        Page* page = BuildKind(c.page);
        // Taken before the refresh of the same page, so the comparison below shows what refresh
        // did and nothing else.
        std::string before = DumpPage(page);
        kPages[c.page].refresh(page, state);
        std::string after = DumpPage(page);
        auto shape = [](std::string dump) {
            // Texts and bitmaps aside.
            std::string out;
            std::istringstream in(dump);
            std::string line;
            while (std::getline(in, line)) {
                // Cuts a label line at its opening quote and an image line before its bitmap name.
                // Other lines contain neither, so find gives npos and substr keeps them whole. The
                // cut also removes a label's " inactive" suffix, which is why it is appended
                // again. A hidden panel keeps its suffix and gets a second one, which does no harm
                // because both dumps pass through the same steps.
                size_t q = line.find(" \"");
                if (q == std::string::npos) q = line.find(" bitmap ");
                out += line.substr(0, q) +
                       (line.find(" inactive") != std::string::npos ? " inactive" : "") + "\n";
            }
            return out;
        };
        EXPECT_EQ(shape(after), shape(before));
    }
    Page* uhf = BuildKind(kUhf);
    kPages[kUhf].refresh(uhf, state);
    std::string dump = DumpPage(uhf);
    // The shapes compared above leave out texts, so they cannot show that the hidden labels are
    // still empty. These searches include the empty quotes along with the suffix. The filled
    // status holds a selected line with a baud rate and an FEC field, so there is data that could
    // have ended up here.
    EXPECT_NE(dump.find("Label 107,160,106,20 font 27 align 1/0 theme current \"\" inactive"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Label 214,160,106,20 font 27 align 1/0 theme current \"\" inactive"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Label 0,210,160,20 font 27 align 1/0 theme current \"\" inactive"),
              std::string::npos)
        << dump;
}

// ---------------------------------------------------------------- frames

struct FrameCase {
    PageId page;
    // Positions are the anchor points sent with CMD_TEXT. The title box 48,35,270,50 gives 48 +
    // 135 = 183 and 35 + 25 = 60. A value label is centred across only: 107,110,106,20 gives 107 +
    // 53 = 160 and keeps y at 110. On the INS page the layout offset is added as well, so its
    // first value lands at 0 + 53 + 4 = 57 and 110 - 2 = 108.
    std::vector<DrawnText> texts; // everything drawn, any order
};

// Value labels are centred on their box and top-aligned; caption texts are
// centred both ways in their bar; the title is centred in its box.
const FrameCase kFrames[] = {
    {kPosition,
     {{183, 60, 30, "POSITION STATUS"},
      {160, 95, 27, "MODE"},
      {160, 110, 27, "DIFF-NARROW"},
      {160, 145, 27, "ACCURACY"},
      {80, 160, 27, "  0.01m (H)"},
      {240, 160, 27, "  1.50m (V)"},
      {160, 195, 27, "SATELLITES"},
      {160, 210, 27, "17"}}},
    {kHeading,
     {{183, 60, 30, "HEADING STATUS"},
      {160, 95, 27, "HEADING"},
      {160, 110, 27, "+012.500"},
      {160, 145, 27, "HEADING ACCURACY"},
      {160, 160, 27, "  0.250"}}},
    // Drawn 4 right of and 2 above the rows.
    {kIns,
     {{164, 58, 30, "INS"},
      {57, 93, 27, "Azimuth"},
      {57, 108, 27, "005.250"},
      {164, 93, 27, "Pitch"},
      {164, 108, 27, "-01.250"},
      {271, 93, 27, "Roll"},
      {271, 108, 27, "+02.500"}}},
    {kGnss,
     {{183, 60, 30, "GNSS STATUS"},
      {40, 95, 27, "#GPS"},
      {40, 110, 27, "12"},
      {120, 95, 27, "#GLO"},
      {120, 110, 27, "7"},
      {200, 95, 27, "#BDS"},
      {200, 110, 27, "3"},
      {280, 95, 27, "#GAL"},
      {280, 110, 27, "31"},
      {53, 145, 27, "HDOP"},
      {53, 160, 27, "  0.9"},
      {160, 145, 27, "PDOP"},
      {160, 160, 27, "  1.3"},
      {267, 145, 27, "VDOP"},
      {267, 160, 27, " 12.3"},
      {160, 195, 27, "Elevation Mask"},
      {160, 210, 27, " 8"}}},
    {kLband,
     {{183, 60, 30, "LBAND STATUS"},
      {53, 95, 27, "WEST-A"},
      {53, 110, 27, "42dB-Hz"},
      {160, 95, 27, "MID-B"},
      {160, 110, 27, "38dB-Hz"},
      {267, 95, 27, "EAST-C"},
      {267, 110, 27, "-3dB-Hz"},
      {160, 145, 27, "Tracking Mode"},
      {160, 160, 27, "AUTO"},
      {160, 195, 27, "Zephran Status"},
      {160, 210, 27, "SUBSCRIBED"}}},
    {kMsk,
     {{183, 60, 30, "MSK STATUS"},
      {160, 95, 27, "Station: 512"},
      {160, 110, 27, "35dB"},
      {160, 145, 27, "Tracking Mode"},
      {160, 160, 27, "MANUAL"},
      {160, 195, 27, "Frequency"},
      {160, 210, 27, "305.5kHz"}}},
    {kUhf,
     {{183, 60, 30, "UHF STATUS"},
      {80, 95, 27, "Signal Strength"},
      {80, 110, 27, "-87.3dBm"},
      {240, 95, 27, "Mode"},
      {240, 110, 27, "RELAY"},
      {160, 145, 27, "Compatibility"},
      {160, 160, 27, "TALVEX 2,9600,NONE"},
      {160, 195, 27, "Frequency"},
      {160, 210, 27, "445.1250MHz"}}},
};

TEST_F(StatusPagesTest, FramesShowEveryValueInItsBox) {
    FillStatus(state);
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(kPages[c.page].name);
        Page* page = BuildKind(c.page);
        kPages[c.page].refresh(page, state);
        // Sorting both sides removes the drawing order from the comparison but keeps it exact: a
        // missing, extra or doubled text fails, as does a hidden UHF label that gets drawn.
        EXPECT_EQ(Sorted(Draw(page)), Sorted(c.texts));
    }
}

// One value set on top of the filled status and the text it must draw.
struct ValueCase {
    const char* what;
    PageId page;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They can use
    // kLongMode because it is a constant at namespace scope.
    void (*set)(DisplayState&);
    // The position says which drawn text to look at; font and text are then what the case checks.
    DrawnText expected;
};

// Its first 31 characters run up to and include the hyphen after DIFFERENTIAL, and that is the
// text the page must draw.
const char kLongMode[] = "SOLUTION-COMPUTED-DIFFERENTIAL-CARRIER-X"; // 40 characters

const ValueCase kValues[] = {
    {"a long mode is cut to 31 characters",
     kPosition,
     [](DisplayState& s) { SetText(s.positionMode, kLongMode); },
     {160, 110, 27, std::string(kLongMode, 31)}},
    {"a sigma too wide for the buffer is cut",
     kPosition,
     [](DisplayState& s) { s.posSigmaHorizontal = 1e40; },
     {80, 160, 27, "1000000000000000030378602842700"}},
    {"satellites start at 0",
     kPosition,
     [](DisplayState& s) { s.posSatellites = 0; },
     {160, 210, 27, "0"}},
    {"a negative heading keeps its sign and zeros",
     kHeading,
     [](DisplayState& s) { s.heading = -5.25; },
     {160, 110, 27, "-005.250"}},
    {"heading accuracy fills 7 characters",
     kHeading,
     [](DisplayState& s) { s.headingAccuracy = 123.4567; },
     {160, 160, 27, "123.457"}},
    {"an azimuth of 7 characters shows whole",
     kIns,
     [](DisplayState& s) { s.insAzimuth = 123.4567f; },
     {57, 108, 27, "123.457"}},
    {"a roll of 8 characters loses its last digit",
     kIns,
     [](DisplayState& s) { s.insRoll = -123.4f; },
     {271, 108, 27, "-123.40"}},
    {"a huge azimuth keeps only 7 characters",
     kIns,
     [](DisplayState& s) { s.insAzimuth = 1e6f; },
     {57, 108, 27, "1000000"}},
    {"12 GPS satellites centred in the first quarter",
     kGnss,
     [](DisplayState& s) { s.satCountGps = 12; },
     {40, 110, 27, "12"}},
    {"PDOP 12.34 after one space",
     kGnss,
     [](DisplayState& s) { s.dopPosition = 12.34f; },
     {160, 160, 27, " 12.3"}},
    {"a zero DOP after two spaces",
     kGnss,
     [](DisplayState& s) { s.dopHorizontal = 0; },
     {53, 160, 27, "  0.0"}},
    {"elevation mask 15 without padding",
     kGnss,
     [](DisplayState& s) { s.elevationMask = 15; },
     {160, 210, 27, "15"}},
    {"a beam name of 19 characters shows whole",
     kLband,
     [](DisplayState& s) { SetText(s.lbandBeams[2].name, "BEAM-NINETEEN-CHARS"); },
     {267, 95, 27, "BEAM-NINETEEN-CHARS"}},
    {"station number in the first caption bar",
     kMsk,
     [](DisplayState& s) { s.mskStation = 7; },
     {160, 95, 27, "Station: 7"}},
    {"a low MSK frequency is padded",
     kMsk,
     [](DisplayState& s) { s.mskFrequencyKhz = 85.3f; },
     {160, 210, 27, " 85.3kHz"}},
    {"compatibility index -1 shows no data",
     kUhf,
     [](DisplayState& s) { s.uhfCompatIndex = -1; },
     {160, 160, 27, "[ No Data ]"}},
    {"compatibility index 20 shows no data",
     kUhf,
     [](DisplayState& s) { s.uhfCompatIndex = 20; },
     {160, 160, 27, "[ No Data ]"}},
    {"a line never loaded shows empty",
     kUhf,
     [](DisplayState& s) { s.uhfCompatIndex = 19; },
     {160, 160, 27, ""}},
    {"the compatibility line is shown whole, beyond 31 characters",
     kUhf,
     [](DisplayState& s) {
         // FillStatus selects row 1, so the index has to move to 0 as well, or the 47-character
         // line written to row 0 would not be the one shown.
         s.uhfCompatIndex = 0;
         SetText(s.uhfCompatTable[0], "QUENDA LINK MODE 4,19200,FEC,SCRAMBLED,EXTENDED");
     },
     {160, 160, 27, "QUENDA LINK MODE 4,19200,FEC,SCRAMBLED,EXTENDED"}},
    {"a low UHF frequency is padded to 8 characters",
     kUhf,
     [](DisplayState& s) { s.uhfFrequencyMhz = 5.5f; },
     {160, 210, 27, "  5.5000MHz"}},
};

TEST_F(StatusPagesTest, ValuesAreFormattedAndCut) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.what);
        // The order matters. Restoring the start values clears what the previous case left behind,
        // FillStatus supplies ordinary values, and the case's own change goes last because
        // FillStatus would overwrite it.
        state = startState;
        FillStatus(state);
        c.set(state);
        Page* page = BuildKind(c.page);
        kPages[c.page].refresh(page, state);
        std::vector<DrawnText> shown = Draw(page);
        // Stays at -1 if nothing is drawn at the expected position. Searching by position instead
        // of text means that a wrong value shows up in the failure message next to the expected
        // one.
        DrawnText found{-1, -1, -1, ""};
        for (const DrawnText& t : shown)
            if (t.x == c.expected.x && t.y == c.expected.y) found = t;
        // For the case that expects an empty line, this still requires a text command at 160,160
        // with an empty string. If the page drew nothing there, found would keep x = -1 and the
        // comparison would fail.
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(StatusPagesTest, StartValuesShowBeforeAnyStatus) {
    // A fresh status copy: texts as they start, numbers formatted from 0.
    Page* gnss = BuildKind(kGnss);
    // The state comes straight from SetUp, without FillStatus, so the page formats the start
    // values.
    kPages[kGnss].refresh(gnss, state);
    std::vector<DrawnText> shown = Draw(gnss);
    // Counts the satellite fields, one per constellation. They are the texts that read exactly "0"
    // in the row at y 110; the elevation mask is padded to " 0" and sits at 210.
    int zeros = 0;
    for (const DrawnText& t : shown)
        zeros += t.text == "0" && t.y == 110;
    EXPECT_EQ(zeros, 4);
    // Find returns the first match, or y = -1 when there is none, so this line checks both that
    // the text exists and where it is. The DOP values share the row at y 160, so it makes no
    // difference which of them is found.
    EXPECT_EQ(Find(shown, "  0.0").y, 160);
    EXPECT_EQ(Find(shown, " 0").y, 210);

    Page* position = BuildKind(kPosition);
    kPages[kPosition].refresh(position, state);
    shown = Draw(position);
    EXPECT_EQ(Find(shown, "  0.00m (H)").x, 80);
    EXPECT_EQ(Find(shown, "  0.00m (V)").x, 240);
}

TEST_F(StatusPagesTest, CompatibilitySlotShowsTheTableLineInPlace) {
    FillStatus(state);
    Page* page = BuildKind(kUhf);
    kPages[kUhf].refresh(page, state);
    bool found = false;
    // Searches every slot, so the test does not depend on which slot number the page uses for the
    // compatibility line. Row 1 is the expected one because FillStatus sets the index to 1.
    for (int slot = 0; slot < page->textSlotCount; ++slot)
        found |= Page_Text(page, slot) == state.uhfCompatTable[1];
    EXPECT_TRUE(found);
}

// ---------------------------------------------------------------- icons

TEST_F(StatusPagesTest, IconFollowsThePagesOwnIconField) {
    struct IconCase {
        int value;
        const char* file;
    };
    // 0 and 1 have an icon of their own. 2 and -1 stand for the remaining values, above and below
    // that range, and both must give the bad icon.
    const IconCase kIcons[] = {{0, "System_Warning.bin"},
                               {1, "System_OK.bin"},
                               {2, "System_Bad.bin"},
                               {-1, "System_Bad.bin"}};
    for (const StatusPageKind& kind : kPages) {
        for (const IconCase& c : kIcons) {
            SCOPED_TRACE(std::string(kind.name) + " icon " + std::to_string(c.value));
            // Every other page's field says something else.
            for (const StatusPageKind& other : kPages)
                state.*other.icon = 9;
            // Has to follow the loop above, which sets this page's field to 9 along with the
            // others.
            state.*kind.icon = c.value;
            Page* page = Build(kind.create);
            // Creating the page must not choose an icon even though the state already holds a
            // value; the cell is filled by the refresh that follows.
            EXPECT_EQ(IconFile(page), "none");
            kind.refresh(page, state);
            EXPECT_EQ(IconFile(page), c.file);
        }
    }
}

// ---------------------------------------------------------------- hidden pages

TEST_F(StatusPagesTest, HiddenPageKeepsItsTextsAndIcon) {
    DisplayState shown = state;
    DisplayState later = state;
    // The later status has to differ from the start values in at least one text of each page.
    // Otherwise the final EXPECT_NE would fail even when the refresh worked.
    FillStatus(later);
    for (const StatusPageKind& kind : kPages)
        later.*kind.icon = 1;
    for (const StatusPageKind& kind : kPages) {
        SCOPED_TRACE(kind.name);
        Page* page = Build(kind.create);
        kind.refresh(page, shown);
        // SlotTexts returns copies, so this snapshot does not change if a refresh writes to the
        // page's slots.
        std::vector<std::string> texts = SlotTexts(page);
        std::string icon = IconFile(page);

        Widget_SetActive(&page->root, false);
        // The page is inactive here, so refresh must leave both its slots and its icon cell as
        // they were.
        kind.refresh(page, later);
        EXPECT_EQ(SlotTexts(page), texts);
        EXPECT_EQ(IconFile(page), icon);

        // Shown again, the same status copy does change it.
        Widget_SetActive(&page->root, true);
        // Passes the same copy that was ignored a moment ago, so the only difference is the active
        // flag. A page that remembered the skipped status as already shown would keep its old
        // texts and fail here.
        kind.refresh(page, later);
        EXPECT_NE(SlotTexts(page), texts);
        EXPECT_EQ(IconFile(page), "System_OK.bin");
    }
}

// ---------------------------------------------------------------- pictures

// Whole frames of the pages on the chip model (MARLUNE_PAGE_PNG_DIR keeps
// the pictures).
class StatusPagePictureTest : public StatusPagesTest {};

struct Bar {
    int x, y, w; // row coordinates, 20 high
};

struct PictureCase {
    PageId page;
    // The same offsets as layoutX and layoutY in kTrees. The bars are given relative to the
    // layout, so the offset is added only when a pixel is read.
    int dx, dy; // where the page's layout sits
    std::vector<Bar> bars;
};

// The bars match the visible caption panels in kTrees. The hidden UHF panels are left out because
// they draw nothing.
const PictureCase kPictures[] = {
    {kPosition, 0, 0, {{0, 85, 320}, {0, 135, 320}, {0, 185, 320}}},
    {kHeading, 0, 0, {{0, 85, 320}, {0, 135, 320}}},
    {kIns, 4, -2, {{0, 85, 106}, {107, 85, 106}, {214, 85, 106}}},
    {kGnss,
     0,
     0,
     {{0, 85, 80},
      {80, 85, 80},
      {160, 85, 80},
      {240, 85, 80},
      {0, 135, 106},
      {107, 135, 106},
      {214, 135, 106},
      {0, 185, 320}}},
    {kLband, 0, 0, {{0, 85, 106}, {107, 85, 106}, {214, 85, 106}, {0, 135, 320}, {0, 185, 320}}},
    {kMsk, 0, 0, {{0, 85, 320}, {0, 135, 320}, {0, 185, 320}}},
    {kUhf, 0, 0, {{0, 85, 160}, {160, 85, 160}, {0, 135, 320}, {0, 185, 320}}},
};

// Each bar's face fills its top and bottom pixel rows (clear of the rounded
// corners), with black just above and below it.
TEST_F(StatusPagePictureTest, CaptionBarsSitOnTheGrid) {
    FillStatus(state);
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(kPages[c.page].name);
        Page* page = BuildKind(c.page);
        kPages[c.page].refresh(page, state);
        // Unlike Draw, this sends a complete frame and swaps it, so there are real pixels to read.
        // The frame is used only inside this pass of the loop, before the next page is rendered.
        const simrender::Frame& frame = RenderFrame({page}, kPages[c.page].name);
        for (const Bar& bar : c.bars) {
            // Two columns, each 8 pixels in from an end. For the bar at x 107 with width 106 they
            // are 115 and 205.
            for (int x : {bar.x + 8, bar.x + bar.w - 8}) {
                struct Sample {
                    int y;
                    uint32_t rgb;
                };
                // For a bar at y 85, which covers rows 85 to 104, the samples are at 83, 86, 103
                // and 107. The last one lies between the bar and its value label, whose box starts
                // 25 below the top of the bar, so the value's text does not disturb the black.
                for (Sample p : {Sample{bar.y - 2, kBlack}, Sample{bar.y + 1, kCaptionFace},
                                 Sample{bar.y + 18, kCaptionFace}, Sample{bar.y + 22, kBlack}}) {
                    // Converts from layout to screen coordinates. On the INS page the first
                    // sample, 8,83, is read at 12,81.
                    int sx = x + c.dx, sy = p.y + c.dy;
                    EXPECT_EQ(simrender::Frame_Rgb(frame, sx, sy), p.rgb)
                        << "at " << sx << "," << sy;
                }
            }
        }
    }
}

} // namespace
