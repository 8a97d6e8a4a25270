// A small page of the screen widget kinds (Label, Image, Panel, ColorPanel)
// in a FixedLayout, driven through the frame loop by tests and the bench.
#pragma once

#include <string>

#include "Bitmap.h"
#include "ColorPanel.h"
#include "FixedLayout.h"
#include "FrameLoop.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"

struct TestPage {
    FixedLayout root;
    Label title;
    Label value;
    Image icon;
    Panel panel;
    Label panelText;
    ColorPanel badge;
    BitmapInfo iconInfo;
    char valueText[32];
    unsigned updates;
    unsigned idles;
};

// Writes the page's 40 x 40 ARGB1555 icon, zlib-compressed like the real
// assets, and returns its path.
std::string TestPage_WriteIcon(const std::string& directory);

// The application entry points for FrameLoop: init builds and shows the
// page; update changes the value text every frame.
AppEntryPoints TestPage_App(TestPage* page, const std::string& iconPath);
