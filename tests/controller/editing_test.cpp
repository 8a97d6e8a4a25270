// Editing through the real App_Logic: a screen opened from the menu, the
// focus moved to a field, one edit-mode key sequence, then the commit, and
// the exact command lines the display sent.

#include "ControllerFixture.h"

namespace {

struct EditCase {
    std::string name;
    std::string status; // what the service reported before
    std::string keys;   // from menu entry 0: open, focus, "o", edit keys, "o"
    std::string commit; // the command lines of the commit (without "@current_screen")
};

class Editing : public ControllerFixture, public ::testing::WithParamInterface<EditCase> {};

// The sent lines without the "@current_screen" notifications.
std::string Commands(const std::string& sent) {
    std::string out;
    size_t at = 0;
    while (at < sent.size()) {
        size_t end = sent.find('\n', at);
        if (end == std::string::npos) end = sent.size() - 1;
        std::string line = sent.substr(at, end - at + 1);
        if (line.rfind("@current_screen,", 0) != 0) out += line;
        at = end + 1;
    }
    return out;
}

TEST_P(Editing, CommitSendsTheEditedValue) {
    const EditCase& c = GetParam();
    Connect();
    Status(c.status);
    Sent();
    Keys(c.keys);
    EXPECT_EQ(navigation.editMode, 0);
    EXPECT_EQ(Commands(Sent()), c.commit);
}

constexpr char kRover[] =
    "@rtkmode,1\n@uhfpresent,1\n@span,0,0,0,0,0,0,0,0,0,0,0,0,1\n@headingoffset,0,1\n";

std::string Rover(const char* more) {
    return std::string(kRover) + more;
}

const std::string kHeading175 = Rover("@headingoffset,175.5,1\n");
const std::string kHeading075 = Rover("@headingoffset,75.5,1\n");
const std::string kNetwork =
    Rover("@dhcp,0\n@ethernet,192.168.001.029,1\n@gateway,192.168.001.254\n"
          "@netmask,255.255.255.000\n@default_ethernet,10.9.8.7,10.9.8.1,255.0.0.0\n");
const std::string kNetworkDhcp = Rover("@dhcp,1\n@ethernet,192.168.001.029,1\n"
                                       "@default_ethernet,10.9.8.7,10.9.8.1,255.0.0.0\n");
const std::string kCaster = Rover("@ntrip_ip,010.000.000.001,65535,0\n");
const std::string kLband = Rover("@lbandmode,MANUAL\n@lbandmanual,1555.0,4800\n");
const std::string kUhf = Rover("@uhfconfig,Rx,475.0,0\n");
const std::string kUhf474 = Rover("@uhfconfig,Rx,474.0,0\n");
const std::string kMsk = Rover("@mskconfig,0,MANUAL,283.5\n");
const std::string kBase = "@rtkmode,0\n@rtkbase,STN1,ANT2,81.5,-1.5,-950.5\n";
const std::string kGnss = Rover("@ppsconfig,POS\n@trackconf,90\n");

// Menu keys up to an entry, with every entry available.
std::string Entry(int n) {
    return std::string(size_t(n), 'r');
}

const std::string kToHeading = Entry(1) + "o";
const std::string kToGnss = Entry(3) + "o";
const std::string kToLband = Entry(4) + "o";
const std::string kToMsk = Entry(5) + "o";
const std::string kToUhf = Entry(6) + "o";
const std::string kToNetwork = Entry(10) + "o";
const std::string kToSerialPorts = Entry(8) + "o";
const std::string kToNetworkPorts = Entry(9) + "o";

// The longest message lists a port can report: nine pairs, each message and
// rate as long as the lists have them.
const std::string kLongestNmeaList =
    "GGA-  1;GLL-  2;GRS-  5;GSA- 10;GST- 20;GSV- 50;HDT-100;RMC- 10;ZDA-100;";
const std::string kLongestInsList =
    "HVE-NEW;PVA-  1;PRH-  2;TSS-  5;PVA- 10;PRH- 20;TSS- 50;PVA-100;PRH-200;";
const std::string kSerialNmea =
    Rover("@max_output_rate,100\n@serialcom,1,NMEA OUT ,RS232,115200,8,N,1,0,Y,") +
    kLongestNmeaList + "\n";
// INS OUT on a network port needs an inertial sensor on a serial port.
const std::string kNetworkIns =
    Rover("@max_output_rate,100\n@serialcom,2, ISA100C ,RS232,115200,8,N,1,0,Y,\n"
          "@ethcom,1, INS OUT,UDP,010.000.000.001:05000,") +
    kLongestInsList + "\n";

const EditCase kEditCases[] = {
    // Heading: tens of +175.50 up gives +180.00; the hundreds digit toggles.
    {"HeadingTensToLimit", kHeading175, kToHeading + "rr" + "ou" + "o", "@headingoffset,+180.00\n"},
    {"HeadingHundredsUp", kHeading075, kToHeading + "r" + "ou" + "o", "@headingoffset,+175.50\n"},
    {"HeadingHundredsUpTwice", kHeading075, kToHeading + "r" + "ouu" + "o",
     "@headingoffset,+075.50\n"},
    // Network address as reported (DHCP off): .029 up gives .020.
    {"IpLastDigitUp", kNetwork, kToNetwork + "rl" + "ou" + "o",
     "@dhcp,off\n@ethernet,192.168.001.020\n@gateway,192.168.001.254\n@netmask,255.255.255.000\n"},
    // Switching DHCP off in edit mode starts from the default addresses.
    {"DhcpOffLoadsDefaults", kNetworkDhcp, kToNetwork + "ou" + "o",
     "@dhcp,off\n@ethernet,010.009.008.007\n@gateway,010.009.008.001\n@netmask,255.000.000.000\n"},
    // Caster port: first digit of 65535 up gives 05535 (focus starts on the source).
    {"PortFirstDigitUp", kCaster, std::string("o") + "d" + std::string(12, 'r') + "ou" + "o",
     "@correction,NCOM ,RTCMV3\n@ntrip_ip,010.000.000.001:05535,0\n"},
    // L-band: tens of 1555 up wraps to 1525; units of 1525 down gives 1529.
    {"LbandTensWraps", kLband, kToLband + "dr" + "ou" + "o",
     "@lbandmode,MANUAL\n@lbandmanual,1525.000000,4800\n"},
    {"LbandUnitsAtLeastFive", kLband, kToLband + "dr" + "ourd" + "o",
     "@lbandmode,MANUAL\n@lbandmanual,1529.000000,4800\n"},
    // UHF: tens of 475 up wraps to 415; units of 474 up gives 475.
    {"UhfTensWraps", kUhf, kToUhf + "dd" + "ou" + "o", "@uhfconfig,Rx,415.000000,-1\n"},
    {"UhfUnitsToLimit", kUhf474, kToUhf + "dd" + "oru" + "o", "@uhfconfig,Rx,475.000000,-1\n"},
    // MSK: 283.5 kHz down wraps to 325.0 kHz.
    {"MskWrapsDown", kMsk, kToMsk + "d" + "od" + "o", "@mskconfig,,325.000000,,MANUAL\n"},
    // Base station: latitude tens of +81.5 up gives +90.0000000.
    {"BaseLatitudeToLimit", kBase, "or" + std::string("ou") + "o",
     "@rtkbase,STN1,ANT2,+90.0000000,-001.5000000,-0950.500\n"},
    // GNSS: elevation 90 up wraps to 0.
    {"GnssElevationWraps", kGnss, kToGnss + "d" + "ou" + "o",
     "@ppsconfig,POS\n@trackstat,,,,,0.000000\n"},
    // A port committed without an edit sends back the message list it reported.
    {"SerialLongestListComesBack", kSerialNmea, kToSerialPorts + "o" + "o",
     "@serialcom,1,NMEA OUT ,RS232,115200,8,N,1,,Y," + kLongestNmeaList + "\n"},
    {"NetworkLongestListComesBack", kNetworkIns, kToNetworkPorts + "o" + "o",
     "@ethcom,1, INS OUT,UDP,010.000.000.001:05000," + kLongestInsList + "\n"},
};

INSTANTIATE_TEST_SUITE_P(Screens, Editing, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
