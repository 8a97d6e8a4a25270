// The page's HTTP side: the page and its script, the event stream, the
// current picture and the keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "EventHub.h"

namespace httplib {
class Server;
}

// The unit's seven keys; anything else is refused before it reaches the service.
bool UnitKey_Valid(const std::string& key);

class WebServer {
  public:
    using KeySink = std::function<bool(char key)>; // false: the key could not be passed on
    WebServer(EventHub& hub, KeySink keys);
    ~WebServer();
    // Port 0 picks a free one.  False when the address cannot be bound.
    bool Bind(const std::string& host, int port);
    int Port() const { return port_; }
    void Run();  // serves until Stop
    void Stop(); // from any thread

  private:
    EventHub& hub_;
    KeySink keys_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
};

// The page and its script, served as they are.
extern const char kUnitPageHtml[];
extern const char kUnitPageScript[];
