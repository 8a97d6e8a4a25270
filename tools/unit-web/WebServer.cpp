/*
 * Maps the page's HTTP requests onto the hub and the unit's controls. The constructor registers
 * the routes, so they stand before Run serves anything. The GET routes hand out the page, its
 * script, the latest picture and the recording; the POST routes call a control and turn its result
 * into a status code, 204 on success. Each /events request keeps its own cursor into the hub and
 * loops until the hub closes, the stream ends or a write fails.
 */
#include "WebServer.h"

#include <chrono>
#include <cstring>

namespace {

constexpr int kWaitSliceMs = 500;   // how soon a stream notices the server stopping
constexpr int kKeepAliveMs = 15000; // a comment now and then finds browsers that left

void Answer(HttpResponse& res, int status, const std::string& text) {
    res.status = status;
    res.body = text + "\n";
}

} // namespace

bool UnitKey_Valid(const std::string& key) {
    return key.size() == 1 && std::strchr("udlrobh", key[0]) != nullptr;
}

WebServer::WebServer(EventHub& hub, UnitControls controls, HttpLimits limits)
    : hub_(hub), controls_(std::move(controls)), server_(limits) {
    server_.Get("/", [](const HttpRequest&, HttpResponse& res) {
        res.type = "text/html; charset=utf-8";
        res.body = kUnitPageHtml;
    });
    server_.Get("/app.js", [](const HttpRequest&, HttpResponse& res) {
        res.type = "text/javascript; charset=utf-8";
        res.body = kUnitPageScript;
    });
    server_.Get("/frame.png", [this](const HttpRequest&, HttpResponse& res) {
        const std::vector<uint8_t> png = hub_.LatestPng();
        if (png.empty()) return Answer(res, 503, "no picture yet");
        res.type = "image/png";
        res.body.assign(png.begin(), png.end());
    });
    server_.Get("/recording", [this](const HttpRequest&, HttpResponse& res) {
        if (!controls_.recording) return Answer(res, 503, "nothing is recorded");
        res.body = controls_.recording();
        res.headers.push_back({"Content-Disposition", "attachment; filename=\"unit-run.traffic\""});
    });
    server_.Post("/key", [this](const HttpRequest& req, HttpResponse& res) {
        std::string key = req.body;
        // One trailing newline is allowed: "u\n" counts as "u", while "u\n\n" keeps two characters
        // and gets 400.
        if (!key.empty() && key.back() == '\n') key.pop_back();
        if (!UnitKey_Valid(key)) return Answer(res, 400, "a key is one of u d l r o b h");
        if (!controls_.key || !controls_.key(key[0]))
            return Answer(res, 503, "the service does not take keys now");
        res.status = 204;
    });
    server_.Post("/restart", [this](const HttpRequest&, HttpResponse& res) {
        if (!controls_.restart) return Answer(res, 503, "no service to restart");
        // This request waits inside the control, which may take many seconds.
        const std::string problem = controls_.restart();
        if (!problem.empty()) return Answer(res, 500, problem);
        res.status = 204;
    });
    server_.Post("/fault", [this](const HttpRequest& req, HttpResponse& res) {
        if (!controls_.fault) return Answer(res, 503, "no faults here");
        const std::string problem = controls_.fault(req.body);
        if (!problem.empty()) return Answer(res, 400, problem);
        res.status = 204;
    });
    server_.Stream("/events", "text/event-stream", [this](const HttpRequest&, HttpStream& stream) {
        uint64_t cursor = 0;
        if (!stream.Write("retry: 1000\n\n" + hub_.Join(&cursor))) return;
        auto lastWrite = std::chrono::steady_clock::now();
        while (stream.Open()) {
            std::string text = hub_.Next(&cursor, kWaitSliceMs);
            // Closing is checked only when nothing is left to send, so events still waiting go out
            // before the stream ends.
            if (text.empty() && hub_.Closed()) return;
            const auto now = std::chrono::steady_clock::now();
            // A line that begins with a colon is a comment in an event stream, so the page's
            // script gets no event from it. The time counts from the last write of either kind, so
            // a busy stream sends none.
            if (text.empty() && now - lastWrite > std::chrono::milliseconds(kKeepAliveMs))
                text = ": still here\n\n";
            if (text.empty()) continue;
            lastWrite = now;
            // A browser that left mid-event ends its stream here.
            if (!stream.Write(text)) return;
        }
    });
}

bool WebServer::Bind(const std::string& host, int port, std::string* error) {
    return server_.Bind(host, port, error);
}

void WebServer::Run() {
    server_.Run();
}

void WebServer::Stop() {
    // The hub closes first, so that event streams waiting in Next can return instead of keeping
    // their requests busy while the server stops.
    hub_.Close();
    server_.Stop();
}
