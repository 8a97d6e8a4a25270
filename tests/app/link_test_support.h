#pragma once

// Helpers of the link tests: a service stand-in on an ephemeral port of
// 127.0.0.1, a recorder of dispatched lines, and polling with a deadline
// instead of fixed sleeps.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace linktest {

constexpr auto kDeadline = std::chrono::seconds(5);

// Polls `done` every millisecond until it holds or the deadline passes.
inline bool WaitFor(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A listening socket on 127.0.0.1 with one accepted peer.  Constructed
// bound but not listening when `listening` is false, so that connections
// are refused until Listen() without the port changing hands.
class TestServer {
  public:
    explicit TestServer(bool listening = true) {
        Bind(0);
        if (listening) Listen();
    }
    ~TestServer() {
        CloseClient();
        if (listenFd_ >= 0) close(listenFd_);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    uint16_t port() const { return port_; }
    void Listen() { listen(listenFd_, 4); }
    // Refuses connections again, keeping the port: the service is down.
    void StopListening() {
        close(listenFd_);
        Bind(port_);
    }

    bool Accept(int timeoutMs = 5000) {
        pollfd waiting{listenFd_, POLLIN, 0};
        if (poll(&waiting, 1, timeoutMs) != 1) return false;
        clientFd_ = accept(listenFd_, nullptr, nullptr);
        return clientFd_ >= 0;
    }

    bool Send(const std::string& bytes) {
        return send(clientFd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // Reads until `count` bytes arrived or the deadline passed.
    std::string Receive(size_t count) {
        std::string got;
        auto until = std::chrono::steady_clock::now() + kDeadline;
        while (got.size() < count && std::chrono::steady_clock::now() < until) {
            pollfd waiting{clientFd_, POLLIN, 0};
            if (poll(&waiting, 1, 10) != 1) continue;
            char buffer[512];
            ssize_t n = recv(clientFd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

    // Everything that arrives until nothing more came for `quietMs`.
    // The display's small sends wait for our ACK (Nagle); quick ACKs keep a
    // group of sends from looking like two.
    std::string ReceiveUntilQuiet(int quietMs = 30) {
        std::string got;
        for (;;) {
            int on = 1;
            setsockopt(clientFd_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            pollfd waiting{clientFd_, POLLIN, 0};
            if (poll(&waiting, 1, quietMs) != 1) return got;
            char buffer[512];
            ssize_t n = recv(clientFd_, buffer, sizeof buffer, 0);
            if (n <= 0) return got;
            got.append(buffer, static_cast<size_t>(n));
        }
    }

    int clientSocket() const { return clientFd_; }

    void CloseClient() {
        if (clientFd_ >= 0) close(clientFd_);
        clientFd_ = -1;
    }

  private:
    // A socket bound to 127.0.0.1:port (0: any free port), not listening.
    void Bind(uint16_t port) {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }

    int listenFd_ = -1;
    int clientFd_ = -1;
    uint16_t port_ = 0;
};

// Waits until the receive thread has taken every byte queued on the
// client socket, so that the next send arrives as a chunk of its own.
inline bool WaitDrained(int clientSocket) {
    return WaitFor([clientSocket] {
        int queued = 0;
        return ioctl(clientSocket, FIONREAD, &queued) == 0 && queued == 0;
    });
}

// Collects the lines the receive thread hands over.
struct LineRecorder {
    std::mutex lock;
    std::vector<std::string> lines;

    static void Handle(const char* line, void* context) {
        auto* self = static_cast<LineRecorder*>(context);
        std::lock_guard<std::mutex> hold(self->lock);
        self->lines.emplace_back(line);
    }
    size_t Count() {
        std::lock_guard<std::mutex> hold(lock);
        return lines.size();
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> hold(lock);
        return lines;
    }
};

} // namespace linktest
