/*
 * Runs the display program against a simulated display chip and records what it shows.
 * DisplaySim_Run opens the outputs, prepares faults, clock and wire, registers OnSwap as the frame
 * sink and enters DisplayController_Main. From then on a swap leads to OnSwap, which does the
 * frame's work in order: statistics, faults, picture files, logs, viewer stream, time limit and
 * pacing. Two sleep hooks cover the times when the frame loop rests without sending. The callbacks
 * share the static record run, so it has to be filled before the program starts.
 */
#include "DisplaySim.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "App.h"
#include "BusPins.h"
#include "ChipDraw.h"
#include "DisplayState.h"
#include "FrameLoop.h"
#include "JsonText.h"
#include "NavigationState.h"
#include "PlatformWake.h"
#include "PngWriter.h"
#include "ScreenSet.h"
#include "SimClock.h"
#include "SimFaults.h"
#include "SimRecords.h"
#include "SimStats.h"
#include "SimWire.h"
#include "StatusLink.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SimRun {
    // Points at the caller's options, which therefore have to outlive the run.
    const DisplaySimOptions* options = nullptr;
    Clock::time_point started;
    Clock::time_point nextFrame;
    uint32_t frameNumber = 0;
    // Empty at first, so the first frame differs from it and is written.
    std::vector<uint8_t> lastPicture;
    std::vector<SimText> lastTexts;
    // Separates "nothing logged yet" from "the last frame had no texts"; without it a first frame
    // without texts would equal the empty list and go unlogged.
    bool textsLogged = false;
    FILE* textLog = nullptr;
    FILE* pageLog = nullptr;
    std::string lastPages;
    // A file descriptor, or -1 when there is no viewer.
    int stream = -1;
    std::vector<uint8_t> streamPicture;
    std::string streamPages;
    uint64_t lastRateMs = 0;
    // Kept across frames, because a font handle assigned in one frame may be used in a later one.
    FontHandles fonts;
    bool stopping = false;
    ChipModel* chip = nullptr; // for fault injection between frames
};

SimRun run;

uint64_t ElapsedMs() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - run.started).count());
}

// The board's panel swaps at its refresh rate; here the frame waits for its slot.
void PaceFrame() {
    // The rate is a divisor and must not be 0. At 60 frames per second the period is 16666
    // microseconds.
    const auto period = std::chrono::microseconds(1000000 / run.options->framesPerSecond);
    // The deadline advances from the previous deadline and not from the present time, so small
    // oversleeps do not add up. A delay of up to four periods is made good by frames that do not
    // wait.
    run.nextFrame += period;
    const auto now = Clock::now();
    if (run.nextFrame > now) {
        std::this_thread::sleep_until(run.nextFrame);
    } else if (now - run.nextFrame > period * 4) {
        run.nextFrame = now; // fell behind: do not race to catch up
    }
}

// Order counts as well: the same texts drawn in another sequence are a change.
bool SameTexts(const std::vector<SimText>& a, const std::vector<SimText>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].font != b[i].font ||
            a[i].text != b[i].text)
            return false;
    return true;
}

void WritePictureIfNew(const simrender::Frame& frame) {
    const std::vector<uint8_t> picture(frame.rgba, frame.rgba + sizeof frame.rgba);
    if (picture == run.lastPicture) return;
    run.lastPicture = picture;
    const std::string& dir = run.options->outDir;
    char path[4096];
    // The number is that of the frame, so the file names skip the frames whose picture did not
    // change.
    std::snprintf(path, sizeof path, "%s/frame-%06u.png", dir.c_str(), run.frameNumber);
    if (!simrender::Png_WriteFrame(frame, path)) std::fprintf(stderr, "cannot write %s\n", path);
    // latest.png is replaced in one step, so a reader never sees half a file.
    const std::string latest = dir + "/latest.png";
    const std::string partial = dir + "/.latest.png.part";
    if (simrender::Png_WriteFrame(frame, partial.c_str()))
        std::rename(partial.c_str(), latest.c_str());
}

void LogTextsIfChanged(const ChipModel& chip) {
    if (chip.Frames().empty()) return;
    // Has to run before the comparison and for unchanged frames too, since it also records the
    // font assignments the frame contains.
    std::vector<SimText> texts = DisplaySim_FrameTexts(chip.Frames().back(), &run.fonts);
    if (run.textsLogged && SameTexts(texts, run.lastTexts)) return;
    const std::string line = DisplaySim_TextLogLine(run.frameNumber, ElapsedMs(), texts);
    std::fputs(line.c_str(), run.textLog);
    std::fputc('\n', run.textLog);
    // Flushed after each line, so a reader can follow the log and a sudden end loses no finished
    // line.
    std::fflush(run.textLog);
    run.lastTexts = std::move(texts);
    run.textsLogged = true;
}

void LogPagesIfChanged() {
    std::string line = DisplaySim_PageLogLine(run.frameNumber, ElapsedMs());
    // Compared without the frame and time.
    const std::string pages = line.substr(line.find("\"pages\""));
    if (pages == run.lastPages) return;
    run.lastPages = pages;
    std::fputs(line.c_str(), run.pageLog);
    std::fputc('\n', run.pageLog);
    std::fflush(run.pageLog);
}

FILE* OpenLog(const std::string& path) {
    // An empty path means the log was not asked for; OnSwap skips a log whose file is null.
    if (path.empty()) return nullptr;
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "MarluneDisplayController-sim: cannot write %s\n", path.c_str());
        std::exit(2);
    }
    return file;
}

// A viewer that goes away ends the stream, never the program.
void StreamWrite(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    // A write may accept part of the data, so the loop goes on with the remainder. It also ends
    // once the stream has been closed.
    while (run.stream >= 0 && size > 0) {
        const ssize_t n = write(run.stream, bytes, size);
        // A signal interrupted the write before any byte went out; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(run.stream);
            run.stream = -1;
            return;
        }
        bytes += n;
        size -= size_t(n);
    }
}

void StreamFrame(const simrender::Frame& frame) {
    const uint64_t ms = ElapsedMs();
    // The picture is sent when its pixels differ from those last taken over. The header carries
    // the size of the PNG, as in "frame 42 700 5321", so the viewer knows that 5321 bytes follow
    // the line.
    if (std::memcmp(run.streamPicture.data(), frame.rgba, sizeof frame.rgba) != 0) {
        std::memcpy(run.streamPicture.data(), frame.rgba, sizeof frame.rgba);
        std::vector<uint8_t> png;
        if (simrender::Png_Encode(frame.rgba, simrender::kFrameWidth, simrender::kFrameHeight, 4,
                                  png)) {
            const std::string head =
                DisplaySim_StreamHeader("frame", run.frameNumber, ms, std::to_string(png.size()));
            StreamWrite(head.data(), head.size());
            StreamWrite(png.data(), png.size());
        }
    }
    // With the navigation included, moving the focus counts as a change even while the same pages
    // stay visible.
    const std::string line = DisplaySim_PageLogLine(run.frameNumber, ms, true);
    const std::string pages = line.substr(line.find("\"pages\""));
    if (pages != run.streamPages) {
        run.streamPages = pages;
        const std::string head = DisplaySim_StreamHeader("pages", run.frameNumber, ms, line);
        StreamWrite(head.data(), head.size());
    }
    // Tells the viewer about the frame rate even when no picture changes: "rate 120 2000" followed
    // by "rate 180 3000" means 60 frames in one second. It is sent from a frame, so it pauses
    // while none are shown.
    if (ms - run.lastRateMs >= 1000) {
        run.lastRateMs = ms;
        const std::string head = DisplaySim_StreamHeader("rate", run.frameNumber, ms, "");
        StreamWrite(head.data(), head.size());
    }
}

// --seconds: the run ends as SIGTERM would end it.
void StopWhenDue() {
    // A negative limit means no limit; 3 seconds end the run at the first check from 3000 ms on.
    // The stopping flag keeps the signal from being raised twice.
    if (run.options->seconds >= 0 && ElapsedMs() >= uint64_t(run.options->seconds * 1000) &&
        !run.stopping) {
        run.stopping = true;
        // Comes before the signal, whose default action ends the process without flushing stdio.
        std::fflush(stdout);
        std::raise(SIGTERM);
    }
}

void OnSwap(const ChipModel& chip, const simrender::Frame& frame) {
    // The start-up's own display list (no command in its log) is no frame of the program.
    if (chip.Frames().empty() || chip.Frames().back().entries.empty()) return;
    // Counted before the outputs, so picture, logs and stream carry the same number for one frame.
    ++run.frameNumber;
    SimStats_FrameShown(ElapsedMs());
    SimFaults_OnFrame(*run.chip);
    if (!run.options->outDir.empty()) WritePictureIfNew(frame);
    if (run.textLog) LogTextsIfChanged(chip);
    if (run.pageLog) LogPagesIfChanged();
    if (run.stream >= 0) StreamFrame(frame);
    StopWhenDue();
    PaceFrame();
    // Starts after the pacing wait, so that the wait is not measured as work of the next frame.
    SimStats_FrameBegin();
}

// The economy loop rests between frames that sent nothing: its sleep is no
// frame work.
void BeforeLoopSleep(void*) {
    SimStats_FrameRest();
}

// The economy loop slept on real time (which the virtual clock follows): the
// once-a-second work of a frame happens here as well.
void AfterLoopSleep(void*) {
    SimStats_Tick(ElapsedMs());
    StopWhenDue();
    // A frame sent after a sleep waits for its panel slot from now on.
    run.nextFrame = Clock::now();
    SimStats_FrameBegin();
}

// Each record is optional, and an empty path leaves it off. One that was asked for but cannot be
// opened ends the program with status 2 before the display program has started.
void StartRecords(const DisplaySimOptions& options) {
    if (!options.lineLog.empty() && !SimRecords_StartLineLog(options.lineLog)) {
        std::fprintf(stderr, "MarluneDisplayController-sim: cannot write %s\n",
                     options.lineLog.c_str());
        std::exit(2);
    }
    if (!options.statsFile.empty() && !SimStats_Open(options.statsFile)) {
        std::fprintf(stderr, "MarluneDisplayController-sim: cannot write %s\n",
                     options.statsFile.c_str());
        std::exit(2);
    }
    if (!options.wireLog.empty() && !SimRecords_StartWireLog(options.wireLog)) {
        std::fprintf(stderr, "MarluneDisplayController-sim: cannot write %s\n",
                     options.wireLog.c_str());
        std::exit(2);
    }
}

// The page's role in the screen set, as the page log names it.
const char* RoleName(PageRole role) {
    // There is no default case, so a compiler that checks enum switches can point out a role added
    // later. The return at the end covers values outside the enum.
    switch (role) {
    case PageRole::Config:
        return "config";
    case PageRole::Status:
        return "status";
    case PageRole::Saver:
        return "saver";
    case PageRole::Info:
        return "info";
    case PageRole::Overlay:
        return "overlay";
    }
    return "unknown";
}

} // namespace

// Walks through the commands in order, so an assignment affects the texts after it: once
// CMD_ROMFONT has set handle 1 to font 33, a text with handle 1 is reported with font 33. The
// table in fonts is updated for the caller's next frame. Commands with too few arguments are
// passed over.
std::vector<SimText> DisplaySim_FrameTexts(const FrameRecord& frame, FontHandles* fonts) {
    auto font = [fonts](int64_t handle) {
        // Handles 0 to 31 are looked up in the table; any other number is reported unchanged.
        return handle >= 0 && handle < 32 ? fonts->romFont[handle] : int(handle);
    };
    std::vector<SimText> out;
    for (const CoLogEntry& e : frame.entries) {
        if (e.isDisplayList) continue;
        const std::string name = e.name;
        if (name == "CMD_ROMFONT" && e.args.size() >= 2 && e.args[0] >= 0 && e.args[0] < 32) {
            fonts->romFont[e.args[0]] = int(e.args[1]);
        } else if (name == "CMD_TEXT" && e.args.size() >= 3) {
            out.push_back({int(e.args[0]), int(e.args[1]), font(e.args[2]), e.text});
        } else if ((name == "CMD_BUTTON" || name == "CMD_TOGGLE") && e.args.size() >= 5) {
            out.push_back({int(e.args[0]), int(e.args[1]), font(e.args[4]), e.text});
        } else if (name == "CMD_NUMBER" && e.args.size() >= 5) {
            // The number is drawn by the chip and has no text of its own. The cast gives it back
            // its sign: 4294967295 is logged as "-1".
            out.push_back({int(e.args[0]), int(e.args[1]), font(e.args[2]),
                           std::to_string(int32_t(e.args[4]))});
        }
    }
    return out;
}

// Returns one JSON object without a line break; the caller adds it.
std::string DisplaySim_TextLogLine(uint32_t frame, uint64_t ms, const std::vector<SimText>& texts) {
    std::string line = "{\"frame\": " + std::to_string(frame) + ", \"ms\": " + std::to_string(ms) +
                       ", \"texts\": [";
    for (size_t i = 0; i < texts.size(); ++i) {
        const SimText& t = texts[i];
        if (i) line += ", ";
        line += "{\"x\": " + std::to_string(t.x) + ", \"y\": " + std::to_string(t.y) +
                ", \"font\": " + std::to_string(t.font) + ", \"text\": \"" +
                JsonText_Escape(t.text) + "\"}";
    }
    line += "]}";
    return line;
}

std::string DisplaySim_PageLogLine(uint32_t frame, uint64_t ms, bool withNavigation) {
    std::string names, roles;
    // Slots count from 1, so the last one equals the count.
    for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
        const Widget* page = appObject.pages[slot];
        if (!page || !Widget_Has(page, kWidgetActive)) continue;
        if (!names.empty()) {
            names += ", ";
            roles += ", ";
        }
        // Names and roles grow together, so that the second role belongs to the second name.
        names += std::string("\"") + kScreenSet[slot].name + "\"";
        roles += std::string("\"") + RoleName(kScreenSet[slot].role) + "\"";
    }
    const int splash = frameState.splashImage;
    // The same condition under which the status bar takes a new splash picture and requests it:
    // numbers 1 to 3 with the saver off.
    const bool splashShown = splash >= 1 && splash <= 3 && navigation.saverPhase < 0;
    // Frame and time must stay in front of "pages": the callers compare the line from there on,
    // and a value that changes with each frame behind it would make every frame look new.
    std::string line = "{\"frame\": " + std::to_string(frame) + ", \"ms\": " + std::to_string(ms) +
                       ", \"pages\": [" + names +
                       "], \"edit\": " + std::to_string(int(navigation.editMode)) +
                       ", \"splash\": " + std::to_string(splashShown ? splash : 0) +
                       ", \"roles\": [" + roles + "]";
    if (!withNavigation) return line + "}";
    // Where the operator is: saver phase (-1 menu), menu entry, open
    // configuration screen (-1 none) and its focused field.
    const int config = navigation.configIndex;
    // Checked before configIndex is used as an index into focusIndex; outside the range both
    // values are reported as -1.
    const bool configOpen = config >= 0 && config < kConfigScreenCount;
    line += ", \"nav\": {\"saver\": " + std::to_string(navigation.saverPhase) +
            ", \"entry\": " + std::to_string(navigation.statusIndex) +
            ", \"config\": " + std::to_string(configOpen ? config : -1) +
            ", \"focus\": " + std::to_string(configOpen ? navigation.focusIndex[config] : -1) +
            "}}";
    return line;
}

std::string DisplaySim_StreamHeader(const char* kind, uint32_t frame, uint64_t ms,
                                    const std::string& rest) {
    std::string line = std::string(kind) + " " + std::to_string(frame) + " " + std::to_string(ms);
    // An empty rest adds no trailing blank, so a rate line ends right after the time.
    if (!rest.empty()) line += " " + rest;
    return line + "\n";
}

void DisplaySim_Run(const DisplaySimOptions& options) {
    run.options = &options;
    // Elapsed times and the first frame's slot count from here, so this precedes anything that
    // could call back.
    run.started = Clock::now();
    run.nextFrame = run.started;
    run.textLog = OpenLog(options.textLog);
    run.pageLog = OpenLog(options.pageLog);
    if (!options.stream.empty()) {
        // Opened without O_CREAT, so the path has to exist already.
        run.stream = open(options.stream.c_str(), O_WRONLY | O_CLOEXEC);
        if (run.stream < 0) {
            std::fprintf(stderr, "MarluneDisplayController-sim: cannot write %s\n",
                         options.stream.c_str());
            std::exit(2);
        }
        // A closed viewer shows as a failed write, not as a signal.
        std::signal(SIGPIPE, SIG_IGN);
        // StreamFrame compares and copies a whole frame without looking at the size, so the buffer
        // needs its full length here.
        run.streamPicture.assign(sizeof(simrender::Frame::rgba), 0);
    }
    ChipOptions chipOptions;
    chipOptions.logFrames = true;
    // The log readers here use the newest frame, so a short history is enough and memory does not
    // grow with the run.
    chipOptions.maxLoggedFrames = 2;
    // Static, so the pointer stored in run stays valid for the callbacks after this block of
    // setup.
    static ChipModel chip(chipOptions);
    run.chip = &chip;
    SimFaults_ConfigureChip(chip, options.faults);
    SimWire_Reset();
    StartRecords(options);
    SimClock_Reset();
    // Bring-up waits end at once without putting the clock ahead of real time.
    SimClock_FollowRealTime();
    ChipDraw_SetFrameSink(chip, OnSwap);
    // CS_N idles high on the board (pulled up) before the program drives it.
    SimWire_Drive(kGpioCsN, 1);
    chip.AttachToWire();
    SimFaults_AttachWire(chip);
    StatusLink_SetPort(options.port);
    if (options.everyFrame) FrameLoop_SetMode(kFrameEveryFrame);
    PlatformWake_SetSleepHooks(BeforeLoopSleep, AfterLoopSleep, nullptr);
    // Everything above has to be in place by now, because the frame sink and the sleep hooks are
    // called from within the program started here.
    DisplayController_Main();
}
