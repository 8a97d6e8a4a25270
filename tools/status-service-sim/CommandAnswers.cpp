/*
 * Builds the status lines that answer one configuration command. CommandAnswers_For splits the
 * command at its commas, picks a branch by the first field and puts the remaining fields into the
 * order the status line has, with the small helpers cleaning up padded text and numbers. Each call
 * stands alone: the state is only read, and only for one command, so nothing is remembered from
 * earlier ones.
 */
#include "CommandAnswers.h"

#include <cstdlib>
#include <sstream>

namespace {

// Fields split at every comma; empty fields are kept.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ','))
        fields.push_back(field);
    // getline reports no field after a final comma, so "a," would give one field instead of two.
    // An empty line still gives none.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "192.168.001.002" as the display sends it → "192.168.1.2".
std::string PlainAddress(const std::string& text) {
    // atoi reads base 10, so leading zeros vanish and are not taken as octal. A part that is empty
    // or has no leading digits becomes 0.
    std::string out;
    std::istringstream parts(text);
    std::string octet;
    while (std::getline(parts, octet, '.')) {
        if (!out.empty()) out += '.';
        out += std::to_string(std::atoi(octet.c_str()));
    }
    return out;
}

// The answer carries the position in this list, so its order matters. Padding is ignored, " CMR "
// gives 1, and an unknown format gives 0, the same as the first entry.
int FormatIndex(const std::string& format) {
    static const char* const kFormats[] = {"RTCMV3", "CMR", "QUIX", "RTCMV2"};
    for (int i = 0; i < 4; ++i) {
        if (Trim(format) == kFormats[i]) return i;
    }
    return 0;
}

// The reverse of Fields: joining from 0 restores the line, commas of empty fields included. A
// start past the end gives an empty string.
std::string Join(const std::vector<std::string>& fields, size_t from) {
    std::string out;
    for (size_t i = from; i < fields.size(); ++i)
        out += (i > from ? "," : "") + fields[i];
    return out;
}

} // namespace

std::vector<std::string> CommandAnswers_For(const std::string& command, AnswerState* state) {
    std::vector<std::string> f = Fields(command);
    if (f.empty()) return {};
    const std::string& id = f[0];
    // Reads past the end as empty, so a command cut short still gets an answer with blank fields.
    auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    auto line = [](const std::string& text) { return std::vector<std::string>{text + "\n"}; };

    if (id == "@correction")
        return line("@correction," + Trim(field(1)) + "," + std::to_string(FormatIndex(field(2))));
    if (id == "@ntrip_ip") {
        std::string endpoint = field(1);
        size_t colon = endpoint.find(':');
        // Without a colon the port is 0 and the substr below takes the whole endpoint. atoi drops
        // padding, so "02101" is sent back as 2101.
        std::string port = colon == std::string::npos ? "0" : endpoint.substr(colon + 1);
        return line("@ntrip_ip," + PlainAddress(endpoint.substr(0, colon)) + "," +
                    std::to_string(std::atoi(port.c_str())) + "," + field(2));
    }
    if (id == "@headingoffset") return line("@headingoffset," + field(1) + ",1");
    if (id == "@span") return line("@span," + Join(f, 1) + ",1");
    if (id == "@ppsconfig") return line("@ppsconfig," + field(1));
    // "@trackstat,,,,,MASK": the mask comes back alone.
    if (id == "@trackstat") return line("@trackconf," + field(5));
    if (id == "@lbandmode") return line("@lbandmode," + field(1));
    if (id == "@lbandmanual")
        return line("@lbandmanual," + field(1) + "," + std::to_string(std::atoi(field(2).c_str())));
    // The answer has its own order: the station from state, then field 4, then field 2.
    // "@mskconfig,a,b,c,d" gives "@mskconfig,402,d,b" with the default station. state must not be
    // null here.
    if (id == "@mskconfig")
        return line("@mskconfig," + std::to_string(state->mskStation) + "," + Trim(field(4)) + "," +
                    field(2));
    if (id == "@uhfconfig") return line("@uhfconfig," + Join(f, 1));
    if (id == "@serialcom") {
        // The command leaves setting 7 empty; an empty field would move the
        // port flag and the message list up a place on the way back.
        if (f.size() > 8 && f[8].empty()) f[8] = "0";
        // f[0] still holds the id, so this sends the command back with at most field 8 changed.
        return line(Join(f, 0));
    }
    if (id == "@ethcom") return line(Join(f, 0));
    // Only the exact text "on" gives 1; anything else, a padded "on" included, gives 0.
    if (id == "@dhcp") return line(std::string("@dhcp,") + (field(1) == "on" ? "1" : "0"));
    if (id == "@ethernet") return line("@ethernet," + field(1) + ":0000,1");
    if (id == "@gateway") return line("@gateway," + field(1));
    if (id == "@netmask") return line("@netmask," + field(1));
    // Takes the second value, unlike its neighbours; the first one is dropped.
    if (id == "@wifistat") return line("@wifistat," + field(2));
    if (id == "@gsmstat") return line("@gsmstat," + field(1));
    if (id == "@antenna") return line("@antenna," + field(1));
    if (id == "@brightness") return line("@brightness," + field(1));
    if (id == "@logstat") return line("@logstat," + field(1));
    // This answer and the next are fixed texts under another id than the command's, and any fields
    // sent are ignored.
    if (id == "@freset") return line("@systemstat,FACTORY RESET");
    if (id == "@deletelogs") return line("@datlog,0.0,0.0,32.0,0.0,0.0");
    if (id == "@rtkmode") return line("@rtkmode," + field(1));
    if (id == "@rtkbase") return line(Join(f, 0));
    return {};
}
