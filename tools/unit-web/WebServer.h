// The page's HTTP side: the page and its script, the event stream, the
// current picture, the keys, the service restart, the fault buttons and the
// recording of the run.
#pragma once

#include <functional>
#include <string>

#include "EventHub.h"
#include "HttpServer.h"

// The unit's seven keys; anything else is refused before it reaches the service.
bool UnitKey_Valid(const std::string& key);

// What the page can ask of the unit; an unset one answers 503.
struct UnitControls {
    std::function<bool(char key)> key;                         // false: not passed on
    std::function<std::string()> restart;                      // empty, or why it failed
    std::function<std::string(const std::string& name)> fault; // empty, or why it failed
    std::function<std::string()> recording;                    // the run so far
};

class WebServer {
  public:
    WebServer(EventHub& hub, UnitControls controls, HttpLimits limits = HttpLimits());
    // A loopback address only; port 0 picks a free one.
    bool Bind(const std::string& host, int port, std::string* error);
    int Port() const { return server_.Port(); }
    void Run();  // serves until Stop
    void Stop(); // from any thread
    HttpServer& Http() { return server_; }

  private:
    EventHub& hub_;
    UnitControls controls_;
    HttpServer server_;
};

// The page and its script, served as they are.
extern const char kUnitPageHtml[];
extern const char kUnitPageScript[];
