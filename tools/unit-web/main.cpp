// unit-web [--http-port N] [--host ADDR] [--scenario FILE] [--port-file FILE]
//
// The whole unit in a browser: starts the stand-in service and the display
// program on the chip model, and serves a page with the live panel, the
// unit's keys, the link traffic, a service restart, fault buttons, a bus
// meter and the recording of the run.  SIGINT or SIGTERM ends both programs;
// the service may be restarted while the display runs on.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BuildVersion.h"
#include "EventHub.h"
#include "JsonText.h"
#include "UnitRun.h"
#include "UnitStreams.h"
#include "WebServer.h"

#ifndef UNIT_WEB_SERVICE
#define UNIT_WEB_SERVICE "status-service-sim"
#endif
#ifndef UNIT_WEB_DISPLAY
#define UNIT_WEB_DISPLAY "MarluneDisplayController-sim"
#endif

namespace {

using Clock = std::chrono::steady_clock;

const char kUsage[] =
    "usage: unit-web [--http-port N] [--host ADDR] [--scenario FILE] [--port-file FILE]\n"
    "  --http-port N     serve the page on port N (default 8080; 0 picks a free port)\n"
    "  --host ADDR       loopback address to serve on (default 127.0.0.1)\n"
    "  --scenario FILE   scenario for the stand-in service (default: its built-in demo)\n"
    "  --port-file FILE  write the page's port there once serving\n"
    "  --help            print this text and exit\n"
    "  --version         print the version and the source revision and exit\n";

// The options that take a value.
bool TakesValue(const std::string& option) {
    return option == "--http-port" || option == "--host" || option == "--scenario" ||
           option == "--port-file";
}

constexpr int kPortWaitMs = 10000;
// Longer than a restart's own limits together: about 5 s for the old service to stop and
// kPortWaitMs, 10 s, for the new one to listen.
constexpr int kRestartWaitMs = 20000;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "unit-web: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Runs `args` with each pair's first descriptor as its second; the child
// dies with this program even when that is killed.  Only async-signal-safe
// calls between fork and exec.
pid_t Spawn(const std::vector<std::string>& args, std::vector<std::pair<int, int>> fds) {
    // Built before fork, since allocating memory in the child of a threaded program could
    // deadlock. The pointers refer into args, which stays alive until the exec call.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // A signal mask survives exec, and main has blocked SIGTERM among others; without this reset
    // the child would not react to the SIGTERM meant to end it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The signal follows the death of the thread that forked, not of the whole process, so
    // programs must be started from the main thread and not from a request thread. If the parent
    // died before this call took effect no signal will come; the changed parent id in the next
    // line shows that case.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    // Out of the way first, so that no target number hides a source.
    for (auto& fd : fds)
        fd.first = fcntl(fd.first, F_DUPFD_CLOEXEC, 64);
    // With pairs {5, 3} and {3, 4}, a plain dup2 would overwrite 3 before it was copied to 4. The
    // copies at 64 and above close at exec, while the targets dup2 makes stay open.
    for (const auto& fd : fds)
        dup2(fd.first, fd.second);
    execv(argv[0], argv.data());
    const char message[] = "unit-web: cannot run a program it starts\n";
    ssize_t ignored = write(2, message, sizeof message - 1);
    (void)ignored;
    _exit(127);
}

bool Pipe(int ends[2]) {
    return pipe2(ends, O_CLOEXEC) == 0;
}

bool WriteLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    return fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
}

// Calls `line` for every line read from fd until its end.
template <typename Each> void ReadLines(int fd, Each line) {
    std::string pending;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // One read may bring several lines or part of one. An unfinished tail waits in pending for
        // the next read, and at the end of the input it is dropped.
        pending.append(buffer, size_t(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            line(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        if (pending.size() > 1024 * 1024) pending.clear(); // no line is that long
    }
    // The descriptor is handed over to this function: callers must not close it themselves.
    close(fd);
}

class Unit {
  public:
    Unit() : folder_("unit-web") {}

    bool Start(const std::string& scenario);
    std::string Restart(); // from a request thread: the main thread does it
    void OnRestartSignal();
    bool OnChildEnded(); // false when the display ended
    void End();
    void Abandon(); // a restart asked for now will not happen

    bool Key(char key);
    std::string Fault(const std::string& name);
    std::string Recording() { return recording_.Text(); }
    EventHub& Hub() { return hub_; }

  private:
    // Milliseconds since started_ on the steady clock, so that changes of the wall clock do not
    // shift the run's times.
    uint64_t NowMs() const {
        return uint64_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count());
    }
    std::string StartService();
    void StopService();
    void PublishService(const std::string& state);
    // ms: the line's time on the run's clock (now when not given).
    void Note(const std::string& kind, const std::string& text, uint64_t ms = UINT64_MAX);
    void ReadDisplay(int fd);
    void ReadTraffic(int fd);

    Clock::time_point started_ = Clock::now();
    TempFolder folder_;
    EventHub hub_;
    RunRecording recording_;
    std::string scenario_;
    // In each pair [0] is the read end and [1] the write end. This program keeps both ends of
    // these three open until End, so that a restarted service gets the same pipes and the traffic
    // reader sees no end in between.
    int keyPipe_[2] = {-1, -1}, trafficPipe_[2] = {-1, -1}, serviceControl_[2] = {-1, -1};
    // 0 lets the first service pick a port. The port it reports is kept for later starts, because
    // the display is told it only once.
    int servicePort_ = 0;
    int restarts_ = 0;
    pid_t display_ = -1;
    std::vector<std::thread> readers_;

    std::mutex lock_; // guards what follows
    std::condition_variable restartDone_;
    pid_t service_ = -1;
    int displayControl_ = -1;
    bool restartAsked_ = false;
    bool restartFinished_ = false;
    std::string restartResult_;
};

void Unit::Note(const std::string& kind, const std::string& text, uint64_t ms) {
    TrafficRecord note;
    note.kind = kind;
    note.text = text;
    hub_.Publish("traffic", Traffic_Json(note, ms == UINT64_MAX ? NowMs() : ms));
}

// Called both with lock_ held and without it, as Note is, so neither of the two may take lock_
// itself.
void Unit::PublishService(const std::string& state) {
    hub_.Publish("service", "{\"state\": \"" + JsonText_Escape(state) +
                                "\", \"restarts\": " + std::to_string(restarts_) + "}");
}

std::string Unit::StartService() {
    const std::string portFile = folder_.Path() + "/service-port";
    // A file left by the previous service would be read below as the new one's answer.
    unlink(portFile.c_str());
    std::vector<std::string> args = {UNIT_WEB_SERVICE, "--port",    std::to_string(servicePort_),
                                     "--port-file",    portFile,    "--data-dir",
                                     folder_.Path(),   "--traffic", "/dev/fd/3",
                                     "--control",      "/dev/fd/4"};
    if (!scenario_.empty()) {
        args.push_back("--scenario");
        args.push_back(scenario_);
    }
    // Times in the traffic count from the service's start: this line tells
    // the reader where that is on the run's clock.
    WriteLine(trafficPipe_[1], "epoch " + std::to_string(NowMs()));
    const pid_t pid =
        Spawn(args, {{keyPipe_[0], 0}, {trafficPipe_[1], 3}, {serviceControl_[0], 4}});
    // Looks about every 10 ms, up to 1000 times, for a port or an early exit. service_ is set only
    // on success, so after a failure Key and the service faults are refused.
    for (int waited = 0; waited < kPortWaitMs; waited += 10) {
        std::ifstream in(portFile);
        int port = 0;
        if (in >> port && port > 0) {
            servicePort_ = port;
            std::lock_guard<std::mutex> hold(lock_);
            service_ = pid;
            PublishService("running on port " + std::to_string(port));
            return std::string();
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return "the service did not start";
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return "the service did not start listening";
}

void Unit::StopService() {
    pid_t pid;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Taken out under the lock before the signal is sent: from here on Key and Fault find no
        // service, and OnChildEnded does not report this wanted end as an unexpected one. The
        // waiting below runs without the lock, so request threads are not held up.
        pid = service_;
        service_ = -1;
    }
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int waited = 0; waited < 5000; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Unit::Start(const std::string& scenario) {
    scenario_ = scenario;
    if (!folder_.Made()) {
        std::perror("unit-web: cannot make its temporary folder");
        return false;
    }
    int displayStream[2], displayConsole[2], displayStats[2], displayControl[2];
    if (!Pipe(keyPipe_) || !Pipe(trafficPipe_) || !Pipe(serviceControl_) || !Pipe(displayStream) ||
        !Pipe(displayConsole) || !Pipe(displayStats) || !Pipe(displayControl)) {
        std::perror("unit-web: pipe");
        return false;
    }
    // Reading begins before the first service starts, so its output cannot fill the pipe and stall
    // it. The thread takes over the read end and closes it.
    readers_.emplace_back(&Unit::ReadTraffic, this, trafficPipe_[0]);
    const std::string problem = StartService();
    if (!problem.empty()) {
        std::fprintf(stderr, "unit-web: %s\n", problem.c_str());
        return false;
    }
    display_ = Spawn({UNIT_WEB_DISPLAY, "--port", std::to_string(servicePort_), "--stream",
                      "/dev/fd/3", "--control", "/dev/fd/4", "--stats", "/dev/fd/5"},
                     {{displayConsole[1], 1},
                      {displayConsole[1], 2},
                      {displayStream[1], 3},
                      {displayControl[0], 4},
                      {displayStats[1], 5}});
    // Only the display is to hold these ends now: the readers see the end of their pipes when it
    // exits, which End relies on to join them.
    for (int fd : {displayConsole[1], displayStream[1], displayControl[0], displayStats[1]})
        close(fd);
    {
        std::lock_guard<std::mutex> hold(lock_);
        displayControl_ = displayControl[1];
    }
    readers_.emplace_back(&Unit::ReadDisplay, this, displayStream[0]);
    readers_.emplace_back([this, fd = displayConsole[0]] {
        ReadLines(fd, [this](const std::string& line) { Note("display", line); });
    });
    readers_.emplace_back([this, fd = displayStats[0]] {
        BusMeter meter;
        ReadLines(fd, [&](const std::string& line) {
            std::string json;
            if (meter.Update(line, &json)) hub_.Publish("meter", json);
        });
    });
    return true;
}

std::string Unit::Restart() {
    std::unique_lock<std::mutex> hold(lock_);
    if (restartAsked_) return "a restart is under way";
    restartAsked_ = true;
    restartFinished_ = false;
    // SIGUSR1 is blocked in every thread, so it stays pending until the main thread's sigwait
    // takes it. lock_ is held until wait_for releases it, so the answer cannot come before the
    // wait begins.
    kill(getpid(), SIGUSR1);
    if (!restartDone_.wait_for(hold, std::chrono::milliseconds(kRestartWaitMs),
                               [this] { return restartFinished_; }))
        return "the restart did not finish in time";
    return restartResult_;
}

void Unit::OnRestartSignal() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!restartAsked_) return;
    }
    Note("service", "service stopped for a restart");
    // The old service is reaped before StartService writes the new epoch line, so all its own
    // lines come ahead of that line in the pipe.
    StopService();
    // Sent before the count goes up: the first restart shows "restarting" with 0 restarts, then
    // "running on port" with 1.
    PublishService("restarting");
    ++restarts_;
    const std::string problem = StartService();
    if (problem.empty()) {
        Note("service", "service started again on port " + std::to_string(servicePort_));
    } else {
        Note("service", problem);
        PublishService("stopped: " + problem);
    }
    std::lock_guard<std::mutex> hold(lock_);
    // Cleared only now, even when the request has already timed out, so that a second restart
    // cannot overlap this one.
    restartAsked_ = false;
    restartFinished_ = true;
    restartResult_ = problem;
    restartDone_.notify_all();
}

bool Unit::OnChildEnded() {
    int status = 0;
    // Several ended children can share one SIGCHLD, so both are checked each time. With WNOHANG
    // the call returns at once when the signal came from a service that StopService has already
    // reaped.
    if (display_ > 0 && waitpid(display_, &status, WNOHANG) == display_) {
        std::fprintf(stderr, "unit-web: MarluneDisplayController-sim ended\n");
        display_ = -1;
        return false;
    }
    std::lock_guard<std::mutex> hold(lock_);
    if (service_ > 0 && waitpid(service_, &status, WNOHANG) == service_) {
        service_ = -1;
        const std::string how = WIFEXITED(status)
                                    ? "with status " + std::to_string(WEXITSTATUS(status))
                                    : "by signal " + std::to_string(WTERMSIG(status));
        std::fprintf(stderr, "unit-web: status-service-sim ended %s\n", how.c_str());
        Note("service", "service ended " + how + "; restart it from the page");
        PublishService("ended " + how);
    }
    return true;
}

void Unit::End() {
    // Also runs after a Start that failed halfway, so ids and descriptors still at -1 are passed
    // over. Both programs go first: while one lives it holds its write ends, and the readers
    // joined below would not see an end.
    StopService();
    if (display_ > 0) {
        kill(display_, SIGTERM);
        waitpid(display_, nullptr, 0);
        display_ = -1;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        // With this program's copy of trafficPipe_[1] closed no writer is left, and ReadTraffic
        // ends. The -1 makes a late WriteLine fail instead of using a number that was given out
        // again.
        for (int* fd : {&keyPipe_[1], &trafficPipe_[1], &serviceControl_[1], &displayControl_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }
    for (std::thread& reader : readers_)
        reader.join();
    for (int fd : {keyPipe_[0], serviceControl_[0]})
        if (fd >= 0) close(fd);
}

void Unit::Abandon() {
    std::lock_guard<std::mutex> hold(lock_);
    // Ends the wait in Restart, which no signal will answer any more once main has left its loop.
    restartFinished_ = true;
    restartResult_ = "the unit is ending";
    restartDone_.notify_all();
}

bool Unit::Key(char key) {
    std::lock_guard<std::mutex> hold(lock_);
    // service_ is checked because the write alone could succeed without a service: this program
    // holds the read end too, and the key would lie in the pipe until the next service read it.
    return service_ > 0 && WriteLine(keyPipe_[1], std::string(1, key));
}

std::string Unit::Fault(const std::string& name) {
    // Maps the page's names to control lines, so that only these fixed texts reach the programs:
    // "drop" sends "close".
    static const std::pair<const char*, const char*> kServiceFaults[] = {
        {"drop", "close"},
        {"garbage", "garbage 600"},
        {"flood", "flood 500 3 @sysinfo,flood line {n}"},
    };
    static const std::pair<const char*, const char*> kDisplayFaults[] = {
        {"coproc", "coproc-fault"},
        {"garbage-reads-on", "garbage-reads 2"},
        {"garbage-reads-off", "garbage-reads 0"},
    };
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& fault : kServiceFaults) {
        if (name != fault.first) continue;
        if (service_ <= 0) return "the service is not running";
        return WriteLine(serviceControl_[1], fault.second) ? "" : "the service did not take it";
    }
    for (const auto& fault : kDisplayFaults) {
        if (name != fault.first) continue;
        return WriteLine(displayControl_, fault.second) ? "" : "the display did not take it";
    }
    return "unknown fault \"" + name + "\"";
}

void Unit::ReadDisplay(int fd) {
    FrameRate rate;
    // No real rate is negative, so the first one is sent even when it is 0. After that, 29.96 and
    // 30.04 both round to 300 tenths, so going from one to the other sends nothing.
    double lastFps = -1;
    DisplayStreamParser parser([&](const DisplayRecord& r) {
        if (r.kind == "frame") {
            hub_.PublishFrame(r.frame, r.ms, r.body);
        } else if (r.kind == "pages") {
            hub_.Publish("pages", r.rest);
        } else {
            double fps = 0;
            // Only a changed rate is news: a still panel costs no traffic.
            if (rate.Update(r.frame, r.ms, &fps) &&
                std::lround(fps * 10) != std::lround(lastFps * 10)) {
                lastFps = fps;
                char json[64];
                std::snprintf(json, sizeof json, "{\"fps\": %.1f}", fps);
                hub_.Publish("rate", json);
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

void Unit::ReadTraffic(int fd) {
    uint64_t epoch = 0;
    bool linkUp = false;
    ReadLines(fd, [&](const std::string& line) {
        if (line.compare(0, 6, "epoch ") == 0) {
            // The service's times are added to this: with epoch 60000, a line stamped 250 is put
            // at 60250.
            epoch = std::strtoull(line.c_str() + 6, nullptr, 10);
            // A stopped service says nothing more: its link went with it.
            if (linkUp) {
                linkUp = false;
                recording_.Add("link", epoch, "down");
                hub_.Publish("link", "{\"up\": false}");
                // Timed at the restart, before any line of the new service.
                Note("link", "down", epoch);
            }
            return;
        }
        TrafficRecord t;
        if (!Traffic_Parse(line, &t)) return;
        const uint64_t ms = epoch + t.ms;
        // Traffic_Parse took the line, so both spaces exist. In "sent 250 abc" the recorded text
        // starts after the second one, at "abc".
        recording_.Add(t.kind, ms, line.substr(line.find(' ', line.find(' ') + 1) + 1));
        if (t.kind == "link") {
            linkUp = t.text == "up";
            hub_.Publish("link", linkUp ? "{\"up\": true}" : "{\"up\": false}");
        }
        hub_.Publish("traffic", Traffic_Json(t, ms));
    });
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
            // "80x" stops strtol at the x and is refused. A number too large for long comes back
            // as the type's limit and fails the range test.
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

    // Signals are taken by the main thread alone, in sigwait below; every
    // thread started from here on inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1})
        sigaddset(&signals, signal);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    // A write to a pipe or connection whose reader has gone must return an error here, not end the
    // program.
    std::signal(SIGPIPE, SIG_IGN);

    Unit unit;
    UnitControls controls;
    controls.key = [&unit](char key) { return unit.Key(key); };
    controls.restart = [&unit] { return unit.Restart(); };
    controls.fault = [&unit](const std::string& name) { return unit.Fault(name); };
    controls.recording = [&unit] { return unit.Recording(); };
    // Declared after unit and so destroyed before it: the handlers use the unit and its hub by
    // reference.
    WebServer server(unit.Hub(), controls);
    std::string problem;
    // Bound before any program is started, so a port already in use ends the run with no child to
    // stop.
    if (!server.Bind(host, httpPort, &problem)) {
        std::fprintf(stderr, "unit-web: %s\n", problem.c_str());
        return 1;
    }
    if (!unit.Start(scenario)) {
        unit.End();
        return 1;
    }
    std::thread serving([&server] { server.Run(); });
    if (!portFile.empty()) {
        std::ofstream(portFile + ".tmp") << server.Port() << "\n";
        // Renaming puts the finished file in place in one step, so a script waiting for it does
        // not read a half-written port.
        std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    }
    // The bound address, not the name given: "::1" becomes "[::1]", a URL.
    std::printf("unit-web: serving http://%s:%d/\n", server.Http().Address().c_str(),
                server.Port());
    std::fflush(stdout);

    int status = 0;
    for (;;) {
        int signal = 0;
        sigwait(&signals, &signal);
        if (signal == SIGUSR1) {
            unit.OnRestartSignal();
            continue;
        }
        if (signal != SIGCHLD) break;
        if (!unit.OnChildEnded()) {
            status = 1;
            break;
        }
    }
    // The order matters. Abandon frees a request waiting in Restart, Stop ends the event streams,
    // and the join waits until serving is over. Only then does End stop the programs and close the
    // pipes that requests use.
    unit.Abandon();
    server.Stop();
    serving.join();
    unit.End();
    return status;
}
