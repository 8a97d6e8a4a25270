// The live view's own parts: reading the two programs' streams, the event
// hub, and the server with several browsers, one of them leaving mid-event.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "EventHub.h"
#include "ServiceSim.h"
#include "UnitStreams.h"
#include "WebServer.h"

namespace {

// --- the display's stream -------------------------------------------------

std::string DisplayFixture() {
    std::string s = "pages 1 10 {\"pages\": [\"A\"]}\n";
    s += "frame 2 20 6\n";
    s += std::string("\x89P\nN\0G", 6); // the body may hold line ends and NULs
    s += "nonsense here\n";
    s += "rate 60 1000\n";
    return s;
}

TEST(DisplayStream, RecordsWholeWhateverThePieces) {
    const std::string stream = DisplayFixture();
    for (size_t piece : {size_t(1), size_t(3), size_t(17), stream.size()}) {
        std::vector<DisplayRecord> got;
        DisplayStreamParser parser([&](const DisplayRecord& r) { got.push_back(r); });
        for (size_t at = 0; at < stream.size(); at += piece)
            parser.Feed(stream.data() + at, std::min(piece, stream.size() - at));
        ASSERT_EQ(got.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(got[0].kind, "pages");
        EXPECT_EQ(got[0].rest, "{\"pages\": [\"A\"]}");
        EXPECT_EQ(got[1].kind, "frame");
        EXPECT_EQ(got[1].frame, 2u);
        EXPECT_EQ(got[1].ms, 20u);
        EXPECT_EQ(std::string(got[1].body.begin(), got[1].body.end()),
                  std::string("\x89P\nN\0G", 6));
        EXPECT_EQ(got[2].kind, "rate");
        EXPECT_EQ(got[2].frame, 60u);
        EXPECT_EQ(parser.BadHeaders(), 1) << "pieces of " << piece;
    }
}

TEST(DisplayStream, BadHeadersAreSkippedAndTakeNoBody) {
    const char* bad[] = {
        "frame 1 2 99999999999\n", // far larger than any picture
        "frame 1 2 0\n",
        "frame 1 2 12x\n",
        "frame 1 2\n",
        "frame -1 2 4\n",
        "rate 5\n",
        "rate 99999999999 5\n", // beyond a frame counter
        "\n",
    };
    for (const char* header : bad) {
        std::vector<DisplayRecord> got;
        DisplayStreamParser parser([&](const DisplayRecord& r) { got.push_back(r); });
        const std::string stream = std::string(header) + "rate 7 8\n";
        parser.Feed(stream.data(), stream.size());
        ASSERT_EQ(got.size(), 1u) << header;
        EXPECT_EQ(got[0].kind, "rate") << header;
        EXPECT_EQ(got[0].frame, 7u) << header;
        EXPECT_EQ(parser.BadHeaders(), 1) << header;
    }
}

TEST(DisplayStream, OverlongHeaderIsDroppedUpToItsLineEnd) {
    std::vector<DisplayRecord> got;
    DisplayStreamParser parser([&](const DisplayRecord& r) { got.push_back(r); });
    const std::string stream = "pages 1 1 " + std::string(100000, 'x') + "\nrate 3 4\n";
    parser.Feed(stream.data(), stream.size());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, "rate");
}

// --- the service's traffic ------------------------------------------------

TEST(Traffic, Lines) {
    struct Case {
        const char* line;
        bool ok;
        const char* kind;
        uint64_t ms;
        const char* text;
    } cases[] = {
        {"sent 12 @pos,1,2", true, "sent", 12, "@pos,1,2"},
        {"command 0 @current_screen,3", true, "command", 0, "@current_screen,3"},
        {"sent 5 a b  c", true, "sent", 5, "a b  c"},
        {"sent 5 ", true, "sent", 5, ""},
        {"link 9 up", true, "link", 9, "up"},
        {"link 9 sideways", false, "", 0, ""},
        {"sent x12 @pos", false, "", 0, ""},
        {"sent -1 @pos", false, "", 0, ""},
        {"sent  @pos", false, "", 0, ""},
        {"shout 1 hello", false, "", 0, ""},
        {"sent 12", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        TrafficRecord t;
        ASSERT_EQ(Traffic_Parse(c.line, &t), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(t.kind, c.kind) << c.line;
        EXPECT_EQ(t.ms, c.ms) << c.line;
        EXPECT_EQ(t.text, c.text) << c.line;
    }
}

// What the service writes is what this side reads: one line per line, even
// when the line holds line ends or other control bytes.
TEST(Traffic, ServiceLinesReadBack) {
    const std::string texts[] = {"@pos,1,2", "", std::string("a\nb\r\0c", 6), "back\\slash \x7f"};
    for (const std::string& text : texts) {
        const std::string line = Traffic_Line("command", 42, text);
        ASSERT_EQ(line.find('\n'), line.size() - 1) << text;
        TrafficRecord t;
        ASSERT_TRUE(Traffic_Parse(line.substr(0, line.size() - 1), &t)) << line;
        EXPECT_EQ(t.kind, "command");
        EXPECT_EQ(t.ms, 42u);
        EXPECT_EQ(t.text.find_first_of(std::string("\n\r\0\x7f", 4)), std::string::npos) << line;
        const bool plain = text.find_first_of(std::string("\n\r\0\x7f\\", 5)) == std::string::npos;
        if (plain) {
            EXPECT_EQ(t.text, text);
        }
    }
    EXPECT_EQ(Traffic_Line("sent", 1, std::string("a\n\\", 3)), "sent 1 a\\x0a\\x5c\n");
}

TEST(Encoding, Base64AndJson) {
    const std::pair<const char*, const char*> base64[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\x00", "//4A"}};
    for (const auto& c : base64) {
        const std::string in = c.first[0] == '\xff' ? std::string("\xff\xfe\x00", 3) : c.first;
        EXPECT_EQ(Base64_Encode(reinterpret_cast<const uint8_t*>(in.data()), in.size()), c.second)
            << c.first;
    }
    EXPECT_EQ(Json_Escape("a\"b\\c\n\x01\xe9"), "a\\\"b\\\\c\\u000a\\u0001\\u00e9");
}

TEST(FrameRateTest, FromTwoRecords) {
    FrameRate rate;
    double fps = 0;
    EXPECT_FALSE(rate.Update(100, 1000, &fps));
    ASSERT_TRUE(rate.Update(160, 2000, &fps));
    EXPECT_DOUBLE_EQ(fps, 60.0);
    EXPECT_FALSE(rate.Update(190, 2000, &fps)); // no time passed
    EXPECT_FALSE(rate.Update(5, 3000, &fps));   // a restarted display counts from 0
    ASSERT_TRUE(rate.Update(35, 3500, &fps));
    EXPECT_DOUBLE_EQ(fps, 60.0);
}

// --- the hub ---------------------------------------------------------------

TEST(Hub, NewBrowserStartsFromTheLatestState) {
    EventHub hub;
    hub.PublishFrame(1, 10, {'o', 'l', 'd'});
    hub.PublishFrame(2, 20, {'n', 'e', 'w'});
    hub.Publish("traffic", "{\"t\": 1}");
    hub.Publish("link", "{\"up\": true}");
    uint64_t cursor = 0;
    const std::string state = hub.Join(&cursor);
    EXPECT_EQ(state.find(Base64_Encode(reinterpret_cast<const uint8_t*>("old"), 3)),
              std::string::npos);
    EXPECT_NE(state.find("\"png\": \"" + Base64_Encode(reinterpret_cast<const uint8_t*>("new"), 3)),
              std::string::npos);
    EXPECT_NE(state.find("event: traffic\ndata: {\"t\": 1}\n\n"), std::string::npos);
    EXPECT_NE(state.find("event: link\ndata: {\"up\": true}\n\n"), std::string::npos);
    // Nothing new: nothing to send.
    EXPECT_EQ(hub.Next(&cursor, 0), "");
    hub.Publish("traffic", "{\"t\": 2}");
    EXPECT_EQ(hub.Next(&cursor, 0), "event: traffic\ndata: {\"t\": 2}\n\n");
}

TEST(Hub, BrowserBehindTheBacklogGetsTheStateAgain) {
    EventHub hub;
    uint64_t cursor = 0;
    hub.Join(&cursor);
    for (int i = 0; i < 1000; ++i)
        hub.Publish("pages", "{\"n\": " + std::to_string(i) + "}");
    const std::string text = hub.Next(&cursor, 0);
    EXPECT_NE(text.find("{\"n\": 999}"), std::string::npos);
    EXPECT_EQ(text.find("{\"n\": 998}"), std::string::npos); // only the latest state, not the flood
    EXPECT_EQ(cursor, hub.Published());
}

// --- the server --------------------------------------------------------------

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.reset(new WebServer(hub_, [this](char key) {
            std::lock_guard<std::mutex> hold(lock_);
            keys_ += key;
            return acceptKeys_;
        }));
        ASSERT_TRUE(server_->Bind("127.0.0.1", 0));
        serving_ = std::thread([this] { server_->Run(); });
        httplib::Client probe("127.0.0.1", server_->Port());
        for (int i = 0; i < 200 && !probe.Get("/"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        server_->Stop();
        serving_.join();
    }
    std::string Keys() {
        std::lock_guard<std::mutex> hold(lock_);
        return keys_;
    }

    EventHub hub_;
    std::unique_ptr<WebServer> server_;
    std::thread serving_;
    std::mutex lock_;
    std::string keys_;
    bool acceptKeys_ = true;
};

TEST_F(ServerTest, KeysReachTheServiceOnlyWhenTheyAreKeys) {
    httplib::Client client("127.0.0.1", server_->Port());
    const std::pair<const char*, int> cases[] = {{"r", 204},  {"o\n", 204}, {"h", 204}, {"x", 400},
                                                 {"rr", 400}, {"", 400},    {"R", 400}};
    std::string expected;
    for (const auto& c : cases) {
        auto res = client.Post("/key", c.first, "text/plain");
        ASSERT_TRUE(res) << c.first;
        EXPECT_EQ(res->status, c.second) << c.first;
        if (c.second == 204) expected += c.first[0];
    }
    EXPECT_EQ(Keys(), expected);
    acceptKeys_ = false;
    auto res = client.Post("/key", "u", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
}

TEST_F(ServerTest, PageAndPictureAreServedHere) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<script src=\"/app.js\">"), std::string::npos);
    EXPECT_EQ(page->body.find("http"), std::string::npos)
        << "the page loads nothing from elsewhere";
    auto script = client.Get("/app.js");
    ASSERT_TRUE(script);
    EXPECT_NE(script->body.find("new EventSource('/events')"), std::string::npos);
    auto none = client.Get("/frame.png");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 503);
    hub_.PublishFrame(4, 40, {1, 2, 3});
    auto picture = client.Get("/frame.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, std::string("\x01\x02\x03"));
}

// One browser's event stream, read in the background.
struct Browser {
    explicit Browser(int port) : client("127.0.0.1", port) {
        reader = std::thread([this] {
            client.Get("/events", [this](const char* data, size_t size) {
                std::lock_guard<std::mutex> hold(lock);
                text.append(data, size);
                return !stop;
            });
        });
    }
    ~Browser() {
        stop = true;
        client.stop(); // the stream may be idle: do not wait for its next event
        reader.join();
    }
    bool WaitFor(const std::string& needle) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> hold(lock);
                if (text.find(needle) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    httplib::Client client;
    std::thread reader;
    std::mutex lock;
    std::string text;
    std::atomic<bool> stop{false};
};

std::vector<uint8_t> Picture(uint8_t seed) {
    std::vector<uint8_t> png(300000);
    for (size_t i = 0; i < png.size(); ++i)
        png[i] = uint8_t(seed + i * 7);
    return png;
}

std::string FrameEvent(uint32_t n, const std::vector<uint8_t>& png) {
    return "data: {\"n\": " + std::to_string(n) + ", \"ms\": " + std::to_string(n * 10) +
           ", \"png\": \"" + Base64_Encode(png.data(), png.size()) + "\"}\n\n";
}

TEST_F(ServerTest, TwoBrowsersSeeTheSameFramesAndOneLeavingMidEventHarmsNone) {
    Browser first(server_->Port()), second(server_->Port());
    ASSERT_TRUE(first.WaitFor("retry:"));
    ASSERT_TRUE(second.WaitFor("retry:"));

    // A third browser that hangs up in the middle of a large frame event.
    const int leaver = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(server_->Port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(leaver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(leaver, request.data(), request.size(), 0), ssize_t(request.size()));

    const auto one = Picture(1);
    hub_.PublishFrame(1, 10, one);
    std::string partial;
    char buffer[4096];
    while (partial.find("\"png\": \"") == std::string::npos) {
        const ssize_t n = recv(leaver, buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0);
        partial.append(buffer, size_t(n));
    }
    ASSERT_LT(partial.size(), 200000u) << "the leaver must go before the event is whole";
    const linger reset{1, 0}; // hang up hard, as a killed browser does
    setsockopt(leaver, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(leaver);

    const auto two = Picture(2);
    hub_.PublishFrame(2, 20, two);
    for (Browser* b : {&first, &second}) {
        EXPECT_TRUE(b->WaitFor(FrameEvent(1, one)));
        EXPECT_TRUE(b->WaitFor(FrameEvent(2, two)));
    }
    // A browser that joins now is shown the latest picture at once.
    Browser late(server_->Port());
    EXPECT_TRUE(late.WaitFor(FrameEvent(2, two)));
    httplib::Client client("127.0.0.1", server_->Port());
    auto res = client.Post("/key", "d", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
}

} // namespace
