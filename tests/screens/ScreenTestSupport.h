// Test support for the pages: a page built on the chip model and drawn
// through its update and render passes, the texts the chip received, and a
// readable dump of a page's widget tree.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ChipFixture.h"
#include "ColorPanel.h"
#include "DisplayState.h"
#include "FontHeights.h"
#include "FrameLoop.h"
#include "GpuAlloc.h"
#include "Image.h"
#include "KindIds.h"
#include "Label.h"
#include "Page.h"
#include "Panel.h"
#include "ScreenThemes.h"
#include "StatusState.h"

// One CMD_TEXT as the chip decoded it.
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
        GpuAlloc_Init(GpuAlloc_Instance());
        Bitmap_ResetHandles();
        Theme_SetCurrent(nullptr);
        // Start values, as after connecting.
        StatusState_Reset();
        state = liveState;
        Clear();
    }
    void TearDown() override {
        FramePhase_Set(FRAME_PHASE_IDLE);
        ChipFixture::TearDown();
    }

    // Builds a page as the application does: constructor, root of full-screen
    // size, started and active.
    Page* Build(Page* (*create)()) {
        Page* page = create();
        page->root.owner = this;
        page->root.flags |= WIDGET_ROOT;
        Widget_SetGlobalRect(&page->root, 0, 0, 320, 240);
        Widget_Start(&page->root);
        Widget_SetActive(&page->root, true);
        return page;
    }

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

    // CMD_TEXT commands of the frame being built, in drawing order.
    std::vector<DrawnText> Texts() const {
        std::vector<DrawnText> out;
        for (const CoLogEntry* e : Commands(0xFFFFFF0C))
            out.push_back({int(e->args[0]), int(e->args[1]), int(e->args[2]), e->text});
        return out;
    }

    // The first drawn text equal to `text`, or a text with x = -1.
    DrawnText Find(const std::vector<DrawnText>& texts, const std::string& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text) return t;
        return {-1, -1, -1, text};
    }

    DisplayState state{};
};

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
    std::snprintf(rect, sizeof rect, "%d,%d,%d,%d", w->localX, w->localY, w->localWidth, w->localHeight);
    void* owner = w->owner;
    switch (w->kind) {
        case KIND_LABEL: {
            const Label* l = reinterpret_cast<const Label*>(w);
            std::snprintf(line, sizeof line, "Label %s font %d align %d/%d theme %s \"%s\"", rect, l->font(owner),
                          l->horizontalAlignment(owner), l->verticalAlignment(owner),
                          ThemeName(Theme_OrCurrent(l->theme(owner)) == Theme_Current() && l->theme(owner) != &blackTheme
                                        ? nullptr
                                        : l->theme(owner))
                              .c_str(),
                          l->text(owner));
            break;
        }
        case KIND_PANEL: {
            const Panel* p = reinterpret_cast<const Panel*>(w);
            std::snprintf(line, sizeof line, "Panel %s theme %s", rect, ThemeName(p->theme(owner)).c_str());
            break;
        }
        case KIND_IMAGE: {
            const Image* i = reinterpret_cast<const Image*>(w);
            BitmapCell cell = i->bitmap(owner);
            std::snprintf(line, sizeof line, "Image %s scaling %d bitmap %s", rect, i->scaling,
                          cell.info && cell.info->file ? cell.info->file : "none");
            break;
        }
        case KIND_COLOR_PANEL: {
            const ColorPanel* c = reinterpret_cast<const ColorPanel*>(w);
            std::snprintf(line, sizeof line, "ColorPanel %s colour %08X radius %d", rect, c->colour(owner),
                          c->radius(owner));
            break;
        }
        case KIND_FIXED_LAYOUT: std::snprintf(line, sizeof line, "FixedLayout %s", rect); break;
        default: std::snprintf(line, sizeof line, "Widget %s", rect); break;
    }
    *out += head + line + (Widget_Has(w, WIDGET_ACTIVE) ? "" : " inactive") + "\n";
    // The panel's own content layout is an implementation detail: show its children.
    for (const Widget* c = w->firstChild; c; c = c->next) {
        if (w->kind == KIND_PANEL && c->kind == KIND_FIXED_LAYOUT && c->owner == w) {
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
