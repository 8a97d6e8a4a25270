#include "DisplayHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sanitizer/allocator_interface.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "App.h"
#include "ChipDraw.h"
#include "EditorValues.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "NavigationState.h"
#include "PlatformTime.h"
#include "SimClock.h"
#include "SimRig.h"
#include "StatusLineSplitter.h"
#include "StatusLink.h"
#include "StatusMessage.h"
#include "StatusState.h"

namespace {

SimRig* rig = nullptr;
HalContext hal{};
AppEntryPoints entry{};
StatusLineSplitter splitter;
int listener = -1;
int service = -1; // the harness's end of the status link

thread_local bool counting = false;
thread_local long allocations = 0;

void OnAllocate(const volatile void*, size_t) {
    if (counting) ++allocations;
}
void OnFree(const volatile void*) {}

void Fail(const char* what) {
    std::fprintf(stderr, "display harness: %s\n", what);
    std::abort();
}

int Listen() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 1) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        Fail("cannot listen on 127.0.0.1");
    StatusLink_SetPort(ntohs(address.sin_port));
    return fd;
}

void DispatchLine(const char* line, void*) {
    StatusMessage_Dispatch(line);
}

} // namespace

// The status link pauses 1 ms after each received chunk and each snapshot,
// so that the other thread gets the locks.  Here the harness feeds the
// splitter on the calling thread and the receive thread waits in recv for
// bytes that never come: the pause would only cost time (some 65 ms an
// input on the key path).  This definition replaces the C library's for the
// whole process.
extern "C" int usleep(useconds_t) {
    return 0;
}

void AllocationCount_Begin() {
    allocations = 0;
    counting = true;
}

long AllocationCount_End() {
    counting = false;
    return allocations;
}

void DisplayHarness_Start() {
    if (rig) return;
    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    // The count must see an allocation, or the checks built on it prove nothing.
    AllocationCount_Begin();
    delete new volatile int(1);
    if (AllocationCount_End() != 1) Fail("the allocation hook does not count");
    // The program's progress lines would drown the fuzzer's own output.
    if (!std::freopen("/dev/null", "w", stdout)) Fail("cannot silence standard output");
    if (const char* assets = std::getenv("MARLUNE_PAGE_BITMAPS"))
        if (chdir(assets) != 0) Fail("cannot enter MARLUNE_PAGE_BITMAPS");
    ChipOptions options;
    options.startActive = true;
    options.logFrames = false; // the frame log costs more than the frame
    rig = new SimRig(options);
    ChipDraw_SetRendering(rig->chip, false);
    Hal_Init(&hal);
    App_ResetForTest();
    Gfx_SetHal(&hal);
    TickTimer_Start();
    Graphics_Startup(&hal);
    listener = Listen();
    entry = App_EntryPoints();
    FrameLoop_Begin(&entry);
    DisplayHarness_Frame(); // connects
    service = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (service < 0 || statusLink.socketFd < 0) Fail("the status link did not connect");
    DisplayHarness_TakeSent();
    // The link's handlers end the process with status 0 on SIGABRT, SIGINT
    // and SIGTERM; the fuzzer must see a failed check's abort as a crash,
    // so it installs its own handlers (after this initialisation).
    for (int signalNumber : {SIGABRT, SIGINT, SIGTERM})
        std::signal(signalNumber, SIG_DFL);
    // The receive thread must be joined before the process's destructors run.
    std::atexit([] { StatusLink_Stop(); });
}

void DisplayHarness_Reset() {
    {
        std::lock_guard<std::mutex> hold(statusLink.rxLock);
        StatusState_Reset();
    }
    std::memset(&frameState, 0, sizeof frameState);
    std::memset(&editorValues, 0, sizeof editorValues);
    Navigation_Reset();
    StatusLineSplitter_Reset(&splitter);
}

void DisplayHarness_Receive(const char* bytes, size_t size) {
    // The receive loop hands the splitter a NUL-ended copy of each chunk.
    char chunk[kReceiveChunkSize + 1];
    if (size > kReceiveChunkSize) Fail("chunk larger than the receive buffer");
    std::memcpy(chunk, bytes, size);
    chunk[size] = '\0';
    std::lock_guard<std::mutex> hold(statusLink.rxLock);
    StatusLineSplitter_Feed(&splitter, chunk, size, DispatchLine, nullptr);
}

bool DisplayHarness_Frame() {
    const uint32_t before = rig->chip.SwapCount();
    SimClock_Advance(20);
    FrameLoop_Step();
    return rig->chip.SwapCount() == before + 1;
}

std::string DisplayHarness_TakeSent() {
    std::string sent;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(service, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) break;
        sent.append(buffer, size_t(n));
    }
    return sent;
}

void DisplayHarness_SetRendering(bool on) {
    ChipDraw_SetRendering(rig->chip, on);
}
