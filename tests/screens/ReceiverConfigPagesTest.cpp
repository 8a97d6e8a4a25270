// The receiver configuration pages (position, heading, INS, GNSS, L-band,
// MSK): their widget trees, what they draw for given editing values, which
// label turns green for each focused field, the edit-mode title, and what
// the refresh does with values outside their lists.
//
// Each page is described once below, from its layout tables: title, caption
// bars, fixed labels and the rectangle of every field in field order.  The
// tree, frame and focus tests all check the built pages against that one
// description.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ConfigPage.h"
#include "EditorValues.h"
#include "NavigationState.h"
#include "ScreenSet.h"
#include "ScreenTestSupport.h"

namespace {

// Position and size in pixels. The page tables give positions relative to the page's layout, so
// the layout offset is added only where drawn text or pixels are compared.
struct Rect {
    int x, y, w, h;
};

// A label whose text is part of the layout and stays the same whatever values are edited.
struct FixedText {
    Rect r;
    const char* text;
};

// One page's functions and expected geometry. The scalar members are filled by position in each
// builder's braces, so inserting a member in the middle shifts the values after it in all the
// builders.
struct PageDescription {
    const char* name;
    Page* (*create)();
    void (*refresh)(Page*, const DisplayState&);
    // Serves both as the value put in navigation.configIndex and as the page's slot in
    // navigation.focusIndex.
    int screen;
    const char* title;
    // Offset of the whole layout on the screen. It is not included in the rectangles below.
    int layoutX, layoutY;
    Rect titleRect;
    int titleFont;
    std::vector<FixedText> captions;
    std::vector<FixedText> statics;
    std::vector<Rect> fields; // field 0 first
    std::vector<Rect> hidden; // labels built inactive
};

// One character cell. Cells set 12 apart touch without overlapping.
Rect Digit(int x, int y) {
    return {x, y, 12, 20};
}

FixedText Dot(int x, int y) {
    return {Digit(x, y), "."};
}

PageDescription Position() {
    PageDescription d{"position",
                      PositionConfigPage_Create,
                      PositionConfigPage_Refresh,
                      kConfigPosition,
                      "POSITION CONFIG",
                      0,
                      0,
                      {0, 35, 320, 50},
                      30,
                      {},
                      {},
                      {},
                      {}};
    d.captions = {{{0, 85, 160, 20}, "Correction Src"},
                  {{160, 85, 160, 20}, "Correction Fmt"},
                  {{0, 135, 320, 20}, "NTRIP Address"},
                  {{0, 185, 320, 20}, "NTRIP Mount Point"}};
    d.statics = {Dot(68, 160), Dot(116, 160), Dot(164, 160)};
    // Field order is focus order, not left to right: field 0 is the format in the right half and
    // field 1 the source in the left half.
    d.fields = {{160, 110, 160, 20}, {0, 110, 160, 20}};
    // Twelve address digits in groups of three, then five port digits after the gap at 212. The
    // steps of 24 leave room for the dots at 68, 116 and 164. These are fields 2 to 18, which
    // makes the mount point below field 19.
    for (int x : {32, 44, 56, 80, 92, 104, 128, 140, 152, 176, 188, 200, 250, 262, 274, 286, 298})
        d.fields.push_back(Digit(x, 160));
    d.fields.push_back({0, 210, 320, 20});
    return d;
}

// The one page moved on both axes, by 3 and -1. A comparison that forgets the layout offset
// therefore fails here even if it passes elsewhere.
PageDescription Heading() {
    PageDescription d{"heading",
                      HeadingConfigPage_Create,
                      HeadingConfigPage_Refresh,
                      kConfigHeading,
                      "HEADING CFG",
                      3,
                      -1,
                      {0, 35, 320, 50},
                      30,
                      {},
                      {},
                      {},
                      {}};
    d.captions = {{{0, 85, 320, 20}, "Heading Offset"}};
    d.statics = {Dot(166, 110)};
    // Sign, hundreds, tens and units, then two decimals. The step from 154 to 178 skips the fixed
    // dot, so field 4 is the first decimal.
    for (int x : {118, 130, 142, 154, 178, 190})
        d.fields.push_back(Digit(x, 110));
    return d;
}

// Columns of one INS value: sign, three integer digits, ".", three decimals.
constexpr int kInsColumns[3][8] = {{19, 31, 43, 55, 67, 79, 91, 103},
                                   {121, 133, 145, 157, 169, 181, 193, 205},
                                   {224, 236, 248, 260, 272, 284, 296, 308}};
// Top of each row of three values. The rows are unevenly spaced because a caption bar separates
// the second from the third.
constexpr int kInsRowY[4] = {101, 130, 186, 214};
// Index into kInsRowY, so the rotation row is the one at y 186.
constexpr int kInsRotationRow = 2;

// Builds 81 fields, numbered row by row and value by value. Rows 0, 1 and 3 have 21 fields each
// and the rotation row has 18, so the rows start at fields 0, 21, 42 and 60.
PageDescription Ins() {
    PageDescription d{"INS",
                      InsConfigPage_Create,
                      InsConfigPage_Refresh,
                      kConfigIns,
                      "INS CONFIG",
                      1,
                      0,
                      {0, 35, 320, 30},
                      29,
                      {},
                      {},
                      {},
                      {}};
    d.captions = {{{0, 73, 320, 20}, "Antenna Lever Arm XYZ (m)"},
                  {{0, 102, 16, 18}, "1"},
                  {{0, 132, 16, 17}, "2"},
                  {{0, 159, 320, 20}, "Rotation (deg), Position XYZ (m) Offsets"},
                  {{0, 188, 16, 18}, "R"},
                  {{0, 216, 16, 18}, "P"}};
    for (int row = 0; row < 4; ++row) {
        const int y = kInsRowY[row];
        for (const auto& col : kInsColumns) {
            // Column 4 is the dot, which can't be focused, and column 7 depends on the row, so
            // both are handled apart.
            for (int c : {0, 1, 2, 3, 5, 6})
                d.fields.push_back(Digit(col[c], y));
            // The rotation row's third decimal exists as a label but takes no field number.
            // Counting it as a field would shift the focus index of every field after it.
            if (row == kInsRotationRow)
                d.hidden.push_back(Digit(col[7], y));
            else
                d.fields.push_back(Digit(col[7], y));
            d.statics.push_back(Dot(col[4], y));
        }
    }
    return d;
}

PageDescription Gnss() {
    PageDescription d{"GNSS",
                      GnssConfigPage_Create,
                      GnssConfigPage_Refresh,
                      kConfigGnss,
                      "GNSS CONFIG",
                      0,
                      0,
                      {0, 35, 320, 50},
                      30,
                      {},
                      {},
                      {},
                      {}};
    d.captions = {{{0, 85, 320, 20}, "PPS CONTROL"}, {{0, 185, 320, 20}, "Elevation Mask"}};
    d.fields = {{0, 110, 320, 20}, {0, 210, 320, 20}};
    return d;
}

PageDescription Lband() {
    PageDescription d{"L-band",
                      LbandConfigPage_Create,
                      LbandConfigPage_Refresh,
                      kConfigLband,
                      "LBAND CONFIG",
                      0,
                      0,
                      {0, 35, 320, 50},
                      30,
                      {},
                      {},
                      {},
                      {}};
    d.captions = {{{0, 135, 320, 20}, "Tracking Mode"},
                  {{0, 185, 160, 20}, "Baud"},
                  {{160, 185, 160, 20}, "Frequency"}};
    // The leading "15" and the dot are fixed, so only six frequency digits can be edited. Digits 2
    // 5 0 0 0 0 read as 1525.0000 MHz.
    d.statics = {
        {Digit(164, 210), "1"}, {Digit(176, 210), "5"}, Dot(212, 210), {{272, 210, 48, 20}, "MHz"}};
    d.fields = {{0, 160, 320, 20}, {0, 210, 160, 20}};
    // Two digits before the dot at 212 and four after it, as fields 2 to 7.
    for (int x : {188, 200, 224, 236, 248, 260})
        d.fields.push_back(Digit(x, 210));
    return d;
}

PageDescription Msk() {
    PageDescription d{"MSK",
                      MskConfigPage_Create,
                      MskConfigPage_Refresh,
                      kConfigMsk,
                      "MSK CONFIG",
                      0,
                      0,
                      {0, 35, 320, 50},
                      30,
                      {},
                      {},
                      {},
                      {}};
    d.captions = {{{0, 135, 320, 20}, "Tracking Mode"}, {{0, 185, 320, 20}, "Frequency"}};
    d.fields = {{0, 160, 320, 20}, {0, 210, 320, 20}};
    return d;
}

// Built on the first call and then kept unchanged, so references into it stay valid for the rest
// of the run.
const std::vector<PageDescription>& Pages() {
    static const std::vector<PageDescription> pages = {Position(), Heading(), Ins(),
                                                       Gnss(),     Lband(),   Msk()};
    return pages;
}

// Looks a page up by its description name. An unknown name ends the whole test program, since
// there is no description to return a reference to.
const PageDescription& PageNamed(const std::string& name) {
    for (const PageDescription& d : Pages())
        if (name == d.name) return d;
    std::abort();
}

// ---- expected dump entries (the format of DumpPage)

std::string RectText(const Rect& r) {
    // Writes the rectangle as the dump does. It also lets tests compare two rectangles as strings,
    // with readable failure messages.
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h);
}

// Builds one label line exactly as dumped. The comparison is on whole strings, so spacing and
// quoting matter.
std::string LabelLine(const Rect& r, int font, const char* align, const char* theme,
                      const std::string& text) {
    return "Label " + RectText(r) + " font " + std::to_string(font) + " align " + align +
           " theme " + theme + " \"" + text + "\"";
}

// The page as built, before any refresh, as DumpBlocks gives it: every slot
// shows the empty text.
std::vector<std::string> ExpectedBlocks(const PageDescription& d) {
    std::vector<std::string> out;
    // Must stay first: the tree test fixes the background's place and accepts the rest in any
    // order.
    out.push_back(kBackgroundBlock);
    out.push_back(LabelLine(d.titleRect, d.titleFont, "1/1", "black", ""));
    // A caption is a panel with a label inside it, given as one block of two lines. The inner
    // label's position is relative to its panel, hence 0,0 with the panel's own size.
    for (const FixedText& c : d.captions)
        out.push_back("Panel " + RectText(c.r) + " theme caption\n  " +
                      LabelLine({0, 0, c.r.w, c.r.h}, 27, "1/1", "current", c.text));
    for (const FixedText& s : d.statics)
        out.push_back(LabelLine(s.r, 27, "1/0", "current", s.text));
    for (const Rect& f : d.fields)
        out.push_back(LabelLine(f, 27, "1/0", "current", ""));
    // Inactive labels still appear in the dump, marked by a suffix, so they are expected here
    // although ExpectedFrame leaves them out.
    for (const Rect& h : d.hidden)
        out.push_back(LabelLine(h, 27, "1/0", "current", "") + " inactive");
    return out;
}

// Right and bottom edges are exclusive, so rectangles that only touch don't overlap. Cells at x 32
// and 44, each 12 wide, give 44 < 44, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Rectangle of a dump line ("Label 12,160,12,20 ...").
Rect LineRect(const std::string& line) {
    // Reads the numbers after the first word, so it works for panels as well as labels. Numbers
    // that can't be read stay zero.
    Rect r{};
    const size_t at = line.find(' ');
    std::sscanf(line.c_str() + at + 1, "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// Tests open a page, set navigation and editing values, call the page's refresh, and only then
// inspect or draw it. Refresh has to come after the values, because it is what carries them into
// the labels.
class ReceiverConfigPages : public PageFixture {
  protected:
    // Builds a new page and makes it the current configuration screen. Editing values are left
    // alone, so each test sets those it depends on.
    Page* Open(const PageDescription& d) {
        Page* page = Build(d.create);
        navigation.configIndex = d.screen;
        return page;
    }

    // Where a label of rectangle r draws its text: centred horizontally,
    // top-aligned, moved by the page's layout offset.
    static DrawnText TextAt(const PageDescription& d, const Rect& r, const std::string& text,
                            int font = 27) {
        // The point is the middle of the top edge. A digit cell at x 32 on an unshifted page gives
        // 32 + 12 / 2 = 38.
        return {d.layoutX + r.x + r.w / 2, d.layoutY + r.y, font, text};
    }
    // Counterpart of TextAt for titles and caption bars, which are centred both ways. The heading
    // title gives x 3 + 0 + 160 = 163 and y -1 + 35 + 25 = 59.
    static DrawnText CentredAt(const PageDescription& d, const Rect& r, const std::string& text,
                               int font) {
        return {d.layoutX + r.x + r.w / 2, d.layoutY + r.y + r.h / 2, font, text};
    }

    // Everything the page draws when its fields show `fieldTexts`.
    static std::vector<DrawnText> ExpectedFrame(const PageDescription& d,
                                                const std::vector<std::string>& fieldTexts,
                                                const std::string& title) {
        // Hidden labels get no entry, so any text drawn for one makes the comparison fail.
        std::vector<DrawnText> out;
        out.push_back(CentredAt(d, d.titleRect, title, d.titleFont));
        for (const FixedText& c : d.captions)
            out.push_back(CentredAt(d, c.r, c.text, 27));
        for (const FixedText& s : d.statics)
            out.push_back(TextAt(d, s.r, s.text));
        // A field that shows nothing is still expected, as an entry with empty text. A list that
        // is too short throws from at(), while surplus texts would go unnoticed.
        for (size_t i = 0; i < d.fields.size(); ++i)
            out.push_back(TextAt(d, d.fields[i], fieldTexts.at(i)));
        return out;
    }

    // The texts of the second frame (sizes changed by the first update have
    // settled).
    std::vector<DrawnText> Shown(Page* page) {
        Draw(page);
        return Draw(page);
    }
};

// ---- widget trees

TEST_F(ReceiverConfigPages, WidgetTreesFollowTheLayoutTables) {
    for (const PageDescription& d : Pages()) {
        SCOPED_TRACE(d.name);
        Page* page = Open(d);
        Draw(page); // one update pass: heights settle as they will on screen
        EXPECT_EQ(page->layout.base.localX, d.layoutX);
        EXPECT_EQ(page->layout.base.localY, d.layoutY);

        EXPECT_TRUE(BackgroundFirstThenAnyOrder(DumpPage(page), ExpectedBlocks(d)));
    }
}

TEST_F(ReceiverConfigPages, NoTwoShownWidgetsOverlapBesidesTheBackground) {
    for (const PageDescription& d : Pages()) {
        SCOPED_TRACE(d.name);
        Page* page = Open(d);
        std::vector<std::string> entries = DumpBlocks(DumpPage(page));
        std::vector<Rect> shown;
        // Entry 0 is the background, which lies under everything else.
        for (size_t i = 1; i < entries.size(); ++i) {
            // Only the block's first line counts. The label inside a caption has panel-relative
            // coordinates and would wrongly seem to lie at the top left corner.
            const std::string first = entries[i].substr(0, entries[i].find('\n'));
            if (first.find(" inactive") == std::string::npos) shown.push_back(LineRect(first));
        }
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(Overlap(shown[a], shown[b]))
                    << RectText(shown[a]) << " and " << RectText(shown[b]);
    }
}

// ---- what the pages draw

struct FrameCase {
    const char* name;
    const char* page;
    // Sets the editing values, and the display state where mount points matter. It runs after the
    // page is built and before its refresh.
    std::function<void(DisplayState&)> setup;
    std::vector<std::string> fieldTexts; // field 0 first
};

// Caster texts with every character different, so that a label showing the
// wrong character of the text is caught.
std::vector<FrameCase> FrameCases() {
    std::vector<FrameCase> cases = {
        {"position, MSK source, third mount point",
         "position",
         [](DisplayState& s) {
             // The values hold source before format, while the fields show format first. Source 2
             // gives "MSK  " in field 1 and format 3 gives "RTCMV2" in field 0. The caster's dots
             // and colon have no field, so 17 of its 21 characters are expected.
             editorValues.position = {2, 3, "123.456.789.abc:vwxyz", 2};
             s.mountPointCount = 3;
             std::strcpy(s.mountPoints[2], "HARBOUR_WEST_7");
         },
         {"RTCMV2", "MSK  ", "1", "2", "3", "4", "5", "6", "7", "8",
          "9",      "a",     "b", "c", "v", "w", "x", "y", "z", "HARBOUR_WEST_7"}},
        {"position at start values",
         "position",
         [](DisplayState&) {
             // No case gives mount point 0 a name, so the last field reads "[NO DATA]". The
             // trailing blanks in "UHF  " are part of the text and are compared too.
             editorValues.position = {0, 0, "000.000.000.000:00000", 0};
         },
         {"RTCMV3", "UHF  ", "0", "0", "0", "0", "0", "0", "0", "0",
          "0",      "0",     "0", "0", "0", "0", "0", "0", "0", "[NO DATA]"}},
        {"heading +075.50",
         "heading",
         [](DisplayState&) { std::strcpy(editorValues.heading.row, "+075.50"); },
         {"+", "0", "7", "5", "5", "0"}},
        {"heading -123.45",
         "heading",
         [](DisplayState&) { std::strcpy(editorValues.heading.row, "-123.45"); },
         {"-", "1", "2", "3", "4", "5"}},
        {"GNSS NEG, mask 7",
         "GNSS",
         [](DisplayState&) {
             // The mask is a float but is drawn as a whole number padded to two characters, so 7.0
             // reads " 7".
             editorValues.gnss = {1, 7.0f};
         },
         {"NEG", " 7"}},
        {"GNSS OFF, mask 90",
         "GNSS",
         [](DisplayState&) {
             editorValues.gnss = {2, 90.0f};
         },
         {"OFF", "90"}},
        {"GNSS POS, mask 0",
         "GNSS",
         [](DisplayState&) {
             editorValues.gnss = {0, 0.0f};
         },
         {"POS", " 0"}},
        {"L-band manual 1525.0000",
         "L-band",
         [](DisplayState&) {
             // Mode, baud index, then the six digits that follow the fixed "15". Mode 1 reads
             // "MANUAL" and baud index 3 reads " 600".
             editorValues.lband = {1, 3, {2, 5, 0, 0, 0, 0}};
         },
         {"MANUAL", " 600", "2", "5", "0", "0", "0", "0"}},
        {"L-band auto 1543.9876",
         "L-band",
         [](DisplayState&) {
             editorValues.lband = {0, 0, {4, 3, 9, 8, 7, 6}};
         },
         {" AUTO ", "4800", "4", "3", "9", "8", "7", "6"}},
        {"MSK auto 283.5",
         "MSK",
         [](DisplayState&) {
             // The frequency is held in tenths of a kilohertz: 2835 reads "283.5kHz".
             editorValues.msk = {0, 2835};
         },
         {" AUTO ", "283.5kHz"}},
        {"MSK manual 325.0",
         "MSK",
         [](DisplayState&) {
             editorValues.msk = {1, 3250};
         },
         {"MANUAL", "325.0kHz"}},
    };

    // INS: every value distinct; the rotation row's third decimal is never shown.
    static const char* const kInsRows[kInsOffsetCount] = {
        "+001.234", "-012.345", "+023.456", "-034.567", "+045.678", "-056.789",
        "+178.125", "-090.506", "+000.997", "-100.000", "+067.891", "-078.912"};
    // The field texts are left empty here and derived from the same strings below. The lambda
    // needs no capture because kInsRows is static.
    FrameCase ins{"INS, four rows",
                  "INS",
                  [](DisplayState&) {
                      for (int i = 0; i < kInsOffsetCount; ++i)
                          std::strcpy(editorValues.ins.rows[i], kInsRows[i]);
                  },
                  {}};
    for (int v = 0; v < kInsOffsetCount; ++v) {
        // Three values make a row, so values 6 to 8 are the rotation row.
        const bool rotation = v / 3 == kInsRotationRow;
        // Follows the order in which Ins() adds its fields, leaving out the dot at index 4. For
        // "+178.125" in the rotation row the texts are +, 1, 7, 8, 1 and 2.
        for (int c : {0, 1, 2, 3, 5, 6, 7}) {
            if (c == 7 && rotation) continue;
            ins.fieldTexts.push_back(std::string(1, kInsRows[v][c]));
        }
    }
    cases.push_back(ins);
    return cases;
}

TEST_F(ReceiverConfigPages, DrawTheEditingValuesInTheirFields) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        const PageDescription& d = PageNamed(c.page);
        // Checked first because ExpectedFrame ignores surplus texts and throws when there are too
        // few.
        ASSERT_EQ(c.fieldTexts.size(), d.fields.size());
        Page* page = Open(d);
        c.setup(state);
        d.refresh(page, state);
        // Both sides are sorted, so the order of drawing is not tested, only text, position and
        // font.
        EXPECT_EQ(Sorted(Shown(page)), Sorted(ExpectedFrame(d, c.fieldTexts, d.title)));
    }
}

TEST_F(ReceiverConfigPages, RotationValuesShowTwoDecimalsAndTheOthersThree) {
    const PageDescription& d = PageNamed("INS");
    Page* page = Open(d);
    // The 9 occurs only as the third decimal, so finding a "9" in a row shows that this decimal
    // was drawn.
    for (int i = 0; i < kInsOffsetCount; ++i)
        std::strcpy(editorValues.ins.rows[i], "+012.789");
    d.refresh(page, state);
    const std::vector<DrawnText> texts = Shown(page);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        for (const auto& col : kInsColumns) {
            // Counts a "9" at the centre of the last column, 6 being half a cell. The row's y
            // needs no offset because this page's layoutY is 0.
            int nines = 0;
            for (const DrawnText& t : texts)
                if (t.text == "9" && t.y == kInsRowY[row] && t.x == d.layoutX + col[7] + 6) ++nines;
            EXPECT_EQ(nines, row == kInsRotationRow ? 0 : 1);
        }
    }
}

// ---- focus and edit mode

TEST_F(ReceiverConfigPages, OnlyTheFocusedFieldIsGreenInAndOutOfEditMode) {
    for (const PageDescription& d : Pages()) {
        Page* page = Open(d);
        // Editing must not change which field is marked, so each field is tried in both modes on
        // the same page.
        for (uint8_t edit : {0, 1}) {
            navigation.editMode = edit;
            for (size_t field = 0; field < d.fields.size(); ++field) {
                SCOPED_TRACE(std::string(d.name) + " field " + std::to_string(field) +
                             (edit ? " editing" : ""));
                navigation.focusIndex[d.screen] = static_cast<int>(field);
                d.refresh(page, state);
                const std::vector<std::string> green = SelectedLines(page);
                // Stops the test here on failure, since the next check reads the first entry. The
                // count also shows that the previously focused field lost its green.
                ASSERT_EQ(green.size(), 1u);
                EXPECT_EQ(RectText(LineRect(green[0])), RectText(d.fields[field]));
            }
        }
    }
}

TEST_F(ReceiverConfigPages, TitleReadsEditModeWhileEditing) {
    for (const PageDescription& d : Pages()) {
        SCOPED_TRACE(d.name);
        Page* page = Open(d);
        // Only the position and font are used; the text is left empty.
        const DrawnText titleAt = CentredAt(d, d.titleRect, "", d.titleFont);
        // The second 0 checks that leaving edit mode brings the page's own title back.
        for (uint8_t edit : {0, 1, 0}) {
            navigation.editMode = edit;
            d.refresh(page, state);
            std::vector<std::string> atTitle;
            for (const DrawnText& t : Shown(page))
                if (t.x == titleAt.x && t.y == titleAt.y && t.font == titleAt.font)
                    atTitle.push_back(t.text);
            // Comparing the whole list also fails if the title is missing or drawn twice.
            EXPECT_EQ(atTitle, std::vector<std::string>{edit ? " EDIT MODE < > " : d.title});
        }
    }
}

TEST_F(ReceiverConfigPages, HeadingUnitsFocusGreensOneDigitAndNeverTheDot) {
    const PageDescription& d = PageNamed("heading");
    Page* page = Open(d);
    std::strcpy(editorValues.heading.row, "+075.50");
    // Field 3 is the units digit, the first 5 of "+075.50". The dot beside it has no field number,
    // so index 4 would be the decimal after it.
    navigation.focusIndex[kConfigHeading] = 3;
    d.refresh(page, state);
    const std::string dump = DumpPage(page);
    // Dump coordinates leave out the layout offset, so x is 154 here although the digit is drawn
    // from 157.
    EXPECT_NE(dump.find("Label 154,110,12,20 font 27 align 1/0 theme selected \"5\""),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Label 166,110,12,20 font 27 align 1/0 theme current \".\""),
              std::string::npos)
        << dump;
}

// ---- refresh guards

TEST_F(ReceiverConfigPages, HiddenPageIsLeftAsItWas) {
    for (const PageDescription& d : Pages()) {
        SCOPED_TRACE(d.name);
        Page* page = Open(d);
        // Switching off the root is what makes the page hidden; its labels still exist and can be
        // read.
        Widget_SetActive(&page->root, false);
        // The page has not been refreshed yet, so its slots are still empty and any value written
        // by the refresh would show up as a difference.
        const std::vector<std::string> before = SlotTexts(page);
        // With a valid focus, a refresh that did not stop early would turn field 0 green.
        navigation.focusIndex[d.screen] = 0;
        std::strcpy(editorValues.heading.row, "+075.50");
        editorValues.gnss.elevationMask = 15.0f;
        editorValues.msk.frequencyTenths = 3000;
        d.refresh(page, state);
        EXPECT_EQ(SlotTexts(page), before);
        EXPECT_EQ(SelectedLines(page), std::vector<std::string>{});
    }
}

// Values outside their lists or the mount point table show nothing instead
// of reading past the end.
TEST_F(ReceiverConfigPages, IndexesOutsideTheirListsShowNothing) {
    struct Case {
        const char* page;
        std::function<void()> setup;
        std::vector<std::string> fieldTexts;
    } cases[] = {
        {"position",
         [] {
             // Source is too high and format negative. The capacity is the first index past the
             // mount point table. The caster digits must still be drawn.
             editorValues.position = {4, -1, "000.000.000.000:00000", kMountPointCapacity};
         },
         {"",  "",  "0", "0", "0", "0", "0", "0", "0", "0",
          "0", "0", "0", "0", "0", "0", "0", "0", "0", ""}},
        {"position",
         [] {
             // The same fields with the directions swapped, so source, format and mount point are
             // each tried below and above their range.
             editorValues.position = {-1, 4, "000.000.000.000:00000", -1};
         },
         {"",  "",  "0", "0", "0", "0", "0", "0", "0", "0",
          "0", "0", "0", "0", "0", "0", "0", "0", "0", ""}},
        {"GNSS",
         [] {
             // The list has three entries, POS, NEG and OFF, so 3 is the first index past it. The
             // mask must not be affected.
             editorValues.gnss = {3, 5.0f};
         },
         {"", " 5"}},
        {"L-band",
         [] {
             // Only the baud index is out of range; the mode and the digits are still shown.
             editorValues.lband = {1, 4, {3, 0, 0, 0, 0, 0}};
         },
         {"MANUAL", "", "3", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const PageDescription& d = PageNamed(c.page);
        Page* page = Open(d);
        c.setup();
        d.refresh(page, state);
        EXPECT_EQ(Sorted(Shown(page)), Sorted(ExpectedFrame(d, c.fieldTexts, d.title)));
    }
}

TEST_F(ReceiverConfigPages, ShorterCasterTextLeavesNoDigitsOfTheLongerOne) {
    const PageDescription& d = PageNamed("position");
    Page* page = Open(d);
    editorValues.position = {1, 0, "198.051.100.027:02101", 0};
    d.refresh(page, state);
    // Overwrites only the start of the text. The old characters from index 8 on stay in the array
    // behind the new terminator, so a refresh that read by index without stopping there would show
    // them.
    std::strcpy(editorValues.position.caster, "010.002");
    d.refresh(page, state);
    // Format and source come first, then the six digits of "010.002"; its dot falls on a fixed
    // label.
    std::vector<std::string> fields = {"RTCMV3", "GSM  ", "0", "1", "0", "0", "0", "2"};
    // Leaves the other caster fields empty, up to but not including the last field, which is the
    // mount point added next.
    fields.resize(d.fields.size() - 1, "");
    fields.push_back("[NO DATA]");
    EXPECT_EQ(Sorted(Shown(page)), Sorted(ExpectedFrame(d, fields, d.title)));
}

// ---- rendered pictures

// The focused field's text is the only green on the picture, and it lies
// inside that field's box.  MARLUNE_PAGE_PNG_DIR keeps the pictures.
TEST_F(ReceiverConfigPages, RenderedGreenStaysInsideTheFocusedField) {
    struct Shot {
        const char* page;
        int focus;
        std::function<void()> setup;
    } shots[] = {
        {"position", 10,
         [] {
             // Field 10 is the ninth address digit, the 3 that ends "113".
             editorValues.position = {1, 2, "203.000.113.042:02101", 0};
         }},
        {"heading", 4, [] { std::strcpy(editorValues.heading.row, "+075.50"); }},
        {"INS", 44,
         [] {
             // Field 44 is the third cell of the first rotation value, whose index is 6. Even
             // indexes get "+088.888", so the marked character is an 8.
             for (int i = 0; i < kInsOffsetCount; ++i)
                 std::strcpy(editorValues.ins.rows[i], i % 2 ? "-100.000" : "+088.888");
         }},
        {"GNSS", 1,
         [] {
             editorValues.gnss = {0, 10.0f};
         }},
        {"L-band", 5,
         [] {
             // Field 5 is the fourth editable digit, the second 0 after the dot in 1559.0000.
             editorValues.lband = {1, 2, {5, 9, 0, 0, 0, 0}};
         }},
        {"MSK", 1,
         [] {
             editorValues.msk = {1, 3105};
         }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.page);
        const PageDescription& d = PageNamed(s.page);
        Page* page = Open(d);
        s.setup();
        navigation.focusIndex[d.screen] = s.focus;
        d.refresh(page, state);
        const simrender::Frame& frame = RenderFrame({page}, std::string("config_") + d.name);
        const Rect f = d.fields[size_t(s.focus)];
        // The picture is in screen coordinates, so the layout offset is added. Heading field 4
        // moves from 178,110 to 181,109.
        const Rect box{d.layoutX + f.x, d.layoutY + f.y, f.w, f.h};
        // Each green pixel is tested as a 1 by 1 rectangle against the box, and its right and
        // bottom edges count as outside.
        int inside = 0, outside = 0;
        for (int y = 0; y < simrender::kFrameHeight; ++y)
            for (int x = 0; x < simrender::kFrameWidth; ++x) {
                const uint32_t rgb = simrender::Frame_Rgb(frame, x, y);
                const int r = int(rgb >> 16), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
                // A pixel counts as green only if green leads both red and blue by at least 60.
                // White and grey have equal channels and are skipped, as are faint edge pixels.
                if (g < r + 60 || g < b + 60) continue;
                (Overlap(box, {x, y, 1, 1}) ? inside : outside) += 1;
            }
        // Without this check, a picture with no green at all would pass.
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
