/*
 * Turns a PageTable into a tree of widgets and gives the screens calls to change what it shows.
 * Page_Create numbers the text slots, allocates the arrays once and has BuildPart make one widget
 * per row under a common layout. Widgets hold callbacks instead of values: a label's getter looks
 * in the page's slot arrays, so a setter only swaps a pointer and, in Page_SetText, runs the
 * label's update. Slots and row indexes are separate numberings, and callers have to pass the one
 * each call expects.
 */
#include "Page.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "ScreenThemes.h"

namespace {

Page* Owner(void* owner) {
    return static_cast<Page*>(owner);
}

// Property callbacks take only the owner (the page), so the slot number is
// part of the function: one instance per slot.
template <int N> const char* TextOfSlot(void* owner) {
    return Owner(owner)->textSlots[N];
}
template <int N> const Theme* ThemeOfSlot(void* owner) {
    return Owner(owner)->themeSlots[N];
}
template <int N> BitmapCell CellOfSlot(void* owner) {
    return Owner(owner)->iconCells[N];
}

// Expands the sequence into an array of function pointers, so a slot number known only at run time
// picks a compiled instance: entry 5 is TextOfSlot<5>.
template <int... N> constexpr auto TextGetters(std::integer_sequence<int, N...>) {
    return std::array<const char* (*)(void*), sizeof...(N)>{TextOfSlot<N>...};
}
template <int... N> constexpr auto ThemeGetters(std::integer_sequence<int, N...>) {
    return std::array<const Theme* (*)(void*), sizeof...(N)>{ThemeOfSlot<N>...};
}
template <int... N> constexpr auto CellGetters(std::integer_sequence<int, N...>) {
    return std::array<BitmapCell (*)(void*), sizeof...(N)>{CellOfSlot<N>...};
}

// These arrays have exactly kPageMaxTextSlots entries, which is why Page_Create aborts on a table
// that needs more slots.
constexpr auto kTextGetters = TextGetters(std::make_integer_sequence<int, kPageMaxTextSlots>{});
constexpr auto kThemeGetters = ThemeGetters(std::make_integer_sequence<int, kPageMaxTextSlots>{});
constexpr auto kCellGetters = CellGetters(std::make_integer_sequence<int, kPageMaxIconCells>{});

template <int F> int FontOf(void*) {
    return F;
}

// A font getter receives only the owner, so each font number needs its own instance. Numbers
// without a case fall back to 27.
int (*FontGetter(int font))(void*) {
    switch (font) {
    case 26:
        return FontOf<26>;
    case 28:
        return FontOf<28>;
    case 29:
        return FontOf<29>;
    case 30:
        return FontOf<30>;
    default:
        return FontOf<27>;
    }
}

int Left(void*) {
    return 0;
}
int Centre(void*) {
    return 1;
}
int Right(void*) {
    return 2;
}
int Top(void*) {
    return 0;
}
int RadiusOne(void*) {
    return 1;
}
uint32_t OpaqueWhite(void*) {
    return 0xFFFFFFFF;
}
const Theme* TitleColours(void*) {
    return ScreenTheme_For(ScreenRole::PageTitle);
}
const Theme* BackgroundColours(void*) {
    return ScreenTheme_For(ScreenRole::PageBackground);
}
const Theme* CaptionColours(void*) {
    return ScreenTheme_For(ScreenRole::CaptionBar);
}

void SetRect(Widget* w, const PageRow& r) {
    w->localX = r.x;
    w->localY = r.y;
    w->localWidth = r.w;
    w->localHeight = r.h;
}

// Decides which rows get a text slot. A new kind that builds a label has to be listed here, or its
// textSlot stays -1 and InitLabel would index the getters with it.
bool HasText(const PageRow& r) {
    switch (r.kind) {
    case PartKind::Title:
    case PartKind::Caption:
    case PartKind::Value:
    case PartKind::Field:
    case PartKind::Static:
    case PartKind::Text:
        return true;
    default:
        return false;
    }
}

// Sets what all labels share, centred across and aligned to the top. Callers override the theme or
// alignment afterwards, so this has to run first.
void InitLabel(Label* label, Page* page, const PageRow& r, int slot) {
    Label_Init(label);
    label->base.owner = page;
    label->base.flags |= kWidgetActive;
    SetRect(&label->base, r);
    label->font = FontGetter(r.font);
    label->text = kTextGetters[static_cast<size_t>(slot)];
    label->horizontalAlignment = Centre;
    label->verticalAlignment = Top;
}

// Builds the union member that fits the row's kind. For rows with text, part->textSlot has to be
// set beforehand, since it selects the getters.
void BuildPart(Page* page, PagePart* part, const PageRow& r) {
    Widget* widget = nullptr;
    switch (r.kind) {
    case PartKind::Title:
        InitLabel(&part->label, page, r, part->textSlot);
        part->label.flags = 0;
        part->label.theme = TitleColours;
        part->label.verticalAlignment = Centre;
        widget = &part->label.base;
        break;
    case PartKind::Value:
    case PartKind::Static:
        InitLabel(&part->label, page, r, part->textSlot);
        widget = &part->label.base;
        break;
    case PartKind::Field:
        InitLabel(&part->label, page, r, part->textSlot);
        part->label.theme = kThemeGetters[static_cast<size_t>(part->textSlot)];
        widget = &part->label.base;
        break;
    case PartKind::Text:
        InitLabel(&part->label, page, r, part->textSlot);
        if (r.options & kRowAlignLeft) part->label.horizontalAlignment = Left;
        if (r.options & kRowAlignRight) part->label.horizontalAlignment = Right;
        if (r.options & kRowCentreV) part->label.verticalAlignment = Centre;
        widget = &part->label.base;
        break;
    case PartKind::Caption: {
        Panel_Init(&part->panel);
        part->panel.base.owner = page;
        part->panel.base.flags |= kWidgetActive;
        SetRect(&part->panel.base, r);
        part->panel.theme = CaptionColours;
        // The label is a child of the bar and is placed relative to it, so it gets a copy of the
        // row with the origin at zero.
        PageRow inner = r;
        inner.x = 0;
        inner.y = 0;
        InitLabel(&part->caption, page, inner, part->textSlot);
        // The panel gives its label the whole bar, whatever the font's height.
        part->caption.flags = 0;
        part->caption.verticalAlignment = Centre;
        Widget_AttachFirst(&part->caption.base, &part->panel.base);
        widget = &part->panel.base;
        break;
    }
    case PartKind::StatusIcon:
    case PartKind::Picture:
        Image_Init(&part->image);
        part->image.base.owner = page;
        part->image.base.flags |= kWidgetActive;
        SetRect(&part->image.base, r);
        // For image rows the slot is an icon cell number, not a text slot, and has to be from 0 to
        // kPageMaxIconCells - 1.
        part->image.bitmap = kCellGetters[static_cast<size_t>(r.slot)];
        if (r.kind == PartKind::StatusIcon) part->image.scaling = 1;
        widget = &part->image.base;
        break;
    case PartKind::Separator:
        ColorPanel_Init(&part->colour);
        part->colour.base.owner = page;
        part->colour.base.flags |= kWidgetActive;
        SetRect(&part->colour.base, r);
        part->colour.colour = OpaqueWhite;
        part->colour.radius = RadiusOne;
        widget = &part->colour.base;
        break;
    case PartKind::Background:
        Panel_Init(&part->panel);
        part->panel.base.owner = page;
        part->panel.base.flags |= kWidgetActive;
        SetRect(&part->panel.base, r);
        part->panel.theme = BackgroundColours;
        widget = &part->panel.base;
        break;
    }
    // Runs after the switch because each case sets the active flag. For a caption this is the
    // panel, so the option applies to the whole bar.
    if (r.options & kRowInactive) widget->flags &= static_cast<uint8_t>(~kWidgetActive);
    // Each widget goes in ahead of those before it, so the children are in reverse row order and
    // the table's last row becomes the first child.
    Widget_AttachFirst(widget, &page->layout.base);
}

} // namespace

const WidgetSlots Page_DefaultSlots = {
    Widget_DefaultInitialize, Widget_DefaultStart, Widget_DefaultEnable,  FixedLayout_Update,
    Widget_DefaultRender,     Widget_DefaultIdle,  Widget_DefaultDisable, Widget_DefaultEnd,
};

Page* Page_Create(const PageTable& table, const WidgetSlots* rootSlots) {
    Page* page = static_cast<Page*>(std::calloc(1, sizeof(Page)));
    if (!page) std::abort();
    // Only the address is kept, and the parts point at the table's rows, so both have to outlive
    // the page.
    page->table = &table;
    Widget_Init(&page->root);
    page->root.kind = kKindPage;
    page->root.slots = rootSlots ? rootSlots : &Page_DefaultSlots;
    page->root.localWidth = 320;
    page->root.localHeight = 240;

    FixedLayout_Init(&page->layout);
    page->layout.base.owner = page;
    page->layout.base.flags |= kWidgetActive;
    page->layout.base.localX = table.layoutX;
    page->layout.base.localY = table.layoutY;
    page->layout.base.localWidth = 320;
    page->layout.base.localHeight = 240;
    Widget_AttachFirst(&page->layout.base, &page->root);

    // Named slots first, then one hidden slot per fixed text.
    int named = 0;
    // Finds the highest named slot plus one. Gaps count too: slots 0 and 5 alone give named = 6.
    for (int i = 0; i < table.rowCount; ++i) {
        const PageRow& r = table.rows[i];
        if (HasText(r) && r.slot != kNoSlot && r.slot + 1 > named) named = r.slot + 1;
    }
    int slots = named;
    for (int i = 0; i < table.rowCount; ++i) {
        const PageRow& r = table.rows[i];
        if (HasText(r) && r.slot == kNoSlot) ++slots;
    }
    if (slots > kPageMaxTextSlots) std::abort();
    // The extra element in each array keeps the size above zero, as calloc may return null for a
    // zero size and the check below would then abort.
    page->textSlotCount = slots;
    page->textSlots =
        static_cast<const char**>(std::calloc(size_t(slots) + 1, sizeof(const char*)));
    // Arrays of pointers, so the element size is a pointer's.
    page->themeSlots = static_cast<const Theme**>(
        std::calloc(size_t(slots) + 1, sizeof(const Theme*))); // NOLINT(bugprone-sizeof-expression)
    page->slotLabels = static_cast<Label**>(
        std::calloc(size_t(slots) + 1, sizeof(Label*))); // NOLINT(bugprone-sizeof-expression)
    page->parts = static_cast<PagePart*>(std::calloc(size_t(table.rowCount), sizeof(PagePart)));
    if (!page->textSlots || !page->themeSlots || !page->slotLabels || !page->parts) std::abort();
    page->partCount = table.rowCount;
    for (int s = 0; s < slots; ++s)
        page->textSlots[s] = "";

    // Hidden slots follow the named ones in row order: with named = 9, two fixed captions get
    // slots 9 and 10.
    int nextHidden = named;
    for (int i = 0; i < table.rowCount; ++i) {
        const PageRow& r = table.rows[i];
        PagePart* part = &page->parts[i];
        // Set before Page_RowLabel is called below, which reads the kind through this pointer.
        part->row = &r;
        part->textSlot = -1;
        if (HasText(r)) {
            part->textSlot = r.slot != kNoSlot ? r.slot : nextHidden++;
            if (r.slot == kNoSlot) page->textSlots[part->textSlot] = r.text;
        }
        BuildPart(page, part, r);
        // If several rows share a slot, the first one's label is kept. The others read the same
        // text, but Page_SetText updates only that first label.
        if (part->textSlot >= 0 && !page->slotLabels[part->textSlot])
            page->slotLabels[part->textSlot] = Page_RowLabel(page, i);
    }
    return page;
}

void Page_Destroy(Page* page) {
    if (!page) return;
    Widget_SetActive(&page->root, false);
    // The widgets live inside page and parts, and their callbacks read the slot arrays, so the
    // tree is ended before any of that memory is freed.
    Widget_End(&page->root);
    Widget_FlushFreed();
    // Released with free, so an extension has to come from malloc or calloc, or be null.
    std::free(page->extension);
    std::free(page->parts);
    std::free(page->slotLabels);
    std::free(page->themeSlots);
    std::free(page->textSlots);
    std::free(page);
}

void Page_SetText(Page* page, int slot, const char* text) {
    // The slot changes before the update because the label fetches its text through the getter. A
    // slot in a numbering gap has no label and is only stored.
    Page_SetTextQuiet(page, slot, text);
    if (Label* label = page->slotLabels[slot]) Widget_Update(&label->base);
}

void Page_SetTextQuiet(Page* page, int slot, const char* text) {
    // Stores the pointer without copying, so the text has to stay valid for as long as the slot
    // refers to it.
    page->textSlots[slot] = text;
}

const char* Page_Text(const Page* page, int slot) {
    return page->textSlots[slot];
}

void Page_SetTheme(Page* page, int slot, const Theme* theme) {
    // Only Field rows read this array; setting a theme for another kind of row has no effect. No
    // label update is run here.
    page->themeSlots[slot] = theme;
}

void Page_SetIcon(Page* page, int cell, BitmapCell value) {
    page->iconCells[cell] = value;
}

Widget* Page_RowWidget(Page* page, int row) {
    PagePart* part = &page->parts[row];
    // Has to pick the same union member that BuildPart filled for the kind.
    switch (part->row->kind) {
    case PartKind::Caption:
    case PartKind::Background:
        return &part->panel.base;
    case PartKind::StatusIcon:
    case PartKind::Picture:
        return &part->image.base;
    case PartKind::Separator:
        return &part->colour.base;
    default:
        return &part->label.base;
    }
}

Label* Page_RowLabel(Page* page, int row) {
    PagePart* part = &page->parts[row];
    if (part->row->kind == PartKind::Caption) return &part->caption;
    // Pictures, status icons, separators and backgrounds have no label, so callers get null for
    // those rows.
    if (!HasText(*part->row)) return nullptr;
    return &part->label;
}

void Page_SetRowActive(Page* page, int row, bool active) {
    Widget_SetActive(Page_RowWidget(page, row), active);
}
