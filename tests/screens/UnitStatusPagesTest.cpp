// The unit status pages (GSM, serial ports, network ports, network, system
// status, system information): their widget trees, what they draw for a
// given status copy, and the address text they share with the editors.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AddressText.h"
#include "ScreenSet.h"
#include "ScreenTestSupport.h"

namespace {

// ---------------------------------------------------------------- address text

TEST(AddressText, NormalisesToPlainDottedAddress) {
    // One address as it arrives and the plain dotted text expected from it.
    struct Case {
        const char* text;
        const char* shown;
    };
    // Each octet is taken modulo 256 and leading zeros are dropped, so 999 becomes 999 - 3 * 256 =
    // 231 and 001 becomes 1. The output has four octets whatever the input holds: missing ones are
    // filled with 0, and whatever follows the fourth separator is left out.
    const Case cases[] = {
        {"192.168.001.010:3001", "192.168.1.10"},
        {"000.000.000.000:0000", "0.0.0.0"},
        {"10.0.300.1", "10.0.44.1"},           // 300 wraps to 44
        {"256.257.258.999", "0.1.2.231"},      // every octet wraps on its own
        {"12345678901234567890", "210.0.0.0"}, // long runs do not overflow
        {"172.16", "172.16.0.0"},              // missing octets are 0
        {"", "0.0.0.0"},
        {"192 168-1/10", "192.168.1.10"}, // any non-digit separates
        {"1..4", "1.0.4.0"},              // an empty part between two separators
        {"1.2.3.4.5.6", "1.2.3.4"},       // the rest after four separators is the port
        {"1.2.3.4:65535", "1.2.3.4"},
        {"1.2.3:99", "1.2.3.99"}, // only three separators: 99 is the fourth octet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[32];
        // Filling the buffer with a non-zero byte means the comparison can match only if the
        // function writes its own terminator. A zeroed buffer would hide a missing one.
        std::memset(out, 'x', sizeof out);
        AddressText_Normalise(c.text, out, sizeof out);
        EXPECT_STREQ(out, c.shown);
    }
}

// Null text must give the same result as empty text, and a short buffer must get a cut but
// terminated string instead of an overrun.
TEST(AddressText, NullTextAndSmallBuffers) {
    // The old content makes sure that null input overwrites the buffer and does not merely leave
    // it alone.
    char out[32] = "stale";
    AddressText_Normalise(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "0.0.0.0");

    // Eight bytes hold seven characters and the terminator, which is exactly "192.168". The cut
    // falls wherever the space ends, not at an octet boundary on purpose.
    char small[8];
    AddressText_Normalise("192.168.001.010:3001", small, sizeof small);
    EXPECT_STREQ(small, "192.168");

    // The array has two bytes but the call is told of one. A size of 1 leaves room for the
    // terminator alone, and the 'b' behind it shows any write past the given size.
    char guard[2] = {'a', 'b'};
    AddressText_Normalise("1.2.3.4", guard, 1);
    EXPECT_EQ(guard[0], '\0');
    EXPECT_EQ(guard[1], 'b');
}

// ---------------------------------------------------------------- widget trees

struct TreeCase {
    // Shown in the trace of a failed check, since one test runs through the whole table.
    const char* name;
    Page* (*create)();
    // Offset of the page's own layout. It is checked apart from the dump because the dumped
    // coordinates do not include it: the network pages list their first caption at y 85, but with
    // -1 here it is drawn from y 84.
    int layoutX, layoutY;
    const char* dump; // background first, then the page's rows in table order
};

// An indented line is a child, with coordinates relative to its parent. The "Mode" caption at 0,0
// in the panel at 160,85 is therefore drawn around 160 + 80 = 240 and 85 + 10 = 95, the point the
// draw cases below expect. Moving a widget means changing its line here, its drawn points there
// and, for caption bars, perhaps the pixel samples at the end.
const TreeCase kTrees[] = {
    {"GsmStatusPage", GsmStatusPage_Create, 0, 0, R"(
Panel 0,0,320,240 theme black
Label 48,35,270,50 font 30 align 1/1 theme black "GSM STATUS"
Image 8,40,40,40 scaling 1 bitmap none
Panel 0,85,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Signal Strength"
Label 0,110,160,20 font 27 align 1/0 theme current ""
Panel 160,85,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Mode"
Label 160,110,160,20 font 27 align 1/0 theme current ""
Panel 1,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Operator"
Label 0,160,320,20 font 27 align 1/0 theme current ""
)"},
    {"SerialStatusPage", SerialStatusPage_Create, 0, 0, R"(
Panel 0,0,320,240 theme black
Label 0,35,317,50 font 30 align 1/1 theme black "SERIAL STATUS"
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "COM1"
Label 0,110,42,20 font 27 align 1/0 theme current ""
Label 42,110,84,20 font 27 align 1/0 theme current ""
Label 126,110,12,20 font 27 align 1/0 theme current ""
Label 138,110,12,20 font 27 align 1/0 theme current ""
Label 150,110,12,20 font 27 align 1/0 theme current ""
Label 162,110,12,20 font 27 align 1/0 theme current "" inactive
Label 174,110,146,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "COM2"
Label 0,160,42,20 font 27 align 1/0 theme current ""
Label 42,160,84,20 font 27 align 1/0 theme current ""
Label 126,160,12,20 font 27 align 1/0 theme current ""
Label 138,160,12,20 font 27 align 1/0 theme current ""
Label 150,160,12,20 font 27 align 1/0 theme current ""
Label 162,160,12,20 font 27 align 1/0 theme current "" inactive
Label 174,160,146,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "COM3"
Label 0,210,42,20 font 27 align 1/0 theme current ""
Label 42,210,84,20 font 27 align 1/0 theme current ""
Label 126,210,12,20 font 27 align 1/0 theme current ""
Label 138,210,12,20 font 27 align 1/0 theme current ""
Label 150,210,12,20 font 27 align 1/0 theme current ""
Label 162,210,12,20 font 27 align 1/0 theme current "" inactive
Label 174,210,146,20 font 27 align 1/0 theme current ""
)"},
    // The host labels show only for UDP, and no port has a protocol yet.
    {"NetPortStatusPage", NetPortStatusPage_Create, 0, -1, R"(
Panel 0,0,320,240 theme black
Label 0,35,317,50 font 30 align 1/1 theme black "NET PORT STATUS"
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "ICOM1"
Label 0,113,34,20 font 26 align 1/0 theme current ""
Label 34,113,126,20 font 26 align 1/0 theme current "" inactive
Label 160,113,50,20 font 26 align 1/0 theme current ""
Label 210,113,110,20 font 26 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "ICOM2"
Label 0,163,34,20 font 26 align 1/0 theme current ""
Label 34,163,126,20 font 26 align 1/0 theme current "" inactive
Label 160,163,50,20 font 26 align 1/0 theme current ""
Label 210,163,110,20 font 26 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "ICOM3"
Label 0,213,34,20 font 26 align 1/0 theme current ""
Label 34,213,126,20 font 26 align 1/0 theme current "" inactive
Label 160,213,50,20 font 26 align 1/0 theme current ""
Label 210,213,110,20 font 26 align 1/0 theme current ""
)"},
    {"NetworkStatusPage", NetworkStatusPage_Create, 0, -1, R"(
Panel 0,0,320,240 theme black
Label 0,35,318,50 font 30 align 1/1 theme black "NETWORK STATUS"
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "IP Address"
Label 0,110,320,20 font 27 align 1/0 theme current ""
Panel 0,135,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Netmask"
Label 0,160,320,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Gateway"
Label 0,210,320,20 font 27 align 1/0 theme current ""
)"},
    {"SystemStatusPage", SystemStatusPage_Create, 0, 0, R"(
Panel 0,0,320,240 theme black
Label 0,35,318,50 font 30 align 1/1 theme black "SYSTEM STATUS"
Panel 0,85,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Wi-Fi"
Label 0,110,160,20 font 27 align 1/0 theme current ""
Panel 160,85,80,20 theme caption
  Label 0,0,80,20 font 27 align 1/1 theme current "ANT1"
Label 160,110,80,20 font 27 align 1/0 theme current ""
Panel 240,85,80,20 theme caption
  Label 0,0,80,20 font 27 align 1/1 theme current "ANT2"
Label 240,110,80,20 font 27 align 1/0 theme current ""
Panel 0,135,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Logging"
Label 0,160,160,20 font 27 align 1/0 theme current ""
Panel 160,135,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Used Space"
Label 160,160,160,20 font 27 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Brightness"
Label 0,210,320,20 font 27 align 1/0 theme current ""
)"},
    {"SystemInfoPage", SystemInfoPage_Create, 0, 0, R"(
Panel 0,0,320,240 theme black
Label 0,35,316,50 font 30 align 1/1 theme black "SYSTEM INFO"
Panel 0,85,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "Model"
Label 0,110,320,20 font 27 align 1/0 theme current ""
Panel 0,135,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Software"
Label 0,163,160,20 font 26 align 1/0 theme current ""
Panel 160,135,160,20 theme caption
  Label 0,0,160,20 font 27 align 1/1 theme current "Firmware"
Label 160,163,160,20 font 26 align 1/0 theme current ""
Panel 0,185,320,20 theme caption
  Label 0,0,320,20 font 27 align 1/1 theme current "PAC Code"
Label 0,210,320,20 font 27 align 1/0 theme current ""
)"},
};

// Adds nothing to PageFixture. It gives these tests their own suite name, and the picture tests
// derive from it.
class UnitStatusPages : public PageFixture {};

// The tree is dumped straight after creation, with no refresh in between. That is why the value
// labels in the table are empty while titles and captions already have their text.
TEST_F(UnitStatusPages, WidgetTreesFollowTheLayout) {
    for (const TreeCase& c : kTrees) {
        SCOPED_TRACE(c.name);
        Page* page = Build(c.create);
        EXPECT_EQ(page->layout.base.localX, c.layoutX);
        EXPECT_EQ(page->layout.base.localY, c.layoutY);

        // The background has to come first because it covers the full 320x240 screen; the other
        // rows may be compared without regard to their order.
        EXPECT_TRUE(BackgroundFirstThenAnyOrder(DumpPage(page), DumpBlocks(c.dump)));
    }
}

// ---------------------------------------------------------------- drawn frames

using Refresh = void (*)(Page*, const DisplayState&);
using Setup = void (*)(DisplayState&);

// Settings n of one port entry (1-based), from a list starting at setting 1.
void SetPort(DisplayState& s, int entry, std::initializer_list<const char*> settings) {
    // Setting 1 of the comments is stored at index 0. The entry is a plain 0-based index: 0 to 2
    // are COM1 to COM3 and 3 to 5 are ICOM1 to ICOM3. Settings beyond the end of the list keep
    // what they held before.
    int n = 0;
    for (const char* text : settings) {
        SetText(s.portTable[entry].settings[n], text);
        ++n;
    }
}

// One state and the frame it must lead to. The setup fills the state, the refresh takes it over
// into the page, and the texts are then collected from a draw of that page.
struct DrawCase {
    const char* name;
    Page* (*create)();
    Refresh refresh;
    Setup setup;
    const char* icon; // file of the status icon, nullptr: the page has none
    // Position, font and text of each expected string. The position is the alignment point, not
    // the label's corner: the GSM title label 48,35,270,50 is centred both ways and gives 48 + 135
    // = 183 and 35 + 25 = 60, while value labels with align 1/0 keep their top y. Other drawn
    // texts that are not listed do not fail the case.
    std::vector<DrawnText> shown;
    std::vector<std::string> hidden; // texts in the state that must not be drawn
};

// Each case starts from a reset state, so a setup names just the values that matter to it. The
// labels of values left empty have no entry in the expected texts.
const DrawCase kDrawCases[] = {
    {"GSM with data",
     GsmStatusPage_Create,
     GsmStatusPage_Refresh,
     [](DisplayState& s) {
         // The value 1 selects the OK icon; the next case sets 2 and expects the bad one.
         s.gsmIcon = 1;
         // Drawn as a whole number with the unit directly behind it, "-71dBm". An unset value is
         // still drawn, as "0dBm" in the next case.
         s.gsmSignalDbm = -71;
         SetText(s.gsmConfig2, "LTE");
         SetText(s.gsmConfig3, "Brellan Tel");
     },
     "System_OK.bin",
     {{183, 60, 30, "GSM STATUS"},
      {80, 95, 27, "Signal Strength"},
      {80, 110, 27, "-71dBm"},
      {240, 95, 27, "Mode"},
      {240, 110, 27, "LTE"},
      {161, 145, 27, "Operator"},
      {160, 160, 27, "Brellan Tel"}},
     {}},
    {"GSM bad icon value",
     GsmStatusPage_Create,
     GsmStatusPage_Refresh,
     [](DisplayState& s) { s.gsmIcon = 2; },
     "System_Bad.bin",
     {{80, 110, 27, "0dBm"}},
     {}},
    {"serial ports",
     SerialStatusPage_Create,
     SerialStatusPage_Refresh,
     [](DisplayState& s) {
         // mode, interface, baud, data bits, stop bits, parity, (7), port flag
         SetPort(s, 0, {"NAVOUT", "RS232", "115200", "8", "1", "N", "", "F"});
         // The columns do not follow the order of the settings. Interface comes first and mode
         // last, and parity is drawn before the stop bits: 7, E, 2 at x 132, 144 and 156, although
         // the list has 7, 2, E. The interface loses its "RS", and the flag in setting 8 is not
         // drawn.
         SetPort(s, 1, {"CMDIN", "RS422", "9600", "7", "2", "E", "", "G"});
         // A single "R" is too short to hold the "RS" prefix and must come through unchanged.
         SetPort(s, 2, {"", "R", "", "", "", "", "", ""});
     },
     nullptr,
     {{158, 60, 30, "SERIAL STATUS"},
      {160, 95, 27, "COM1"},
      {21, 110, 27, "232"},
      {84, 110, 27, "115200"},
      {132, 110, 27, "8"},
      {144, 110, 27, "N"},
      {156, 110, 27, "1"},
      {247, 110, 27, "NAVOUT"},
      {160, 145, 27, "COM2"},
      {21, 160, 27, "422"},
      {84, 160, 27, "9600"},
      {132, 160, 27, "7"},
      {144, 160, 27, "E"},
      {156, 160, 27, "2"},
      {247, 160, 27, "CMDIN"},
      {160, 195, 27, "COM3"},
      {21, 210, 27, "R"}},
     {"F", "G", "RS232", "RS422"}},
    {"serial interface texts",
     SerialStatusPage_Create,
     SerialStatusPage_Refresh,
     [](DisplayState& s) {
         // Nothing follows the prefix here, so it is kept; dropping it would leave the column
         // blank.
         SetPort(s, 0, {"", "RS"});
         // The prefix is dropped at the start of the text, not wherever it occurs, so this one
         // stays whole.
         SetPort(s, 1, {"", "XRS485"});
         SetPort(s, 2, {"", "RS485"});
     },
     nullptr,
     {{21, 110, 27, "RS"}, {21, 160, 27, "XRS485"}, {21, 210, 27, "485"}},
     {}},
    {"network ports",
     NetPortStatusPage_Create,
     NetPortStatusPage_Refresh,
     [](DisplayState& s) {
         // mode, protocol, port, host
         SetPort(s, 3, {"STREAM", "TCP", "3001", "10.1.1.7"});
         // Entry 4 is ICOM2 and the one UDP port of this case, so its host is the one that is
         // drawn. ICOM1 with TCP has a host in the state too, which must stay hidden.
         SetPort(s, 4, {"CORR", "UDP", "5017", "192.168.5.20"});
         // A host without a protocol counts as not UDP: the row shows its caption but not the
         // address.
         SetPort(s, 5, {"", "", "", "10.9.9.9"});
     },
     nullptr,
     {{158, 59, 30, "NET PORT STATUS"},
      {160, 94, 27, "ICOM1"},
      {17, 112, 26, "TCP"},
      {185, 112, 26, "3001"},
      {265, 112, 26, "STREAM"},
      {160, 144, 27, "ICOM2"},
      {17, 162, 26, "UDP"},
      {97, 162, 26, "192.168.5.20"},
      {185, 162, 26, "5017"},
      {265, 162, 26, "CORR"},
      {160, 194, 27, "ICOM3"}},
     {"10.1.1.7", "10.9.9.9"}},
    {"network addresses",
     NetworkStatusPage_Create,
     NetworkStatusPage_Refresh,
     [](DisplayState& s) {
         SetText(s.ethernetAddress, "192.168.001.010:3001");
         SetText(s.netmask, "255.255.255.000");
         SetText(s.gateway, "192.168.1.1");
     },
     nullptr,
     {{159, 59, 30, "NETWORK STATUS"},
      {160, 94, 27, "IP Address"},
      {160, 109, 27, "192.168.1.10"},
      {160, 144, 27, "Netmask"},
      {160, 159, 27, "255.255.255.0"},
      {160, 194, 27, "Gateway"},
      {160, 209, 27, "192.168.1.1"}},
     {"192.168.001.010:3001"}},
    {"network start values",
     NetworkStatusPage_Create,
     NetworkStatusPage_Refresh,
     [](DisplayState&) {},
     nullptr,
     {{160, 109, 27, "0.0.0.0"}, {160, 159, 27, "0.0.0.0"}, {160, 209, 27, "0.0.0.0"}},
     {}},
    {"system status",
     SystemStatusPage_Create,
     SystemStatusPage_Refresh,
     [](DisplayState& s) {
         SetText(s.wifiStatus, "CONNECTED");
         // Both names occur in the text, so both antenna columns read "ON ". The trailing space is
         // part of the expected text.
         SetText(s.antennaStatus, "RF1-RF2");
         SetText(s.logStatus, "ENABLED");
         // Element 1 is the used space and element 2 the free space. The page draws used and
         // total, so 1.5 and 6.5 become "  1.5/  8.0GB", with 8.0 being the sum.
         s.dataLog[1] = 1.5f;
         s.dataLog[2] = 6.5f;
         // Full brightness is 128, so 64 is drawn as 50%.
         s.brightness = 64;
     },
     nullptr,
     {{159, 60, 30, "SYSTEM STATUS"},
      {80, 95, 27, "Wi-Fi"},
      {80, 110, 27, "CONNECTED"},
      {200, 95, 27, "ANT1"},
      {200, 110, 27, "ON "},
      {280, 95, 27, "ANT2"},
      {280, 110, 27, "ON "},
      {80, 145, 27, "Logging"},
      {80, 160, 27, "ENABLED"},
      {240, 145, 27, "Used Space"},
      {240, 160, 27, "  1.5/  8.0GB"},
      {160, 195, 27, "Brightness"},
      {160, 210, 27, "50%"}},
     {}},
    {"system information",
     SystemInfoPage_Create,
     SystemInfoPage_Refresh,
     [](DisplayState& s) {
         SetText(s.gnssModel, "KX-900 Tern");
         // The second detail goes under "Software" and the third under "Firmware". Swapping the
         // two fields would still give a plausible page, so the case uses texts that tell them
         // apart.
         SetText(s.gnssDetail2, "SW 4.12.0");
         SetText(s.gnssDetail3, "FW 2.7");
         SetText(s.correctionInfo, "PAC-7Q2-LM0");
     },
     nullptr,
     {{158, 60, 30, "SYSTEM INFO"},
      {160, 95, 27, "Model"},
      {160, 110, 27, "KX-900 Tern"},
      {80, 145, 27, "Software"},
      {80, 163, 26, "SW 4.12.0"},
      {240, 145, 27, "Firmware"},
      {240, 163, 26, "FW 2.7"},
      {160, 195, 27, "PAC Code"},
      {160, 210, 27, "PAC-7Q2-LM0"}},
     {}},
    {"system information cut to 31 characters",
     SystemInfoPage_Create,
     SystemInfoPage_Refresh,
     [](DisplayState& s) {
         // 40 characters, of which 31 are drawn: the 26 letters and then 01234. The code below is
         // cut at the same length, after three full runs of ten digits and one more 0.
         SetText(s.gnssModel, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789wxyz");
         SetText(s.correctionInfo, "0123456789012345678901234567890123456789");
     },
     nullptr,
     {{160, 110, 27, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
      {160, 210, 27, "0123456789012345678901234567890"}},
     {}},
};

TEST_F(UnitStatusPages, DrawsTheStatusValues) {
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test and share the state. Without the reset, values from the case
        // before would still be there and could satisfy or break the next one.
        ResetState();
        c.setup(state);
        Page* page = Build(c.create);
        // Drawing reads the widgets, not the state, so the refresh has to come after the setup and
        // before the draw.
        c.refresh(page, state);
        const std::vector<DrawnText> texts = Draw(page);
        for (const DrawnText& want : c.shown)
            EXPECT_TRUE(Drawn(texts, want));
        // An x of -1 is how a text that was not drawn is reported.
        for (const std::string& text : c.hidden)
            EXPECT_EQ(Find(texts, text).x, -1) << "drawn: " << text;
        if (c.icon) {
            const BitmapCell cell = page->iconCells[0];
            // The next line follows this pointer, so a missing icon has to end the test here
            // instead of just being noted. The remaining cases are then not run.
            ASSERT_NE(cell.info, nullptr);
            EXPECT_STREQ(cell.info->file, c.icon);
        }
    }
}

// GSM and system status are filled only while shown; the port, network and
// information pages on every refresh.
TEST_F(UnitStatusPages, HiddenPagesRefreshOnlyWhereTheyMust) {
    struct Case {
        const char* name;
        Page* (*create)();
        Refresh refresh;
        const char* value; // a text the refresh would show
        bool whileHidden;
    };
    // The state is filled once for all six pages and not changed afterwards. What differs between
    // the two draws of a page is therefore just whether it was active during the refresh.
    SetText(state.gsmConfig3, "Brellan Tel");
    SetText(state.wifiStatus, "CONNECTED");
    SetPort(state, 1, {"CMDIN", "RS422"});
    SetPort(state, 4, {"CORR", "UDP", "5017", "192.168.5.20"});
    SetText(state.gateway, "192.168.001.001");
    SetText(state.gnssDetail3, "FW 2.7");
    // With a valid icon value in the state, a refresh that did run on the hidden GSM page would
    // fill its icon cell, which the check below expects to be empty.
    state.gsmIcon = 1;
    const Case cases[] = {
        {"GSM", GsmStatusPage_Create, GsmStatusPage_Refresh, "Brellan Tel", false},
        {"system status", SystemStatusPage_Create, SystemStatusPage_Refresh, "CONNECTED", false},
        {"serial", SerialStatusPage_Create, SerialStatusPage_Refresh, "422", true},
        {"network ports", NetPortStatusPage_Create, NetPortStatusPage_Refresh, "192.168.5.20",
         true},
        {"network", NetworkStatusPage_Create, NetworkStatusPage_Refresh, "192.168.1.1", true},
        {"information", SystemInfoPage_Create, SystemInfoPage_Refresh, "FW 2.7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page* page = Build(c.create);
        // The page is hidden for the refresh alone and made active again before drawing. If it
        // stayed hidden, its texts would be absent for that reason and the check would say nothing
        // about the refresh.
        Widget_SetActive(&page->root, false);
        c.refresh(page, state);
        Widget_SetActive(&page->root, true);
        // Checks both directions: pages marked true must have taken the value while hidden, and
        // the others must still be without it.
        EXPECT_EQ(Find(Draw(page), c.value).x != -1, c.whileHidden);
        if (!c.whileHidden) {
            EXPECT_EQ(page->iconCells[0].info, nullptr);
        }
        // Once shown, the next refresh fills it.
        c.refresh(page, state);
        EXPECT_NE(Find(Draw(page), c.value).x, -1);
    }
}

TEST_F(UnitStatusPages, NetworkPortHostShowsForUdpOnly) {
    struct Case {
        const char* protocol;
        bool hostShown;
    };
    // Only the first character counts.
    const Case cases[] = {{"UDP", true},  {"U", true},     {"UX", true}, {"TCP", false},
                          {"udp", false}, {" UDP", false}, {"", false}};
    // The same page serves all the protocols, so the step from "UX" to "TCP" also checks that a
    // host label already shown is hidden again. The test is for a capital U in first place: "udp"
    // and " UDP" both fail it.
    Page* page = Build(NetPortStatusPage_Create);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        SetPort(state, 4, {"CORR", c.protocol, "5017", "192.168.5.20"});
        NetPortStatusPage_Refresh(page, state);
        const std::vector<DrawnText> texts = Draw(page);
        EXPECT_EQ(Find(texts, "192.168.5.20").x != -1, c.hostShown);
        // The port number must stay in place whether the host is shown or not. Its x is 160 + 25 =
        // 185, and its y is 163 less the page's one pixel.
        EXPECT_EQ(Find(texts, "5017"), (DrawnText{185, 162, 26, "5017"}));
    }
}

// Pins down that a refresh without UDP leaves the host label's text alone and changes its
// visibility. Code that reads the label while it is hidden would get the old host.
TEST_F(UnitStatusPages, NetworkPortHostKeepsItsTextWhileHidden) {
    Page* page = Build(NetPortStatusPage_Create);
    SetPort(state, 4, {"CORR", "UDP", "5017", "192.168.5.20"});
    NetPortStatusPage_Refresh(page, state);
    EXPECT_EQ(Find(Draw(page), "192.168.5.20"), (DrawnText{97, 162, 26, "192.168.5.20"}));

    // TCP hides the label at the next refresh; its slot keeps the old host
    // although the state now has another one.
    SetPort(state, 4, {"CORR", "TCP", "5018", "10.0.0.99"});
    NetPortStatusPage_Refresh(page, state);
    const std::vector<DrawnText> texts = Draw(page);
    EXPECT_EQ(Find(texts, "192.168.5.20").x, -1);
    // Neither host may be drawn: the old one because its label is hidden, the new one because it
    // was not taken over.
    EXPECT_EQ(Find(texts, "10.0.0.99").x, -1);
    EXPECT_EQ(Find(texts, "5018"), (DrawnText{185, 162, 26, "5018"}));
    // The dump lists hidden widgets too and marks them inactive, so it can show the kept text that
    // a draw leaves out.
    EXPECT_NE(DumpPage(page).find("\"192.168.5.20\" inactive"), std::string::npos)
        << DumpPage(page);
}

TEST_F(UnitStatusPages, BrightnessPercentage) {
    struct Case {
        int brightness;
        const char* shown;
    };
    // The values fit brightness * 100 / 128 plus a half, cut to a whole number, with results below
    // 10 shown as 0%. For 12 that is 9.375 + 0.5 = 9.875, so 9 and then 0%; for 13 it is 10.66, so
    // 10%, the lowest value that shows. Negative input also gives 0%, but there is no upper limit:
    // 300 gives 234%.
    const Case cases[] = {
        {64, "50%"},  {128, "100%"}, {11, "0%"}, // 8.6 rounds to 9, shown as 0
        {12, "0%"},                              // 9.875 truncates to 9
        {13, "10%"},  {0, "0%"},     {-64, "0%"}, {1, "0%"}, {19, "15%"}, // 14.8 rounds up
        {127, "99%"}, {300, "234%"},                                      // shown as received
    };
    Page* page = Build(SystemStatusPage_Create);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        state.brightness = c.brightness;
        SystemStatusPage_Refresh(page, state);
        EXPECT_EQ(Find(Draw(page), c.shown), (DrawnText{160, 210, 27, c.shown}));
    }
}

TEST_F(UnitStatusPages, AntennasAndUsedSpace) {
    struct Case {
        const char* antennas;
        const char* ant1;
        const char* ant2;
        float used, free;
        const char* space;
    };
    // An antenna is on if its name occurs anywhere in the text, in capitals: "xRF1x" counts and
    // "rf1" does not. Used and total space have one decimal and are padded to five characters, so
    // 12.34 and 12.34 + 100 give " 12.3/112.3GB". The width is a minimum: 1234.5 takes six
    // characters and is not cut.
    const Case cases[] = {
        {"RF1-RF2", "ON ", "ON ", 1.5f, 6.5f, "  1.5/  8.0GB"},
        {"RF2", "OFF", "ON ", 0.0f, 0.0f, "  0.0/  0.0GB"},
        {"xRF1x", "ON ", "OFF", 12.34f, 100.0f, " 12.3/112.3GB"},
        {"rf1 rf2", "OFF", "OFF", 1234.5f, 0.0f, "1234.5/1234.5GB"},
        {"", "OFF", "OFF", 0.04f, 0.0f, "  0.0/  0.0GB"},
    };
    Page* page = Build(SystemStatusPage_Create);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.antennas);
        SetText(state.antennaStatus, c.antennas);
        state.dataLog[1] = c.used;
        state.dataLog[2] = c.free;
        SystemStatusPage_Refresh(page, state);
        const std::vector<DrawnText> texts = Draw(page);
        std::vector<DrawnText> row;
        // The Wi-Fi value is on the same line at x 80. Starting at 160 leaves the two antenna
        // columns.
        for (const DrawnText& t : texts)
            if (t.y == 110 && t.x >= 160) row.push_back(t);
        // Ordering by x makes the comparison independent of the order in which the labels are
        // drawn.
        std::sort(row.begin(), row.end(),
                  [](const DrawnText& a, const DrawnText& b) { return a.x < b.x; });
        // Comparing the complete row, instead of looking up each text, also catches an extra text
        // in it and tells the columns apart when both read the same.
        EXPECT_EQ(row, (std::vector<DrawnText>{{200, 110, 27, c.ant1}, {280, 110, 27, c.ant2}}));
        EXPECT_EQ(Find(texts, c.space), (DrawnText{240, 160, 27, c.space}));
    }
}

// ---------------------------------------------------------------- pictures

// Whole frames of the pages on the chip model (MARLUNE_PAGE_PNG_DIR keeps
// the pictures).
class UnitStatusPagePictures : public UnitStatusPages {};

// The drawn caption bars: the network pages sit one pixel higher, and the
// GSM "Operator" bar starts one pixel right of the screen edge.
TEST_F(UnitStatusPagePictures, CaptionBarsWhereTheLayoutPutsThem) {
    // A screen pixel and the colour it must have in the rendered frame.
    struct Sample {
        int x, y;
        uint32_t rgb;
    };
    struct Case {
        const char* name;
        Page* (*create)();
        Refresh refresh;
        std::vector<Sample> samples;
    };
    // The samples sit on both sides of the bars' edges. A bar at y 85 with height 20 covers 85 to
    // 104; on the network pages the -1 offset makes that 84 to 103, so 84 is caption colour there
    // and black on the GSM and serial pages. The "Operator" bar covers x from 1 and runs past the
    // right edge, so x 0 is black and 319 is still filled.
    const Case cases[] = {
        {"GsmStatusPage",
         GsmStatusPage_Create,
         GsmStatusPage_Refresh,
         {{60, 84, kBlack},
          {60, 85, kCaptionFace},
          {0, 145, kBlack},
          {1, 145, kCaptionFace},
          {319, 145, kCaptionFace},
          {0, 95, kCaptionFace}}},
        {"NetPortStatusPage",
         NetPortStatusPage_Create,
         NetPortStatusPage_Refresh,
         {{60, 84, kCaptionFace}, {60, 105, kBlack}, {60, 134, kCaptionFace}, {60, 155, kBlack}}},
        {"NetworkStatusPage",
         NetworkStatusPage_Create,
         NetworkStatusPage_Refresh,
         {{60, 84, kCaptionFace}, {60, 105, kBlack}, {60, 184, kCaptionFace}, {60, 205, kBlack}}},
        {"SerialStatusPage",
         SerialStatusPage_Create,
         SerialStatusPage_Refresh,
         {{60, 84, kBlack}, {60, 85, kCaptionFace}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page* page = Build(c.create);
        // No values are set first; the caption bars do not depend on them, but the frame is taken
        // after a refresh as in normal drawing.
        c.refresh(page, state);
        const simrender::Frame& frame = RenderFrame({page}, c.name);
        for (const Sample& p : c.samples)
            EXPECT_EQ(simrender::Frame_Rgb(frame, p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
    }
}

} // namespace
