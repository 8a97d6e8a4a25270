#pragma once

// The stand-in receiver-status service: listens on 127.0.0.1, plays a
// scenario to each display that connects, forwards keys, records and
// answers the command lines the display sends.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CommandAnswers.h"
#include "DataFiles.h"
#include "Scenario.h"

struct KeyPress {
    std::string key;
    int delayMs; // pause before this key
};

struct SimOptions {
    int port = 9088;
    std::string logFile;     // every received command line is appended
    std::string dataDir;     // where the data files go
    std::string portFile;    // receives the port once listening
    std::string trafficFile; // "sent|command|link MS TEXT" per line, for a live viewer
    std::string controlFile; // scenario directives to play at once, one a line (a pipe or FIFO)
    bool keysFromStdin = false;
    std::vector<KeyPress> keys; // from a key script
};

// One traffic line: control bytes as \xNN, so that a line stays one line.
std::string Traffic_Line(const char* kind, long long ms, const std::string& text);

// Parses a key script: "KEY [DELAY_MS]" per line, "#" comments.
bool KeyScript_Parse(const std::string& text, std::vector<KeyPress>* keys, std::string* error);

class ServiceSim {
  public:
    ServiceSim(SimOptions options, Scenario scenario);
    ~ServiceSim();
    ServiceSim(const ServiceSim&) = delete;
    ServiceSim& operator=(const ServiceSim&) = delete;

    // Serves connections one after another until the scenario says "exit".
    // Returns the exit status: 1 when an "expect" timed out or the port
    // could not be opened.
    int Run();

  private:
    enum class PlayEnd { kFinished, kPeerGone, kClosed, kExit };

    PlayEnd Play();
    bool PlayStep(const ScenarioStep& step);
    bool Send(const std::string& bytes);
    bool Flood(const ScenarioStep& step);
    bool Pause(int milliseconds); // false when the peer went away
    bool WaitCommand(const std::string& prefix, int milliseconds);
    void ReceiveCommands(int fd);
    void HandleCommand(const std::string& line);
    void PlayKeys();
    void ReadKeysFromStdin();
    void Traffic(const char* kind, const std::string& text);
    void ReadControl();

  public:
    // One scenario directive played at once on the current connection,
    // beside the scenario; "close" drops the connection.  Directives that
    // steer the scenario itself (expect, mark, loop, exit, late_start) are
    // refused.  False, with *error set, when nothing was played.
    bool Control(const std::string& line, std::string* error);

    // Waits for a data file being written and keeps any more from being
    // written: the program is ending and its data folder is about to go.
    void StopWritingData();

  private:
    SimOptions options_;
    Scenario scenario_;
    AnswerState answers_;
    std::mutex dataLock_; // guards dataPaths_ and the files
    DataFilePaths dataPaths_;
    std::FILE* log_ = nullptr;
    std::FILE* traffic_ = nullptr;
    std::mutex trafficLock_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int listenFd_ = -1;
    bool expectFailed_ = false;

    std::mutex lock_; // guards everything below
    std::condition_variable changed_;
    int clientFd_ = -1;
    bool peerGone_ = true;
    bool connectedOnce_ = false;
    std::vector<std::string> commands_; // of the current connection
    size_t expectCursor_ = 0;

    std::mutex sendLock_; // keeps lines of different senders whole
    std::thread receiver_;
    std::thread keys_;
    std::thread control_;
};
