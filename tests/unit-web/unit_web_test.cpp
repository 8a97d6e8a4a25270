// The live view's own parts: reading the two programs' streams, the event
// hub, the server with several browsers (one of them leaving mid-event),
// the server's limits against hostile clients, what a run keeps, and the
// program's temporary folder on every way out.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "EventHub.h"
#include "ServiceSim.h"
#include "UnitRun.h"
#include "UnitStreams.h"
#include "WebServer.h"

// Checks run from plain function calls up to whole processes. Parser, encoder, hub and meter tests
// feed fixed text and compare exact output. Server tests run a WebServer on a thread of its own at
// a port the system picks, talk to it through an HTTP client or raw sockets, and end with Stop
// before the join, since Run holds that thread. The key callback records what got through, so a
// refused request shows as a missing letter. The last group spawns the built program with its own
// TMPDIR and watches its port file, exit status and leftovers.
extern char** environ;

namespace {

// --- the display's stream -------------------------------------------------

std::string DisplayFixture() {
    // The numbers of a frame header are its number, its time and the length of the body, so "frame
    // 2 20 6" takes the next 6 bytes whatever they are. No line end follows the body: the next
    // header starts right after its last byte.
    std::string s = "pages 1 10 {\"pages\": [\"A\"]}\n";
    s += "frame 2 20 6\n";
    // The explicit length keeps the bytes after the NUL; built from the bare literal, the string
    // would end at 4 bytes and the header's 6 would eat into the next line.
    s += std::string("\x89P\nN\0G", 6); // the body may hold line ends and NULs
    s += "nonsense here\n";
    s += "rate 60 1000\n";
    return s;
}

TEST(DisplayStream, RecordsWholeWhateverThePieces) {
    const std::string stream = DisplayFixture();
    // Pieces of 1 byte split every header and the body; the whole stream as one piece brings
    // several records in a single Feed. The records must come out the same for all sizes, so the
    // parser has to carry unfinished headers and bodies from one call to the next.
    for (size_t piece : {size_t(1), size_t(3), size_t(17), stream.size()}) {
        std::vector<DisplayRecord> got;
        DisplayStreamParser parser([&](const DisplayRecord& r) { got.push_back(r); });
        for (size_t at = 0; at < stream.size(); at += piece)
            parser.Feed(stream.data() + at, std::min(piece, stream.size() - at));
        // Four headers go in and three records come out: "nonsense here" yields no record and is
        // counted by BadHeaders instead.
        ASSERT_EQ(got.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(got[0].kind, "pages");
        EXPECT_EQ(got[0].rest, "{\"pages\": [\"A\"]}");
        EXPECT_EQ(got[1].kind, "frame");
        EXPECT_EQ(got[1].frame, 2u);
        EXPECT_EQ(got[1].ms, 20u);
        EXPECT_EQ(std::string(got[1].body.begin(), got[1].body.end()),
                  std::string("\x89P\nN\0G", 6));
        EXPECT_EQ(got[2].kind, "rate");
        // A rate record carries its first number, the frame counter, in the same field that holds
        // a picture's number.
        EXPECT_EQ(got[2].frame, 60u);
        EXPECT_EQ(parser.BadHeaders(), 1) << "pieces of " << piece;
    }
}

TEST(DisplayStream, BadHeadersAreSkippedAndTakeNoBody) {
    // Each of these must fail alone: a length that is too large, zero, not a number or missing, a
    // negative frame number, a missing time, a counter out of range, and an empty line, which
    // counts as a bad header too.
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
        // The good record after the bad header is the probe. If the parser believed a refused
        // length and waited for a body, it would swallow "rate 7 8" and no record would arrive.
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
    // The header runs to 100010 bytes before its line end. The parser must give up on it, yet
    // still find that line end, or the rate line behind it would be lost as part of the same
    // header.
    const std::string stream = "pages 1 1 " + std::string(100000, 'x') + "\nrate 3 4\n";
    parser.Feed(stream.data(), stream.size());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, "rate");
}

// --- the service's traffic ------------------------------------------------

TEST(Traffic, Lines) {
    // A line is a kind, a time and a text, parted by single spaces. The space after the time is
    // required even when the text is empty, so "sent 5 " is good and "sent 12" is not. Further
    // spaces belong to the text, as in "a b  c". A link line has a fixed set of words, so
    // "sideways" is refused.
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
        // For a refused line only the return value counts; what the record then holds is left
        // open.
        if (!c.ok) continue;
        EXPECT_EQ(t.kind, c.kind) << c.line;
        EXPECT_EQ(t.ms, c.ms) << c.line;
        EXPECT_EQ(t.text, c.text) << c.line;
    }
}

// What the service writes is what this side reads: one line per line, even
// when the line holds line ends or other control bytes.
TEST(Traffic, ServiceLinesReadBack) {
    // The length of 6 keeps the NUL and the "c" after it in the third text. Together the texts
    // cover a plain one, an empty one, control bytes, and a backslash with DEL.
    const std::string texts[] = {"@pos,1,2", "", std::string("a\nb\r\0c", 6), "back\\slash \x7f"};
    for (const std::string& text : texts) {
        // The first line end found is also the last character, which proves there is exactly one.
        // It is cut off before parsing, as Traffic_Parse is given a line without its end.
        const std::string line = Traffic_Line("command", 42, text);
        ASSERT_EQ(line.find('\n'), line.size() - 1) << text;
        TrafficRecord t;
        ASSERT_TRUE(Traffic_Parse(line.substr(0, line.size() - 1), &t)) << line;
        EXPECT_EQ(t.kind, "command");
        EXPECT_EQ(t.ms, 42u);
        EXPECT_EQ(t.text.find_first_of(std::string("\n\r\0\x7f", 4)), std::string::npos) << line;
        // The backslash is in this set but not in the one above: it is written as an escape, so a
        // text holding one comes back changed although it has no control byte. Only texts free of
        // all five characters must come back equal.
        const bool plain = text.find_first_of(std::string("\n\r\0\x7f\\", 5)) == std::string::npos;
        if (plain) {
            EXPECT_EQ(t.text, text);
        }
    }
    // The escape is \x and two hex digits: the line end becomes \x0a and the backslash \x5c.
    // Escaping the backslash itself keeps a real one apart from the start of an escape.
    EXPECT_EQ(Traffic_Line("sent", 1, std::string("a\n\\", 3)), "sent 1 a\\x0a\\x5c\n");
}

TEST(Encoding, Base64AndJson) {
    const std::pair<const char*, const char*> base64[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\x00", "//4A"}};
    for (const auto& c : base64) {
        // The last input ends in a NUL, which a plain C string would drop, so it is rebuilt with
        // its length of 3. Its bits ff fe 00 fall into the groups 63, 63, 56 and 0, which gives
        // "//4A" and covers the slash of the alphabet.
        const std::string in = c.first[0] == '\xff' ? std::string("\xff\xfe\x00", 3) : c.first;
        EXPECT_EQ(Base64_Encode(reinterpret_cast<const uint8_t*>(in.data()), in.size()), c.second)
            << c.first;
    }
}

TEST(FrameRateTest, FromTwoRecords) {
    FrameRate rate;
    double fps = 0;
    // One record is only a starting point; a rate needs two. The next one is 60 frames and 1000 ms
    // later, so it gives 60 per second.
    EXPECT_FALSE(rate.Update(100, 1000, &fps));
    ASSERT_TRUE(rate.Update(160, 2000, &fps));
    EXPECT_DOUBLE_EQ(fps, 60.0);
    EXPECT_FALSE(rate.Update(190, 2000, &fps)); // no time passed
    // The counter fell from 190 to 5, so there is no rate, but the record becomes the new starting
    // point: 30 frames in the 500 ms up to the next one give 60 again.
    EXPECT_FALSE(rate.Update(5, 3000, &fps));   // a restarted display counts from 0
    ASSERT_TRUE(rate.Update(35, 3500, &fps));
    EXPECT_DOUBLE_EQ(fps, 60.0);
}

// --- the hub ---------------------------------------------------------------

TEST(Hub, NewBrowserStartsFromTheLatestState) {
    EventHub hub;
    // Two frames are published before anyone joins. The state must hold the second and not the
    // first, since a picture replaces the one before it.
    hub.PublishFrame(1, 10, {'o', 'l', 'd'});
    hub.PublishFrame(2, 20, {'n', 'e', 'w'});
    hub.Publish("traffic", "{\"t\": 1}");
    hub.Publish("link", "{\"up\": true}");
    uint64_t cursor = 0;
    // Join returns the state as ready event text and sets the cursor behind it. Next then gives an
    // empty text until something newer is published, so nothing in the state is sent twice.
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
    // A thousand events are more than the hub keeps for a slow reader, so the cursor from Join
    // points at events that are gone. Next must then answer with the current state in place of the
    // missed events.
    for (int i = 0; i < 1000; ++i)
        hub.Publish("pages", "{\"n\": " + std::to_string(i) + "}");
    const std::string text = hub.Next(&cursor, 0);
    EXPECT_NE(text.find("{\"n\": 999}"), std::string::npos);
    EXPECT_EQ(text.find("{\"n\": 998}"), std::string::npos); // only the latest state, not the flood
    // The cursor has to jump to the newest event as well; left behind, the next call would send
    // the state once more.
    EXPECT_EQ(cursor, hub.Published());
}

// --- the server --------------------------------------------------------------

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UnitControls controls;
        // The server calls this from its own side while the test runs, hence the lock around keys_
        // and the atomic flag. The return value says whether the service took the key and decides
        // between 204 and 503. The key is recorded before the answer, so a key turned down with
        // 503 is in keys_ too.
        controls.key = [this](char key) {
            std::lock_guard<std::mutex> hold(lock_);
            keys_ += key;
            return acceptKeys_.load();
        };
        server_.reset(new WebServer(hub_, controls));
        std::string error;
        // Port 0 lets the system choose a free port, so tests can run side by side. Bind comes
        // before the thread starts, which means Port() already has its final value when a test
        // asks for it.
        ASSERT_TRUE(server_->Bind("127.0.0.1", 0, &error)) << error;
        serving_ = std::thread([this] { server_->Run(); });
    }
    // The page's own origin, which every POST of the page carries.
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }
    // The Origin header is required for a POST to be served; a test that wants to be refused over
    // it builds its request by hand.
    httplib::Result PostKey(httplib::Client& client, const std::string& key) {
        return client.Post("/key", {{"Origin", Origin()}}, key, "text/plain");
    }
    void TearDown() override {
        // Stop makes Run return; joining first would wait for good.
        server_->Stop();
        serving_.join();
    }
    std::string Keys() {
        std::lock_guard<std::mutex> hold(lock_);
        return keys_;
    }

    // The hub is declared ahead of the server that is built on it, so it is destroyed after the
    // server.
    EventHub hub_;
    std::unique_ptr<WebServer> server_;
    std::thread serving_;
    std::mutex lock_;
    std::string keys_;
    std::atomic<bool> acceptKeys_{true};
};

TEST_F(ServerTest, KeysReachTheServiceOnlyWhenTheyAreKeys) {
    httplib::Client client("127.0.0.1", server_->Port());
    // A key is one known small letter, with a line end allowed behind it: "o\n" is taken and
    // reaches the callback as "o". Two letters, no letter, an unknown letter and a capital are all
    // bad requests.
    const std::pair<const char*, int> cases[] = {{"r", 204},  {"o\n", 204}, {"h", 204}, {"x", 400},
                                                 {"rr", 400}, {"", 400},    {"R", 400}};
    std::string expected;
    for (const auto& c : cases) {
        auto res = PostKey(client, c.first);
        ASSERT_TRUE(res) << c.first;
        EXPECT_EQ(res->status, c.second) << c.first;
        if (c.second == 204) expected += c.first[0];
    }
    // Compared before the callback starts to refuse, because the "u" sent below is recorded as
    // well.
    EXPECT_EQ(Keys(), expected);
    acceptKeys_ = false;
    auto res = PostKey(client, "u");
    ASSERT_TRUE(res);
    // The key itself is valid, so the answer is 503 for a service that did not take it and not the
    // 400 of a bad key.
    EXPECT_EQ(res->status, 503);
}

TEST_F(ServerTest, PageAndPictureAreServedHere) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<script src=\"/app.js\">"), std::string::npos);
    // The test is blunt: the letters "http" anywhere in the page fail it, even in plain text, so
    // every address in the page has to be relative.
    EXPECT_EQ(page->body.find("http"), std::string::npos)
        << "the page loads nothing from elsewhere";
    auto script = client.Get("/app.js");
    ASSERT_TRUE(script);
    EXPECT_NE(script->body.find("new EventSource('/events')"), std::string::npos);
    // With no frame published there is no picture to give, and the server says so with 503 until
    // the first PublishFrame.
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
        // The thread starts in the constructor's body, when all members exist. Started from the
        // initializer list it could use the lock, the text and the flag, which are declared after
        // it, before they are built.
        reader = std::thread([this] {
            client.Get("/events", [this](const char* data, size_t size) {
                std::lock_guard<std::mutex> hold(lock);
                text.append(data, size);
                // Returning false makes the client give up the request, but this is asked only
                // when data arrives.
                return !stop;
            });
        });
    }
    ~Browser() {
        // The order matters: the flag first, so that data arriving now ends the request, then the
        // socket, which wakes an idle read, and the join last. The members the thread uses go only
        // after that.
        stop = true;
        client.stop(); // the stream may be idle: do not wait for its next event
        reader.join();
    }
    bool WaitFor(const std::string& needle) {
        // Looks up to 500 times with 10 ms between, about 5 seconds in all. The search covers
        // everything received since the start, so a text that came earlier counts as found at
        // once.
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
    // Large on purpose: 300000 bytes make 400000 characters of Base64, far more than one read
    // takes, so a client can leave while the event is under way. The seed shifts the pattern, so
    // pictures 1 and 2 differ from their first byte (1, 8, 15 against 2, 9, 16).
    std::vector<uint8_t> png(300000);
    for (size_t i = 0; i < png.size(); ++i)
        png[i] = uint8_t(seed + i * 7);
    return png;
}

std::string FrameEvent(uint32_t n, const std::vector<uint8_t>& png) {
    // The time is taken as ten times the number, so this matches only frames published that way,
    // such as number 2 at 20 ms. The text is the event's data line with the blank line that ends
    // it, so a match means the whole picture arrived.
    return "data: {\"n\": " + std::to_string(n) + ", \"ms\": " + std::to_string(n * 10) +
           ", \"png\": \"" + Base64_Encode(png.data(), png.size()) + "\"}\n\n";
}

TEST_F(ServerTest, TwoBrowsersSeeTheSameFramesAndOneLeavingMidEventHarmsNone) {
    Browser first(server_->Port()), second(server_->Port());
    // Both must have joined before frame 1 goes out. A browser that joined after frame 2 would get
    // only the latest picture and wait for frame 1 in vain.
    ASSERT_TRUE(first.WaitFor("retry:"));
    ASSERT_TRUE(second.WaitFor("retry:"));

    // A third browser that hangs up in the middle of a large frame event.
    const int leaver = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(server_->Port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(leaver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request =
        "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->Port()) + "\r\n\r\n";
    // The leaver does not wait for its answer. Whether it joins before or after frame 1 is
    // published, it gets that frame, as an event or as part of the state.
    ASSERT_EQ(send(leaver, request.data(), request.size(), 0), ssize_t(request.size()));

    const auto one = Picture(1);
    hub_.PublishFrame(1, 10, one);
    std::string partial;
    char buffer[4096];
    // Reads just far enough to see the picture begin; the rest stays with the server and the
    // kernel's buffers.
    while (partial.find("\"png\": \"") == std::string::npos) {
        const ssize_t n = recv(leaver, buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0);
        partial.append(buffer, size_t(n));
    }
    // The picture alone is 400000 characters, so less than 200000 received shows that the event is
    // still incomplete here.
    ASSERT_LT(partial.size(), 200000u) << "the leaver must go before the event is whole";
    const linger reset{1, 0}; // hang up hard, as a killed browser does
    setsockopt(leaver, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(leaver);

    const auto two = Picture(2);
    // Published after the connection was reset, so the server meets the broken stream while it
    // serves the others. Both browsers must still get both frames complete.
    hub_.PublishFrame(2, 20, two);
    for (Browser* b : {&first, &second}) {
        EXPECT_TRUE(b->WaitFor(FrameEvent(1, one)));
        EXPECT_TRUE(b->WaitFor(FrameEvent(2, two)));
    }
    // A browser that joins now is shown the latest picture at once.
    Browser late(server_->Port());
    EXPECT_TRUE(late.WaitFor(FrameEvent(2, two)));
    httplib::Client client("127.0.0.1", server_->Port());
    auto res = PostKey(client, "d");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
}

// --- the server against hostile clients ----------------------------------------

int RawConnect(int port, const char* host = "127.0.0.1") {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, host, &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Limits each receive and send to 5 seconds, so a server that stays silent fails the test and
    // does not hang it. Callers see such a timeout as a failed call.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    return fd;
}

// Reads until `needle` shows up or the server closes; the text so far.
std::string ReadUntil(int fd, const std::string& needle) {
    std::string text;
    char buffer[4096];
    while (text.find(needle) == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Closing, an error and the receive timeout all end the loop alike, so callers have to
        // look for the needle in the result. The text can also run on past the needle, up to the
        // end of the last piece read.
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}

int StatusOf(const std::string& response) {
    // The prefix is 9 characters, so the number starts at offset 9. An empty or foreign answer
    // gives -1, which equals no status a test expects.
    if (response.compare(0, 9, "HTTP/1.1 ") != 0) return -1;
    return std::atoi(response.c_str() + 9);
}

// Sends a whole request on a connection of its own; the status answered.
int Exchange(int port, const std::string& request, const char* host = "127.0.0.1") {
    const int fd = RawConnect(port, host);
    if (fd < 0) return -1;
    // The server may answer and close before it has read the whole request. MSG_NOSIGNAL turns the
    // write error into a return value, where SIGPIPE would end the test program. The result is
    // ignored, as the status read next decides.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const int status = StatusOf(ReadUntil(fd, "\r\n\r\n"));
    close(fd);
    return status;
}

// The server runs in this same process, so the figure covers its memory together with the test's.
// The value is the VmRSS line in KiB, or -1 if there is none.
long ResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
    return -1;
}

TEST_F(ServerTest, ManyOpenStreamsLeaveThePageAndTheKeysAnswering) {
    const int port = server_->Port();
    const std::string request =
        "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    // Eight more than the limit, with none closed in between, so exactly eight have to be refused
    // whatever the limit is.
    const int kTried = HttpLimits().maxStreams + 8;
    std::vector<int> open;
    int refused = 0;
    for (int i = 0; i < kTried; ++i) {
        const int fd = RawConnect(port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
        const std::string head = ReadUntil(fd, "\r\n\r\n");
        if (StatusOf(head) == 200) {
            open.push_back(fd);
            continue;
        }
        EXPECT_EQ(StatusOf(head), 503) << head;
        // Part of the body may have come along with the head, so both pieces are joined before the
        // search; the message can lie across them.
        EXPECT_NE((head + ReadUntil(fd, "close a page")).find("too many event streams"),
                  std::string::npos);
        ++refused;
        close(fd);
    }
    EXPECT_EQ(int(open.size()), HttpLimits().maxStreams);
    EXPECT_EQ(refused, 8);
    EXPECT_EQ(server_->Http().OpenStreams(), HttpLimits().maxStreams);

    // Every stream held open: the page, the picture and the keys still answer.
    httplib::Client client("127.0.0.1", port);
    // Open streams must not use up what ordinary requests need. Five rounds send five keys, which
    // is the "rrrrr" expected below.
    for (int round = 0; round < 5; ++round) {
        auto page = client.Get("/");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        auto key = PostKey(client, "r");
        ASSERT_TRUE(key);
        EXPECT_EQ(key->status, 204);
    }
    EXPECT_EQ(Keys(), "rrrrr");
    // The streams still get events.
    hub_.Publish("link", "{\"up\": true}");
    for (int fd : open)
        EXPECT_NE(ReadUntil(fd, "event: link").find("event: link"), std::string::npos);
    for (int fd : open)
        close(fd);
    // The server notices a closed stream with some delay, so the count is polled for up to 4
    // seconds before it is judged.
    for (int i = 0; i < 400 && server_->Http().OpenStreams() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server_->Http().OpenStreams(), 0) << "streams of browsers that left are let go";
}

TEST_F(ServerTest, OversizedOrOddRequestsAreRefusedFromTheirHead) {
    const std::string port = std::to_string(server_->Port());
    const std::string host = "Host: 127.0.0.1:" + port + "\r\n";
    const std::string origin = "Origin: " + Origin() + "\r\n";
    std::string manyHeaders;
    for (int i = 0; i < 1000; ++i)
        manyHeaders += "X-N" + std::to_string(i) + ": v\r\n";
    // The status tells the reason: 413 for an announced body that is too long, 431 for too much
    // header, 411 for a body without a length, 400 for a malformed request and 405 for the method.
    // The last row is a proper request built the same way, which shows that the refusals come from
    // the oddity and not from the shared parts.
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        // The body is never sent: the answer comes from the head alone.
        {"a body of 1 GB announced",
         "POST /key HTTP/1.1\r\n" + host + origin + "Content-Length: 1000000000\r\n\r\n", 413},
        {"a body just over the limit",
         "POST /key HTTP/1.1\r\n" + host + origin + "Content-Length: 4097\r\n\r\n", 413},
        {"a header line of 64 KiB",
         "GET / HTTP/1.1\r\n" + host + "X-Big: " + std::string(65536, 'a') + "\r\n\r\n", 431},
        {"a thousand headers", "GET / HTTP/1.1\r\n" + host + manyHeaders + "\r\n", 431},
        {"a chunked body",
         "POST /key HTTP/1.1\r\n" + host + origin +
             "Transfer-Encoding: chunked\r\n\r\n1\r\nr\r\n0\r\n\r\n",
         411},
        {"a bad length", "POST /key HTTP/1.1\r\n" + host + origin + "Content-Length: -1\r\n\r\n",
         400},
        {"two lengths",
         "POST /key HTTP/1.1\r\n" + host + origin +
             "Content-Length: 1\r\nContent-Length: 2\r\n\r\nr",
         400},
        {"no HTTP/1 request line", "GET /\r\n" + host + "\r\n", 400},
        {"a method it does not serve", "PUT /key HTTP/1.1\r\n" + host + origin + "\r\n", 405},
        {"a key of the right size",
         "POST /key HTTP/1.1\r\n" + host + origin + "Content-Length: 1\r\n\r\nl", 204},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exchange(server_->Port(), c.request), c.status) << c.what;
    // The chunked request and the one with two lengths both carry an "r"; had either been served,
    // it would show here beside the "l".
    EXPECT_EQ(Keys(), "l") << "no refused request reached the service";
}

// A client that sends headers without end is cut off: the server reads a
// bounded head, answers 431 and stops reading, so the client cannot hand it
// more than a little of what it tries to send.
TEST_F(ServerTest, EndlessHeadersAreNotReadAndMemoryStaysBounded) {
    const long before = ResidentKiB();
    const int fd = RawConnect(server_->Port());
    ASSERT_GE(fd, 0);
    const std::string head =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->Port()) + "\r\n";
    ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), ssize_t(head.size()));
    std::string lines;
    // One block is 68522 bytes of complete header lines, sent over and over. The blank line that
    // would end the head is not in it.
    for (int i = 0; i < 4096; ++i)
        lines += "X-Endless: " + std::to_string(i) + "\r\n";
    const size_t kTry = 256u * 1024 * 1024;
    size_t sent = 0;
    // Non-blocking, so that a full socket returns to the loop, which can then look for the
    // server's answer. A blocking send would sit there while the 431 waits unread.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string answer;
    while (sent < kTry && std::chrono::steady_clock::now() < until) {
        const ssize_t n = send(fd, lines.data(), lines.size(), MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        // A full buffer is the expected case and leads on to the read; any other error means the
        // connection is gone.
        if (errno != EAGAIN && errno != EWOULDBLOCK) break; // the server hung up
        char buffer[4096];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) answer.append(buffer, size_t(got));
        if (got == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Back to blocking, so that ReadUntil waits for the rest of the head. The 5 second receive
    // limit set by RawConnect still holds.
    fcntl(fd, F_SETFL, 0);
    if (answer.find("\r\n\r\n") == std::string::npos) answer += ReadUntil(fd, "\r\n\r\n");
    close(fd);
    EXPECT_EQ(StatusOf(answer), 431) << answer;
    // The limit is 32 MiB of the 256 tried. It is loose because bytes resting in the socket
    // buffers of both ends count as sent although the server did not read them.
    EXPECT_LT(sent, kTry / 8) << "the server kept reading";
    EXPECT_LT(ResidentKiB() - before, 16 * 1024) << "memory grew with the headers";
}

TEST_F(ServerTest, ForeignHostOrOriginIsRefused) {
    const std::string port = std::to_string(server_->Port());
    // Any port but the server's own will do; past 65535 there is none, so 1 stands in at the upper
    // end.
    const std::string other = std::to_string(server_->Port() == 65535 ? 1 : server_->Port() + 1);
    struct Case {
        const char* method;
        std::string host;   // empty: no Host header
        std::string origin; // empty: no Origin header
        int status;
    } cases[] = {
        {"GET", "127.0.0.1:" + port, "", 200},
        {"GET", "localhost:" + port, "", 200},
        {"GET", "LOCALHOST:" + port, "", 200},
        {"GET", "[::1]:" + port, "", 200},
        {"GET", "evil.example:" + port, "", 403}, // a rebound name
        {"GET", "127.0.0.2:" + port, "", 403},    // loopback, but not where it serves
        {"GET", "127.0.0.1:" + other, "", 403},
        {"GET", "127.0.0.1", "", 403},
        {"GET", "", "", 403},
        {"GET", "127.0.0.1:" + port, "http://evil.example", 403},
        {"POST", "127.0.0.1:" + port, "", 403}, // a POST names its page
        {"POST", "127.0.0.1:" + port, "http://evil.example", 403},
        {"POST", "127.0.0.1:" + port, "null", 403},
        {"POST", "127.0.0.1:" + port, "http://localhost:" + port, 403},
        {"POST", "127.0.0.1:" + port, "https://127.0.0.1:" + port, 403},
        {"POST", "evil.example:" + port, "http://evil.example:" + port, 403},
        {"POST", "127.0.0.1:" + port, "http://127.0.0.1:" + port, 204},
        {"POST", "localhost:" + port, "http://localhost:" + port, 204},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        const bool post = std::string(c.method) == "POST";
        std::string request = std::string(c.method) + (post ? " /key" : " /") + " HTTP/1.1\r\n";
        if (!c.host.empty()) request += "Host: " + c.host + "\r\n";
        if (!c.origin.empty()) request += "Origin: " + c.origin + "\r\n";
        if (post)
            request += "Content-Length: 1\r\n\r\nh";
        else
            request += "\r\n";
        EXPECT_EQ(Exchange(server_->Port(), request), c.status)
            << c.method << " Host " << c.host << " Origin " << c.origin;
        // Counts the POST rows that should succeed, so the expected keys follow the table: two
        // such rows give "hh", and a refused one that slipped through would add a letter.
        if (post && c.status == 204) ++accepted;
    }
    EXPECT_EQ(Keys(), std::string(size_t(accepted), 'h'));
}

TEST(ServerLimits, ConnectionsBeyondTheCapAreTurnedAwayAtOnce) {
    EventHub hub;
    HttpLimits limits;
    // Small limits let four silent sockets fill the server. From the thread's start on, the checks
    // are EXPECT and not ASSERT: leaving early would destroy a thread not yet joined, which ends
    // the whole program.
    limits.maxConnections = 4;
    limits.maxStreams = 2;
    WebServer server(hub, UnitControls(), limits);
    std::string error;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0, &error)) << error;
    std::thread serving([&] { server.Run(); });
    std::vector<int> idle;
    idle.reserve(4);
    for (int i = 0; i < 4; ++i)
        idle.push_back(RawConnect(server.Port())); // connected, saying nothing
    // Waits up to 2 seconds until the server counts all four, so that the next request surely
    // meets a full house.
    for (int i = 0; i < 400 && server.Http().OpenConnections() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string request =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n\r\n";
    EXPECT_EQ(Exchange(server.Port(), request), 503);
    for (int fd : idle)
        close(fd);
    // The places must be free again before the same request can get its 200, which shows that the
    // refusal was for the moment only.
    for (int i = 0; i < 400 && server.Http().OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Exchange(server.Port(), request), 200);
    server.Stop();
    serving.join();
}

TEST(ServerLimits, ServesOnLoopbackAddressesOnly) {
    // The whole 127 range and localhost pass; the wildcard addresses of IPv4 and IPv6 would open
    // the page to other machines. The last name is under .invalid, which is reserved and does not
    // resolve, so Bind must also fail cleanly on a lookup.
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {"localhost", true}, {"127.0.0.2", true},
        {"0.0.0.0", false},  {"::", false},       {"no-such-host.invalid", false},
    };
    for (const auto& c : cases) {
        EventHub hub;
        WebServer server(hub, UnitControls());
        std::string error;
        EXPECT_EQ(server.Bind(c.first, 0, &error), c.second) << c.first << ": " << error;
    }
}

// Served on another loopback address (unit-web --host 127.0.0.2), the page
// answers to that address as its Host as well, and still to no other.
TEST(ServerLimits, TheBoundAddressIsAHostOfItsOwn) {
    EventHub hub;
    // Declared before the server, whose callback refers to it, and read only after Stop and the
    // join at the end.
    std::string keys;
    UnitControls controls;
    controls.key = [&keys](char key) {
        keys += key;
        return true;
    };
    WebServer server(hub, controls);
    std::string error;
    ASSERT_TRUE(server.Bind("127.0.0.2", 0, &error)) << error;
    EXPECT_EQ(server.Http().Address(), "127.0.0.2");
    std::thread serving([&] { server.Run(); });
    const std::string port = std::to_string(server.Port());
    const std::string other = std::to_string(server.Port() == 65535 ? 1 : server.Port() + 1);
    // The address given to Bind joins localhost as a good name, always with the port. The last two
    // rows differ: in one the Origin does not fit a good Host, in the other both fit each other
    // but name an address that is not served.
    struct Case {
        std::string host, origin; // origin empty: a GET of the page
        int status;
    } cases[] = {
        {"127.0.0.2:" + port, "", 200},
        {"localhost:" + port, "", 200},
        {"127.0.0.2:" + port, "http://127.0.0.2:" + port, 204},
        {"127.0.0.3:" + port, "", 403},
        {"127.0.0.2:" + other, "", 403},
        {"127.0.0.2", "", 403},
        {"127.0.0.2:" + port, "http://127.0.0.1:" + port, 403},
        {"127.0.0.3:" + port, "http://127.0.0.3:" + port, 403},
    };
    for (const Case& c : cases) {
        const std::string request =
            c.origin.empty() ? "GET / HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n"
                             : "POST /key HTTP/1.1\r\nHost: " + c.host + "\r\nOrigin: " + c.origin +
                                   "\r\nContent-Length: 1\r\n\r\nh";
        EXPECT_EQ(Exchange(server.Port(), request, "127.0.0.2"), c.status)
            << "Host " << c.host << " Origin " << c.origin;
    }
    server.Stop();
    serving.join();
    EXPECT_EQ(keys, "h");
}

// --- what a run keeps ------------------------------------------------------------

TEST(BusMeterTest, RatesFromTheCumulativeFigures) {
    // The input counts from the start, the output is per second between two lines. From the third
    // line to the fourth, 1000 bytes, 100 pin operations and 30 frames in 500 ms give 2000, 200
    // and 60. A figure missing from either line, or one that fell, gives null for itself alone,
    // while the others keep their rates.
    struct Step {
        const char* line;
        bool news;
        const char* json;
    } steps[] = {
        {"{\"ms\": 1000, \"frames\": 60}", false, ""}, // the first line: no rate yet
        {"{\"ms\": 2000, \"frames\": 120}", true,      // figures not carried yet
         "{\"bus_bytes_per_s\": null, \"pin_ops_per_s\": null, \"frames_sent_per_s\": null}"},
        {"{\"ms\": 3000, \"bus_bytes\": 1000, \"pin_ops\": 50, \"frames_sent\": 10}", true,
         "{\"bus_bytes_per_s\": null, \"pin_ops_per_s\": null, \"frames_sent_per_s\": null}"},
        {"{\"ms\": 3500, \"bus_bytes\": 2000, \"pin_ops\": 150, \"frames_sent\": 40}", true,
         "{\"bus_bytes_per_s\": 2000, \"pin_ops_per_s\": 200, \"frames_sent_per_s\": 60}"},
        // A restarted display counts again from 0.
        {"{\"ms\": 4500, \"bus_bytes\": 10, \"pin_ops\": 250, \"frames_sent\": 40}", true,
         "{\"bus_bytes_per_s\": null, \"pin_ops_per_s\": 100, \"frames_sent_per_s\": 0}"},
        {"{\"ms\": 4500, \"bus_bytes\": 20, \"pin_ops\": 260, \"frames_sent\": 41}", false, ""},
        {"not a figures line", false, ""},
    };
    // One meter takes all steps, so their order is part of the test: each rate is measured against
    // the lines before it. The step at 4500 ms again has no time between and so brings no news.
    BusMeter meter;
    for (const Step& step : steps) {
        std::string json;
        EXPECT_EQ(meter.Update(step.line, &json), step.news) << step.line;
        if (step.news) {
            EXPECT_EQ(json, step.json) << step.line;
        }
    }
}

TEST(RunRecordingTest, KeepsLinesInTheReplayFormatUpToItsBound) {
    // The first three lines take 10, 16 and 28 bytes, 54 in all. The fourth would add 66 and pass
    // 80, so it is dropped, but the last needs only 13 and fits. One dropped line therefore does
    // not end the recording.
    RunRecording recording(80);
    recording.Add("link", 5, "up");
    recording.Add("sent", 7, "@input,o");
    recording.Add("command", 9, "@current_screen,1");
    recording.Add("sent", 11, "@pos,1,2,3,RTK FIXED,0.01,0.02,14,and more to overflow it");
    recording.Add("link", 12, "down");
    const std::string text = recording.Text();
    EXPECT_NE(text.find("link 5 up\nsent 7 @input,o\ncommand 9 @current_screen,1\nlink 12 down\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("# recording full: 1 later lines not kept"), std::string::npos) << text;
    // The text opens with a comment line, which a reader of the recording has to skip.
    EXPECT_EQ(text[0], '#');
}

TEST(TrafficJsonTest, KeyPressesBecomeKeys) {
    // Only a sent "@input," with exactly one character becomes a key with a letter and a name. The
    // same text as a command, or with two letters, keeps its own kind.
    struct Case {
        const char* kind;
        const char* text;
        const char* json;
    } cases[] = {
        {"sent", "@input,o",
         "{\"kind\": \"key\", \"ms\": 3, \"text\": \"@input,o\", \"key\": \"o\", \"name\": "
         "\"OK\"}"},
        {"sent", "@input,h",
         "{\"kind\": \"key\", \"ms\": 3, \"text\": \"@input,h\", \"key\": \"h\", \"name\": "
         "\"Home\"}"},
        {"sent", "@input,oo", "{\"kind\": \"sent\", \"ms\": 3, \"text\": \"@input,oo\"}"},
        {"command", "@input,o", "{\"kind\": \"command\", \"ms\": 3, \"text\": \"@input,o\"}"},
        {"link", "down", "{\"kind\": \"link\", \"ms\": 3, \"text\": \"down\"}"},
    };
    for (const Case& c : cases) {
        TrafficRecord record;
        record.kind = c.kind;
        record.text = c.text;
        // The time in the JSON comes from the second argument; the record's own time is not set
        // here and plays no part.
        EXPECT_EQ(Traffic_Json(record, 3), c.json) << c.kind << " " << c.text;
    }
}

// The traffic's text reaches the page as UTF-8 where it is UTF-8; quote,
// backslash and control characters are escaped, and every byte of no valid
// sequence becomes the \u00XX of its value.
TEST(TrafficJsonTest, TextKeepsUtf8AndEscapesTheRest) {
    using namespace std::string_literals;
    // The s suffix keeps a NUL inside a literal. DEL passes unchanged, since JSON asks only for
    // the characters below 0x20 to be escaped. In the last row the bytes e2 82 are escaped one by
    // one and reading resumes at c3, so the whole character after the broken one survives.
    const std::pair<std::string, std::string> cases[] = {
        {"@status_position,N 47 E 8 ~", "@status_position,N 47 E 8 ~"},
        {"q\"b\\s\n\r\t\x01\x1f\x7f"s, "q\\\"b\\\\s\\n\\r\\t\\u0001\\u001f\x7f"},
        {"a\0b"s, "a\\u0000b"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},                                   // 2 bytes
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},                             // 3 bytes
        {"\xf0\x9f\x9b\xb0", "\xf0\x9f\x9b\xb0"},                         // 4 bytes
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\xef\xbf\xbf\xf4\x8f\xbf\xbf"}, // U+FFFF, U+10FFFF
        {"\xc0\xaf", "\\u00c0\\u00af"},                                   // overlong "/"
        {"\xe0\x80\xaf", "\\u00e0\\u0080\\u00af"},
        {"\xf0\x80\x80\xaf", "\\u00f0\\u0080\\u0080\\u00af"},
        {"\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"},            // encoded surrogate
        {"\xf4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"}, // above U+10FFFF
        {"a\x80-\xbf", "a\\u0080-\\u00bf"},                   // lone continuation bytes
        {"\xf5\xfe\xff", "\\u00f5\\u00fe\\u00ff"},
        {"x\xc3", "x\\u00c3"}, // cut at the end
        {"x\xe2\x82", "x\\u00e2\\u0082"},
        {"x\xf0\x9f\x9b", "x\\u00f0\\u009f\\u009b"},
        {"\xe2\x82\xc3\xa9", "\\u00e2\\u0082\xc3\xa9"}, // cut before a whole one
    };
    for (const auto& [text, json] : cases) {
        TrafficRecord record;
        record.kind = "command";
        record.text = text;
        EXPECT_EQ(Traffic_Json(record, 3),
                  "{\"kind\": \"command\", \"ms\": 3, \"text\": \"" + json + "\"}")
            << text;
    }
}

TEST(TempFolderTest, GoesWithWhatItHolds) {
    // Kept outside the block, because the folder object is gone by the time the path is checked.
    std::string path;
    {
        TempFolder folder("unit-web-test");
        ASSERT_TRUE(folder.Made());
        path = folder.Path();
        std::filesystem::create_directories(path + "/a/b");
        std::ofstream(path + "/a/b/file") << "x";
        std::ofstream(path + "/top") << "y";
        // Removal has to delete the link itself and not walk through it.
        symlink("/", (path + "/link-to-root").c_str()); // followed, it would be a disaster
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// --- the program's temporary folder on every way out -----------------------------

class UnitWebProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X's.
        char folder[] = "/tmp/unit-web-program-test.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        // The program's TMPDIR is this inner folder. The port file and the error output lie beside
        // it, so they are not counted as leftovers.
        std::filesystem::create_directory(dir_ + "/tmp");
    }
    void TearDown() override {
        // The check is vital: pid_ is -1 when no child is left, and kill with -1 signals every
        // process this user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(dir_);
    }
    // unit-web with TMPDIR in a folder of this test.
    void Start(std::vector<std::string> args) {
        args.insert(args.begin(), UNIT_WEB_PROGRAM);
        args.push_back("--port-file");
        args.push_back(dir_ + "/port");
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        // The pointers lead into the strings of args, so the list has to be complete by now;
        // another push_back could move the strings and leave the pointers dangling.
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // This is the child's whole environment; nothing is inherited from the test's own.
        std::vector<std::string> env = {"TMPDIR=" + dir_ + "/tmp", "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir_ + "/stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    bool Serving() {
        // Waits up to 10 seconds for the port file, which is the sign that the program serves. If
        // the child ends first, it is reaped here and pid_ is cleared, so that TearDown does not
        // signal a number that may belong to another process by then.
        for (int i = 0; i < 1000; ++i) {
            if (std::filesystem::exists(dir_ + "/port")) return true;
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    int Wait() {
        int status = 0;
        for (int i = 0; i < 1500; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // A normal end gives the exit code, death by a signal 128 plus its number, so
                // SIGTERM left unhandled would show as 143. After 15 seconds the result is -1 and
                // pid_ stays set, which leaves the child to TearDown.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    size_t LeftInTmp() {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/tmp")) {
            (void)entry;
            ++count;
        }
        return count;
    }
    std::string dir_;
    pid_t pid_ = -1;
};

TEST_F(UnitWebProgram, NoFolderLeftAfterASignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        // The file of the first round would make Serving return at once for the second program,
        // before it is up.
        std::filesystem::remove(dir_ + "/port");
        Start({"--http-port", "0"});
        ASSERT_TRUE(Serving()) << "signal " << signal;
        EXPECT_EQ(LeftInTmp(), 1u) << "its folder while it runs";
        kill(pid_, signal);
        // Exit code 0 means that the program caught the signal and left in its own way, which is
        // what gives it the chance to remove its folder.
        EXPECT_EQ(Wait(), 0) << "signal " << signal;
        EXPECT_EQ(LeftInTmp(), 0u) << "signal " << signal;
    }
}

TEST_F(UnitWebProgram, NoFolderLeftAfterAFailedStart) {
    // A port already taken, and a service that cannot start.
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // The port in the address is 0, so the system picks one; getsockname below reads back which.
    // The socket stays open until the end, so the port remains taken.
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    socklen_t length = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    // The three starts fail for different reasons: a taken port, a scenario that does not exist,
    // and an address that is not loopback. All must exit with 1 and leave no folder.
    const std::vector<std::vector<std::string>> starts = {
        {"--http-port", std::to_string(ntohs(address.sin_port))},
        {"--http-port", "0", "--scenario", dir_ + "/no-such-scenario"},
        {"--http-port", "0", "--host", "0.0.0.0"},
    };
    for (const auto& args : starts) {
        Start(args);
        EXPECT_EQ(Wait(), 1) << args[1] << " " << args.back();
        EXPECT_EQ(LeftInTmp(), 0u) << args.back();
    }
    close(taken);
}

// The whole unit: the service restarted and the link dropped from the page
// while the display runs on; the display connects again each time and the
// recording keeps it all on one clock.
TEST_F(UnitWebProgram, RestartAndDroppedLinkAreFollowedByAReconnection) {
    Start({"--http-port", "0"});
    ASSERT_TRUE(Serving());
    int port = 0;
    std::ifstream(dir_ + "/port") >> port;
    ASSERT_GT(port, 0);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const int events = RawConnect(port);
    ASSERT_GE(events, 0);
    const std::string request = "GET /events HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
    send(events, request.data(), request.size(), MSG_NOSIGNAL);
    // Replaces the 5 seconds of RawConnect, as a restart with the reconnection after it may take
    // longer.
    timeval patient{20, 0};
    setsockopt(events, SOL_SOCKET, SO_RCVTIMEO, &patient, sizeof patient);
    // Everything the stream said; `Seen` waits for a text after `from`.
    std::string all;
    // Returns where the text was found, or npos once the stream closes or stays silent for 20
    // seconds. Whatever is read is kept in `all`, so texts can be asked for in another order than
    // they came.
    auto Seen = [&](const std::string& needle, size_t from) {
        char buffer[4096];
        while (all.find(needle, from) == std::string::npos) {
            const ssize_t n = recv(events, buffer, sizeof buffer, 0);
            if (n <= 0) return std::string::npos;
            all.append(buffer, size_t(n));
        }
        return all.find(needle, from);
    };
    // The display sends this when it connects, so it marks a connection here and after the restart
    // and the drop below.
    ASSERT_NE(Seen("@appversion", 0), std::string::npos) << "the display never connected";

    auto post = [&](const std::string& path, const std::string& body) {
        return Exchange(
            port, "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
                      "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    EXPECT_EQ(post("/fault", "no-such-fault"), 400);

    // Searches after this point skip everything read so far; without the mark, the "@appversion"
    // of the first connection would pass for a reconnection.
    size_t mark = all.size();
    ASSERT_EQ(post("/restart", ""), 204);
    const size_t started = Seen("service started again", mark);
    ASSERT_NE(started, std::string::npos) << all.substr(mark, 3000);
    EXPECT_NE(Seen("Status link lost", mark), std::string::npos) << "the display's own note";
    EXPECT_NE(Seen("{\"kind\": \"link\", \"ms\": ", mark), std::string::npos);
    // The display sends these only when it connects; the new service may
    // record them before the note of its start reaches the stream.
    EXPECT_NE(Seen("@current_screen", mark), std::string::npos);
    ASSERT_NE(Seen("@appversion", mark), std::string::npos) << "no reconnection after the restart";

    mark = all.size();
    ASSERT_EQ(post("/fault", "drop"), 204);
    const size_t lost = Seen("Status link lost", mark);
    ASSERT_NE(lost, std::string::npos) << "the link was not dropped";
    ASSERT_NE(Seen("@appversion", mark), std::string::npos) << "no reconnection after the drop";
    close(events);

    const int fd = RawConnect(port);
    const std::string get = "GET /recording HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    // The needle is not expected in the text, so the read goes on until the server closes the
    // connection and the whole recording is in.
    const std::string recording = ReadUntil(fd, "\n# end that never comes");
    close(fd);
    size_t ups = 0, downs = 0;
    long last = -1;
    bool ordered = true;
    // The body starts 4 characters after the position of the blank line that ends the HTTP head.
    std::istringstream lines(recording.substr(recording.find("\r\n\r\n") + 4));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The time follows the first space of the line, as in "link 5 up". Equal times in a row
        // are in order; only a step back is not.
        const long ms = std::atol(line.c_str() + line.find(' ') + 1);
        ordered = ordered && ms >= last;
        last = ms;
        ups += line.compare(0, 5, "link ") == 0 && line.find(" up") != std::string::npos;
        downs += line.compare(0, 5, "link ") == 0 && line.find(" down") != std::string::npos;
    }
    // The link came up at the first connection, after the restart and after the drop, and went
    // down at the latter two, which makes 3 and 2.
    EXPECT_EQ(ups, 3u) << recording;
    EXPECT_EQ(downs, 2u) << recording;
    EXPECT_TRUE(ordered) << "one clock across the restart, times in order:\n" << recording;

    kill(pid_, SIGTERM);
    // The program must also end in good order after a restart and a dropped link, with its folder
    // removed.
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(LeftInTmp(), 0u);
}

} // namespace
