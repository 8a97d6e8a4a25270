#include "WebServer.h"

#include <httplib.h>

#include <chrono>
#include <cstring>

namespace {

constexpr int kWaitSliceMs = 500;     // how soon a stream notices the server stopping
constexpr int kKeepAliveMs = 15000;   // a comment now and then finds browsers that left
constexpr size_t kServerThreads = 16; // each open page holds one for its event stream

void NoStore(httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
}

} // namespace

bool UnitKey_Valid(const std::string& key) {
    return key.size() == 1 && std::strchr("udlrobh", key[0]) != nullptr;
}

WebServer::WebServer(EventHub& hub, KeySink keys)
    : hub_(hub), keys_(std::move(keys)), server_(new httplib::Server) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
        NoStore(res);
        res.set_content(kUnitPageHtml, "text/html; charset=utf-8");
    });
    server_->Get("/app.js", [](const httplib::Request&, httplib::Response& res) {
        NoStore(res);
        res.set_content(kUnitPageScript, "text/javascript; charset=utf-8");
    });
    server_->Get("/frame.png", [this](const httplib::Request&, httplib::Response& res) {
        const std::vector<uint8_t> png = hub_.LatestPng();
        NoStore(res);
        if (png.empty()) {
            res.status = 503;
            res.set_content("no picture yet\n", "text/plain");
            return;
        }
        res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
    });
    server_->Post("/key", [this](const httplib::Request& req, httplib::Response& res) {
        std::string key = req.body;
        if (!key.empty() && key.back() == '\n') key.pop_back();
        if (!UnitKey_Valid(key)) {
            res.status = 400;
            res.set_content("a key is one of u d l r o b h\n", "text/plain");
            return;
        }
        if (!keys_(key[0])) {
            res.status = 503;
            res.set_content("the service does not take keys now\n", "text/plain");
            return;
        }
        res.status = 204;
    });
    server_->Get("/events", [this](const httplib::Request&, httplib::Response& res) {
        NoStore(res);
        struct Stream {
            bool joined = false;
            uint64_t cursor = 0;
            std::chrono::steady_clock::time_point lastWrite = std::chrono::steady_clock::now();
        };
        auto stream = std::make_shared<Stream>();
        res.set_chunked_content_provider("text/event-stream", [this, stream](
                                                                  size_t, httplib::DataSink& sink) {
            std::string text;
            if (!stream->joined) {
                stream->joined = true;
                text = "retry: 1000\n\n" + hub_.Join(&stream->cursor);
            } else {
                text = hub_.Next(&stream->cursor, kWaitSliceMs);
                if (text.empty() && hub_.Closed()) return false;
            }
            const auto now = std::chrono::steady_clock::now();
            if (text.empty() && now - stream->lastWrite > std::chrono::milliseconds(kKeepAliveMs))
                text = ": still here\n\n";
            if (text.empty()) return true;
            stream->lastWrite = now;
            // A browser that left mid-event ends its stream here, nothing else.
            return sink.write(text.data(), text.size());
        });
    });
}

WebServer::~WebServer() = default;

bool WebServer::Bind(const std::string& host, int port) {
    port_ = port == 0 ? server_->bind_to_any_port(host)
                      : (server_->bind_to_port(host, port) ? port : -1);
    return port_ > 0;
}

void WebServer::Run() {
    server_->listen_after_bind();
}

void WebServer::Stop() {
    hub_.Close();
    server_->stop();
}
