// The controller's settings: the built-in values, the file, the options and
// their order, and every kind of bad value with the place it names.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ControllerOptions.h"
#include "ControllerSettingsFile.h"

namespace {

// Gives each test a fresh folder holding an empty pages folder, which serves as a usable bitmap
// folder. A test writes display.conf with WriteConf, runs Resolve, then looks at the returned
// command, settings_ and message_.
class ControllerSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/marlune_settings_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(mkdir((dir_ + "/pages").c_str(), 0755), 0);
    }
    void TearDown() override {
        // rmdir takes only empty folders, so the contents go before dir_ itself. Results are
        // ignored because a test need not have made display.conf or closed.
        std::remove((dir_ + "/display.conf").c_str());
        chmod((dir_ + "/closed").c_str(), 0755);
        rmdir((dir_ + "/closed").c_str());
        rmdir((dir_ + "/pages").c_str());
        rmdir(dir_.c_str());
    }

    std::string WriteConf(const std::string& text) {
        std::string path = dir_ + "/display.conf";
        // Binary mode keeps a \r\n in the text exactly as given, and trunc replaces what an
        // earlier call wrote. The temporary stream is destroyed at the end of this statement, so
        // the file is complete and closed before the path is returned.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    // Resolves the arguments after the program's name, with `defaultFile`
    // standing for /etc/marlune/display.conf.
    ControllerCommand Resolve(std::vector<std::string> args, const std::string& defaultFile = "",
                              const char* frameMode = nullptr) {
        // Option parsing starts after argv[0], so the program's name has to fill that place.
        args.insert(args.begin(), "MarluneDisplayController");
        std::vector<const char*> argv;
        argv.reserve(args.size());
        // The pointers refer to the strings inside args, so args must not change from here until
        // the call returns.
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        // Only the message is cleared; settings_ still holds the previous result when a test
        // resolves twice.
        message_.clear();
        // No test creates absent.conf, so an empty defaultFile means a missing default file. This
        // also keeps a display.conf installed on the machine from affecting the results.
        const std::string fallback = defaultFile.empty() ? dir_ + "/absent.conf" : defaultFile;
        return ControllerOptions_Resolve(static_cast<int>(argv.size()), argv.data(),
                                         fallback.c_str(), frameMode, &settings_, &message_);
    }

    // Has no trailing slash, so every path built from it adds its own.
    std::string dir_;
    ControllerSettings settings_;
    std::string message_;
};

// What the program did before it had settings, written out here so that a
// changed constant shows.
void ExpectTodaysValues(const ControllerSettings& s) {
    EXPECT_EQ(s.serviceAddress, "127.0.0.1");
    EXPECT_EQ(s.servicePort, 9088);
    EXPECT_EQ(s.gpio[0], 138); // SCK
    EXPECT_EQ(s.gpio[1], 139); // MOSI
    EXPECT_EQ(s.gpio[2], 140); // MISO
    EXPECT_EQ(s.gpio[3], 113); // CS_N
    EXPECT_EQ(s.gpio[4], 29);  // PD_N
    EXPECT_EQ(s.bitmaps, "");
    EXPECT_EQ(s.touchPatch, "touch_patch.bin");
    EXPECT_FALSE(s.everyFrame);
}

TEST_F(ControllerSettingsTest, NoFileNoOptionGivesTodaysValues) {
    ASSERT_EQ(Resolve({}), kControllerRun) << message_;
    ExpectTodaysValues(settings_);
    // The shipped file: every key commented out, so it changes nothing.
    ASSERT_EQ(Resolve({}, std::string(MARLUNE_SOURCE_DIR) + "/packaging/controller/display.conf"),
              kControllerRun)
        << message_;
    ExpectTodaysValues(settings_);
}

TEST_F(ControllerSettingsTest, ShippedFileNamesEveryKeyWithItsDefault) {
    std::ifstream in(std::string(MARLUNE_SOURCE_DIR) + "/packaging/controller/display.conf");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each key, uncommented, gives the built-in value again.
    std::string uncommented;
    // Runs over the whole table of names, so a key added to the program without a line in the
    // shipped file fails here.
    for (int k = 0; k < kSettingCount; ++k) {
        const std::string key = kControllerSettingNames[k].key;
        // The line must start with # directly before the key. The trailing " =" stops a key from
        // matching a longer one that begins the same way.
        size_t at = text.find("\n#" + key + " =");
        ASSERT_NE(at, std::string::npos) << key;
        size_t end = text.find('\n', at + 1);
        // Skips the newline and the #, and stops before the next newline. With at = 100 and
        // "#service_port = 9088" after it, the key starts at 102 and end is 121, so 19 characters
        // are copied.
        uncommented += text.substr(at + 2, end - at - 2) + "\n";
    }
    ASSERT_EQ(Resolve({"--config", WriteConf(uncommented)}), kControllerRun) << message_;
    ExpectTodaysValues(settings_);
}

TEST_F(ControllerSettingsTest, FileSetsEveryKey) {
    const std::string pages = dir_ + "/pages";
    // Each line tries another layout the parser has to accept: a comment, an empty line, spaces
    // around the pair, none around the equals sign, and a \r before the newline. The # inside the
    // patch name must survive, so it opens a comment only at the start of a line. GPIO 0 is the
    // lowest number allowed.
    WriteConf("# the bench unit\n"
              "\n"
              "service_address = 10.1.2.3\n"
              "  service_port=9100  \n"
              "gpio_sck = 10\ngpio_mosi = 11\ngpio_miso = 12\ngpio_cs_n = 13\ngpio_pd_n = 0\n"
              "bitmaps = " +
              pages +
              "\n"
              "touch_patch = /var/lib/panel/patch #2.bin\r\n"
              "frame_mode = every-frame\n");
    ASSERT_EQ(Resolve({}, dir_ + "/display.conf"), kControllerRun) << message_;
    EXPECT_EQ(settings_.serviceAddress, "10.1.2.3");
    EXPECT_EQ(settings_.servicePort, 9100);
    EXPECT_EQ(std::vector<int>(settings_.gpio, settings_.gpio + 5),
              (std::vector<int>{10, 11, 12, 13, 0}));
    EXPECT_EQ(settings_.bitmaps, pages);
    EXPECT_EQ(settings_.touchPatch, "/var/lib/panel/patch #2.bin");
    EXPECT_TRUE(settings_.everyFrame);
    EXPECT_EQ(settings_.origin[kSettingServicePort], dir_ + "/display.conf:4");
}

TEST_F(ControllerSettingsTest, OptionsSetEveryKeyAndOverrideTheFile) {
    const std::string pages = dir_ + "/pages";
    const std::string conf = WriteConf("service_port = 9100\ngpio_sck = 10\nframe_mode = economy\n"
                                       "touch_patch = file.bin\n");
    // Mixes "--key value" with "--key=value", since both forms must work. Port, SCK and frame mode
    // differ from the file's values, which shows that the option wins; --touch-patch is left out
    // on purpose.
    ASSERT_EQ(
        Resolve({"--config", conf, "--service-address", "192.168.7.2", "--service-port=9200",
                 "--gpio-sck", "20", "--gpio-mosi", "21", "--gpio-miso", "22", "--gpio-cs-n=23",
                 "--gpio-pd-n", "24", "--bitmaps", pages, "--frame-mode", "every-frame"}),
        kControllerRun)
        << message_;
    EXPECT_EQ(settings_.serviceAddress, "192.168.7.2");
    EXPECT_EQ(settings_.servicePort, 9200);
    EXPECT_EQ(std::vector<int>(settings_.gpio, settings_.gpio + 5),
              (std::vector<int>{20, 21, 22, 23, 24}));
    EXPECT_EQ(settings_.bitmaps, pages);
    EXPECT_EQ(settings_.touchPatch, "file.bin"); // from the file: no option given
    EXPECT_TRUE(settings_.everyFrame);
    // The origin is the bare option name, although the option was given as --service-port=9200.
    EXPECT_EQ(settings_.origin[kSettingServicePort], "--service-port");

    // The default file is read the same way when no --config names one.
    ASSERT_EQ(Resolve({"--touch-patch", "other.bin"}, conf), kControllerRun) << message_;
    EXPECT_EQ(settings_.servicePort, 9100);
    EXPECT_EQ(settings_.touchPatch, "other.bin");
}

TEST_F(ControllerSettingsTest, FrameModeVariableSitsBetweenFileAndOptions) {
    const std::string conf = WriteConf("frame_mode = economy\n");
    // Each step adds a stronger source: the variable alone, then the variable against a file that
    // says economy, then an option against the variable.
    ASSERT_EQ(Resolve({}, "", "every-frame"), kControllerRun);
    EXPECT_TRUE(settings_.everyFrame);
    ASSERT_EQ(Resolve({}, conf, "every-frame"), kControllerRun);
    EXPECT_TRUE(settings_.everyFrame);
    ASSERT_EQ(Resolve({"--frame-mode", "economy"}, "", "every-frame"), kControllerRun);
    EXPECT_FALSE(settings_.everyFrame);
    // Any other value selects nothing, as before.
    WriteConf("frame_mode = every-frame\n");
    // conf still names the file, which WriteConf has just rewritten. The variable must match a
    // whole mode name: "economy-ish" begins with economy but is ignored, so the file's every-frame
    // stands.
    ASSERT_EQ(Resolve({}, conf, "economy-ish"), kControllerRun);
    EXPECT_TRUE(settings_.everyFrame);
}

TEST_F(ControllerSettingsTest, HelpAndVersionAnswerWhateverElseIsGiven) {
    // Port 0 and the missing file below would each be a bad setting on their own. They come first
    // on the command line, so parsing must not stop at them before it sees --help or --version.
    EXPECT_EQ(Resolve({"--service-port", "0", "--help"}), kControllerHelp);
    EXPECT_EQ(Resolve({"--config", "/nonexistent/x.conf", "--version"}), kControllerVersion);
}

// One row of the table below. DIR may appear in file, args and message, because the folder's name
// is not known until the test runs.
struct BadCase {
    const char* what;
    const char* file;              // written to display.conf and named by --config, or nullptr
    std::vector<std::string> args; // after --config FILE when there is a file
    ControllerCommand result;
    const char* message; // DIR stands for the test's folder
};

TEST_F(ControllerSettingsTest, BadValuesNameTheirPlace) {
    const BadCase cases[] = {
        {"unknown key",
         "gpio_sck = 1\ngpio_int = 30\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:2: unknown key 'gpio_int'"},
        {"line without '='",
         "service_port 9100\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:1: expected 'key = value', got 'service_port 9100'"},
        {"port 0",
         "service_port = 0\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:1: service port '0' is not a number from 1 to 65535"},
        {"port too large",
         nullptr,
         {"--service-port", "65536"},
         kControllerBadSetting,
         "--service-port: service port '65536' is not a number from 1 to 65535"},
        {"port with a sign",
         nullptr,
         {"--service-port=+80"},
         kControllerBadSetting,
         "--service-port: service port '+80' is not a number from 1 to 65535"},
        {"address by name",
         "service_address = localhost\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:1: service address 'localhost' is not an IPv4 address (such as "
         "127.0.0.1)"},
        {"GPIO not a number",
         "\n\ngpio_miso = 14O\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:3: MISO line '14O' is not a GPIO number from 0 to 9999"},
        {"GPIO negative",
         nullptr,
         {"--gpio-pd-n", "-1"},
         kControllerBadSetting,
         "--gpio-pd-n: PD_N line '-1' is not a GPIO number from 0 to 9999"},
        {"GPIO out of range",
         nullptr,
         {"--gpio-cs-n", "10000"},
         kControllerBadSetting,
         "--gpio-cs-n: CS_N line '10000' is not a GPIO number from 0 to 9999"},
        {"GPIO empty",
         "gpio_sck =\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:1: SCK line '' is not a GPIO number from 0 to 9999"},
        {"two lines the same, file and option",
         "gpio_mosi = 7\n",
         {"--gpio-pd-n", "7"},
         kControllerBadSetting,
         "GPIO line 7 is both MOSI (DIR/display.conf:1) and PD_N (--gpio-pd-n)"},
        {"a line on a built-in one",
         nullptr,
         {"--gpio-sck", "29"},
         kControllerBadSetting,
         "GPIO line 29 is both SCK (--gpio-sck) and PD_N (built-in)"},
        {"unknown frame mode",
         "frame_mode = fast\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:1: frame mode 'fast' is neither economy nor every-frame"},
        {"missing bitmap folder",
         nullptr,
         {"--bitmaps", "DIR/none"},
         kControllerBadSetting,
         "--bitmaps: cannot use bitmap folder 'DIR/none': No such file or directory"},
        {"bitmap folder a file",
         "bitmaps = DIR/display.conf\n",
         {},
         kControllerBadSetting,
         "DIR/display.conf:1: bitmap folder 'DIR/display.conf' is not a folder"},
        {"empty touch patch",
         nullptr,
         {"--touch-patch="},
         kControllerBadSetting,
         "--touch-patch: touch patch file is empty"},
        {"missing --config file",
         nullptr,
         {"--config", "DIR/none.conf"},
         kControllerBadSetting,
         "cannot open DIR/none.conf: No such file or directory"},
        {"--config a folder",
         nullptr,
         {"--config", "DIR/pages"},
         kControllerBadSetting,
         "DIR/pages is not a regular file"},
        {"unknown option",
         nullptr,
         {"--bogus", "1"},
         kControllerBadArgument,
         "unknown option --bogus"},
        {"unknown option with a value",
         nullptr,
         {"--bogus=1"},
         kControllerBadArgument,
         "unknown option --bogus"},
        {"single dash", nullptr, {"-p"}, kControllerBadArgument, "unknown option -p"},
        {"stray word", nullptr, {"start"}, kControllerBadArgument, "unexpected argument start"},
        {"missing value",
         nullptr,
         {"--gpio-sck"},
         kControllerBadArgument,
         "missing value after --gpio-sck"},
        {"missing config value",
         nullptr,
         {"--config"},
         kControllerBadArgument,
         "missing value after --config"},
    };
    // Searches again from the start after each replacement, so a text may hold DIR more than once.
    // It works on a copy and leaves the table as it is.
    auto expand = [this](std::string text) {
        for (size_t at; (at = text.find("DIR")) != std::string::npos;)
            text.replace(at, 3, dir_);
        return text;
    };
    for (const BadCase& c : cases) {
        std::vector<std::string> args;
        // The --config pair goes before the row's own arguments. A row without a file gets no
        // --config here and falls back to the absent default.
        if (c.file != nullptr) {
            args = {"--config", WriteConf(expand(c.file))};
        }
        for (const std::string& a : c.args)
            args.push_back(expand(a));
        // EXPECT and not ASSERT, so one failing row does not hide the rows after it; the label
        // tells which row it was.
        EXPECT_EQ(Resolve(args), c.result) << c.what;
        EXPECT_EQ(message_, expand(c.message)) << c.what;
        // Keeps one row's file from being there for the next.
        std::remove((dir_ + "/display.conf").c_str());
    }
}

TEST_F(ControllerSettingsTest, UnreadableFoldersAndFiles) {
    // Permission bits do not stop root from reading, so the errors expected below would not occur.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    const std::string closed = dir_ + "/closed";
    // Mode 0300 lets the owner enter the folder and write to it but not list it, so a check that
    // the folder exists is not enough to refuse it.
    ASSERT_EQ(mkdir(closed.c_str(), 0300), 0);
    EXPECT_EQ(Resolve({"--bitmaps", closed}), kControllerBadSetting);
    EXPECT_EQ(message_, "--bitmaps: cannot read bitmap folder '" + closed + "': Permission denied");
    // An unreadable default file is an error too: only a missing one is not.
    const std::string conf = WriteConf("service_port = 9100\n");
    // Without any permission bits even the owner cannot open the file. TearDown can still remove
    // it, since that depends on the folder's permissions.
    ASSERT_EQ(chmod(conf.c_str(), 0), 0);
    EXPECT_EQ(Resolve({}, conf), kControllerBadSetting);
    EXPECT_EQ(message_, "cannot open " + conf + ": Permission denied");
}

TEST_F(ControllerSettingsTest, LastValueOfAKeyCountsAndAFailedOneChangesNothing) {
    const std::string conf = WriteConf("service_port = 9100\nservice_port = 9101\n");
    ASSERT_EQ(Resolve({"--config", conf}), kControllerRun);
    EXPECT_EQ(settings_.servicePort, 9101);
    EXPECT_EQ(settings_.origin[kSettingServicePort], conf + ":2");

    // Calls the setter directly, without Resolve, to see the settings after a refusal.
    ControllerSettings s = ControllerSettings_Defaults();
    std::string why;
    // "x" is not a number, so the call fails. Neither the line number nor its origin may change:
    // 138 stays, and "here" is not recorded.
    EXPECT_FALSE(ControllerSettings_Set(&s, kSettingGpioSck, "x", "here", &why));
    EXPECT_EQ(s.gpio[0], 138);
    EXPECT_EQ(s.origin[kSettingGpioSck], "");
}

} // namespace
