// Correction source and format, the NTRIP caster address and port one digit
// per label, and the mount point.

#include <cstdio>

#include "CommandValueLists.h"
#include "ConfigPage.h"
#include "EditorValues.h"
#include "ScreenSet.h"

namespace {

enum PositionSlot : int8_t {
    kFieldFormat = 0,
    kFieldSource = 1,
    kFieldAddress = 2, // twelve octet digits, 2..13
    kFieldPort = 14,   // five port digits, 14..18
    kFieldMountPoint = 19,
    kTitleSlot = 20,
};

constexpr int kAddressDigitCount = 12;
constexpr int kPortDigitCount = 5;

// Characters of the caster text each address and port digit label shows.
constexpr int kAddressChars[kAddressDigitCount] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
constexpr int kPortChars[kPortDigitCount] = {16, 17, 18, 19, 20};

const PageRow kRows[] = {
    row::Title(0, 35, 320, 50, kTitleSlot),
    row::Caption(0, 85, 160, 20, "Correction Src"),
    row::Caption(160, 85, 160, 20, "Correction Fmt"),
    row::Caption(0, 135, 320, 20, "NTRIP Address"),
    row::Caption(0, 185, 320, 20, "NTRIP Mount Point"),
    row::Field(160, 110, 160, 20, kFieldFormat),
    row::Field(0, 110, 160, 20, kFieldSource),
    row::Field(32, 160, 12, 20, 2),
    row::Field(44, 160, 12, 20, 3),
    row::Field(56, 160, 12, 20, 4),
    row::Static(68, 160, 12, 20, "."),
    row::Field(80, 160, 12, 20, 5),
    row::Field(92, 160, 12, 20, 6),
    row::Field(104, 160, 12, 20, 7),
    row::Static(116, 160, 12, 20, "."),
    row::Field(128, 160, 12, 20, 8),
    row::Field(140, 160, 12, 20, 9),
    row::Field(152, 160, 12, 20, 10),
    row::Static(164, 160, 12, 20, "."),
    row::Field(176, 160, 12, 20, 11),
    row::Field(188, 160, 12, 20, 12),
    row::Field(200, 160, 12, 20, 13),
    row::Field(250, 160, 12, 20, 14),
    row::Field(262, 160, 12, 20, 15),
    row::Field(274, 160, 12, 20, 16),
    row::Field(286, 160, 12, 20, 17),
    row::Field(298, 160, 12, 20, 18),
    row::Field(0, 210, 320, 20, kFieldMountPoint),
    row::Background(),
};

constexpr PageTable kTable = MakePageTable("PositionConfigPage", kRows);

// An index the editor let slip outside its list shows nothing rather than
// handing the label a null text.
const char* ListEntry(const ValueList& list, int index) {
    const char* text = ValueList_Text(list, index);
    return text ? text : "";
}

} // namespace

Page* PositionConfigPage_Create() {
    return Page_Create(kTable);
}

void PositionConfigPage_Refresh(Page* page, const DisplayState& state) {
    if (!ConfigPage_Begin(page, kTitleSlot, "POSITION CONFIG")) return;
    const PositionEditor& edit = editorValues.position;

    ConfigPage_SetField(page, kConfigPosition, kFieldFormat,
                        ListEntry(kCorrectionFormatList, edit.formatIndex));
    ConfigPage_SetField(page, kConfigPosition, kFieldSource,
                        ListEntry(kCorrectionSourceList, edit.sourceIndex));

    // Cleared first, so that a short text leaves no digits of an earlier one.
    static CharCells caster;
    caster = CharCells{};
    CharCells_Fill(&caster, edit.caster);
    for (int i = 0; i < kAddressDigitCount; ++i)
        ConfigPage_SetField(page, kConfigPosition, kFieldAddress + i,
                            CharCells_At(caster, kAddressChars[i]));
    for (int i = 0; i < kPortDigitCount; ++i)
        ConfigPage_SetField(page, kConfigPosition, kFieldPort + i,
                            CharCells_At(caster, kPortChars[i]));

    // Copied, so the page keeps what this refresh showed until the next key.
    static char mountPoint[32];
    const int index = edit.mountPointIndex;
    if (index >= 0 && index < kMountPointCapacity) {
        const int kept = static_cast<int>(sizeof state.mountPoints[0]) - 1;
        std::snprintf(mountPoint, sizeof mountPoint, "%.*s", kept, state.mountPoints[index]);
    } else {
        mountPoint[0] = '\0';
    }
    ConfigPage_SetField(page, kConfigPosition, kFieldMountPoint, mountPoint);
}
