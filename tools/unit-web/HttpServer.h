// A small HTTP/1.1 server for the page, safe on a shared machine: every
// connection has its own thread, up to a cap; event streams have a cap of
// their own below it, so that open streams never leave the page and the
// keys without a thread; request heads and bodies are bounded before they
// are read (431, 413 at once); only a loopback Host of this server is
// served (127.0.0.1, localhost, [::1] or the address it is bound to, with
// its port), and a POST only from the page itself (403 otherwise).  One
// request per connection.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string method, path, query, body;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    // The first header of that (lower-case) name, empty when absent.
    std::string Header(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string type = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The writing end of one event stream.
class HttpStream {
  public:
    HttpStream(int fd, const std::atomic<bool>* stopping) : fd_(fd), stopping_(stopping) {}
    // False once the browser went away, a write stalled past the timeout or
    // the server is stopping.
    bool Write(const std::string& text);
    // False once the server is stopping, a write failed or the browser hung up.
    bool Open();

  private:
    int fd_;
    const std::atomic<bool>* stopping_;
    bool failed_ = false;
};

struct HttpLimits {
    size_t maxHead = 16 * 1024; // request line and headers
    int maxHeaders = 64;
    size_t maxBody = 4096;
    int maxStreams = 32;     // open event streams
    int maxConnections = 96; // all connections, streams included
    int ioTimeoutMs = 10000; // a read or a write that stalls this long ends the connection
};

class HttpServer {
  public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    using StreamHandler = std::function<void(const HttpRequest&, HttpStream&)>;

    explicit HttpServer(HttpLimits limits = HttpLimits()) : limits_(limits) {}
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);
    // The handler writes the stream after its head was sent, in the
    // connection's own thread, until it returns.
    void Stream(const std::string& path, const std::string& type, StreamHandler handler);

    // A loopback address only (127.0.0.0/8, ::1, localhost); port 0 picks a
    // free one.  False with *error set otherwise.
    bool Bind(const std::string& host, int port, std::string* error);
    int Port() const { return port_; }
    // The bound address as a Host names it: "127.0.0.2", "[::1]".
    const std::string& Address() const { return address_; }
    void Run();  // serves until Stop
    void Stop(); // from any thread; returns once every connection ended

    int OpenStreams();
    int OpenConnections();

  private:
    struct Route {
        Handler handler;
        StreamHandler stream;
        std::string streamType;
    };
    void Serve(int fd);
    bool ReadRequest(int fd, HttpRequest* request, HttpResponse* refusal);
    bool Allowed(const HttpRequest& request, HttpResponse* refusal) const;
    void Finish(int fd, const HttpResponse& response);
    void Forget(int fd, bool stream);

    HttpLimits limits_;
    std::map<std::pair<std::string, std::string>, Route> routes_; // (method, path)
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = -1;
    std::string address_;
    std::atomic<bool> stopping_{false};

    std::mutex lock_;
    std::condition_variable ended_;
    std::set<int> open_; // connections being served
    int streams_ = 0;
};

// What a response says in its status line.
const char* Http_Reason(int status);
