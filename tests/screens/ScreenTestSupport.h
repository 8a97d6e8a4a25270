// Test support for the pages: a page built on the chip model and drawn
// through its update and render passes, the texts the chip received, whole
// rendered frames, and a readable dump of a page's widget tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ChipFixture.h"
#include "CoCmd.h"
#include "ColorPanel.h"
#include "DisplayState.h"
#include "DlWords.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "GpuAlloc.h"
#include "Image.h"
#include "KindIds.h"
#include "Label.h"
#include "Page.h"
#include "Panel.h"
#include "PngWriter.h"
#include "ResetForTest.h"
#include "ScreenThemes.h"
#include "StatusState.h"
#include "Theme.h"
#include "UiReset.h"

// One CMD_TEXT as the chip decoded it, with the ROM font its handle was bound
// to.
struct DrawnText {
    int x, y, font;
    std::string text;
    bool operator==(const DrawnText& o) const {
        return x == o.x && y == o.y && font == o.font && text == o.text;
    }
};

inline void PrintTo(const DrawnText& t, std::ostream* os) {
    *os << "{" << t.x << ", " << t.y << ", " << t.font << ", \"" << t.text << "\"}";
}

class PageFixture : public ChipFixture {
  protected:
    void SetUp() override {
        ChipFixture::SetUp();
        FontHeights_Load(&hal);
        ResetState();
        // Handles 16..31 start as the ROM fonts of the same number.
        for (int h = 0; h < kHandles; ++h)
            romFontOfHandle[h] = h >= 16 ? h : -1;
        Clear();
    }
    void TearDown() override {
        FramePhase_Set(FRAME_PHASE_IDLE);
        for (Page* page : builtPages)
            Page_Destroy(page);
        builtPages.clear();
        ChipFixture::TearDown();
    }

    void ResetLayers() override {
        Ui_ResetForTest();
        AppCore_ResetForTest();
    }

    // Application state as at program start, then the state record's start
    // values as after connecting.
    void ResetState() {
        AppCore_ResetForTest();
        StatusState_Reset();
        state = liveState;
    }

    // Builds a page as the application does: constructor, root of full-screen
    // size, started and active.
    Page* Build(Page* (*create)()) {
        Page* page = create();
        page->root.owner = this;
        page->root.flags |= kWidgetRoot;
        Widget_SetGlobalRect(&page->root, 0, 0, 320, 240);
        Widget_Start(&page->root);
        Widget_SetActive(&page->root, true);
        builtPages.push_back(page);
        return page;
    }

    std::vector<Page*> builtPages; // destroyed after the test

    // One frame of the page: update, then render.  Returns the texts drawn.
    std::vector<DrawnText> Draw(Page* page) {
        Clear();
        Gfx_SetFrameCounter(Gfx_FrameCounter() + 1);
        Dl_Reset();
        FramePhase_Set(FRAME_PHASE_UPDATE);
        Widget_Update(&page->root);
        FramePhase_Set(FRAME_PHASE_RENDER);
        testing::internal::CaptureStdout();
        Widget_Render(&page->root);
        testing::internal::GetCapturedStdout();
        FramePhase_Set(FRAME_PHASE_IDLE);
        return Texts();
    }

    // CMD_TEXT commands of the frame being built, in drawing order.  The font
    // is the ROM font that CMD_ROMFONT bound the handle to (in this frame or
    // an earlier one), -1 for a handle never bound.
    std::vector<DrawnText> Texts() {
        std::vector<DrawnText> out;
        for (const CoLogEntry& e : Frame().entries) {
            if (e.isDisplayList) continue;
            if (e.word == CMD_ROMFONT) {
                NoteFont(e);
            } else if (e.word == CMD_TEXT) {
                out.push_back({int(e.args[0]), int(e.args[1]), RomFont(e.args[2]), e.text});
            }
        }
        return out;
    }

    // The first drawn text equal to `text`, or a text with x = -1.
    DrawnText Find(const std::vector<DrawnText>& texts, const std::string& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text) return t;
        return {-1, -1, -1, text};
    }

    // The folder for rendered pictures, or null.
    static const char* PictureDir() { return std::getenv("MARLUNE_PAGE_PNG_DIR"); }

    // One whole frame of the pages (first page drawn first) as the frame loop
    // sends it, swapped so that the chip model renders it; clearRgb shows
    // where nothing is drawn.  Handles are bound afresh so that their set-up
    // is part of this list, not of an earlier Draw() that never reached the
    // screen.  The picture is also written to PictureDir()/<name>.png when
    // that is set.
    const simrender::Frame& RenderFrame(std::initializer_list<Page*> pages, const std::string& name,
                                        uint32_t clearRgb = Theme_ClearColor()) {
        Clear();
        Gfx_SetFrameCounter(Gfx_FrameCounter() + 1);
        Bitmap_ResetHandles();
        Dl_Reset();
        FramePhase_Set(FRAME_PHASE_UPDATE);
        for (Page* p : pages)
            Widget_Update(&p->root);
        FramePhase_Set(FRAME_PHASE_RENDER);
        CoCmd_DlStart();
        Gfx_EmitDl(dl::ClearColorRgb(clearRgb));
        Gfx_EmitDl(dl::Clear(1, 1, 1));
        testing::internal::CaptureStdout();
        for (Page* p : pages)
            Widget_Render(&p->root);
        testing::internal::GetCapturedStdout();
        Gfx_EmitDl(dl::Display());
        CoCmd_Swap();
        Hal_WaitCmdIdle(&hal);
        FramePhase_Set(FRAME_PHASE_IDLE);
        Dl_Reset();
        // Later Draw() calls reuse the handles bound here.
        if (!chip->Frames().empty())
            for (const CoLogEntry* e : chip->Frames().back().Commands(CMD_ROMFONT))
                NoteFont(*e);
        const simrender::Frame& frame = ChipDraw_LastFrame(*chip);
        if (const char* dir = PictureDir()) {
            const std::string path = std::string(dir) + "/" + name + ".png";
            EXPECT_TRUE(simrender::Png_WriteFrame(frame, path.c_str())) << path;
        }
        return frame;
    }

    DisplayState state{};

  private:
    void NoteFont(const CoLogEntry& romFont) {
        const int64_t handle = romFont.args[0];
        if (handle >= 0 && handle < kHandles) romFontOfHandle[handle] = int(romFont.args[1]);
    }
    int RomFont(int64_t handle) const {
        return handle >= 0 && handle < kHandles ? romFontOfHandle[handle] : -1;
    }

    static constexpr int kHandles = 32;
    int romFontOfHandle[kHandles];
};

// The texts ordered by y, then x, then text.
inline std::vector<DrawnText> Sorted(std::vector<DrawnText> texts) {
    std::sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) {
        if (a.y != b.y) return a.y < b.y;
        if (a.x != b.x) return a.x < b.x;
        return a.text < b.text;
    });
    return texts;
}

// A failure naming `what` and listing the drawn texts.
inline testing::AssertionResult NotDrawn(const std::vector<DrawnText>& texts,
                                         const std::string& what) {
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << what << " not drawn; drawn:";
    for (const DrawnText& t : texts)
        failure << " " << testing::PrintToString(t);
    return failure;
}

// `want` among the drawn texts (exact position, font and text).
inline testing::AssertionResult Drawn(const std::vector<DrawnText>& texts, const DrawnText& want) {
    if (std::find(texts.begin(), texts.end(), want) != texts.end())
        return testing::AssertionSuccess();
    return NotDrawn(texts, testing::PrintToString(want));
}

// Some drawn text equal to `text`, wherever and in whatever font.
inline testing::AssertionResult Drawn(const std::vector<DrawnText>& texts,
                                      const std::string& text) {
    for (const DrawnText& t : texts)
        if (t.text == text) return testing::AssertionSuccess() << "\"" << text << "\" drawn";
    return NotDrawn(texts, "\"" + text + "\"");
}

// Bounded like the status fields: at most N - 1 characters.
template <size_t N> void SetText(char (&dest)[N], const char* text) {
    size_t n = 0;
    for (; n + 1 < N && text[n]; ++n)
        dest[n] = text[n];
    dest[n] = '\0';
}

// The file of a bitmap cell, "none" without one.
inline std::string BitmapFile(const BitmapCell& cell) {
    return cell.info && cell.info->file ? cell.info->file : "none";
}

// The texts of every slot of the page, slot 0 first.
inline std::vector<std::string> SlotTexts(const Page* page) {
    std::vector<std::string> out;
    for (int slot = 0; slot < page->textSlotCount; ++slot)
        out.emplace_back(Page_Text(page, slot));
    return out;
}

// Colours of rendered pages.
constexpr uint32_t kCaptionFace = 0x323242;
constexpr uint32_t kBlack = 0x000000;

// One line per widget, children indented under their parent, in child order
// (first child first = drawn first):
//   Label 48,35,270,50 font 30 align 1/1 theme black "POSITION STATUS"
//   Panel 0,85,320,20 theme caption
//   Image 8,40,40,40 scaling 1
// Rectangles are local (relative to the parent layout); inactive widgets end
// in " inactive".
inline std::string ThemeName(const Theme* t) {
    if (t == &blackTheme) return "black";
    if (t == &captionTheme) return "caption";
    if (t == &selectedTheme) return "selected";
    return "current";
}

inline void DumpWidget(const Widget* w, int depth, std::string* out) {
    char line[256];
    std::string head(size_t(depth) * 2, ' ');
    char rect[64];
    std::snprintf(rect, sizeof rect, "%d,%d,%d,%d", w->localX, w->localY, w->localWidth,
                  w->localHeight);
    void* owner = w->owner;
    switch (w->kind) {
    case kKindLabel: {
        const Label* l = reinterpret_cast<const Label*>(w);
        std::snprintf(line, sizeof line, "Label %s font %d align %d/%d theme %s \"%s\"", rect,
                      l->font(owner), l->horizontalAlignment(owner), l->verticalAlignment(owner),
                      ThemeName(Theme_OrCurrent(l->theme(owner)) == Theme_Current() &&
                                        l->theme(owner) != &blackTheme
                                    ? nullptr
                                    : l->theme(owner))
                          .c_str(),
                      l->text(owner));
        break;
    }
    case kKindPanel: {
        const Panel* p = reinterpret_cast<const Panel*>(w);
        std::snprintf(line, sizeof line, "Panel %s theme %s", rect,
                      ThemeName(p->theme(owner)).c_str());
        break;
    }
    case kKindImage: {
        const Image* i = reinterpret_cast<const Image*>(w);
        BitmapCell cell = i->bitmap(owner);
        std::snprintf(line, sizeof line, "Image %s scaling %d bitmap %s", rect, i->scaling,
                      BitmapFile(cell).c_str());
        break;
    }
    case kKindColorPanel: {
        const ColorPanel* c = reinterpret_cast<const ColorPanel*>(w);
        std::snprintf(line, sizeof line, "ColorPanel %s colour %08X radius %d", rect,
                      c->colour(owner), c->radius(owner));
        break;
    }
    case kKindFixedLayout:
        std::snprintf(line, sizeof line, "FixedLayout %s", rect);
        break;
    default:
        std::snprintf(line, sizeof line, "Widget %s", rect);
        break;
    }
    *out += head + line + (Widget_Has(w, kWidgetActive) ? "" : " inactive") + "\n";
    // The panel's own content layout is an implementation detail: show its children.
    for (const Widget* c = w->firstChild; c; c = c->next) {
        if (w->kind == kKindPanel && c->kind == kKindFixedLayout && c->owner == w) {
            for (const Widget* g = c->firstChild; g; g = g->next)
                DumpWidget(g, depth + 1, out);
        } else {
            DumpWidget(c, depth + 1, out);
        }
    }
}

// The page's layout children, drawn-first first.
inline std::string DumpPage(const Page* page) {
    std::string out;
    for (const Widget* c = page->layout.base.firstChild; c; c = c->next)
        DumpWidget(c, 0, &out);
    return out;
}

// The top-level widgets of a dump, each with its indented lines below it
// ("\n" between lines, none at the end); empty lines are skipped.
inline std::vector<std::string> DumpBlocks(const std::string& dump) {
    std::vector<std::string> blocks;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == ' ' && !blocks.empty()) {
            blocks.back() += "\n" + line;
        } else {
            blocks.push_back(line);
        }
    }
    return blocks;
}

// The full-screen background of the pages, as DumpBlocks gives it.
inline const char kBackgroundBlock[] = "Panel 0,0,320,240 theme black";

// A page's dump against the expected blocks, the background among them: the
// background is drawn first, the others in any order.
inline testing::AssertionResult BackgroundFirstThenAnyOrder(const std::string& dump,
                                                            std::vector<std::string> expected) {
    std::vector<std::string> built = DumpBlocks(dump);
    std::string why;
    if (built.empty() || built.front() != kBackgroundBlock)
        why += "not the background drawn first but: " +
               (built.empty() ? std::string("nothing") : built.front()) + "\n";
    std::sort(built.begin(), built.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), built.begin(), built.end(),
                        std::back_inserter(missing));
    std::set_difference(built.begin(), built.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    for (const std::string& b : missing)
        why += "missing: " + b + "\n";
    for (const std::string& b : extra)
        why += "not expected: " + b + "\n";
    if (why.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << why << "dump:\n" << dump;
}

// Dump lines, indentation removed, of the widgets drawn with the selected
// theme.
inline std::vector<std::string> SelectedLines(const Page* page) {
    std::vector<std::string> out;
    std::istringstream in(DumpPage(page));
    std::string line;
    while (std::getline(in, line))
        if (line.find(" theme selected") != std::string::npos)
            out.push_back(line.substr(line.find_first_not_of(' ')));
    return out;
}
