// The unit configuration pages (UHF, serial ports, network ports, network,
// system, base station): their widget trees, which label is which field,
// what they draw for given editing values, and their page-specific steps
// (message grid, remote address digits, DHCP switch-off).
//
// MARLUNE_PAGE_PNG_DIR=<dir> also writes a rendered picture of each page.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommandValueLists.h"
#include "EditorValues.h"
#include "NavigationState.h"
#include "ScreenSet.h"
#include "ScreenTestSupport.h"

namespace {

// ---------------------------------------------------------------- expected trees

// One top-level widget of a dump with its indented children.
using Block = std::string;

// Gives a rectangle the "x,y,w,h" spelling that page dumps use, so an expected string can be
// compared with dump text directly. Both the expected trees and the field tables go through it.
std::string Rect(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h);
}
// The text is empty because the trees are dumped straight after creation, before a refresh has put
// in the page name. The box runs from y 35 to 85, which is why TitleAt expects its text at y 60.
Block TitleBlock() {
    return "Label 0,35,320,50 font 30 align 1/1 theme black \"\"";
}
// The panel and its label form one block: the second line is indented by two spaces as a child in
// the dump, and its rectangle starts at 0,0 because it is relative to the panel and not to the
// page.
Block CaptionBlock(int x, int y, int w, const char* text) {
    return "Panel " + Rect(x, y, w, 20) + " theme caption\n  Label " + Rect(0, 0, w, 20) +
           " font 27 align 1/1 theme current \"" + text + "\"";
}
// Align 1/0 is the pairing for plain labels (centred across, text at the top), against 1/1 in
// captions and the title. The tail takes whatever the dump appends after the text, such as "
// inactive".
Block LabelBlock(int x, int y, int w, int font, const char* text, const char* tail = "") {
    return "Label " + Rect(x, y, w, 20) + " font " + std::to_string(font) +
           " align 1/0 theme current \"" + text + "\"" + tail;
}
// A field has no text until the first refresh, so its expected text is empty. A label that already
// has text at this point is a StaticBlock instead.
Block FieldBlock(int x, int y, int w, int font = 27) {
    return LabelBlock(x, y, w, font, "");
}
// Mind the parameter order: the text comes before the font here, while LabelBlock takes the font
// first.
Block StaticBlock(int x, int y, int w, const char* text, int font = 27) {
    return LabelBlock(x, y, w, font, text);
}

// Adds one single-character field for each x, all on the same row. The columns are listed one by
// one because their spacing is uneven: a wider gap leaves room for a fixed "." label.
void AddDigits(std::vector<Block>* blocks, int y, std::initializer_list<int> xs, int w = 12,
               int font = 27) {
    for (int x : xs)
        blocks->push_back(FieldBlock(x, y, w, font));
}

// Three rows of six labels make nine pairs, each a message name followed by its rate. Pair 0 sits
// at x 0 and 50, pair 1 at 110 and 160, pair 2 at 220 and 270, and pair 3 starts the second row.
void AddMessageGrid(std::vector<Block>* blocks) {
    for (int y : {160, 185, 210})
        for (int x : {0, 50, 110, 160, 220, 270})
            blocks->push_back(FieldBlock(x, y, 50));
}

struct TreeCase {
    const char* name;
    Page* (*create)();
    // The offset of the page's layout container. The blocks below are positioned inside it, so a
    // drawn text is shifted by this amount; see the lx and ly arguments of At.
    int layoutX, layoutY;
    std::vector<Block> blocks; // in the page description's order, background last
};

// Each page gets its own scope, so the names c and b can be used again without one page's blocks
// leaking into the next.
std::vector<TreeCase> TreeCases() {
    std::vector<TreeCase> cases;

    {
        TreeCase c{"UhfConfigPage", UhfConfigPage_Create, 0, -1, {TitleBlock()}};
        // This refers to the vector inside c, and push_back(c) stores a copy of c. Blocks
        // therefore have to be added before that call; later ones would be missing from the stored
        // case.
        auto& b = c.blocks;
        b.push_back(CaptionBlock(0, 85, 320, "Mode"));
        b.push_back(FieldBlock(0, 110, 320));
        // This caption really starts at x 1, unlike its neighbours at x 0. The drawing case for
        // this page uses the same 1, so the two have to change together.
        b.push_back(CaptionBlock(1, 135, 320, "Compatibility"));
        b.push_back(FieldBlock(0, 160, 320));
        b.push_back(CaptionBlock(0, 185, 320, "Frequency"));
        // The six editable digits leave holes at x 88 and 124, which the fixed "4" and "." fill.
        // The row reads 4dd.dddd followed by MHz.
        AddDigits(&b, 210, {100, 112, 136, 148, 160, 172});
        b.push_back(StaticBlock(88, 210, 12, "4"));
        b.push_back(StaticBlock(124, 210, 12, "."));
        b.push_back(StaticBlock(184, 210, 48, "MHz"));
        b.push_back(kBackgroundBlock);
        cases.push_back(c);
    }
    {
        TreeCase c{"SerialConfigPage", SerialConfigPage_Create, 0, 0, {TitleBlock()}};
        auto& b = c.blocks;
        // Both captions of this page start empty, since their texts depend on the editing values:
        // the upper one names the port and the lower one names the kind of messages in the grid.
        b.push_back(CaptionBlock(0, 85, 320, ""));
        b.push_back(FieldBlock(0, 110, 42));
        b.push_back(FieldBlock(42, 110, 84));
        AddDigits(&b, 110, {126, 138, 150});
        // Created inactive and left out of the field table further down, so it can never take the
        // focus. It lies between the stop bits and the mode, and the drawing cases expect no "Y"
        // from the port flag to appear.
        b.push_back(LabelBlock(162, 110, 12, 27, "", " inactive"));
        b.push_back(FieldBlock(174, 110, 146));
        b.push_back(CaptionBlock(0, 135, 320, ""));
        AddMessageGrid(&b);
        b.push_back(kBackgroundBlock);
        cases.push_back(c);
    }
    {
        TreeCase c{"NetPortConfigPage", NetPortConfigPage_Create, 0, 0, {TitleBlock()}};
        auto& b = c.blocks;
        b.push_back(CaptionBlock(0, 85, 320, ""));
        // Labels in this row are dumped 20 high here, because no text has been set yet. The field
        // table lists the same labels with height 16, as they are after a refresh.
        b.push_back(FieldBlock(0, 113, 34, 26));
        // Twelve address digits, 9 pixels apart, with 4-pixel gaps for the dots: the third digit
        // ends at 62 + 9 = 71, the dot takes 71 to 75, and the next digit starts at 75.
        AddDigits(&b, 113, {44, 53, 62, 75, 84, 93, 106, 115, 124, 137, 146, 155}, 9, 26);
        for (int x : {71, 102, 133})
            b.push_back(StaticBlock(x, 113, 4, ".", 26));
        // The five port digits. A gap from 164 to 174 separates them from the address, and no
        // label exists for the ":" of the stored text.
        AddDigits(&b, 113, {174, 183, 192, 201, 210}, 9, 26);
        b.push_back(FieldBlock(219, 113, 101, 26));
        b.push_back(CaptionBlock(0, 135, 320, ""));
        AddMessageGrid(&b);
        b.push_back(kBackgroundBlock);
        cases.push_back(c);
    }
    {
        TreeCase c{"NetworkConfigPage", NetworkConfigPage_Create, 1, 0, {TitleBlock()}};
        auto& b = c.blocks;
        b.push_back(CaptionBlock(0, 85, 60, "DHCP"));
        b.push_back(CaptionBlock(60, 85, 260, "IP Address"));
        b.push_back(FieldBlock(0, 110, 60));
        b.push_back(CaptionBlock(0, 135, 320, "Netmask"));
        b.push_back(CaptionBlock(0, 185, 320, "Gateway"));
        // Address, netmask and gateway use the same columns, so one loop describes the three rows.
        // Each dot fills the 12 pixels after a group of three digits, for example 95 + 12 = 107.
        for (int y : {110, 160, 210}) {
            AddDigits(&b, y, {71, 83, 95, 119, 131, 143, 167, 179, 191, 215, 227, 239});
            for (int x : {107, 155, 203})
                b.push_back(StaticBlock(x, y, 12, "."));
        }
        b.push_back(kBackgroundBlock);
        cases.push_back(c);
    }
    {
        TreeCase c{"SystemConfigPage", SystemConfigPage_Create, 0, 0, {TitleBlock()}};
        auto& b = c.blocks;
        // Eight settings as caption and value pairs, in reading order. That is also the order of
        // the field numbers in the field table for this page.
        const struct {
            const char* caption;
            int x, y, w;
        } cells[] = {
            {"Wi-Fi", 0, 85, 80},           {"ANT1", 80, 85, 80},
            {"ANT2", 160, 85, 80},          {"LOGGING", 240, 85, 80},
            {"Factory Reset", 0, 135, 160}, {"Delete Logs", 160, 135, 160},
            {"Brightness", 0, 185, 160},    {"RTK MODE", 160, 185, 160},
        };
        for (const auto& cell : cells) {
            b.push_back(CaptionBlock(cell.x, cell.y, cell.w, cell.caption));
            // The value lies 25 pixels under its caption: the 20-pixel bar plus a 5-pixel gap.
            b.push_back(FieldBlock(cell.x, cell.y + 25, cell.w));
        }
        b.push_back(kBackgroundBlock);
        cases.push_back(c);
    }
    {
        TreeCase c{"BaseStationConfigPage", BaseStationConfigPage_Create, 3, -1, {TitleBlock()}};
        auto& b = c.blocks;
        b.push_back(CaptionBlock(0, 85, 320, "Latitude"));
        // A sign, two digits before the dot and seven after it. The longitude row has one more
        // digit before the dot, and the height row has a sign, four digits and three decimals,
        // which gives 10 + 11 + 8 = 29 fields.
        AddDigits(&b, 110, {94, 106, 118, 142, 154, 166, 178, 190, 202, 214});
        b.push_back(StaticBlock(130, 110, 12, "."));
        b.push_back(CaptionBlock(0, 135, 320, "Longitude"));
        AddDigits(&b, 160, {88, 100, 112, 124, 148, 160, 172, 184, 196, 208, 220});
        b.push_back(StaticBlock(136, 160, 12, "."));
        b.push_back(CaptionBlock(0, 185, 320, "Height MSL (m)"));
        AddDigits(&b, 210, {106, 118, 130, 142, 154, 178, 190, 202});
        b.push_back(StaticBlock(166, 210, 12, "."));
        b.push_back(kBackgroundBlock);
        cases.push_back(c);
    }
    return cases;
}

// ---------------------------------------------------------------- fixture

class ConfigPages : public PageFixture {
  protected:
    // The base set-up runs first so that nothing it does can undo the role chosen here. The role
    // is stored in three places because the port pages pick their mode list from the editor's own
    // copy and not from the display state.
    void SetUp() override {
        PageFixture::SetUp();
        state.rtkMode = 1;
        editorValues.serial.rtkMode = 1; // loaded for a rover
        editorValues.networkPort.rtkMode = 1;
    }

    // A whole frame of the page written as a picture, only when asked for.
    void SavePng(Page* page) {
        // Without a picture directory nothing is rendered, so a normal run neither spends the time
        // nor leaves files behind.
        if (!PictureDir()) return;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The number keeps apart several pictures written by one test. The nine drawing cases, for
        // example, give ConfigPages_DrawsTheEditingValues_1 to _9.
        RenderFrame({page}, std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                                std::to_string(++pngCount));
    }
    // Counts within one test only, as GoogleTest builds a new fixture object for each test.
    int pngCount = 0;
};

// Where a label's text is drawn: centred on its rectangle, top-aligned.
DrawnText At(int lx, int ly, int x, int y, int w, const char* text, int font = 27) {
    // For a digit at x 100, y 210, width 12 on a layout at 0,-1 this gives 100 + 6 = 106 and 210 -
    // 1 = 209. The halving is integer division, so a 9-pixel digit adds 4 and a 101-pixel field
    // adds 50.
    return {lx + x + w / 2, ly + y, font, text};
}
// A caption bar's text: centred both ways in its 20-pixel bar.
DrawnText CaptionAt(int lx, int ly, int x, int y, int w, const char* text) {
    // A caption at y 85 is expected at y 95, the middle of its bar. A plain label has no such
    // vertical shift, so At and CaptionAt cannot stand in for each other.
    return {lx + x + w / 2, ly + y + 10, 27, text};
}
// The centre of the title box: 320 / 2 = 160 across and 35 + 50 / 2 = 60 down.
DrawnText TitleAt(int lx, int ly, const char* text) {
    return {lx + 160, ly + 60, 30, text};
}

// ---------------------------------------------------------------- widget trees

TEST_F(ConfigPages, WidgetTreesFollowThePageDescriptions) {
    // No refresh is called here, so the dump shows what creation alone leaves behind: empty
    // fields, fixed texts and the inactive label of the serial page.
    for (const TreeCase& c : TreeCases()) {
        SCOPED_TRACE(c.name);
        Page* page = Build(c.create);
        // The layout position is compared by itself, because the expected blocks carry only
        // positions inside the layout.
        EXPECT_EQ(page->layout.base.localX, c.layoutX);
        EXPECT_EQ(page->layout.base.localY, c.layoutY);
        EXPECT_TRUE(BackgroundFirstThenAnyOrder(DumpPage(page), c.blocks));
    }
}

// ---------------------------------------------------------------- field numbers

struct FieldMapCase {
    const char* name;
    Page* (*create)();
    void (*refresh)(Page*, const DisplayState&);
    // Index into navigation.focusIndex; each page reads its focus from its own entry, so a wrong
    // value here would leave the page's focus unchanged.
    int screen;
    // The label of each field, by field number, as its rectangle.
    std::vector<std::string> rects;
};

// The position in the result matters as much as the rectangle, since the callers' vectors are
// indexed by field number.
std::vector<std::string> Rects(int y, std::initializer_list<int> xs, int w = 12, int h = 20) {
    std::vector<std::string> out;
    for (int x : xs)
        out.push_back(Rect(x, y, w, h));
    return out;
}
// The two vectors must be different objects: inserting a vector's own range into itself is
// undefined in C++.
void Append(std::vector<std::string>* to, const std::vector<std::string>& more) {
    to->insert(to->end(), more.begin(), more.end());
}
// Row by row, left to right, which is how the grid fields are numbered. Message and rate of a pair
// are neighbours, so pair n takes the fields 2n and 2n + 1 counted from the start of the grid.
std::vector<std::string> GridRects() {
    std::vector<std::string> out;
    for (int y : {160, 185, 210})
        Append(&out, Rects(y, {0, 50, 110, 160, 220, 270}, 50));
    return out;
}

std::vector<FieldMapCase> FieldMapCases() {
    std::vector<FieldMapCase> cases;
    {
        FieldMapCase c{"UHF", UhfConfigPage_Create, UhfConfigPage_Refresh, kConfigUhf, {}};
        // Field 0 is the mode, field 1 the compatibility entry and fields 2 to 7 the frequency
        // digits. The fixed "4", "." and "MHz" have no number and must never turn green.
        c.rects = {Rect(0, 110, 320, 20), Rect(0, 160, 320, 20)};
        Append(&c.rects, Rects(210, {100, 112, 136, 148, 160, 172}));
        cases.push_back(c);
    }
    {
        FieldMapCase c{
            "serial", SerialConfigPage_Create, SerialConfigPage_Refresh, kConfigSerialPorts, {}};
        // Field 0 is the caption bar's label, which fills its bar.
        c.rects = {Rect(0, 0, 320, 20),    Rect(0, 110, 42, 20),   Rect(42, 110, 84, 20),
                   Rect(126, 110, 12, 20), Rect(138, 110, 12, 20), Rect(150, 110, 12, 20),
                   Rect(174, 110, 146, 20)};
        // Seven fields come before the grid, so its first message is field 7 and its first rate
        // field 8. The test for indexes outside their lists relies on these numbers.
        Append(&c.rects, GridRects());
        cases.push_back(c);
    }
    {
        FieldMapCase c{"network port",
                       NetPortConfigPage_Create,
                       NetPortConfigPage_Refresh,
                       kConfigNetworkPorts,
                       {}};
        // Font 26 labels take the font's height once their text is set.
        c.rects = {Rect(0, 0, 320, 20), Rect(0, 113, 34, 16)};
        // Seventeen digits take the numbers 2 to 18, twelve for the address and five for the port.
        // They run on without a break although dots lie between them on screen.
        Append(&c.rects, Rects(113,
                               {44, 53, 62, 75, 84, 93, 106, 115, 124, 137, 146, 155, 174, 183, 192,
                                201, 210},
                               9, 16));
        // The mode is field 19, and the grid therefore starts at field 20. Later tests read both
        // by these numbers. The grid labels keep height 20, as they use font 27.
        c.rects.push_back(Rect(219, 113, 101, 16));
        Append(&c.rects, GridRects());
        cases.push_back(c);
    }
    {
        FieldMapCase c{
            "network", NetworkConfigPage_Create, NetworkConfigPage_Refresh, kConfigNetwork, {}};
        // Field 0 is the DHCP switch. The three rows then follow with twelve digits each: address
        // 1 to 12, netmask 13 to 24, gateway 25 to 36.
        c.rects = {Rect(0, 110, 60, 20)};
        for (int y : {110, 160, 210})
            Append(&c.rects, Rects(y, {71, 83, 95, 119, 131, 143, 167, 179, 191, 215, 227, 239}));
        cases.push_back(c);
    }
    {
        FieldMapCase c{
            "system", SystemConfigPage_Create, SystemConfigPage_Refresh, kConfigSystem, {}};
        c.rects = {Rect(0, 110, 80, 20),   Rect(80, 110, 80, 20),  Rect(160, 110, 80, 20),
                   Rect(240, 110, 80, 20), Rect(0, 160, 160, 20),  Rect(160, 160, 160, 20),
                   Rect(0, 210, 160, 20),  Rect(160, 210, 160, 20)};
        cases.push_back(c);
    }
    {
        FieldMapCase c{"base station",
                       BaseStationConfigPage_Create,
                       BaseStationConfigPage_Refresh,
                       kConfigBaseStation,
                       {}};
        // Latitude takes the fields 0 to 9, longitude 10 to 20 and height 21 to 28. The sign is
        // the first field of its row, and the dots are skipped.
        c.rects = Rects(110, {94, 106, 118, 142, 154, 166, 178, 190, 202, 214});
        Append(&c.rects, Rects(160, {88, 100, 112, 124, 148, 160, 172, 184, 196, 208, 220}));
        Append(&c.rects, Rects(210, {106, 118, 130, 142, 154, 178, 190, 202}));
        cases.push_back(c);
    }
    return cases;
}

// Focus on each field in turn: exactly that field's label turns green, in and
// out of edit mode, and nothing else (no static label, no caption text).
TEST_F(ConfigPages, OnlyTheFocusedFieldIsGreen) {
    for (const FieldMapCase& c : FieldMapCases()) {
        SCOPED_TRACE(c.name);
        Page* page = Build(c.create);
        // The same page object is refreshed for each field in turn, so this also proves that the
        // label focused before loses its green again.
        for (int field = 0; field < int(c.rects.size()); ++field) {
            SCOPED_TRACE("field " + std::to_string(field));
            navigation.focusIndex[c.screen] = field;
            // Even fields are checked outside edit mode and odd ones inside it, which covers both
            // without running each field twice.
            navigation.editMode = uint8_t(field % 2);
            c.refresh(page, state);
            const std::vector<std::string> green = SelectedLines(page);
            // This has to be an ASSERT, because the next check reads green[0]. A failure ends the
            // whole test, so the pages after it are not checked in that run.
            ASSERT_EQ(green.size(), 1u) << DumpPage(page);
            // Cuts the line before " font", leaving "Label x,y,w,h". Font, theme and text are of
            // no interest here; the rectangle alone tells which field it is.
            EXPECT_EQ(green[0].substr(0, green[0].find(" font")), "Label " + c.rects[field]);
        }
    }
}

// Runs edit mode first and then leaves it on the same page object, so the page name has to come
// back and not merely be there from the start.
TEST_F(ConfigPages, TitleShowsEditModeWhileEditing) {
    const struct {
        Page* (*create)();
        void (*refresh)(Page*, const DisplayState&);
        int lx, ly;
        const char* title;
    } pages[] = {
        {UhfConfigPage_Create, UhfConfigPage_Refresh, 0, -1, "UHF CONFIG"},
        {SerialConfigPage_Create, SerialConfigPage_Refresh, 0, 0, "SERIAL CONFIG"},
        {NetPortConfigPage_Create, NetPortConfigPage_Refresh, 0, 0, "NET PORT CONFIG"},
        {NetworkConfigPage_Create, NetworkConfigPage_Refresh, 1, 0, "NETWORK CONFIG"},
        {SystemConfigPage_Create, SystemConfigPage_Refresh, 0, 0, "SYSTEM CONFIG"},
        {BaseStationConfigPage_Create, BaseStationConfigPage_Refresh, 3, -1, "BASE STATION CFG"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.title);
        Page* page = Build(p.create);
        navigation.editMode = 1;
        p.refresh(page, state);
        auto texts = Draw(page);
        // The spaces at both ends belong to the expected text, since the whole string is compared.
        EXPECT_TRUE(Drawn(texts, TitleAt(p.lx, p.ly, " EDIT MODE < > ")));
        // Given only a string, the search does not depend on a position, so the page name must not
        // turn up anywhere in the picture.
        EXPECT_FALSE(Drawn(texts, p.title));
        navigation.editMode = 0;
        p.refresh(page, state);
        texts = Draw(page);
        EXPECT_TRUE(Drawn(texts, TitleAt(p.lx, p.ly, p.title)));
        EXPECT_FALSE(Drawn(texts, " EDIT MODE < > "));
    }
}

TEST_F(ConfigPages, InactivePageIsNotRefreshed) {
    Page* page = Build(SystemConfigPage_Create);
    // Switching off the root widget is what marks the page as not shown. The refresh has to notice
    // this by itself, as it is still called below.
    Widget_SetActive(&page->root, false);
    // A value that would appear as "40%" if the refresh did its work, so that the empty texts
    // below mean something.
    editorValues.system.brightnessPercent = 40;
    SystemConfigPage_Refresh(page, state);
    // Nine slots are read, one more than the eight numbered fields of this page.
    for (int slot = 0; slot <= 8; ++slot)
        EXPECT_STREQ(Page_Text(page, slot), "") << "slot " << slot;
}

// ---------------------------------------------------------------- what is drawn

struct DrawCase {
    const char* name;
    Page* (*create)();
    void (*refresh)(Page*, const DisplayState&);
    // A std::function and not a plain pointer, because several cases use lambdas that capture
    // their mode, pairs or address text.
    std::function<void(DisplayState&)> setup;
    // Texts that must appear at exactly these places. The list need not be complete: textCount
    // catches an extra or a missing text that is not listed.
    std::vector<DrawnText> shown;
    std::vector<std::string> absent;
    int textCount; // every text drawn, title and fixed texts included
};

// Fills the whole grid: the given pairs go first and the rest become {0, 0}. The number of pairs
// is not checked, so a caller must not pass more than kPortMessagePairCount.
void SetPairs(PortMessagePair (&pairs)[kPortMessagePairCount],
              const std::vector<PortMessagePair>& first) {
    for (PortMessagePair& p : pairs)
        p = {0, 0};
    int i = 0;
    for (const PortMessagePair& p : first)
        pairs[i++] = p;
}

SerialPortEditor Serial(int port, int standard, int baud, int dataBits, int parity, int stopBits,
                        int mode) {
    // The empty braces give the members not assigned below, the message pairs among them, a
    // defined start value.
    SerialPortEditor e{};
    e.port = port;
    e.standardIndex = standard;
    e.baudIndex = baud;
    e.dataBitsIndex = dataBits;
    e.parityIndex = parity;
    e.stopBitsIndex = stopBits;
    // Set to a visible letter on purpose: the input mode case lists "Y" as absent, which would
    // prove nothing if the flag were blank.
    e.portFlag = 'Y';
    e.rtkMode = 1;
    e.modeIndex = mode;
    return e;
}

std::vector<DrawCase> DrawCases() {
    std::vector<DrawCase> cases;

    // Fifteen texts: the title, three captions, mode, compatibility, six digits and the three
    // fixed labels "4", "." and "MHz". The first table entry is listed as absent to show that only
    // the selected one is drawn.
    cases.push_back({"UHF frequency and compatibility",
                     UhfConfigPage_Create,
                     UhfConfigPage_Refresh,
                     [](DisplayState& s) {
                         std::strcpy(s.uhfCompatTable[0], "ZX:Alpha,1,9600");
                         std::strcpy(s.uhfCompatTable[1], "ZX:Bravo,1,4800,FEC");
                         s.uhfCompatCount = 2;
                         // Mode index 0 shows "Rx" and compatibility index 1 picks the second
                         // entry. The six digits follow the fixed 4, so 3 8 1 2 5 0 reads
                         // 438.1250.
                         editorValues.uhf = {0, 1, {3, 8, 1, 2, 5, 0}};
                     },
                     {
                         TitleAt(0, -1, "UHF CONFIG"),
                         CaptionAt(0, -1, 0, 85, 320, "Mode"),
                         At(0, -1, 0, 110, 320, "Rx"),
                         CaptionAt(0, -1, 1, 135, 320, "Compatibility"),
                         At(0, -1, 0, 160, 320, "ZX:Bravo,1,4800,FEC"),
                         CaptionAt(0, -1, 0, 185, 320, "Frequency"),
                         // reads 438.1250MHz
                         At(0, -1, 88, 210, 12, "4"),
                         At(0, -1, 100, 210, 12, "3"),
                         At(0, -1, 112, 210, 12, "8"),
                         At(0, -1, 124, 210, 12, "."),
                         At(0, -1, 136, 210, 12, "1"),
                         At(0, -1, 148, 210, 12, "2"),
                         At(0, -1, 160, 210, 12, "5"),
                         At(0, -1, 172, 210, 12, "0"),
                         At(0, -1, 184, 210, 48, "MHz"),
                     },
                     {"ZX:Alpha,1,9600"},
                     15});

    // The seven texts shared by the three serial cases. They come from the arguments 1, 1, 4, 1,
    // 2, 1 given to Serial below: port COM2, standard "232", baud rate " 38400", 7 data bits,
    // parity "O" and 2 stop bits.
    const std::vector<DrawnText> serialFirstRow = {
        TitleAt(0, 0, "SERIAL CONFIG"), CaptionAt(0, 0, 0, 85, 320, "COM2"),
        At(0, 0, 0, 110, 42, "232"),    At(0, 0, 42, 110, 84, " 38400"),
        At(0, 0, 126, 110, 12, "7"),    At(0, 0, 138, 110, 12, "O"),
        At(0, 0, 150, 110, 12, "2"),
    };
    auto serial = [](int mode, std::vector<PortMessagePair> pairs) {
        // Captured by value, because the returned function runs long after this call has ended and
        // its parameters are gone.
        return [mode, pairs](DisplayState& s) {
            s.rtkMode = 1;
            editorValues.serial = Serial(1, 1, 4, 1, 2, 1, mode);
            // Has to follow the assignment above, which replaces the whole editor, pairs included.
            SetPairs(editorValues.serial.pairs, pairs);
        };
    };
    {
        DrawCase c{"serial, input mode hides the grid",
                   SerialConfigPage_Create,
                   SerialConfigPage_Refresh,
                   serial(2, {}),
                   serialFirstRow,
                   // the grid and its caption, and the port flag
                   {"NMEA Messages-Hz", "INS Messages-Hz ", "---", "Y"},
                   0};
        c.shown.push_back(At(0, 0, 174, 110, 146, " CMR IN  "));
        // The seven shared texts plus the mode. Neither the 18 grid labels nor the grid's caption
        // may be counted.
        c.textCount = 8;
        cases.push_back(c);
    }
    {
        DrawCase c{"serial, NMEA output shows the NMEA lists",
                   SerialConfigPage_Create,
                   SerialConfigPage_Refresh,
                   serial(5, {{1, 4}, {8, 7}, {10, 2}}),
                   serialFirstRow,
                   {"INS Messages-Hz "},
                   27};
        // The count of 27 is made up of the seven shared texts, the mode, the grid caption and 18
        // grid labels. The pairs {1, 4}, {8, 7} and {10, 2} read GGA at " 10", RMC at "100" and
        // ZDA at "  2".
        c.shown.push_back(At(0, 0, 174, 110, 146, "NMEA OUT "));
        c.shown.push_back(CaptionAt(0, 0, 0, 135, 320, "NMEA Messages-Hz"));
        c.shown.push_back(At(0, 0, 0, 160, 50, "GGA"));
        c.shown.push_back(At(0, 0, 50, 160, 50, " 10"));
        c.shown.push_back(At(0, 0, 110, 160, 50, "RMC"));
        c.shown.push_back(At(0, 0, 160, 160, 50, "100"));
        c.shown.push_back(At(0, 0, 220, 160, 50, "ZDA"));
        c.shown.push_back(At(0, 0, 270, 160, 50, "  2"));
        // The first label after the three given pairs and the last label of the grid: a {0, 0}
        // pair is still drawn, as "---", and is not left blank.
        c.shown.push_back(At(0, 0, 0, 185, 50, "---"));
        c.shown.push_back(At(0, 0, 270, 210, 50, "---"));
        cases.push_back(c);
    }
    {
        DrawCase c{"serial, INS output shows the INS lists",
                   SerialConfigPage_Create,
                   SerialConfigPage_Refresh,
                   serial(6, {{1, 1}, {0, 0}, {0, 0}, {4, 9}}),
                   serialFirstRow,
                   {"NMEA Messages-Hz"},
                   27};
        c.shown.push_back(At(0, 0, 174, 110, 146, " INS OUT "));
        c.shown.push_back(CaptionAt(0, 0, 0, 135, 320, "INS Messages-Hz "));
        // Message index 1 was GGA in the NMEA case and is HVE here, so the mode decides which
        // lists the same numbers are looked up in.
        c.shown.push_back(At(0, 0, 0, 160, 50, "HVE"));
        c.shown.push_back(At(0, 0, 50, 160, 50, "NEW"));
        // The fourth pair, {4, 9}, lands at the start of the second row, which confirms that pairs
        // fill the grid row by row with three in each.
        c.shown.push_back(At(0, 0, 0, 185, 50, "TSS"));
        c.shown.push_back(At(0, 0, 50, 185, 50, "200"));
        cases.push_back(c);
    }

    auto netPort = [](int protocol, int mode, const char* remote) {
        // Only the pointer to the remote text is captured, so the text has to outlive the case
        // list; string literals do. The message pairs are not set here and rely on the ResetState
        // call made before each setup.
        return [protocol, mode, remote](DisplayState& s) {
            s.rtkMode = 1;
            NetworkPortEditor& e = editorValues.networkPort;
            e.port = 2;
            e.protocolIndex = protocol;
            e.rtkMode = 1;
            e.modeIndex = mode;
            std::strcpy(e.remote, remote);
        };
    };
    // Distinct letters show which character each digit label takes.
    const char* const lettered = "abc.def.ghi.jkl:mnopq";
    {
        DrawCase c{"network port, UDP shows the remote address",
                   NetPortConfigPage_Create,
                   NetPortConfigPage_Refresh,
                   netPort(1, 2, lettered),
                   {},
                   {":"},
                   0};
        // Protocol index 1 is "UDP" and mode index 2 is "NMEA OUT", so both the address and the
        // grid are visible. The ":" is listed as absent because the page draws no label for it.
        c.shown = {TitleAt(0, 0, "NET PORT CONFIG"), CaptionAt(0, 0, 0, 85, 320, "ICOM3"),
                   At(0, 0, 0, 113, 34, "UDP", 26), At(0, 0, 219, 113, 101, "NMEA OUT", 26),
                   CaptionAt(0, 0, 0, 135, 320, "NMEA Messages-Hz")};
        const int xs[] = {44,  53,  62,  75,  84,  93,  106, 115, 124,
                          137, 146, 155, 174, 183, 192, 201, 210};
        const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                 "j", "k", "l", "m", "n", "o", "p", "q"};
        // Label i must show the i-th letter with the separators left out: "d" is character 4 of
        // the text but digit 3. A label that is off by one would show a neighbouring letter or a
        // dot.
        for (int i = 0; i < 17; ++i)
            c.shown.push_back(At(0, 0, xs[i], 113, 9, letters[i], 26));
        for (int x : {71, 102, 133})
            c.shown.push_back(At(0, 0, x, 113, 4, ".", 26));
        // In order: title, port name, protocol, digits, dots, mode, grid caption and grid labels,
        // 43 in total.
        c.textCount = 1 + 1 + 1 + 17 + 3 + 1 + 1 + 18;
        cases.push_back(c);
    }
    {
        DrawCase c{"network port, TCP shows only the dots and the port",
                   NetPortConfigPage_Create,
                   NetPortConfigPage_Refresh,
                   netPort(0, 1, lettered),
                   {},
                   {"a", "f", "l", "NMEA Messages-Hz", "---"},
                   0};
        // "m" and "q" are the first and last port digits, which stay visible under TCP. The absent
        // letters "a", "f" and "l" stand for the address digits.
        c.shown = {CaptionAt(0, 0, 0, 85, 320, "ICOM3"),    At(0, 0, 0, 113, 34, "TCP", 26),
                   At(0, 0, 219, 113, 101, "  NONE  ", 26), At(0, 0, 174, 113, 9, "m", 26),
                   At(0, 0, 210, 113, 9, "q", 26),          At(0, 0, 71, 113, 4, ".", 26)};
        // Title, port name, protocol, three dots, five port digits and the mode, 12 in total.
        // Neither address digits nor the grid may add to this.
        c.textCount = 1 + 1 + 1 + 3 + 5 + 1;
        cases.push_back(c);
    }

    {
        DrawCase c{"network, DHCP on shows the edited addresses",
                   NetworkConfigPage_Create,
                   NetworkConfigPage_Refresh,
                   [lettered](DisplayState&) {
                       // The three texts differ in each letter, so a row that reads the wrong
                       // address is noticed. What follows the ":" has no labels on this page,
                       // hence "m", "M" and "U" among the absent texts.
                       editorValues.network.dhcp = 1;
                       std::strcpy(editorValues.network.address, lettered);
                       std::strcpy(editorValues.network.netmask, "ABC.DEF.GHI.JKL:MNOPQ");
                       std::strcpy(editorValues.network.gateway, "rst.uvw.xyz.RST:UVWXY");
                   },
                   {TitleAt(1, 0, "NETWORK CONFIG"), CaptionAt(1, 0, 0, 85, 60, "DHCP"),
                    CaptionAt(1, 0, 60, 85, 260, "IP Address"), At(1, 0, 0, 110, 60, "ON")},
                   {"m", "M", "U", ":", "OFF"},
                   1 + 4 + 1 + 3 * 15};
        const int xs[] = {71, 83, 95, 119, 131, 143, 167, 179, 191, 215, 227, 239};
        // The same texts without separators and port, so that the column index is also the index
        // into the row.
        const char* rows[3] = {"abcdefghijkl", "ABCDEFGHIJKL", "rstuvwxyzRST"};
        const int ys[3] = {110, 160, 210};
        for (int r = 0; r < 3; ++r) {
            // The temporary string lives only until the end of the statement, so DrawnText has to
            // hold its own text for this to work.
            for (int i = 0; i < 12; ++i)
                c.shown.push_back(At(1, 0, xs[i], ys[r], 12, std::string(1, rows[r][i]).c_str()));
            for (int x : {107, 155, 203})
                c.shown.push_back(At(1, 0, x, ys[r], 12, "."));
        }
        c.shown.push_back(CaptionAt(1, 0, 0, 135, 320, "Netmask"));
        c.shown.push_back(CaptionAt(1, 0, 0, 185, 320, "Gateway"));
        cases.push_back(c);
    }

    // Neighbouring switches get opposite values, so two swapped fields would show. "ON " and "NO "
    // carry a trailing space that is part of the text. The 17 texts are the title, eight captions
    // and eight values.
    cases.push_back({"system switches",
                     SystemConfigPage_Create,
                     SystemConfigPage_Refresh,
                     [](DisplayState&) { editorValues.system = {1, 1, 0, 1, 0, 1, 0, 1, 70}; },
                     {
                         TitleAt(0, 0, "SYSTEM CONFIG"),
                         CaptionAt(0, 0, 0, 85, 80, "Wi-Fi"),
                         At(0, 0, 0, 110, 80, "ON "),
                         CaptionAt(0, 0, 80, 85, 80, "ANT1"),
                         At(0, 0, 80, 110, 80, "OFF"),
                         CaptionAt(0, 0, 160, 85, 80, "ANT2"),
                         At(0, 0, 160, 110, 80, "ON "),
                         CaptionAt(0, 0, 240, 85, 80, "LOGGING"),
                         At(0, 0, 240, 110, 80, "OFF"),
                         CaptionAt(0, 0, 0, 135, 160, "Factory Reset"),
                         At(0, 0, 0, 160, 160, "YES"),
                         CaptionAt(0, 0, 160, 135, 160, "Delete Logs"),
                         At(0, 0, 160, 160, 160, "NO "),
                         CaptionAt(0, 0, 0, 185, 160, "Brightness"),
                         At(0, 0, 0, 210, 160, "70%"),
                         CaptionAt(0, 0, 160, 185, 160, "RTK MODE"),
                         At(0, 0, 160, 210, 160, "ROVER"),
                     },
                     {"BASE"},
                     17});

    {
        DrawCase c{"base station position",
                   BaseStationConfigPage_Create,
                   BaseStationConfigPage_Refresh,
                   [](DisplayState&) {
                       // Real digits are used for the latitude, and mostly letters for the other
                       // two rows, which makes a label that takes the wrong character easy to
                       // spot. The 36 texts are the title, three captions, 29 characters and three
                       // dots.
                       std::strcpy(editorValues.baseStation.latitude, "+51.1234567");
                       std::strcpy(editorValues.baseStation.longitude, "-ABC.DEFGHIJ");
                       std::strcpy(editorValues.baseStation.height, "+wxyz.uvt");
                   },
                   {TitleAt(3, -1, "BASE STATION CFG"), CaptionAt(3, -1, 0, 85, 320, "Latitude"),
                    CaptionAt(3, -1, 0, 135, 320, "Longitude"),
                    CaptionAt(3, -1, 0, 185, 320, "Height MSL (m)"), At(3, -1, 130, 110, 12, "."),
                    At(3, -1, 136, 160, 12, "."), At(3, -1, 166, 210, 12, ".")},
                   {},
                   1 + 3 + 29 + 3};
        const struct {
            int y;
            std::vector<int> xs;
            const char* chars; // the row without its "."
        } rows[] = {
            {110, {94, 106, 118, 142, 154, 166, 178, 190, 202, 214}, "+511234567"},
            {160, {88, 100, 112, 124, 148, 160, 172, 184, 196, 208, 220}, "-ABCDEFGHIJ"},
            {210, {106, 118, 130, 142, 154, 178, 190, 202}, "+wxyzuvt"},
        };
        // Walks the columns and the characters side by side, so each text in the table must have
        // as many characters as its row has columns.
        for (const auto& r : rows)
            for (size_t i = 0; i < r.xs.size(); ++i)
                c.shown.push_back(At(3, -1, r.xs[i], r.y, 12, std::string(1, r.chars[i]).c_str()));
        cases.push_back(c);
    }
    return cases;
}

TEST_F(ConfigPages, DrawsTheEditingValues) {
    for (const DrawCase& c : DrawCases()) {
        SCOPED_TRACE(c.name);
        // The cases share the display state and the global editing values, and each sets only what
        // it needs. Without the reset, values of the case before would show through.
        ResetState();
        c.setup(state);
        Page* page = Build(c.create);
        c.refresh(page, state);
        SavePng(page);
        const std::vector<DrawnText> texts = Draw(page);
        for (const DrawnText& t : c.shown)
            EXPECT_TRUE(Drawn(texts, t));
        for (const std::string& a : c.absent)
            EXPECT_FALSE(Drawn(texts, a));
        // Together with the list of shown texts this catches stray labels: something drawn that
        // nobody listed makes the count too high.
        EXPECT_EQ(int(texts.size()), c.textCount) << testing::PrintToString(texts);
    }
}

// ---------------------------------------------------------------- page steps

TEST_F(ConfigPages, PortGridHiddenForEveryBaseMode) {
    // The role is changed in the editors as well, because SetUp loaded them for a rover and the
    // port pages choose their mode list by that copy.
    state.rtkMode = 0;
    editorValues.serial.rtkMode = 0;
    editorValues.networkPort.rtkMode = 0;
    Page* serialPage = Build(SerialConfigPage_Create);
    Page* netPage = Build(NetPortConfigPage_Create);
    // The same two pages go through the modes 0 to 4 one after another, and the grid has to stay
    // hidden after each refresh.
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        editorValues.serial.modeIndex = mode;
        editorValues.networkPort.modeIndex = mode;
        SerialConfigPage_Refresh(serialPage, state);
        NetPortConfigPage_Refresh(netPage, state);
        for (Page* page : {serialPage, netPage}) {
            const auto texts = Draw(page);
            EXPECT_FALSE(Drawn(texts, "---"));
            EXPECT_FALSE(Drawn(texts, "NMEA Messages-Hz"));
            EXPECT_FALSE(Drawn(texts, "INS Messages-Hz "));
        }
        // Taking the expected text from the base list checks which entry is shown, whatever its
        // wording. It also proves that the page was refreshed and that the missing grid is no
        // accident.
        EXPECT_TRUE(Drawn(Draw(serialPage), ValueList_Text(kSerialModeBaseList, mode)));
        EXPECT_TRUE(Drawn(Draw(netPage), ValueList_Text(kNetworkModeBaseList, mode)));
    }
}

// The mode list is the one of the role the values were loaded for, so that
// the page shows what the commit sends even if the role changes meanwhile.
TEST_F(ConfigPages, PortModeListFollowsTheLoadedRole) {
    Page* page = Build(SerialConfigPage_Create);
    // Index 3 has an entry in both role lists with different wording, so the text alone tells
    // which list was used.
    editorValues.serial.modeIndex = 3;
    // Loaded and reported role disagree in both cases. With equal roles the test would pass
    // whichever of the two the page looked at.
    const struct {
        int loadedFor, reported;
        const char* mode;
    } cases[] = {{1, 0, "RTCMV3 IN"}, {0, 1, "RTCMV3 OUT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        editorValues.serial.rtkMode = c.loadedFor;
        state.rtkMode = c.reported;
        SerialConfigPage_Refresh(page, state);
        EXPECT_TRUE(Drawn(Draw(page), At(0, 0, 174, 110, 146, c.mode)));
    }
}

// The grid follows the mode on every refresh, both ways, and hidden labels
// keep their texts.
TEST_F(ConfigPages, PortGridFollowsTheModeBothWays) {
    Page* page = Build(NetPortConfigPage_Create);
    editorValues.networkPort.protocolIndex = 1;
    editorValues.networkPort.modeIndex = 3; // " INS OUT"
    // One pair serves the whole test: under the INS lists {2, 3} reads PVA at "  2", under the
    // NMEA lists GLL at "  5".
    editorValues.networkPort.pairs[0] = {2, 3};
    NetPortConfigPage_Refresh(page, state);
    auto texts = Draw(page);
    EXPECT_TRUE(Drawn(texts, At(0, 0, 0, 160, 50, "PVA")));
    EXPECT_TRUE(Drawn(texts, At(0, 0, 50, 160, 50, "  2")));
    EXPECT_TRUE(Drawn(texts, CaptionAt(0, 0, 0, 135, 320, "INS Messages-Hz ")));

    editorValues.networkPort.modeIndex = 0; // " CONFIG "
    NetPortConfigPage_Refresh(page, state);
    texts = Draw(page);
    EXPECT_FALSE(Drawn(texts, "PVA"));
    EXPECT_FALSE(Drawn(texts, "INS Messages-Hz "));
    // Slot 20 is the first message label of the grid. It still holds its text, so the label was
    // hidden and not cleared.
    EXPECT_EQ(std::string(Page_Text(page, 20)), "PVA");

    // Coming back from the hidden state must also replace the kept text: the label held PVA until
    // now and has to show GLL.
    editorValues.networkPort.modeIndex = 2; // "NMEA OUT"
    NetPortConfigPage_Refresh(page, state);
    texts = Draw(page);
    EXPECT_TRUE(Drawn(texts, At(0, 0, 0, 160, 50, "GLL")));
    EXPECT_TRUE(Drawn(texts, At(0, 0, 50, 160, 50, "  5")));
    EXPECT_TRUE(Drawn(texts, CaptionAt(0, 0, 0, 135, 320, "NMEA Messages-Hz")));
}

// Switching TCP to UDP in edit mode shows the address digits at the next
// refresh, and back again hides them; dots and port digits stay.
TEST_F(ConfigPages, RemoteAddressDigitsFollowTheProtocol) {
    Page* page = Build(NetPortConfigPage_Create);
    // The checked digits are the second one, "1" at x 53, and the "4" of the last octet at x 146.
    // The port 05017 ends in 0, 1 and 7 at x 192, 201 and 210.
    std::strcpy(editorValues.networkPort.remote, "010.020.030.040:05017");
    navigation.editMode = 1;
    // Field 1 is the protocol, the field a user would be editing while switching between TCP and
    // UDP.
    navigation.focusIndex[kConfigNetworkPorts] = 1;
    // Ends with TCP again, so the digits must also disappear after having been shown once.
    for (int protocol : {0, 1, 0}) {
        SCOPED_TRACE(protocol);
        editorValues.networkPort.protocolIndex = protocol;
        NetPortConfigPage_Refresh(page, state);
        const auto texts = Draw(page);
        EXPECT_EQ(bool(Drawn(texts, At(0, 0, 53, 113, 9, "1", 26))), protocol == 1);
        EXPECT_EQ(bool(Drawn(texts, At(0, 0, 146, 113, 9, "4", 26))), protocol == 1);
        EXPECT_TRUE(Drawn(texts, At(0, 0, 192, 113, 9, "0", 26)));
        EXPECT_TRUE(Drawn(texts, At(0, 0, 201, 113, 9, "1", 26)));
        EXPECT_TRUE(Drawn(texts, At(0, 0, 210, 113, 9, "7", 26)));
        EXPECT_TRUE(Drawn(texts, At(0, 0, 133, 113, 4, ".", 26)));
    }
}

TEST_F(ConfigPages, SerialPageUsesFont27AndNetPortRowFont26) {
    Page* serialPage = Build(SerialConfigPage_Create);
    // NMEA output makes the grid visible, so its 18 labels and their caption take part in the font
    // check too.
    editorValues.serial.modeIndex = 5;
    SerialConfigPage_Refresh(serialPage, state);
    for (const DrawnText& t : Draw(serialPage))
        EXPECT_EQ(t.font, t.text == "SERIAL CONFIG" ? 30 : 27) << t.text;

    Page* netPage = Build(NetPortConfigPage_Create);
    // Only under UDP are the address digits drawn, and without them the count at the end would
    // fall short.
    editorValues.networkPort.protocolIndex = 1;
    NetPortConfigPage_Refresh(netPage, state);
    int firstRow = 0;
    for (const DrawnText& t : Draw(netPage)) {
        // Picks out the row of port settings by its y position, which the title, captions and grid
        // do not share.
        if (t.y != 113) continue;
        ++firstRow;
        EXPECT_EQ(t.font, 26) << t.text;
    }
    // Protocol, 17 digits, three dots and the mode. Without this count the loop would also pass if
    // nothing were drawn in that row.
    EXPECT_EQ(firstRow, 1 + 17 + 3 + 1);
}

// The caption bar of a port page is field 0: it names the port and turns
// green with the focus.
TEST_F(ConfigPages, PortNameCaptionIsFieldZero) {
    const struct {
        Page* (*create)();
        void (*refresh)(Page*, const DisplayState&);
        int screen;
        // Points into the global editing values, which lets one loop set the port for both pages
        // although their editors are different types.
        int* port;
        const char* names[3];
    } pages[] = {
        {SerialConfigPage_Create,
         SerialConfigPage_Refresh,
         kConfigSerialPorts,
         &editorValues.serial.port,
         {"COM1", "COM2", "COM3"}},
        {NetPortConfigPage_Create,
         NetPortConfigPage_Refresh,
         kConfigNetworkPorts,
         &editorValues.networkPort.port,
         {"ICOM1", "ICOM2", "ICOM3"}},
    };
    for (const auto& p : pages) {
        Page* page = Build(p.create);
        for (int port = 0; port < 3; ++port) {
            SCOPED_TRACE(p.names[port]);
            *p.port = port;
            // Only the middle port has the focus on the caption, so on one page object the bar
            // goes from plain to green and back to plain.
            navigation.focusIndex[p.screen] = port == 1 ? 0 : 1;
            p.refresh(page, state);
            EXPECT_TRUE(Drawn(Draw(page), CaptionAt(0, 0, 0, 85, 320, p.names[port])));
            // The theme is part of the searched text, so the right name in the wrong colour fails
            // as well.
            const std::string caption = std::string("Label 0,0,320,20 font 27 align 1/1 theme ") +
                                        (port == 1 ? "selected" : "current") + " \"" +
                                        p.names[port] + "\"";
            EXPECT_NE(DumpPage(page).find(caption), std::string::npos) << DumpPage(page);
        }
    }
}

class NetworkDhcp : public ConfigPages {
  protected:
    void SetUp() override {
        ConfigPages::SetUp();
        // The defaults are written without leading zeros, unlike the editing values, so loading
        // them has to convert them to the padded form.
        std::strcpy(state.defaultEthernet[0], "192.168.7.20");
        std::strcpy(state.defaultEthernet[1], "255.255.255.0");
        std::strcpy(state.defaultEthernet[2], "192.168.7.1");
        // Editing values always have 21 characters: four octets of three digits, the separators
        // and a five-digit port. These addresses differ from the defaults in each row, so the
        // tests can tell whether the defaults were loaded.
        Edited("010.000.000.005:00000", "255.000.000.000:00000", "010.000.000.001:00000");
        page = Build(NetworkConfigPage_Create);
    }
    static void Edited(const char* address, const char* netmask, const char* gateway) {
        std::strcpy(editorValues.network.address, address);
        std::strcpy(editorValues.network.netmask, netmask);
        std::strcpy(editorValues.network.gateway, gateway);
    }
    // Compares the complete texts, including the port part that the page does not draw.
    void ExpectEdited(const char* address, const char* netmask, const char* gateway) {
        EXPECT_STREQ(editorValues.network.address, address);
        EXPECT_STREQ(editorValues.network.netmask, netmask);
        EXPECT_STREQ(editorValues.network.gateway, gateway);
    }
    // The twelve digits of an address row as drawn.
    std::string Row(int y) {
        std::string out;
        const auto texts = Draw(page);
        // Going by column first puts the digits in reading order, whatever order they were drawn
        // in. The centre is 1 for the layout offset plus half of the 12-pixel width. Dot columns
        // are not listed, and a digit that is not drawn makes the result shorter.
        for (int x : {71, 83, 95, 119, 131, 143, 167, 179, 191, 215, 227, 239})
            for (const DrawnText& t : texts)
                if (t.x == 1 + x + 6 && t.y == y && t.text.size() == 1) out += t.text;
        return out;
    }
    // Built in SetUp and used for the whole test, because the DHCP step depends on what the page
    // has seen in earlier refreshes.
    Page* page = nullptr;
};

TEST_F(NetworkDhcp, SwitchingOffLoadsTheDefaultsAndOnKeepsThem) {
    editorValues.network.dhcp = 1;
    // The page has to see DHCP on once before it can notice the change to off. This refresh must
    // leave the addresses as they are.
    NetworkConfigPage_Refresh(page, state);
    EXPECT_EQ(Row(110), "010000000005");

    navigation.editMode = 1;
    editorValues.network.dhcp = 0;
    NetworkConfigPage_Refresh(page, state);
    // The defaults arrive padded, with 7 becoming 007 and 20 becoming 020, and with port 00000
    // because the default texts contain none.
    ExpectEdited("192.168.007.020:00000", "255.255.255.000:00000", "192.168.007.001:00000");
    EXPECT_EQ(Row(110), "192168007020");
    EXPECT_EQ(Row(160), "255255255000");
    EXPECT_EQ(Row(210), "192168007001");

    // Edits made while DHCP stays off are kept by later refreshes.
    editorValues.network.address[14] = '9';
    NetworkConfigPage_Refresh(page, state);
    EXPECT_EQ(Row(110), "192168007029");

    editorValues.network.dhcp = 1;
    NetworkConfigPage_Refresh(page, state);
    // Switching on changes nothing: the edited 029 and the loaded defaults both remain.
    ExpectEdited("192.168.007.029:00000", "255.255.255.000:00000", "192.168.007.001:00000");
    EXPECT_TRUE(Drawn(Draw(page), At(1, 0, 0, 110, 60, "ON")));
}

// Only switching DHCP off in edit mode loads the defaults: opening the page
// with DHCP off, or "b" after switching it on, shows the reported addresses.
TEST_F(NetworkDhcp, LoadStepsKeepTheReportedAddresses) {
    editorValues.network.dhcp = 0;
    // DHCP is off at the very first refresh, and no edit mode is active. This must not be taken
    // for a switch from on to off.
    NetworkConfigPage_Refresh(page, state); // first opening
    ExpectEdited("010.000.000.005:00000", "255.000.000.000:00000", "010.000.000.001:00000");
    EXPECT_TRUE(Drawn(Draw(page), At(1, 0, 0, 110, 60, "OFF")));
    EXPECT_EQ(Row(160), "255000000000");

    // Brings the page to the state "on" within edit mode, so that the next refresh sees the same
    // change from on to off as the test above, but with edit mode ended.
    navigation.editMode = 1;
    editorValues.network.dhcp = 1;
    NetworkConfigPage_Refresh(page, state);
    navigation.editMode = 0; // "b": the load step gives the reported state again
    editorValues.network.dhcp = 0;
    NetworkConfigPage_Refresh(page, state);
    ExpectEdited("010.000.000.005:00000", "255.000.000.000:00000", "010.000.000.001:00000");
    EXPECT_EQ(Row(110), "010000000005");
}

// Default texts are read octet by octet: digits build an octet in 8 bits, any
// other character moves on, the text after the fourth separator is the port.
TEST_F(NetworkDhcp, DefaultAddressesAreReadLeniently) {
    // 300 becomes 44 because 300 - 256 = 44, and the port 70000 becomes 4464 because 70000 - 65536
    // = 4464. The twenty nines stay one octet, which wraps to 255. In the eight-part text the
    // fifth number becomes the port and the rest is ignored; missing octets are zero.
    const struct {
        const char* text;
        const char* loaded;
    } cases[] = {
        {"10.1.2.3", "010.001.002.003:00000"},
        {"300.1.2.3", "044.001.002.003:00000"},
        {"10-20 30/40", "010.020.030.040:00000"},
        {"172.16", "172.016.000.000:00000"},
        {"", "000.000.000.000:00000"},
        {"1.2.3.4:8080", "001.002.003.004:08080"},
        {"1.2.3.4.5.6.7.8", "001.002.003.004:00005"},
        {"1.2.3.4:70000", "001.002.003.004:04464"},
        {"99999999999999999999", "255.000.000.000:00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::strcpy(state.defaultEthernet[0], c.text);
        navigation.editMode = 1;
        // Each round starts with DHCP on and a refresh, since the round before ended with it off.
        // Without that step no change would be seen and the address of the last case would remain.
        editorValues.network.dhcp = 1;
        NetworkConfigPage_Refresh(page, state);
        editorValues.network.dhcp = 0;
        NetworkConfigPage_Refresh(page, state);
        EXPECT_STREQ(editorValues.network.address, c.loaded);
    }
}

TEST_F(ConfigPages, UhfCompatibilityWithoutAnEntryShowsNoData) {
    Page* page = Build(UhfConfigPage_Create);
    std::strcpy(state.uhfCompatTable[0], "ZX:Alpha,1,9600");
    // Lies beyond the reported count of 2, so it must not be shown although the table still
    // contains text there.
    std::strcpy(state.uhfCompatTable[3], "ZX:Left over from an older file");
    std::strcpy(state.uhfCompatTable[1],
                "ZX:A compatibility name far longer than any field could show,2,19200");
    state.uhfCompatCount = 2;
    // The indexes cover both sides of each limit: below zero, the two valid entries, the first one
    // past the count, the leftover entry, and the capacity itself, which is already outside the
    // table.
    const struct {
        int index;
        const char* shown;
    } cases[] = {
        {-1, "[ No Data ]"},
        {0, "ZX:Alpha,1,9600"},
        {1, "ZX:A compatibility name far lon"}, // cut to 31 characters
        {2, "[ No Data ]"},
        {3, "[ No Data ]"}, // beyond the reported count
        {kUhfCompatCapacity, "[ No Data ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        editorValues.uhf.compatIndex = c.index;
        UhfConfigPage_Refresh(page, state);
        EXPECT_TRUE(Drawn(Draw(page), At(0, -1, 0, 160, 320, c.shown)));
    }
}

TEST_F(ConfigPages, SystemBrightnessAndRole) {
    Page* page = Build(SystemConfigPage_Create);
    // The role comes from the editing values here and not from the display state. The last row
    // would need seven characters as "-10000%", so the cut drops both the last zero and the
    // percent sign.
    const struct {
        int percent;
        int rtkMode;
        const char* brightness;
        const char* role;
    } cases[] = {
        {100, 1, "100%", "ROVER"},
        {0, 0, "0%", "BASE"},
        {50, 2, "50%", "BASE"},        // only 1 is a rover, as the commit sends it
        {-10000, 1, "-1000", "ROVER"}, // the 6-byte buffer keeps 5 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        editorValues.system.brightnessPercent = c.percent;
        editorValues.system.rtkMode = c.rtkMode;
        SystemConfigPage_Refresh(page, state);
        const auto texts = Draw(page);
        EXPECT_TRUE(Drawn(texts, At(0, 0, 0, 210, 160, c.brightness)));
        EXPECT_TRUE(Drawn(texts, At(0, 0, 160, 210, 160, c.role)));
    }
}

// An index outside its list draws an empty field instead of reading past the
// list.
TEST_F(ConfigPages, IndexOutsideItsListDrawsNothing) {
    Page* serialPage = Build(SerialConfigPage_Create);
    // Port, standard, baud rate, data bits, parity and stop bits are each outside their list, once
    // below zero and otherwise past the end. Mode 6, INS output, is valid and keeps the grid
    // visible.
    editorValues.serial = Serial(7, -1, 9, 2, 3, 2, 6);
    editorValues.serial.pairs[0] = {5, 10}; // past the INS lists
    SerialConfigPage_Refresh(serialPage, state);
    // Field 6 is left out because it shows the valid mode. Fields 7 and 8 are the message and rate
    // of the first pair.
    for (int field : {0, 1, 2, 3, 4, 5, 7, 8})
        EXPECT_STREQ(Page_Text(serialPage, field), "") << field;
    const auto texts = Draw(serialPage);
    // The grid is really shown, so the empty texts of the first pair come from their indexes and
    // not from a hidden grid.
    EXPECT_TRUE(Drawn(texts, CaptionAt(0, 0, 0, 135, 320, "INS Messages-Hz ")));

    Page* netPage = Build(NetPortConfigPage_Create);
    // The names end with index 2, ICOM3, so 3 is the first index past them.
    editorValues.networkPort.port = 3;
    // For the rover role loaded in SetUp this index has no entry. Slot 19, the mode, has to be
    // empty, and without a valid output mode the grid caption must not appear either.
    editorValues.networkPort.modeIndex = 4;
    NetPortConfigPage_Refresh(netPage, state);
    EXPECT_STREQ(Page_Text(netPage, 0), "");
    EXPECT_STREQ(Page_Text(netPage, 19), "");
    EXPECT_FALSE(Drawn(Draw(netPage), "NMEA Messages-Hz"));
}

} // namespace
