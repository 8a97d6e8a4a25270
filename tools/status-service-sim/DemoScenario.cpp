/*
 * Builds a scenario as text in the directive language that Scenario_Parse reads; nothing is sent
 * from here. The prelude comes first and ends in "mark", then one block of status lines follows
 * for each second of the loop, closed by "wait 1000", and a final "loop" goes back to the mark. A
 * connection therefore gets the prelude once and the five-minute part again and again. The
 * changing values are computed from the second t alone, except the clock, which is filled in on
 * sending.
 */
#include "DemoScenario.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Also the divisor of the phase and of the battery drain, so a new value stretches both over the
// whole loop.
constexpr int kLoopSeconds = 300;

// Configuration and details reported once per connection.
const char* const kPrelude[] = {
    "send @screen_splash,1",
    "send @refresh,",
    "send @rtkmode,1",
    "send @screen_saver,1,120,300,20",
    "send @brightness,64",
    "send @suspend,0",
    "send @sysinfo,Marlune receiver unit",
    "send @gnssdetails,QRX-5 CORE,FW 7.08.02,SN 4711",
    "send @gnssvalidmodel,QRX-5 CORE",
    "send @posformat,DD.DDDDDDD",
    "send @correction,UHF,0",
    "send @ntrip_ip,192.168.1.20,2101,2",
    "send @ppsconfig,POS",
    "send @trackconf,10.0",
    "send @lbandmode,AUTO",
    "send @lbandconfig,AORE,AORW,IOR",
    "send @lbandmanual,1545.5300,2400",
    "send @lbandsubscription,ACTIVE,2027-06-30",
    "send @zpx_subscription,SUBSCRIBED",
    "send @zpxinfo,ZPX PREMIUM",
    "send @mskconfig,402,AUTO,313.5",
    "send @mskfreqid,313.5,402",
    "send @mskdetails,HELGOLAND,313.5 kHz,200 bps",
    "send @uhfpresent,1",
    "datafiles",
    "send @uhfconfig,Rx,438.1250,2",
    "send @uhfdetails,Ostrelink R3,438.1250 MHz,9600 bps",
    "send @gsmconfig,internet.provider,PIN OK,4G",
    "send @gsmdetails,Provider,IMEI 356938035643809,LTE,4G,PIN OK",
    "send @serialcom,1,NMEA OUT ,RS232,115200,8,N,1,0,Y,GGA-  1;RMC-  1;",
    "send @serialcom,2, CONFIG  ,RS422,460800,8,N,1,0,N,",
    "send @serialcom,3,RTCMV3 IN,RS232, 38400,8,N,1,0,Y,",
    "send @ethcom,1,NMEA OUT,TCP,000.000.000.000:05017,GGA- 10;",
    "send @ethcom,2, CONFIG ,TCP,000.000.000.000:05018,",
    "send @ethcom,3, INS OUT,UDP,192.168.001.050:05019,PVA-NEW;",
    "send @ethernet,192.168.001.017:0000,1",
    "send @dhcp,0",
    "send @dhcp_server,OFF",
    "send @netmask,255.255.255.000",
    "send @gateway,192.168.001.001",
    // Address, then gateway, then netmask: the second wire field is the
    // third entry.
    "send @default_ethernet,192.168.001.100,192.168.001.001,255.255.255.000",
    "send @ethstat,CONNECTED",
    "send @wifistat,ON",
    "send @logstat,ENABLED",
    "send @antenna,RF1-RF2",
    "send @headingoffset,+000.00,1",
    "send @span,0.100,0.200,-1.500,0.000,0.000,0.000,0.00,0.00,90.00,0.000,0.000,0.000,1",
    "send @rtkrover,ROVER,AUTO,1",
    "send @rtkbase,BASE,0042,51.1234567,-1.9876543,123.456",
    "send @max_output_rate,20",
    "send @info_screen,0,1,Marlune demo,service stand-in,press a key,,,,",
    "send @input,x",
    "wait 2000",
    "send @screen_splash,0",
    "send @refresh,",
    "mark",
};

// Both tables are indexed with % 4 below, so their length and that modulus must change together.
const char* const kSolutions[] = {"RTK FIXED", "RTK FLOAT", "DGNSS", "SINGLE"};
const char* const kLinkStates[] = {"LOCKED", "SEARCHING", "LOCKED", "LOCKED"};

void Add(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string* text, const char* format, ...) {
    // vsnprintf cuts a longer line to 255 characters and still terminates it. The prelude lines do
    // not pass through here.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *text += line;
    *text += '\n';
}

} // namespace

std::string DemoScenario_Text() {
    std::string text = "# built-in demo scenario of status-service-sim\n";
    for (const char* line : kPrelude)
        text += std::string(line) + "\n";

    for (int t = 0; t < kLoopSeconds; ++t) {
        // One full turn per loop: t = 300 would give the same sine and cosine as t = 0, so the
        // position does not jump when the loop starts over.
        double phase = 2 * M_PI * t / kLoopSeconds;
        int period = t / 30; // icons and modes change every half minute
        // The token stays in the text and Scenario_Expand replaces it at each sending; a time
        // written here would come back unchanged in every pass.
        Add(&text, "send @date_time,{clock}");
        // Solution and accuracies share period % 4, so they change together: "RTK FIXED" goes with
        // 0.012 and 0.020, "SINGLE" with 0.042 and 0.065.
        Add(&text, "send @pos,%.9f,%.9f,%.3f,%s,%.3f,%.3f,%d",
            51.1234567 + 0.0002 * std::sin(phase), -1.9876543 + 0.0003 * std::cos(phase),
            123.456 + 0.5 * std::sin(3 * phase), kSolutions[period % 4],
            0.012 + 0.01 * (period % 4), 0.020 + 0.015 * (period % 4), 14 + (t / 17) % 6);
        Add(&text, "send @trackstat,%d,%d,%d,%d,10.0", 9 + (t / 23) % 4, 6 + (t / 31) % 3,
            8 + (t / 13) % 5, 5 + (t / 41) % 4);
        Add(&text, "send @psrdop,%.1f,%.1f,%.1f", 1.6 + 0.1 * (t % 7), 0.9 + 0.1 * (t % 5),
            1.3 + 0.1 * (t % 3));
        Add(&text, "send @hdgstat,%.3f,%.3f", std::fmod(90.0 + t * 0.2, 360.0),
            0.080 + 0.01 * (t % 4));
        Add(&text, "send @spanstat,%.3f,%.3f,%.3f,%d", 1.5 * std::sin(phase),
            -0.8 * std::cos(phase), std::fmod(90.0 + t * 0.2, 360.0), period % 3);
        // Multiplied before dividing, as 95 / 300 would be 0 in integers. The charge falls from
        // 100 to 6 at t = 299; the flag sent with it turns 1 at t = 256, where 24320 / 300 = 81
        // leaves 19.
        int battery = 100 - t * 95 / kLoopSeconds;
        Add(&text, "send @battery,%d,%d", battery, battery < 20 ? 1 : 0);
        // 35 is a multiple of 7, so the value steps through 20, 27, 34, 41 and 48 and repeats
        // every five seconds.
        Add(&text, "send @cpu,%d", 20 + (t * 7) % 35);
        Add(&text, "send @lbandsignal,%d,%d,%d", 40 + t % 5, 43 - t % 4, 38 + t % 3);
        Add(&text, "send @msksignal,%d", 30 + t % 6);
        Add(&text, "send @uhfsignal,%.1f", -85.0 + (t % 10));
        Add(&text, "send @gsmsignal,%d,%s", -109 + (t % 60), t % 60 < 10 ? "WEAK" : "GOOD");
        if (t % 10 == 0) {
            Add(&text, "send @datlog,1.0,%.1f,32.0,0.0,0.0", 4.0 + t / 100.0);
            Add(&text, "send @gnssstat,%s", kSolutions[period % 4]);
            // The offsets 0, 1 and 2 spread the one "SEARCHING" entry: it shows here in period 1,
            // for @mskstat in period 0 and for @uhfstat in period 3.
            Add(&text, "send @lbandstat,%s", kLinkStates[period % 4]);
            Add(&text, "send @mskstat,%s", kLinkStates[(period + 1) % 4]);
            Add(&text, "send @uhfstat,%s", kLinkStates[(period + 2) % 4]);
            Add(&text, "send @gsmstat,ON");
            Add(&text, "send @systemstat,%s", period % 5 == 4 ? "WARNING" : "OK");
        }
        if (t % 30 == 0) {
            const char* const kIcons[] = {"@gnssicon", "@posicon", "@lbandicon",
                                          "@mskicon",  "@uhficon", "@gsmicon",
                                          "@sysicon",  "@logicon", "@hdgicon"};
            // n shifts each icon by one state, so that neighbours differ: in period 0 they get 0,
            // 1, 2, 0 and so on, in period 1 they get 1, 2, 0.
            int n = 0;
            for (const char* icon : kIcons)
                Add(&text, "send %s,%d", icon, (period + n++) % 3);
        }
        Add(&text, "wait 1000");
    }
    text += "loop\n";
    return text;
}
