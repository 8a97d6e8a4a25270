// The display's whole inbound path: received bytes in chunks -> line
// splitter -> dispatcher -> snapshot -> page refresh, with one view of the
// unit shown and drawn on the chip model.
//
// Input: byte 0 picks the view (a status page, a configuration screen in or
// out of edit mode, or a screen-saver phase), byte 1 the chunk length
// (1..1021 bytes), the rest is the byte stream.  A frame runs after the first
// chunk and at the end, again after the open screen's editor has loaded
// from the final record (as "b" in edit mode reloads it).
//
// Checks: no sanitizer report; every text of the record and of the snapshot
// terminated, counts within their lists; the chip model's co-processor never
// faults (a malformed string or command on the bus would stop it); splitting
// and dispatching a chunk and refreshing the pages allocate nothing.
//
// One view per input keeps the target at about a thousand inputs a second
// (most of it the bus's bit loops); every page is reached through byte 0
// across the corpus.  Pixels are not rasterised (the co-processor and
// display-list decoding run in full), set MARLUNE_FUZZ_RENDER=1 to draw them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "App.h"
#include "DisplayHarness.h"
#include "NavigationState.h"
#include "ScreenEditors.h"
#include "Screens.h"
#include "StateRecordChecks.h"
#include "StatusLineSplitter.h"
#include "StatusLink.h"

namespace {

constexpr int kViews = kMenuEntryCount + 2 * kConfigScreenCount + 4;
constexpr int kFramesAlongTheStream = 1;

void ShowView(int view) {
    if (view < kMenuEntryCount) {
        navigation.statusIndex = view;
    } else if (view < kMenuEntryCount + 2 * kConfigScreenCount) {
        const int screen = (view - kMenuEntryCount) / 2;
        navigation.configIndex = screen;
        navigation.editMode = uint8_t((view - kMenuEntryCount) % 2);
        kScreenEditors[screen].load(frameState);
    } else {
        navigation.saverPhase = view - kMenuEntryCount - 2 * kConfigScreenCount;
    }
    App_ShowPages(&appObject);
}

void RefreshWithoutAllocating() {
    AllocationCount_Begin();
    Screens_Refresh(&appObject, frameState, navigation);
    if (navigation.configIndex >= 0) ConfigPage_Refresh(&appObject, frameState, navigation);
    if (const long count = AllocationCount_End()) {
        std::fprintf(stderr, "the page refresh allocated %ld times\n", count);
        std::abort();
    }
}

void Frame() {
    if (!DisplayHarness_Frame()) {
        std::fprintf(stderr, "the frame was not shown: the co-processor stopped\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DisplayHarness_Start();
    const char* render = std::getenv("MARLUNE_FUZZ_RENDER");
    DisplayHarness_SetRendering(render && render[0] == '1');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    DisplayHarness_Reset();
    ShowView(data[0] % kViews);
    const size_t chunk = size_t(data[1]) * 4 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 2);
    const size_t length = size - 2;

    int frames = 0;
    for (size_t at = 0; at < length; at += chunk) {
        const size_t piece = std::min(chunk, length - at);
        AllocationCount_Begin();
        DisplayHarness_Receive(stream + at, piece);
        if (const long count = AllocationCount_End()) {
            std::fprintf(stderr, "receiving a chunk allocated %ld times\n", count);
            std::abort();
        }
        if (frames < kFramesAlongTheStream) {
            Frame();
            ++frames;
        }
    }
    recordcheck::CheckRecord(liveState);
    Frame(); // takes the last snapshot
    if (navigation.configIndex >= 0) {
        kScreenEditors[navigation.configIndex].load(frameState);
        RefreshWithoutAllocating();
        Frame();
    }
    RefreshWithoutAllocating();
    recordcheck::CheckRecord(frameState);
    DisplayHarness_TakeSent();
    return 0;
}
