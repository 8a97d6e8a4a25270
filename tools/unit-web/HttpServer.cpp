/*
 * Serves HTTP on a loopback address, one thread and one request per connection. Bind opens the
 * listening socket and the wake pipe, Run accepts connections, and Serve reads, checks, routes and
 * answers each one before Forget closes it. lock_ guards the set of open connections and the
 * stream count, which Stop uses to end the connections and wait for their threads. The routes are
 * read without a lock, so they have to be registered before Run.
 */
#include "HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr size_t kDrainLimit =
    256 * 1024; // bytes read after a refusal, so it is not lost to a reset
// The longest wait for one read while draining; Finish allows four times this for the whole drain.
constexpr int kDrainMs = 300;

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

// Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 us.
void SetTimeout(int fd, int option, int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a departed client into
// an error return; the SIGPIPE sent otherwise would by default end the whole program. A send
// timeout also ends in false.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string Head(int status, const std::string& type, size_t length,
                 const std::vector<std::pair<std::string, std::string>>& headers, bool stream) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Http_Reason(status) + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    // A stream's length is not known in advance, so the header is left out and the closing
    // connection marks the end.
    if (!stream) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n";
    for (const auto& header : headers)
        head += header.first + ": " + header.second + "\r\n";
    return head + "\r\n";
}

HttpResponse Refusal(int status, const std::string& text) {
    HttpResponse response;
    response.status = status;
    response.body = text + "\n";
    return response;
}

// For IPv4 the whole 127.x.x.x range counts, as only the top byte is compared. For IPv6 only ::1
// does.
bool IsLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

} // namespace

const char* Http_Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

// Compares exactly, and ReadRequest stores names in lower case, so ask in lower case. The first
// match wins, and a missing header looks the same as an empty one.
std::string HttpRequest::Header(const std::string& name) const {
    for (const auto& header : headers)
        if (header.first == name) return header.second;
    return std::string();
}

bool HttpStream::Open() {
    if (*stopping_ || failed_) return false;
    // A browser that left shows as the end of what it sends.
    pollfd probe{fd_, POLLIN | POLLRDHUP, 0};
    // A timeout of 0 makes this a check without waiting. MSG_PEEK leaves any byte in place, and a
    // result of 0 means the client has ended its side. failed_ is never cleared, so the stream
    // stays closed from then on.
    if (poll(&probe, 1, 0) > 0) {
        char byte;
        if ((probe.revents & (POLLRDHUP | POLLHUP | POLLERR)) ||
            recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            failed_ = true;
    }
    return !failed_;
}

bool HttpStream::Write(const std::string& text) {
    if (!Open()) return false;
    if (!SendAll(fd_, text.data(), text.size())) failed_ = true;
    return !failed_;
}

// Stop waits for the connection threads but not for Run, which polls these descriptors, so Run
// must have returned before the server is destroyed.
HttpServer::~HttpServer() {
    Stop();
    if (listenFd_ >= 0) close(listenFd_);
    for (int fd : wakePipe_)
        if (fd >= 0) close(fd);
}

void HttpServer::Get(const std::string& path, Handler handler) {
    routes_[{"GET", path}].handler = std::move(handler);
}

void HttpServer::Post(const std::string& path, Handler handler) {
    routes_[{"POST", path}].handler = std::move(handler);
}

// Uses the same key as Get, so a path registered with both is served as a stream: Serve looks at
// the stream handler first.
void HttpServer::Stream(const std::string& path, const std::string& type, StreamHandler handler) {
    Route& route = routes_[{"GET", path}];
    route.stream = std::move(handler);
    route.streamType = type;
}

bool HttpServer::Bind(const std::string& host, int port, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        *error = "cannot resolve " + host;
        return false;
    }
    const addrinfo* use = nullptr;
    // A name may resolve to several addresses; the first loopback one is taken and the others are
    // ignored.
    for (const addrinfo* a = found; a && !use; a = a->ai_next)
        if (IsLoopback(a->ai_addr)) use = a;
    if (!use) {
        freeaddrinfo(found);
        *error = host + " is not a loopback address (the page is served to this machine only)";
        return false;
    }
    listenFd_ = socket(use->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets a restarted program bind again while old connections on the port are still in
    // TIME_WAIT.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = listenFd_ >= 0 && bind(listenFd_, use->ai_addr, use->ai_addrlen) == 0 &&
                       listen(listenFd_, 64) == 0;
    freeaddrinfo(found);
    if (!bound || pipe2(wakePipe_, O_CLOEXEC) != 0) {
        *error = std::string("cannot serve on ") + host + ":" + std::to_string(port) + ": " +
                 std::strerror(errno);
        return false;
    }
    // Read back from the socket, because port 0 lets the system choose. Allowed compares the Host
    // header with port_ and address_, so an IPv6 literal gets the brackets it has in a URL.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    char literal[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        port_ = ntohs(v6->sin6_port);
        inet_ntop(AF_INET6, &v6->sin6_addr, literal, sizeof literal);
        address_ = std::string("[") + literal + "]";
    } else {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        port_ = ntohs(v4->sin_port);
        inet_ntop(AF_INET, &v4->sin_addr, literal, sizeof literal);
        address_ = literal;
    }
    return true;
}

void HttpServer::Run() {
    // Waits without a timeout on both descriptors; the wake pipe is what lets Stop interrupt it.
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    while (!stopping_) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::unique_lock<std::mutex> hold(lock_);
        // stopping_ is tested again under the lock. Stop sets it before taking the same lock, so a
        // new connection is either in open_ when Stop goes through the set or refused here.
        if (stopping_ || int(open_.size()) >= limits_.maxConnections) {
            hold.unlock();
            const HttpResponse busy = Refusal(503, "too many connections to the page");
            const std::string text = Head(503, busy.type, busy.body.size(), {}, false) + busy.body;
            // MSG_DONTWAIT keeps a slow client from holding up the accept loop; the refusal is
            // sent if it fits and otherwise dropped.
            send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            continue;
        }
        // Entered before the thread starts, so that Stop cannot miss a connection whose thread has
        // not run yet.
        open_.insert(fd);
        hold.unlock();
        std::thread(&HttpServer::Serve, this, fd).detach();
    }
}

// Returns once every connection thread has passed Forget. A handler must not call it: it would
// wait for its own connection to end. A handler already at work is not interrupted, so Stop lasts
// at least as long as it does.
void HttpServer::Stop() {
    if (listenFd_ < 0) return;
    stopping_ = true;
    if (wakePipe_[1] >= 0 && write(wakePipe_[1], "x", 1) < 0) {
        // The pipe is only a wake-up; the flag is already set.
    }
    std::unique_lock<std::mutex> hold(lock_);
    // shutdown wakes a thread blocked in recv or send but leaves the descriptor open. Its thread
    // closes it in Forget; closed here, the number could be given to another file while that
    // thread still used it.
    for (int fd : open_)
        shutdown(fd, SHUT_RDWR);
    ended_.wait(hold, [this] { return open_.empty(); });
}

int HttpServer::OpenStreams() {
    std::lock_guard<std::mutex> hold(lock_);
    return streams_;
}

int HttpServer::OpenConnections() {
    std::lock_guard<std::mutex> hold(lock_);
    return int(open_.size());
}

// Erased and closed under one lock, because the system may hand out the number again right after
// close, and the new connection must not be mixed up with the old entry. stream has to be true
// exactly when Serve raised streams_.
void HttpServer::Forget(int fd, bool stream) {
    std::lock_guard<std::mutex> hold(lock_);
    open_.erase(fd);
    if (stream) --streams_;
    close(fd);
    // Under the lock: once Stop sees no connection, this thread touches
    // nothing of the server any more.
    ended_.notify_all();
}

void HttpServer::Serve(int fd) {
    SetTimeout(fd, SO_RCVTIMEO, limits_.ioTimeoutMs);
    SetTimeout(fd, SO_SNDTIMEO, limits_.ioTimeoutMs);
    HttpRequest request;
    HttpResponse response;
    // Whichever check fails has filled response with the refusal. Allowed runs only on a request
    // that was read whole.
    if (!ReadRequest(fd, &request, &response) || !Allowed(request, &response)) {
        Finish(fd, response);
        Forget(fd, false);
        return;
    }
    auto route = routes_.find({request.method, request.path});
    if (route == routes_.end()) {
        // A path that exists under another method gets 405, an unknown one 404.
        const bool other = std::any_of(routes_.begin(), routes_.end(), [&](const auto& r) {
            return r.first.second == request.path;
        });
        Finish(fd, other ? Refusal(405, "not with " + request.method)
                         : Refusal(404, "nothing at " + request.path));
        Forget(fd, false);
        return;
    }
    if (!route->second.stream) {
        // Runs on this connection's thread, so handlers can run at the same time and must guard
        // what they share.
        route->second.handler(request, response);
        Finish(fd, response);
        Forget(fd, false);
        return;
    }
    {
        // Test and increment happen under one lock, so two connections cannot both take the last
        // place.
        std::unique_lock<std::mutex> hold(lock_);
        if (streams_ >= limits_.maxStreams) {
            hold.unlock();
            HttpResponse busy = Refusal(503, "too many event streams open; close a page");
            busy.headers.push_back({"Retry-After", "5"});
            Finish(fd, busy);
            Forget(fd, false);
            return;
        }
        // From here on every way out must go through Forget(fd, true), or the place stays taken.
        ++streams_;
    }
    const std::string head = Head(200, route->second.streamType, 0, {}, true);
    HttpStream stream(fd, &stopping_);
    // When the head cannot be sent the handler is not called, but the place is still given back
    // below.
    if (stream.Write(head)) route->second.stream(request, stream);
    shutdown(fd, SHUT_RDWR);
    Forget(fd, true);
}

bool HttpServer::ReadRequest(int fd, HttpRequest* request, HttpResponse* refusal) {
    std::string data;
    size_t headEnd = std::string::npos;
    char buffer[4096];
    while (headEnd == std::string::npos) {
        // Each recv asks for no more than the room left, so data never grows past maxHead. The
        // blank line must come within that limit.
        if (data.size() >= limits_.maxHead) {
            *refusal = Refusal(431, "request head longer than " + std::to_string(limits_.maxHead) +
                                        " bytes");
            return false;
        }
        const ssize_t n =
            recv(fd, buffer, std::min(sizeof buffer, limits_.maxHead - data.size()), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *refusal = Refusal(408, "no whole request");
            return false;
        }
        data.append(buffer, size_t(n));
        // Searches from the beginning each time, so an end mark split over two reads is still
        // found.
        headEnd = data.find("\r\n\r\n");
    }
    const std::string head = data.substr(0, headEnd);
    // A read may go past the blank line; those bytes are the beginning of the body.
    std::string body = data.substr(headEnd + 4);

    size_t at = 0;
    int lineNumber = 0;
    size_t contentLength = 0;
    bool haveLength = false;
    // at ends up past head.size() after the last line, which has no line break of its own. With <=
    // an empty head still goes through once and is refused as a bad request line.
    while (at <= head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(at, end - at);
        at = end + 2;
        if (lineNumber++ == 0) {
            // For "GET /a?x=1 HTTP/1.1" a is 3 and b is 10, so the target is the 6 characters
            // "/a?x=1", the path "/a" and the query "x=1". With a single space a equals b and the
            // line is refused. Percent escapes are left as they are.
            const size_t a = line.find(' '), b = line.rfind(' ');
            if (a == std::string::npos || b == a || line.compare(b + 1, 7, "HTTP/1.") != 0 ||
                line[a + 1] != '/') {
                *refusal = Refusal(400, "not an HTTP/1 request line");
                return false;
            }
            request->method = line.substr(0, a);
            const std::string target = line.substr(a + 1, b - a - 1);
            const size_t question = target.find('?');
            request->path = target.substr(0, question);
            if (question != std::string::npos) request->query = target.substr(question + 1);
            continue;
        }
        // lineNumber already counts this line and the request line, so the first header arrives
        // with 2 and counts as 1. With maxHeaders at 2, the third header gives 3 > 2.
        if (lineNumber - 1 > limits_.maxHeaders) {
            *refusal = Refusal(431, "more than " + std::to_string(limits_.maxHeaders) + " headers");
            return false;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            *refusal = Refusal(400, "a header without a name");
            return false;
        }
        const std::string name = Lower(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        // Chunked bodies are not decoded here; the body is read by Content-Length alone.
        if (name == "transfer-encoding") {
            *refusal = Refusal(411, "bodies go with a Content-Length");
            return false;
        }
        if (name == "content-length") {
            // At most 18 digits always fit in 64 bits, so stoull cannot throw. A repeated header
            // passes only when it gives the same length.
            if (value.empty() || value.size() > 18 ||
                value.find_first_not_of("0123456789") != std::string::npos ||
                (haveLength && std::stoull(value) != contentLength)) {
                *refusal = Refusal(400, "bad Content-Length");
                return false;
            }
            contentLength = std::stoull(value);
            haveLength = true;
        }
        // Header returns the first match, so Allowed would judge only one of two names.
        if (name == "host" && !request->Header("host").empty()) {
            *refusal = Refusal(400, "more than one Host");
            return false;
        }
        request->headers.push_back({name, value});
    }
    // Decided from the announced length, before the rest of the body is read.
    if (contentLength > limits_.maxBody) {
        *refusal = Refusal(413, "body longer than " + std::to_string(limits_.maxBody) + " bytes");
        return false;
    }
    while (body.size() < contentLength) {
        const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, contentLength - body.size()), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *refusal = Refusal(408, "the body ended early");
            return false;
        }
        body.append(buffer, size_t(n));
    }
    // Drops bytes past the announced length that came in with the head, such as a second request;
    // each connection answers one.
    body.resize(contentLength);
    request->body = std::move(body);
    return true;
}

// Checks the Host header first, as the origin is then compared with it. With port_ 8080
// "localhost:8080" passes and "localhost" does not; on port 80 both do, since browsers leave out
// the default port.
bool HttpServer::Allowed(const HttpRequest& request, HttpResponse* refusal) const {
    const std::string host = Lower(request.Header("host"));
    const std::string port = ":" + std::to_string(port_);
    bool known = false;
    const std::string names[] = {"127.0.0.1", "localhost", "[::1]", address_};
    for (const std::string& name : names)
        known = known || host == name + port || (port_ == 80 && host == name);
    if (!known) {
        *refusal = Refusal(403, "only http://" + address_ + port +
                                    "/ (or 127.0.0.1, localhost, [::1]) is served");
        return false;
    }
    const std::string origin = Lower(request.Header("origin"));
    const bool sameOrigin = origin == "http://" + host;
    // A POST must carry an Origin equal to the host. Other methods may come without one, as plain
    // page loads do, but an Origin that is present must match.
    if ((request.method == "POST" && !sameOrigin) || (!origin.empty() && !sameOrigin)) {
        *refusal = Refusal(403, "requests that change the unit come from its page only");
        return false;
    }
    // Methods such as HEAD stop here with 405, before any route is looked up.
    if (request.method != "GET" && request.method != "POST") {
        *refusal = Refusal(405, "GET and POST only");
        return false;
    }
    return true;
}

// Sends the answer and drains, but leaves closing to Forget. A failed send is not reported, as the
// connection ends either way.
void HttpServer::Finish(int fd, const HttpResponse& response) {
    const std::string text =
        Head(response.status, response.type, response.body.size(), response.headers, false) +
        response.body;
    SendAll(fd, text.data(), text.size());
    // What the client still sends is read and dropped for a moment, so that
    // closing with unread bytes does not reset the connection before the
    // answer is read; a bounded amount, into one small buffer.
    shutdown(fd, SHUT_WR);
    // Replaces the longer request timeout, so a client that stays silent is given up after 300 ms.
    SetTimeout(fd, SO_RCVTIMEO, kDrainMs);
    char buffer[4096];
    size_t drained = 0;
    // A limit on the whole drain, 1200 ms, for a client that keeps sending a little at a time. It
    // is tested between reads, so the last read may run up to 300 ms over.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs * 4);
    while (drained < kDrainLimit && std::chrono::steady_clock::now() < until) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        drained += size_t(n);
    }
}
