/*
 * Builds one fixed 320 x 240 page and supplies the four functions a frame loop calls with it. Init
 * wires the widget tree, Update rewrites the value text before passing the update to the tree, and
 * Render and Idle forward to the root. The widgets pull text and bitmap through callbacks that get
 * the page back from their owner pointer, so the page must stay alive while the tree is in use.
 * TestPage_App must run before Init, which reads the stored icon path.
 */
#include "TestPage.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// The entry points receive nothing but the page pointer, so the path travels through this
// variable; a later TestPage_App call replaces it for any page not yet initialised.
std::string g_iconPath;

TestPage* Page(void* owner) {
    return static_cast<TestPage*>(owner);
}

void Init(void* app) {
    TestPage* p = Page(app);
    FixedLayout_Init(&p->root);
    p->root.base.owner = p;
    // A plain assignment, so the root stays inactive while the children are attached; the last
    // line of Init then brings up the finished tree in one step.
    p->root.base.flags = kWidgetRoot;
    p->root.base.localWidth = 320;
    p->root.base.localHeight = 240;
    Widget_SetGlobalRect(&p->root.base, 0, 0, 320, 240);

    Label_Init(&p->title);
    p->title.base.owner = p;
    p->title.base.flags |= kWidgetActive;
    p->title.base.localX = 10;
    p->title.base.localY = 4;
    p->title.text = [](void*) { return "Position"; };
    p->title.font = [](void*) { return 28; };
    Widget_AttachFirst(&p->title.base, &p->root.base);

    Label_Init(&p->value);
    p->value.base.owner = p;
    p->value.base.flags |= kWidgetActive;
    p->value.base.localX = 300;
    p->value.base.localY = 40;
    p->value.text = [](void* o) -> const char* { return Page(o)->valueText; };
    p->value.horizontalAlignment = [](void*) { return 2; };
    Widget_AttachFirst(&p->value.base, &p->root.base);

    p->iconInfo = Bitmap_Argb1555(40, 40, g_iconPath.c_str());
    p->iconInfo.compressed = 1; // the icon file is deflated
    Image_Init(&p->icon);
    p->icon.base.owner = p;
    p->icon.base.flags |= kWidgetActive;
    p->icon.base.localX = 270;
    p->icon.base.localY = 190;
    p->icon.bitmap = [](void* o) { return BitmapCell{&Page(o)->iconInfo, 0}; };
    Widget_AttachFirst(&p->icon.base, &p->root.base);

    Panel_Init(&p->panel);
    p->panel.base.owner = p;
    p->panel.base.flags |= kWidgetActive;
    p->panel.base.localX = 10;
    p->panel.base.localY = 80;
    p->panel.base.localWidth = 200;
    p->panel.base.localHeight = 100;
    Widget_AttachFirst(&p->panel.base, &p->root.base);

    Label_Init(&p->panelText);
    p->panelText.base.owner = p;
    p->panelText.base.flags |= kWidgetActive;
    p->panelText.base.localX = 8;
    p->panelText.base.localY = 8;
    p->panelText.text = [](void*) { return "Fix: RTK"; };
    p->panelText.font = [](void*) { return 26; };
    // Offsets count from the panel, so this text lands at 10 + 8 = 18, 80 + 8 = 88 on the screen.
    Widget_AttachFirst(&p->panelText.base, &p->panel.base);

    ColorPanel_Init(&p->badge);
    p->badge.base.owner = p;
    p->badge.base.flags |= kWidgetActive;
    p->badge.base.localX = 220;
    p->badge.base.localY = 80;
    p->badge.base.localWidth = 90;
    p->badge.base.localHeight = 40;
    Widget_AttachFirst(&p->badge.base, &p->root.base);

    std::strcpy(p->valueText, "+00.0000000");
    p->updates = 0;
    p->idles = 0;
    Widget_Start(&p->root.base);
    Widget_SetActive(&p->root.base, true);
}

void Update(void* app) {
    TestPage* p = Page(app);
    // Sign, two digits, point and seven decimals fill the width of 11, the same length as the
    // initial text. The step of 1e-7 moves the last digit each frame: updates 0 gives +47.0000000,
    // updates 3 gives +47.0000003.
    std::snprintf(p->valueText, sizeof p->valueText, "%+011.7f", 47.0 + p->updates * 1e-7);
    ++p->updates;
    Widget_Update(&p->root.base);
}

void Render(void* app) {
    Widget_Render(&Page(app)->root.base);
}

void Idle(void* app) {
    ++Page(app)->idles;
    Widget_Idle(&Page(app)->root.base);
}

} // namespace

std::string TestPage_WriteIcon(const std::string& directory) {
    std::vector<uint8_t> pixels(40 * 40 * 2);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Opaque alpha bit, red rising with x, green rising with y, and constant blue. Scaling
            // by 31 / 39 maps 0..39 onto the full 5-bit range: x = 39, y = 0 gives 0xFC10, stored
            // low byte first as 10 FC.
            uint16_t argb1555 =
                static_cast<uint16_t>(0x8000 | ((x * 31 / 39) << 10) | ((y * 31 / 39) << 5) | 0x10);
            pixels[static_cast<size_t>((y * 40 + x) * 2)] = static_cast<uint8_t>(argb1555);
            pixels[static_cast<size_t>((y * 40 + x) * 2 + 1)] = static_cast<uint8_t>(argb1555 >> 8);
        }
    }
    // Worst-case size for the buffer; compress2 then overwrites length with the real size, and
    // just that many bytes are written.
    uLongf length = compressBound(pixels.size());
    std::vector<uint8_t> packed(length);
    compress2(packed.data(), &length, pixels.data(), pixels.size(), 9);
    // Plain concatenation, so directory must end with a path separator.
    std::string path = directory + "TestIcon.bin";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(length));
    return path;
}

AppEntryPoints TestPage_App(TestPage* page, const std::string& iconPath) {
    g_iconPath = iconPath;
    return AppEntryPoints{page, Init, Update, Render, Idle};
}
