// unit-web [--http-port N] [--host ADDR] [--scenario FILE] [--port-file FILE]
//
// The whole unit in a browser: starts the stand-in service and the display
// program on the chip model, and serves a page with the live panel, the
// unit's keys and the link traffic.  SIGINT or SIGTERM ends both programs.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BuildVersion.h"
#include "EventHub.h"
#include "UnitStreams.h"
#include "WebServer.h"

#ifndef UNIT_WEB_SERVICE
#define UNIT_WEB_SERVICE "status-service-sim"
#endif
#ifndef UNIT_WEB_DISPLAY
#define UNIT_WEB_DISPLAY "MarluneDisplayController-sim"
#endif

namespace {

const char kUsage[] =
    "usage: unit-web [--http-port N] [--host ADDR] [--scenario FILE] [--port-file FILE]\n"
    "  --http-port N     serve the page on port N (default 8080; 0 picks a free port)\n"
    "  --host ADDR       address to serve on (default 127.0.0.1)\n"
    "  --scenario FILE   scenario for the stand-in service (default: its built-in demo)\n"
    "  --port-file FILE  write the page's port there once serving\n"
    "  --help            print this text and exit\n"
    "  --version         print the version and the source revision and exit\n";

// The options that take a value.
bool TakesValue(const std::string& option) {
    return option == "--http-port" || option == "--host" || option == "--scenario" ||
           option == "--port-file";
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "unit-web: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

struct Child {
    const char* name;
    pid_t pid = -1;
};

// The child gets `feed` as its descriptor 3 and, when given, `input` as its
// standard input; it dies with this program even when that is killed.
pid_t Spawn(const std::vector<std::string>& args, int feed, int input) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    if (input >= 0) dup2(input, 0);
    dup2(feed, 3);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "unit-web: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

int WaitForPort(const std::string& path, pid_t child) {
    for (int i = 0; i < 1000; ++i) { // ten seconds at most
        std::ifstream in(path);
        int port = 0;
        if (in >> port && port > 0) return port;
        if (waitpid(child, nullptr, WNOHANG) == child) return -1;
        usleep(10000);
    }
    return -1;
}

void ReadDisplay(int fd, EventHub* hub) {
    FrameRate rate;
    double lastFps = -1;
    DisplayStreamParser parser([&](const DisplayRecord& r) {
        if (r.kind == "frame") {
            hub->PublishFrame(r.frame, r.ms, r.body);
        } else if (r.kind == "pages") {
            hub->Publish("pages", r.rest);
        } else {
            double fps = 0;
            // Only a changed rate is news: a still panel costs no traffic.
            if (rate.Update(r.frame, r.ms, &fps) &&
                std::lround(fps * 10) != std::lround(lastFps * 10)) {
                lastFps = fps;
                char json[64];
                std::snprintf(json, sizeof json, "{\"fps\": %.1f}", fps);
                hub->Publish("rate", json);
            }
        }
    });
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        parser.Feed(buffer, size_t(n));
    }
    close(fd);
}

void ReadTraffic(int fd, EventHub* hub) {
    std::string pending;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, size_t(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            TrafficRecord t;
            if (Traffic_Parse(pending.substr(0, end), &t)) {
                if (t.kind == "link")
                    hub->Publish("link", t.text == "up" ? "{\"up\": true}" : "{\"up\": false}");
                hub->Publish("traffic", "{\"kind\": \"" + t.kind +
                                            "\", \"ms\": " + std::to_string(t.ms) +
                                            ", \"text\": \"" + Json_Escape(t.text) + "\"}");
            }
            pending.erase(0, end + 1);
        }
    }
    close(fd);
}

} // namespace

int main(int argc, char** argv) {
    int httpPort = 8080;
    std::string host = "127.0.0.1", scenario, portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            BuildVersion_Print(stdout, "unit-web");
            return 0;
        }
        if (i + 1 >= argc)
            return Usage((TakesValue(arg) ? "missing value after " : "unknown option ") + arg);
        const std::string value = argv[++i];
        if (arg == "--http-port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535)
                return Usage("--http-port needs a number from 0 to 65535");
            httpPort = int(port);
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--scenario") {
            scenario = value;
        } else if (arg == "--port-file") {
            portFile = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }

    // Signals are taken by the main thread alone, in sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGCHLD);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    char folder[] = "/tmp/unit-web.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("unit-web: mkdtemp");
        return 1;
    }
    const std::string work = folder;

    EventHub hub;
    int keyPipe[2], trafficPipe[2], displayPipe[2];
    if (pipe2(keyPipe, O_CLOEXEC) != 0 || pipe2(trafficPipe, O_CLOEXEC) != 0 ||
        pipe2(displayPipe, O_CLOEXEC) != 0) {
        std::perror("unit-web: pipe");
        return 1;
    }
    std::mutex keyLock;
    int keyFd = keyPipe[1];
    WebServer server(hub, [&](char key) {
        const char line[2] = {key, '\n'};
        std::lock_guard<std::mutex> hold(keyLock);
        return keyFd >= 0 && write(keyFd, line, 2) == 2;
    });
    if (!server.Bind(host, httpPort)) {
        std::fprintf(stderr, "unit-web: cannot serve on %s:%d\n", host.c_str(), httpPort);
        return 1;
    }

    Child service{"status-service-sim"}, display{"MarluneDisplayController-sim"};
    std::vector<std::string> serviceArgs = {
        UNIT_WEB_SERVICE, "--port", "0",         "--port-file", work + "/service-port",
        "--data-dir",     work,     "--traffic", "/dev/fd/3"};
    if (!scenario.empty()) {
        serviceArgs.push_back("--scenario");
        serviceArgs.push_back(scenario);
    }
    service.pid = Spawn(serviceArgs, trafficPipe[1], keyPipe[0]);
    close(trafficPipe[1]);
    close(keyPipe[0]);
    const int servicePort = WaitForPort(work + "/service-port", service.pid);
    if (servicePort < 0) {
        std::fprintf(stderr, "unit-web: the service did not start\n");
        kill(service.pid, SIGTERM);
        return 1;
    }
    display.pid =
        Spawn({UNIT_WEB_DISPLAY, "--port", std::to_string(servicePort), "--stream", "/dev/fd/3"},
              displayPipe[1], -1);
    close(displayPipe[1]);

    std::thread(ReadDisplay, displayPipe[0], &hub).detach();
    std::thread(ReadTraffic, trafficPipe[0], &hub).detach();
    std::thread serving([&server] { server.Run(); });
    if (!portFile.empty()) {
        std::ofstream(portFile + ".tmp") << server.Port() << "\n";
        std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    }
    std::printf("unit-web: serving http://%s:%d/\n", host.c_str(), server.Port());
    std::fflush(stdout);

    int status = 0;
    for (;;) {
        int signal = 0;
        sigwait(&signals, &signal);
        if (signal != SIGCHLD) break;
        bool ended = false;
        for (Child* child : {&service, &display}) {
            if (child->pid > 0 && waitpid(child->pid, nullptr, WNOHANG) == child->pid) {
                std::fprintf(stderr, "unit-web: %s ended\n", child->name);
                child->pid = -1;
                ended = true;
            }
        }
        if (ended) {
            status = 1;
            break;
        }
    }
    for (Child* child : {&service, &display})
        if (child->pid > 0) kill(child->pid, SIGTERM);
    for (Child* child : {&service, &display})
        if (child->pid > 0) waitpid(child->pid, nullptr, 0);
    {
        std::lock_guard<std::mutex> hold(keyLock);
        close(keyFd);
        keyFd = -1;
    }
    server.Stop();
    serving.join();
    unlink((work + "/service-port").c_str());
    std::string cleanup = "rm -rf '" + work + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "unit-web: %s left behind\n", work.c_str());
    return status;
}
