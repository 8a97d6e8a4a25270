#include "StatusLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "PlatformTime.h"
#include "PlatformWake.h"
#include "RepeatedMessage.h"
#include "StatusLocks.h"
#include "StatusMessage.h"
#include "StatusState.h"

StatusLink statusLink{{}, &stateLock, {}, -1, {}};
std::atomic<int> keepRunning{1};

namespace {

constexpr useconds_t kPauseMicroseconds = 1000;

// The snapshot's fast path may not read liveState without a lock, so the
// receive thread mirrors "a key is waiting" here after every chunk, while
// it still holds rxLock.
std::atomic<int> keyPending{0};

std::atomic<void (*)()> signalRelease{nullptr};
std::atomic<int> signalReported{0};

// Set by the receive thread when the service closed the connection or it
// failed; the UI thread then closes the socket and connects again.
std::atomic<int> connectionLost{0};

uint16_t servicePort = kStatusServicePort;
char serviceAddress[INET_ADDRSTRLEN] = "127.0.0.1";
StatusLineHandler lineHandler = nullptr;
void* lineHandlerContext = nullptr;

// Receive buffers live for the whole process: nothing is allocated per chunk.
StatusLineSplitter splitter;
char receiveBuffer[kReceiveChunkSize + 1];

void DispatchLine(const char* line, void*) {
    StatusMessage_Dispatch(line);
}

// The failures of StatusLink_Start, collapsed while the service stays away
// (one attempt per frame).
RepeatedMessage g_startRepeats;

void PrintLine(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// `key` is the text without its line breaks, for the summary line.
void PrintStartFailure(const char* text, const char* key) {
    if (RepeatedMessage_Check(&g_startRepeats, key, TickTimer_Millis())) PrintLine(text);
}

// write() instead of printf: this runs inside a signal handler.
void WriteCaughtSignal(int signalNumber) {
    char text[40] = "Caught signal ";
    size_t length = std::strlen(text);
    unsigned value = signalNumber < 0 ? 0u - static_cast<unsigned>(signalNumber)
                                      : static_cast<unsigned>(signalNumber);
    if (signalNumber < 0) text[length++] = '-';
    char digits[12];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        text[length++] = digits[--count];
    text[length++] = '\n';
    ssize_t ignored = write(STDOUT_FILENO, text, length);
    (void)ignored;
}

void InstallSignalHandler() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = StatusLink_OnSignal;
    // A second fatal signal must not interrupt the release of the first.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGABRT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    sigaction(SIGABRT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

void StatusLink_SetPort(uint16_t port) {
    servicePort = port;
}

void StatusLink_SetAddress(const char* address) {
    std::snprintf(serviceAddress, sizeof serviceAddress, "%s", address);
}

uint16_t StatusLink_Port() {
    return servicePort;
}

const char* StatusLink_Address() {
    return serviceAddress;
}

void StatusLink_SetLineHandler(StatusLineHandler handler, void* context) {
    lineHandler = handler;
    lineHandlerContext = context;
}

void StatusLink_SetSignalRelease(void (*release)()) {
    signalRelease.store(release);
}

int StatusLink_Start() {
    if (statusLink.thread.joinable()) return 0;

    InstallSignalHandler();

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        PrintStartFailure("\n Socket creation error ", "Socket creation error");
        return -1;
    }
    statusLink.socketFd = fd;

    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(servicePort);
    if (inet_pton(AF_INET, serviceAddress, &address.sin_addr) <= 0) {
        PrintStartFailure("\nInvalid address/ Address not supported ",
                          "Invalid address/ Address not supported");
        close(fd);
        statusLink.socketFd = -1;
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        PrintStartFailure("\nConnection Failed ", "Connection Failed");
        close(fd);
        statusLink.socketFd = -1;
        return -1;
    }

    RepeatedMessage_End(&g_startRepeats);
    StatusState_Reset();
    connectionLost.store(0);
    keyPending.store(liveState.pendingKey[0] != '\0');
    keepRunning.store(1);
    statusLink.thread = std::thread(StatusLink_ReceiveLoop);
    return 0;
}

void StatusLink_ReceiveLoop() {
    StatusLineHandler handler = lineHandler ? lineHandler : DispatchLine;
    void* context = lineHandler ? lineHandlerContext : nullptr;
    StatusLineSplitter_Reset(&splitter);

    while (keepRunning.load() == 1) {
        std::memset(receiveBuffer, 0, sizeof receiveBuffer);
        ssize_t received = recv(statusLink.socketFd, receiveBuffer, kReceiveChunkSize, 0);
        if (received == 0 || (received < 0 && errno != EINTR)) {
            // A dead socket is not polled on: the UI thread reconnects.
            if (keepRunning.load() == 1) connectionLost.store(1);
            // The frame loop reconnects at once instead of after its sleep.
            PlatformWake_Signal();
            return;
        }
        if (received > 0) {
            std::unique_lock<std::mutex> hold(statusLink.rxLock);
            // Data-file readers let go of rxLock while they read (StatusLocks.h).
            StatusLocks_SetReceiveHold(&hold);
            receiveBuffer[received] = '\0';
            StatusLineSplitter_Feed(&splitter, receiveBuffer, static_cast<size_t>(received),
                                    handler, context);
            StatusLocks_SetReceiveHold(nullptr);
            // Only this thread writes liveState, and the snapshot is kept out by
            // rxLock, so the field can be read here without stateLock.
            keyPending.store(liveState.pendingKey[0] != '\0');
        }
        // New status ends the frame loop's sleep: it is drawn in the next frame.
        if (received > 0) PlatformWake_Signal();
        usleep(kPauseMicroseconds);
    }
}

void StatusLink_Send(const char* text) {
    std::lock_guard<std::mutex> hold(statusLink.txLock);
    if (statusLink.socketFd < 0) return;
    // MSG_NOSIGNAL: a send after the service went away must not raise SIGPIPE.
    ssize_t sent = send(statusLink.socketFd, text, std::strlen(text), MSG_NOSIGNAL);
    (void)sent;
}

int StatusLink_TakeSnapshot(DisplayState* copy) {
    if (StatusState_IsUpdated(&liveState) == 0 && keyPending.load() == 0) return 0;

    int result = 0;
    {
        std::lock_guard<std::mutex> receiving(statusLink.rxLock);
        std::lock_guard<std::mutex> state(*statusLink.stateLock);
        if (liveState.updated == 1) {
            std::memcpy(copy, &liveState, sizeof liveState);
            __atomic_store_n(&liveState.updated, 0, __ATOMIC_RELEASE);
            liveState.pendingKey[0] = '\0';
            keyPending.store(0);
            result = 1;
        }
    }
    usleep(kPauseMicroseconds);
    return result;
}

int StatusLink_CheckLost() {
    if (connectionLost.load() == 0) return 0;
    if (statusLink.thread.joinable()) statusLink.thread.join();
    {
        std::lock_guard<std::mutex> hold(statusLink.txLock);
        if (statusLink.socketFd >= 0) close(statusLink.socketFd);
        statusLink.socketFd = -1;
    }
    connectionLost.store(0);
    PrintLine("Status link lost, connecting again");
    return 1;
}

int StatusLink_Stop() {
    keepRunning.store(0);
    // Wakes a recv that waits for data that may never come.
    if (statusLink.socketFd >= 0) shutdown(statusLink.socketFd, SHUT_RDWR);
    if (statusLink.thread.joinable()) statusLink.thread.join();
    std::lock_guard<std::mutex> hold(statusLink.txLock);
    if (statusLink.socketFd >= 0) close(statusLink.socketFd);
    statusLink.socketFd = -1;
    return 0;
}

void StatusLink_OnSignal(int signalNumber) {
    if (signalReported.exchange(1) == 0) WriteCaughtSignal(signalNumber);
    keepRunning.store(0);
    void (*release)() = signalRelease.load();
    if (release) release();
    _exit(0);
}

void StatusLink_ResetForTest() {
    StatusLink_Stop();
    servicePort = kStatusServicePort;
    StatusLink_SetAddress("127.0.0.1");
    lineHandler = nullptr;
    lineHandlerContext = nullptr;
    signalRelease.store(nullptr);
    signalReported.store(0);
    connectionLost.store(0);
    keyPending.store(0);
    keepRunning.store(1);
    StatusLineSplitter_Reset(&splitter);
    RepeatedMessage_Reset(&g_startRepeats);
}
