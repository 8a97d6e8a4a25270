// status-service-sim [--port N] [--scenario FILE] [--keys FILE] [--log FILE]
//                    [--data-dir DIR] [--port-file FILE] [--traffic FILE] [--control FILE]
//                    [--print-demo]
//
// Plays the receiver-status service's side of the status link on
// 127.0.0.1 for the display controller.

#include <ftw.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "BuildVersion.h"
#include "DemoScenario.h"
#include "Scenario.h"
#include "ServiceSim.h"

namespace {

// Printed by --help to standard output and by Usage() to standard error. An option added to main's
// chain needs a line here and, if it takes a value, an entry in kValueOptions.
const char kUsage[] =
    "usage: status-service-sim [--port N] [--scenario FILE] [--keys FILE] [--log FILE]\n"
    "                          [--data-dir DIR] [--port-file FILE] [--traffic FILE] "
    "[--control FILE]\n"
    "                          [--print-demo]\n"
    "  --port N         listen on 127.0.0.1:N (default 9088; 0 picks a free port)\n"
    "  --scenario FILE  play FILE to every display that connects (default: built-in demo)\n"
    "  --keys FILE      key script, one \"KEY [DELAY_MS]\" per line; without it, keys are\n"
    "                   read from standard input, each character one key\n"
    "  --log FILE       append every command line the display sends\n"
    "  --data-dir DIR   folder for the three data files (default: a new folder in $TMPDIR or\n"
    "                   /tmp, removed when the program ends)\n"
    "  --port-file FILE write the port there once listening\n"
    "  --traffic FILE   append \"sent|command|link MS TEXT\" for every line each way\n"
    "  --control FILE   play scenario directives read from FILE (a pipe) at once, one a line\n"
    "  --print-demo     print the built-in demo scenario and exit\n"
    "  --help           print this text and exit\n"
    "  --version        print the version and the source revision and exit\n";

// False only when the file cannot be opened, and then *text is left as it was. An empty file gives
// an empty text and true.
bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    *text = content.str();
    return true;
}

// The data folder this program made, removed on every way out.
std::string madeFolder;

// The running service, once there is one: its data files must stop being
// written before a signal's thread removes the folder.
std::atomic<ServiceSim*> runningSim{nullptr};

// Returning 0 keeps nftw walking even when one entry could not be removed; any other value would
// stop the walk there.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

void RemoveMadeFolder() {
    // FTW_DEPTH reports a folder after its contents, since only an empty folder can be removed.
    // FTW_PHYS does not follow symbolic links, so a link goes and its target stays. The name is
    // empty when the user chose the folder with --data-dir, and that one is kept.
    if (!madeFolder.empty()) nftw(madeFolder.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
}

// SIGINT, SIGTERM and SIGHUP are taken here: the folder goes, then the
// signal ends the program as it would have.
void WaitForSignal(sigset_t signals) {
    int signal = 0;
    // This is an ordinary thread and not a signal handler, so it may take locks and walk folders.
    // It relies on main having blocked these signals first.
    sigwait(&signals, &signal);
    // Has to come before the removal: a file written during the walk could leave the folder
    // non-empty and so still there. The pointer is null until main has created the service.
    if (ServiceSim* sim = runningSim.load()) sim->StopWritingData();
    RemoveMadeFolder();
    // The order matters: default action first, then unblock, then raise. Raised while still
    // blocked, the signal would only stay pending. Ending by the signal itself lets the parent
    // process see the real cause.
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    raise(signal);
}

// The options that take a value.
bool TakesValue(const std::string& option) {
    // Only picks the wording when an option is the last argument: a final "--port" gives "missing
    // value after", a final "--foo" gives "unknown option".
    static const char* const kValueOptions[] = {"--port",      "--scenario", "--keys",
                                                "--log",       "--data-dir", "--traffic",
                                                "--port-file", "--control"};
    for (const char* known : kValueOptions)
        if (option == known) return true;
    return false;
}

// Returns the exit status 2 for a bad command line, so that main can print and leave in one
// statement.
int Usage(const std::string& error) {
    std::cerr << "status-service-sim: " << error << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string scenarioFile, keysFile;
    // Arguments are handled from left to right, so --print-demo, --help and --version end the
    // program before anything after them is looked at.
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--print-demo") {
            std::cout << DemoScenario_Text();
            return 0;
        }
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--version") {
            BuildVersion_Print(stdout, "status-service-sim");
            return 0;
        }
        if (i + 1 >= argc)
            return Usage((TakesValue(option) ? "missing value after " : "unknown option ") +
                         option);
        // The next argument is the value whatever it looks like: "--log --port" logs to a file
        // named "--port".
        std::string value = argv[++i];
        if (option == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            // *end catches trailing text such as "80x". A number too large for long is clamped by
            // strtol and then fails the range test.
            if (*end != '\0' || port < 0 || port > 65535) return Usage("bad port " + value);
            options.port = static_cast<int>(port);
        } else if (option == "--scenario") {
            scenarioFile = value;
        } else if (option == "--keys") {
            keysFile = value;
        } else if (option == "--log") {
            options.logFile = value;
        } else if (option == "--data-dir") {
            options.dataDir = value;
        } else if (option == "--traffic") {
            options.trafficFile = value;
        } else if (option == "--control") {
            options.controlFile = value;
        } else if (option == "--port-file") {
            options.portFile = value;
        } else {
            return Usage("unknown option " + option);
        }
    }

    std::string scenarioText = DemoScenario_Text();
    if (!scenarioFile.empty() && !ReadFile(scenarioFile, &scenarioText)) {
        return Usage("cannot read scenario " + scenarioFile);
    }
    Scenario scenario;
    std::string error;
    if (!Scenario_Parse(scenarioText, &scenario, &error)) {
        std::cerr << "status-service-sim: " << scenarioFile << ": " << error << "\n";
        return 2;
    }

    if (keysFile.empty()) {
        options.keysFromStdin = true;
    } else {
        std::string keysText;
        if (!ReadFile(keysFile, &keysText)) return Usage("cannot read key script " + keysFile);
        if (!KeyScript_Parse(keysText, &options.keys, &error)) {
            std::cerr << "status-service-sim: " << error << "\n";
            return 2;
        }
    }

    // Blocked before the threads below are started, because a new thread inherits the mask; an
    // unblocked one could take the signal and end the program with the folder left behind. A
    // signal that arrives while the folder is being made waits for WaitForSignal.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    if (options.dataDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/status-service-sim.XXXXXX";
        // mkdtemp replaces the six X in place, so it is given the string's own buffer.
        if (!mkdtemp(&folder[0])) {
            std::perror("status-service-sim: mkdtemp");
            return 1;
        }
        // madeFolder is set only for a folder made here, and before the signal thread starts, as
        // that thread reads it without a lock.
        options.dataDir = folder;
        madeFolder = folder;
    }
    std::thread(WaitForSignal, signals).detach();

    // Never destroyed: the key thread may still sit in a read of standard
    // input, so the process ends here without unwinding.
    auto* sim = new ServiceSim(options, scenario);
    runningSim = sim;
    int status = sim->Run();
    RemoveMadeFolder();
    // _exit runs no destructors and flushes no streams, so buffered output has to be pushed out by
    // hand. fflush(nullptr) covers every open stdio output stream.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(status);
}
