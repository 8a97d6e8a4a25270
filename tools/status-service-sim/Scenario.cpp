/*
 * Turns scenario text into a list of steps and resolves the escapes and the clock token in step
 * texts. Scenario_Parse looks each line's first word up in a table that gives the step kind and
 * the form of its arguments, then checks the arguments by that form. Texts are stored as written:
 * Scenario_Unescape and Scenario_Expand are separate calls for the time of sending, so a step that
 * is played repeatedly can show a new time each time.
 */
#include "Scenario.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace {

// Several directives share one argument form, so a new directive with a known form needs only a
// table row and a StepKind, not a new case in the parser.
struct Directive {
    const char* name;
    StepKind kind;
    enum { kNone, kText, kNumber, kNumberText, kTextOptionalNumber, kTwoNumbersText } arguments;
};

const Directive kDirectives[] = {
    {"send", StepKind::kSend, Directive::kText},
    {"wait", StepKind::kWait, Directive::kNumber},
    {"raw", StepKind::kRaw, Directive::kText},
    {"split", StepKind::kSplit, Directive::kNumberText},
    {"garbage", StepKind::kGarbage, Directive::kNumber},
    {"long", StepKind::kLong, Directive::kNumber},
    {"datafiles", StepKind::kDataFiles, Directive::kNone},
    {"key", StepKind::kKey, Directive::kText},
    {"expect", StepKind::kExpect, Directive::kTextOptionalNumber},
    {"close", StepKind::kClose, Directive::kNone},
    {"mark", StepKind::kMark, Directive::kNone},
    {"loop", StepKind::kLoop, Directive::kNone},
    {"exit", StepKind::kExit, Directive::kNone},
    {"splitall", StepKind::kSplitAll, Directive::kText},
    {"noise", StepKind::kNoise, Directive::kNumber},
    {"flood", StepKind::kFlood, Directive::kTwoNumbersText},
};

constexpr int kDefaultExpectMs = 5000;

// Accepts decimal numbers from 0 to 100000000, which fit an int; strtol clamps larger input to the
// limits of long, so that is refused as well. On failure *out keeps its value.
bool ParseNumber(const std::string& text, int* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 100000000) return false;
    *out = static_cast<int>(value);
    return true;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

// Stops at the first bad line, with the steps before it already in out, so the result is to be
// used only after true.
bool Scenario_Parse(const std::string& text, Scenario* out, std::string* error) {
    out->steps.clear();
    out->lateStartMs = 0;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so that messages and
        // ScenarioStep::line match the file.
        ++lineNumber;
        // The argument is cut from raw, not from the trimmed line, so without this a text from a
        // CRLF file would end in "\r".
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;

        size_t space = line.find_first_of(" \t");
        std::string name = line.substr(0, space);
        // The argument keeps its inner and trailing blanks: padded texts matter.
        std::string rest =
            space == std::string::npos ? "" : raw.substr(raw.find(name) + name.size() + 1);
        auto fail = [&](const char* why) {
            *error = "line " + std::to_string(lineNumber) + ": " + why + ": " + line;
            return false;
        };

        if (name == "late_start") {
            if (!ParseNumber(Trim(rest), &out->lateStartMs))
                return fail("late_start needs milliseconds");
            continue;
        }
        const Directive* directive = nullptr;
        for (const Directive& d : kDirectives) {
            if (name == d.name) directive = &d;
        }
        if (!directive) return fail("unknown directive");

        ScenarioStep step;
        step.kind = directive->kind;
        step.line = lineNumber;
        switch (directive->arguments) {
        case Directive::kNone:
            if (!Trim(rest).empty()) return fail("takes no argument");
            break;
        case Directive::kText:
            if (rest.empty()) return fail("needs a text");
            step.text = rest;
            break;
        case Directive::kNumber:
            if (!ParseNumber(Trim(rest), &step.number)) return fail("needs a number");
            break;
        case Directive::kNumberText: {
            std::string trimmed = Trim(rest);
            size_t gap = trimmed.find(' ');
            // A size of 0 has to be refused, as the split loop in ServiceSim::PlayStep advances by
            // it and would never end.
            if (gap == std::string::npos || !ParseNumber(trimmed.substr(0, gap), &step.number) ||
                step.number == 0) {
                return fail("needs a piece size and a text");
            }
            // Cut from rest to keep trailing blanks: for "5 a b " the number is 5 and the text "a
            // b ".
            step.text = rest.substr(rest.find(trimmed.substr(0, gap)) + gap + 1);
            break;
        }
        case Directive::kTwoNumbersText: {
            std::istringstream words(rest);
            std::string rate, seconds;
            words >> rate >> seconds;
            std::string text;
            // std::ws drops the blanks before the text, while getline keeps those behind it. Zero
            // seconds pass the check below and give a flood of no lines.
            std::getline(words >> std::ws, text);
            if (!ParseNumber(rate, &step.number) || step.number == 0 ||
                !ParseNumber(seconds, &step.seconds) || text.empty())
                return fail("needs a rate, seconds and a text");
            step.text = text;
            break;
        }
        case Directive::kTextOptionalNumber: {
            std::istringstream words(rest);
            std::string prefix, timeout, extra;
            words >> prefix >> timeout >> extra;
            if (prefix.empty() || !extra.empty())
                return fail("needs a prefix and at most a timeout");
            step.text = prefix;
            // Set before the optional timeout is read, so it stays when none is given.
            step.number = kDefaultExpectMs;
            if (!timeout.empty() && !ParseNumber(timeout, &step.number)) return fail("bad timeout");
            break;
        }
        }
        out->steps.push_back(step);
    }
    return true;
}

std::string Scenario_Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x':
            // Exactly two hex digits are needed: "\x41" becomes "A", while "\x4" falls through to
            // the default and stays as written.
            if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            out += '\\';
            out += next;
        }
    }
    return out;
}

std::string Scenario_Expand(const std::string& text) {
    static const std::string kClock = "{clock}";
    size_t at = text.find(kClock);
    if (at == std::string::npos) return text;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[32];
    std::strftime(clock, sizeof clock, "%H:%M:%S %d/%m/%Y", &local);
    std::string out = text;
    // Searching from the start again ends, because the formatted time never contains the token.
    // Several tokens in one text all get the same time.
    while ((at = out.find(kClock)) != std::string::npos)
        out.replace(at, kClock.size(), clock);
    return out;
}
