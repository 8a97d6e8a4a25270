/*
 * Plays a scenario over a loopback TCP socket to one display at a time. Run accepts a connection,
 * starts a thread that receives commands and plays the steps on its own thread; keys and control
 * directives come from further threads. They all write through Send, where sendLock_ keeps the
 * bytes of one call together. lock_ guards the connection state and the received commands, and
 * changed_ wakes those who wait for either. Where both locks are needed, sendLock_ is taken first;
 * the reverse order could deadlock. A lost connection shows as peerGone_, which makes Send and
 * Pause return false and so ends the playing.
 */
#include "ServiceSim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FaultTraffic.h"

namespace {

constexpr int kSplitGapMs = 20;   // long enough for the display to read each piece alone
constexpr int kIdleLoopMs = 1000; // a loop without waits still runs only once a second
constexpr int kStdinKeyGapMs = 100;
constexpr int kFloodBatchMs = 10; // a flood goes out in batches this far apart

void Note(const std::string& text) {
    std::cerr << "status-service-sim: " << text << std::endl;
}

// Noise that holds no "@" and no NUL, with a line end now and then.
std::string Garbage(int count) {
    std::string out;
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder is 0 to 254, so adding 1 leaves out NUL. The line end is set last and
        // replaces whatever was drawn for that place.
        char c = static_cast<char>(1 + (state >> 16) % 255);
        if (c == '@') c = '#';
        if (i % 97 == 96) c = '\n';
        out += c;
    }
    return out;
}

// count includes the line end. The fixed keyword gives a lower bound: for counts under 10 the
// result is still 10 bytes.
std::string LongLine(int count) {
    std::string line = "@sysinfo,";
    while (static_cast<int>(line.size()) < count - 1)
        line += static_cast<char>('a' + line.size() % 26);
    return line + "\n";
}

} // namespace

std::string Traffic_Line(const char* kind, long long ms, const std::string& text) {
    std::string line = std::string(kind) + " " + std::to_string(ms) + " ";
    // Read as unsigned so that bytes from 0x80 up are not negative and taken for control
    // characters; they pass unchanged. A tab becomes \x09, and a backslash becomes \x5c so that it
    // cannot be mistaken for the start of a code.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            line += code;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line + "\n";
}

void ServiceSim::Traffic(const char* kind, const std::string& text) {
    if (!traffic_) return;
    // Timed under the lock, so that the lines of the sending and the
    // receiving thread go out in the order of their times.
    std::lock_guard<std::mutex> hold(trafficLock_);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started_)
                             .count();
    std::fputs(Traffic_Line(kind, ms, text).c_str(), traffic_);
    std::fflush(traffic_);
}

// Appends to keys without clearing it. A key without a delay gets 1000 ms: "a 250" gives a after
// 250 ms, "a" alone after 1000.
bool KeyScript_Parse(const std::string& text, std::vector<KeyPress>* keys, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string key, delay, extra;
        words >> key >> delay >> extra;
        if (key.empty() || key[0] == '#') continue;
        KeyPress press{key, 1000};
        char* end = nullptr;
        if (!delay.empty()) press.delayMs = static_cast<int>(std::strtol(delay.c_str(), &end, 10));
        // end is set only when a delay was given, so the empty test must come before *end is read.
        if ((!delay.empty() && (*end != '\0' || press.delayMs < 0)) || !extra.empty()) {
            *error =
                "key script line " + std::to_string(number) + ": expected KEY [DELAY_MS]: " + line;
            return false;
        }
        keys->push_back(press);
    }
    return true;
}

ServiceSim::ServiceSim(SimOptions options, Scenario scenario)
    : options_(std::move(options)), scenario_(std::move(scenario)) {}

// A std::thread that is still joinable when destroyed ends the program, so each one is joined or
// detached first. The two that may block on input are detached, since a join could wait forever.
ServiceSim::~ServiceSim() {
    if (receiver_.joinable()) receiver_.join();
    if (keys_.joinable()) keys_.detach();       // may sit in a read of standard input
    if (control_.joinable()) control_.detach(); // may sit in a read of its pipe
    if (log_) std::fclose(log_);
    if (traffic_) std::fclose(traffic_);
    if (listenFd_ >= 0) close(listenFd_);
}

// Returns 1 when the setup or accept fails or when an expect step ran out of time on some
// connection, otherwise 0. After the setup, only an exit step or a failed accept leaves the loop.
int ServiceSim::Run() {
    if (!options_.logFile.empty()) {
        log_ = std::fopen(options_.logFile.c_str(), "a");
        if (!log_) {
            Note("cannot open log " + options_.logFile);
            return 1;
        }
    }
    if (!options_.trafficFile.empty()) {
        traffic_ = std::fopen(options_.trafficFile.c_str(), "a");
        if (!traffic_) {
            Note("cannot open traffic file " + options_.trafficFile);
            return 1;
        }
        std::signal(SIGPIPE, SIG_IGN); // a viewer that goes away fails its writes only
    }
    if (scenario_.lateStartMs > 0) {
        Note("starting late, in " + std::to_string(scenario_.lateStartMs) + " ms");
        std::this_thread::sleep_for(std::chrono::milliseconds(scenario_.lateStartMs));
    }

    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Lets a new run bind the port while connections of the previous one are still in TIME_WAIT.
    int on = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options_.port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 1) != 0) {
        Note("cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " +
             std::strerror(errno));
        return 1;
    }
    // With port 0 the system picks a free port, so the actual number is read back from the socket.
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    if (!options_.portFile.empty()) {
        // The temporary stream is closed at the end of this statement, before the rename. Whoever
        // waits for the file thus never finds it half written, and the socket is already listening
        // by then.
        std::ofstream(options_.portFile + ".tmp") << port << "\n";
        std::rename((options_.portFile + ".tmp").c_str(), options_.portFile.c_str());
    }
    Note("listening on 127.0.0.1:" + std::to_string(port));

    // These threads start once and outlive single connections; until a display is there, their
    // Send calls return false. Standard input takes precedence over a key script.
    if (!options_.controlFile.empty()) control_ = std::thread(&ServiceSim::ReadControl, this);
    if (options_.keysFromStdin) {
        keys_ = std::thread(&ServiceSim::ReadKeysFromStdin, this);
    } else if (!options_.keys.empty()) {
        keys_ = std::thread(&ServiceSim::PlayKeys, this);
    }

    for (;;) {
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR) continue;
            Note(std::string("accept failed: ") + std::strerror(errno));
            return 1;
        }
        Note("display connected");
        Traffic("link", "up");
        {
            // Reset before the receiver starts, so that its first command is not cleared away.
            // Commands of an earlier connection cannot satisfy an expect step of this one.
            std::lock_guard<std::mutex> hold(lock_);
            clientFd_ = fd;
            peerGone_ = false;
            connectedOnce_ = true;
            commands_.clear();
            expectCursor_ = 0;
        }
        changed_.notify_all();
        receiver_ = std::thread(&ServiceSim::ReceiveCommands, this, fd);

        PlayEnd end = Play();
        if (end == PlayEnd::kFinished) {
            // Stay connected: answer commands and forward keys until the display
            // goes away.
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return peerGone_; });
        }
        {
            // sendLock_ waits for a Send in progress to end, and clientFd_ = -1 makes later ones
            // fail. shutdown ends the receiver's blocking recv, so that the join below can return.
            std::lock_guard<std::mutex> sending(sendLock_);
            std::lock_guard<std::mutex> hold(lock_);
            shutdown(fd, SHUT_RDWR);
            clientFd_ = -1;
        }
        // Joined with both locks released, because the receiver may itself need them to finish.
        // The descriptor is closed only after that; otherwise its number could be reused while the
        // receiver still reads from it.
        receiver_.join();
        close(fd);
        Note(end == PlayEnd::kPeerGone ? "display went away" : "connection closed");
        Traffic("link", "down");
        if (end == PlayEnd::kExit) break;
    }
    return expectFailed_ ? 1 : 0;
}

// Steps through the scenario by index, because a loop step moves backwards. Returning kFinished
// leaves the connection open, while the other results make Run close it.
ServiceSim::PlayEnd ServiceSim::Play() {
    const std::vector<ScenarioStep>& steps = scenario_.steps;
    size_t mark = 0;
    bool pausedSinceMark = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScenarioStep& step = steps[i];
        switch (step.kind) {
        case StepKind::kClose:
            return PlayEnd::kClosed;
        case StepKind::kExit:
            return PlayEnd::kExit;
        case StepKind::kMark:
            // Holds the index of the step after the mark. With mark at index 1 and loop at 3, mark
            // is 2, i is set to 1 and ++i continues at 2.
            mark = i + 1;
            pausedSinceMark = false;
            continue;
        case StepKind::kLoop:
            // Only wait and expect steps count as pauses; the short gaps of a split do not. A loop
            // without either would otherwise send without rest.
            if (!pausedSinceMark && !Pause(kIdleLoopMs)) return PlayEnd::kPeerGone;
            pausedSinceMark = false;
            i = mark - 1; // the loop's ++i lands on the mark
            // Without a mark the index wraps to the largest size_t, and ++i brings it to 0, the
            // first step.
            if (mark == 0) i = static_cast<size_t>(-1);
            continue;
        default:
            if (step.kind == StepKind::kWait || step.kind == StepKind::kExpect)
                pausedSinceMark = true;
            if (!PlayStep(step)) return PlayEnd::kPeerGone;
        }
    }
    return PlayEnd::kFinished;
}

// False means that the connection can no longer be used and playing must stop. Other failures are
// noted and return true, so that the scenario goes on. Control calls this from its own thread, so
// a step may run alongside the scenario.
bool ServiceSim::PlayStep(const ScenarioStep& step) {
    switch (step.kind) {
    case StepKind::kSend:
        return Send(Scenario_Expand(step.text) + "\n");
    case StepKind::kWait:
        return Pause(step.number);
    case StepKind::kRaw:
        // Expanded before unescaping, and no line end is added, so a raw text must carry its own
        // "\n".
        return Send(Scenario_Unescape(Scenario_Expand(step.text)));
    case StepKind::kSplit: {
        std::string line = Scenario_Expand(step.text) + "\n";
        // The line end is part of what is cut: "abcdef" in pieces of 3 goes out as "abc", "def"
        // and "\n".
        for (size_t at = 0; at < line.size(); at += static_cast<size_t>(step.number)) {
            if (!Send(line.substr(at, static_cast<size_t>(step.number)))) return false;
            if (!Pause(kSplitGapMs)) return false;
        }
        return true;
    }
    case StepKind::kGarbage:
        return Send(Garbage(step.number));
    case StepKind::kLong:
        return Send(LongLine(step.number));
    case StepKind::kDataFiles: {
        std::string error;
        std::vector<std::string> lines;
        {
            // The scenario and a control directive may both write them.
            std::lock_guard<std::mutex> hold(dataLock_);
            if (!DataFiles_Write(options_.dataDir, &dataPaths_, &error)) {
                Note(error);
                return true;
            }
            // Copied out under the lock, so that the sends below, which may block, do not hold up
            // another writer of the files.
            lines = DataFiles_Lines(dataPaths_);
        }
        for (const std::string& line : lines) {
            if (!Send(line)) return false;
        }
        return true;
    }
    case StepKind::kSplitAll:
        for (const auto& piece : FaultTraffic_SplitAll(Scenario_Expand(step.text))) {
            if (!Send(piece.first) || !Pause(kSplitGapMs)) return false;
            if (!Send(piece.second) || !Pause(kSplitGapMs)) return false;
        }
        return true;
    case StepKind::kNoise:
        // Seeded with the line number: a noise step repeats the same bytes on each run, and steps
        // on different lines start from different seeds.
        return Send(FaultTraffic_Noise(step.number, static_cast<unsigned>(step.line)));
    case StepKind::kFlood:
        return Flood(step);
    case StepKind::kKey:
        return Send("@input," + step.text + "\n");
    case StepKind::kExpect:
        if (!WaitCommand(step.text, step.number)) {
            // WaitCommand returns false for a timeout and for a lost display alike; peerGone_
            // tells them apart. Only the timeout counts as a failed expectation.
            std::lock_guard<std::mutex> hold(lock_);
            if (peerGone_) return false;
            expectFailed_ = true;
            Note("line " + std::to_string(step.line) + ": no command starting with \"" + step.text +
                 "\" within " + std::to_string(step.number) + " ms");
        }
        return true;
    default:
        return true;
    }
}

// Batches every few milliseconds, each as many lines as the rate has owed
// since the start, so that a slow reader does not lower the number sent.
bool ServiceSim::Flood(const ScenarioStep& step) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    // Widened before multiplying, as rate times seconds can exceed an int.
    const long long total = static_cast<long long>(step.number) * step.seconds;
    long long sent = 0;
    std::string batch;
    while (sent < total) {
        const long long elapsedMs =
            duration_cast<milliseconds>(steady_clock::now() - start).count();
        // Counts the coming gap in advance: at 200 lines a second the first batch holds 200 * 10 /
        // 1000 = 2 lines. At 50 a second it comes to 0, and nothing is sent until a whole line is
        // owed.
        long long owed = std::min(total, step.number * (elapsedMs + kFloodBatchMs) / 1000);
        batch.clear();
        for (; sent < owed; ++sent)
            batch += FaultTraffic_Numbered(step.text, static_cast<int>(sent + 1)) + "\n";
        if (!batch.empty() && !Send(batch)) return false;
        if (!Pause(kFloodBatchMs)) return false;
    }
    Note("flood: " + std::to_string(sent) + " lines sent");
    return true;
}

// Called from the playing, receiving, key and control threads. sendLock_ is held through the whole
// write and the traffic notes, so the notes follow the order on the wire.
bool ServiceSim::Send(const std::string& bytes) {
    std::lock_guard<std::mutex> sending(sendLock_);
    int fd;
    {
        // Held only to read the descriptor: send can block on a slow display, and the receiver
        // needs lock_ meanwhile to store commands.
        std::lock_guard<std::mutex> hold(lock_);
        if (peerGone_ || clientFd_ < 0) return false;
        fd = clientFd_;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken
        // connection into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    // One traffic line per line sent; a piece without its line end still shows.
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) Traffic("sent", bytes.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Sleeps for the full time unless the display goes away. A received command also signals changed_,
// but the predicate sends the wait back to sleep.
bool ServiceSim::Pause(int milliseconds) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return peerGone_; });
    return !peerGone_;
}

// Commands that arrived before the call count too, as long as they lie behind the last match. With
// "A" and "B" received, waiting for "B" first moves the cursor past both, and "A" is no longer
// found.
bool ServiceSim::WaitCommand(const std::string& prefix, int milliseconds) {
    std::unique_lock<std::mutex> hold(lock_);
    auto found = [&] {
        for (size_t i = expectCursor_; i < commands_.size(); ++i) {
            if (commands_[i].compare(0, prefix.size(), prefix) == 0) {
                expectCursor_ = i + 1;
                return true;
            }
        }
        return false;
    };
    // found moves the cursor as a side effect. That works because wait_for stops at the first true
    // result and does not ask again.
    bool ok = changed_.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                [&] { return found() || peerGone_; });
    return ok && !peerGone_;
}

void ServiceSim::ReceiveCommands(int fd) {
    // TCP keeps no message borders, so a command may arrive in parts or several at once. The
    // unfinished rest waits here and is dropped if the connection ends first.
    std::string pending;
    char buffer[1024];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) HandleCommand(line);
        }
    }
    {
        // Set under the lock, so that a waiter cannot check the flag, miss this change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> hold(lock_);
        peerGone_ = true;
    }
    changed_.notify_all();
}

void ServiceSim::HandleCommand(const std::string& line) {
    if (log_) {
        std::fprintf(log_, "%s\n", line.c_str());
        std::fflush(log_);
    }
    Note("command " + line);
    Traffic("command", line);
    // Answers go out before the command is stored. An expect step that waits for it thus continues
    // only afterwards, and the next scenario line follows the answers.
    for (const std::string& answer : CommandAnswers_For(line, &answers_))
        Send(answer);
    {
        std::lock_guard<std::mutex> hold(lock_);
        commands_.push_back(line);
    }
    changed_.notify_all();
}

// Runs through the script once, starting at the first connection; each delay counts from the
// previous key. Without a display the key is lost and the script goes on, so a reconnect does not
// start it again.
void ServiceSim::PlayKeys() {
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return connectedOnce_; });
    }
    for (const KeyPress& press : options_.keys) {
        std::this_thread::sleep_for(std::chrono::milliseconds(press.delayMs));
        if (!Send("@input," + press.key + "\n"))
            Note("key " + press.key + " lost: no display connected");
    }
}

void ServiceSim::ReadKeysFromStdin() {
    std::string line;
    while (std::getline(std::cin, line)) {
        // Each character is a key of its own, so "ab c" sends three. Keys read before a display
        // connects are lost.
        for (char key : line) {
            if (key == ' ' || key == '\t' || key == '\r') continue;
            if (!Send(std::string("@input,") + key + "\n")) Note("key lost: no display connected");
            std::this_thread::sleep_for(std::chrono::milliseconds(kStdinKeyGapMs));
        }
    }
}

void ServiceSim::StopWritingData() {
    // Waits until a write in progress is complete. A datafiles step that comes later blocks at
    // this lock.
    dataLock_.lock(); // never given back: nothing writes the files after this
}

// Runs a single directive on the calling thread and returns when it is done, so a long wait or
// flood delays the next one.
bool ServiceSim::Control(const std::string& line, std::string* error) {
    Scenario directives;
    if (!Scenario_Parse(line, &directives, error)) return false;
    // Comments and late_start produce no step and are refused here as well.
    if (directives.steps.size() != 1 || directives.lateStartMs > 0) {
        *error = "one directive a line: " + line;
        return false;
    }
    const ScenarioStep& step = directives.steps.front();
    switch (step.kind) {
    // mark, loop and exit act on the position inside Play, and expect would move the cursor that
    // the scenario's own expect steps use.
    case StepKind::kExpect:
    case StepKind::kMark:
    case StepKind::kLoop:
    case StepKind::kExit:
        *error = "not at run time: " + line;
        return false;
    case StepKind::kClose: {
        // Run sets clientFd_ to -1 under this lock before closing, so the descriptor is still open
        // here. It is only shut down; closing it is left to Run.
        std::lock_guard<std::mutex> hold(lock_);
        if (clientFd_ < 0 || peerGone_) {
            *error = "no display connected";
            return false;
        }
        // The receive thread sees the end and the connection is closed as
        // when the display leaves; the next display is served as usual.
        shutdown(clientFd_, SHUT_RDWR);
        return true;
    }
    default:
        if (!PlayStep(step)) {
            *error = "no display connected";
            return false;
        }
        return true;
    }
}

void ServiceSim::ReadControl() {
    // Opening a named pipe for reading blocks until someone opens it for writing, which is why
    // this has a thread of its own.
    std::ifstream in(options_.controlFile);
    if (!in) {
        Note("cannot read control file " + options_.controlFile);
        return;
    }
    std::string line, error;
    // A refused line is noted and reading goes on. The thread ends at the end of input, which a
    // pipe reaches when its last writer closes it.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (Control(line, &error))
            Note("control: " + line);
        else
            Note("control: " + error);
    }
}
