// The listener's loop: epoll over every connection, each in one of a few states with its own deadline.
// Requests are handed to the workers whole; an answer goes out in one write, the loop finishing what the
// socket does not take at once.
#include "backend/http_listener.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <optional>
#include <system_error>
#include <utility>

#include "backend/log_value.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

constexpr const char* CLS = "HttpListener";
constexpr int SWEEP_MS = 50;
constexpr int LINGER_MS = 1000;          // reading past a refused request so that its answer is not reset
constexpr size_t READ_PER_EVENT = 1 << 20;  // then the other connections' turn
constexpr size_t MAX_CHUNK_LINE = 4096;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// True when the comma-separated header value lists `token`.
bool ListsToken(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        size_t comma = value.find(',');
        if (SameText(Trim(value.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

bool IsTokenChar(char c) {
    return c > 32 && c < 127 && !std::strchr("\"(),/:;<=>?@[\\]{}", c);
}

const char* Reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// The end of the head (past its blank line) in `s`, or npos; `scanned` keeps how far it was searched.
size_t FindHeadEnd(const std::string& s, size_t& scanned) {
    for (size_t i = s.find('\n', scanned); i != std::string::npos; i = s.find('\n', i + 1)) {
        if (i + 1 < s.size() && s[i + 1] == '\n') return i + 2;
        if (i + 2 < s.size() && s[i + 1] == '\r' && s[i + 2] == '\n') return i + 3;
        if (i + 2 >= s.size()) {
            scanned = i;
            return std::string::npos;
        }
    }
    scanned = s.size();
    return std::string::npos;
}

}  // namespace

struct HttpListener::Connection {
    enum class State { Head, Body, Busy, Writing, Lingering };
    enum class Chunk { Size, Data, DataEnd, Trailer };

    explicit Connection(int f, int64_t now) : fd(f), since(now) {}

    int fd;
    State state = State::Head;
    int64_t since;         // ms: idle from, head from, body from or answer from, by state
    bool started = false;  // a byte of the current request has come
    uint32_t watched = 0;  // the epoll events asked for; 0: not registered
    size_t served = 0;
    std::string in;  // read and not yet consumed
    size_t scanned = 0;

    httplib::Request req;
    bool keepAlive = true;
    bool headOnly = false;
    bool chunked = false;
    size_t contentLength = 0;
    size_t bodyBytesRead = 0;  // on the wire, for the floor rate
    Chunk chunk = Chunk::Size;
    size_t chunkLeft = 0;
    size_t trailerBytes = 0;

    std::string out;
    size_t outAt = 0;
    bool closeAfter = false;
    bool linger = false;  // the request was not read whole: read past it before closing
    bool broken = false;
};

HttpListener::HttpListener(ListenerLimits limits, Handler handler, Refusal refusal)
    : HttpListener(limits,
                   ParkingHandler([h = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                           const Park&) { h(req, res); }),
                   std::move(refusal)) {}

// A parked request: its connection, out of the loop's and the workers' hands until answered. An answer
// given before its worker let the connection go waits here for it.
struct AnswerLater::Parked {
    std::mutex mutex;
    HttpListener* owner = nullptr;  // none once sent or once the listener stopped
    std::unique_ptr<HttpListener::Connection> connection;
    bool answered = false;
    std::optional<httplib::Response> early;
    ~Parked() {
        std::lock_guard lock(mutex);
        if (!owner || !connection || answered) return;
        httplib::Response res;
        owner->refusal_(res, 503, "the request was dropped unanswered");
        res.status = 503;
        owner->Send(*connection, res);
        owner->HandBack(std::move(connection));
    }
};

void AnswerLater::Give(const httplib::Response& res) const {
    if (!parked_) return;
    std::lock_guard lock(parked_->mutex);
    if (!parked_->owner || parked_->answered) return;
    parked_->answered = true;
    if (!parked_->connection) {
        parked_->early = res;
        return;
    }
    HttpListener* owner = std::exchange(parked_->owner, nullptr);
    owner->Send(*parked_->connection, res);
    owner->HandBack(std::move(parked_->connection));
}

HttpListener::HttpListener(ListenerLimits limits, ParkingHandler handler, Refusal refusal)
    : limits_(limits), handler_(std::move(handler)), refusal_(std::move(refusal)) {
    limits_.workers = std::max<size_t>(limits_.workers, 1);
    limits_.maxRequestsPerConnection = std::max<size_t>(limits_.maxRequestsPerConnection, 1);
    limits_.headTimeoutMs = std::max(limits_.headTimeoutMs, 1);
    limits_.idleTimeoutMs = std::max(limits_.idleTimeoutMs, 1);
    limits_.writeTimeoutMs = std::max(limits_.writeTimeoutMs, 1);
    limits_.maxHeadBytes = std::max<size_t>(limits_.maxHeadBytes, 256);
    // Room for the listener's own descriptors and the databases'; beyond, accept would fail.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY && files.rlim_cur > 128) {
        limits_.maxConnections = std::min<size_t>(limits_.maxConnections, files.rlim_cur - 64);
    }
    limits_.maxConnections = std::max<size_t>(limits_.maxConnections, 1);
}

HttpListener::~HttpListener() {
    Stop();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

int HttpListener::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0) {
        ::close(fd);
        return -1;
    }
    listenFd_ = fd;
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = wakeFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
    SetListening(true);
    return boundPort;
}

void HttpListener::Start() {
    if (listenFd_ < 0 || loop_.joinable()) return;
    // The loop makes the workers: the caller (a game's start-up) waits for one thread, not for all of
    // them. Requests that come first wait in the queue, as they do for a busy worker.
    loop_ = std::thread([this] {
        try {
            for (size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error& e) {
            engine::Log::Error(CLS, "only " + std::to_string(workers_.size()) + " of " + std::to_string(limits_.workers) +
                                        " workers could start: " + e.what());
        }
        Loop();
    });
}

void HttpListener::Stop() {
    if (!loop_.joinable()) return;
    stopLoop_ = true;
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    loop_.join();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
    std::vector<std::weak_ptr<AnswerLater::Parked>> parked;
    {
        std::lock_guard lock(mutex_);
        parked.swap(parked_);
    }
    for (auto& weak : parked) {
        auto p = weak.lock();
        if (!p) continue;
        std::lock_guard lock(p->mutex);
        if (!std::exchange(p->owner, nullptr) || !p->connection) continue;
        ::close(p->connection->fd);
        p->connection.reset();
    }
    for (auto& [fd, c] : connections_) ::close(fd);
    connections_.clear();
    for (auto& c : queue_) ::close(c->fd);
    queue_.clear();
    for (auto& c : returned_) ::close(c->fd);
    returned_.clear();
}

size_t HttpListener::Parked() {
    std::lock_guard lock(mutex_);
    std::erase_if(parked_, [](const std::weak_ptr<AnswerLater::Parked>& p) {
        auto kept = p.lock();
        if (!kept) return true;
        std::lock_guard parkedLock(kept->mutex);
        return kept->owner == nullptr;
    });
    return parked_.size();
}

void HttpListener::SetListening(bool on) {
    if (on == listening_) return;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = listenFd_;
    epoll_ctl(epollFd_, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listenFd_, &e);
    listening_ = on;
}

void HttpListener::Watch(Connection& c, uint32_t events) {
    if (c.watched == events) return;
    epoll_event e{};
    e.events = events;
    e.data.fd = c.fd;
    epoll_ctl(epollFd_, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &e);
    c.watched = events;
}

void HttpListener::Unwatch(Connection& c) {
    if (!c.watched) return;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
    c.watched = 0;
}

void HttpListener::Loop() {
    std::vector<epoll_event> events(256);
    int64_t nextSweep = NowMs() + SWEEP_MS;
    while (!stopLoop_) {
        const int n = epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), SWEEP_MS);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wakeFd_) {
                uint64_t count = 0;
                (void)!::read(wakeFd_, &count, sizeof count);
                continue;
            }
            if (fd == listenFd_) {
                Accept();
                continue;
            }
            auto it = connections_.find(fd);
            if (it == connections_.end()) continue;
            Connection& c = *it->second;
            if (c.state == Connection::State::Writing) {
                Flush(c);
            } else {
                OnReadable(c);
            }
        }
        std::vector<std::unique_ptr<Connection>> back;
        {
            std::lock_guard lock(mutex_);
            back.swap(returned_);
        }
        for (auto& c : back) Returned(std::move(c));
        const int64_t now = NowMs();
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + SWEEP_MS;
        }
        if (!listening_ && connections_.size() + busy_ < limits_.maxConnections && now >= acceptPausedUntil_) {
            SetListening(true);
        }
    }
}

void HttpListener::Accept() {
    for (;;) {
        const bool full = connections_.size() + busy_ >= limits_.maxConnections;
        if (full && !LongestIdle()) {
            SetListening(false);  // the rest wait in the backlog
            return;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE) {
                if (Connection* idle = LongestIdle()) {
                    Close(idle->fd);
                } else {
                    SetListening(false);
                    acceptPausedUntil_ = NowMs() + 100;  // no descriptor until a connection closes
                }
            }
            return;
        }
        if (full) Close(LongestIdle()->fd);  // room made only once a new one has come
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // answers leave without waiting for an ack
        auto c = std::make_unique<Connection>(fd, NowMs());
        Watch(*c, EPOLLIN);
        connections_.emplace(fd, std::move(c));
    }
}

HttpListener::Connection* HttpListener::LongestIdle() {
    Connection* oldest = nullptr;
    for (auto& [fd, c] : connections_) {
        if (c->state == Connection::State::Head && !c->started && (!oldest || c->since < oldest->since)) oldest = c.get();
    }
    return oldest;
}

void HttpListener::Close(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    Unwatch(*it->second);
    ::close(fd);
    connections_.erase(it);
}

void HttpListener::OnReadable(Connection& c) {
    char buffer[64 * 1024];
    size_t taken = 0;
    while (taken < READ_PER_EVENT) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Close(c.fd);  // the client left, mid-request or between requests
            return;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        taken += static_cast<size_t>(n);
        if (c.state == Connection::State::Lingering) continue;  // read past and dropped
        if (c.state == Connection::State::Body) c.bodyBytesRead += static_cast<size_t>(n);
        c.in.append(buffer, static_cast<size_t>(n));
        const int fd = c.fd;
        Advance(c);
        auto it = connections_.find(fd);
        if (it == connections_.end() || it->second.get() != &c) return;  // handed to a worker or closed
        if (c.state != Connection::State::Head && c.state != Connection::State::Body &&
            c.state != Connection::State::Lingering) {
            return;
        }
    }
    // Part of a request is here: acknowledge it now, or a client that sends its head and body in two
    // writes without TCP_NODELAY holds the body for the delayed acknowledgement.
    if (c.state == Connection::State::Body || c.started) {
        int yes = 1;
        setsockopt(c.fd, IPPROTO_TCP, TCP_QUICKACK, &yes, sizeof yes);
    }
}

void HttpListener::Advance(Connection& c) {
    using State = Connection::State;
    if (c.state == State::Head) {
        if (!c.started) {
            size_t blank = 0;  // line ends left over after a previous body
            while (blank < c.in.size() && (c.in[blank] == '\r' || c.in[blank] == '\n')) ++blank;
            c.in.erase(0, blank);
            if (c.in.empty()) return;
            c.started = true;
            c.since = NowMs();
            c.scanned = 0;
        }
        const size_t end = FindHeadEnd(c.in, c.scanned);
        if (end == std::string::npos) {
            if (c.in.size() > limits_.maxHeadBytes) Refuse(c, 431, "the request head is too large");
            return;
        }
        if (end > limits_.maxHeadBytes) return Refuse(c, 431, "the request head is too large");
        if (!ParseHead(c, end)) return;
        c.in.erase(0, end);
        c.state = State::Body;
        c.since = NowMs();
        c.bodyBytesRead = c.in.size();
        const bool bodyComing = c.chunked || c.contentLength > 0;
        if (bodyComing && c.in.empty() && SameText(c.req.get_header_value("Expect"), "100-continue")) {
            static constexpr char CONTINUE[] = "HTTP/1.1 100 Continue\r\n\r\n";
            (void)!::send(c.fd, CONTINUE, sizeof CONTINUE - 1, MSG_NOSIGNAL);
        }
    }
    if (c.state != State::Body) return;
    if (c.chunked) {
        if (!ReadChunked(c)) return;
    } else {
        const size_t take = std::min(c.contentLength - c.req.body.size(), c.in.size());
        c.req.body.append(c.in, 0, take);
        c.in.erase(0, take);
        if (c.req.body.size() < c.contentLength) return;
    }
    c.state = State::Busy;
    Unwatch(c);
    auto it = connections_.find(c.fd);
    std::unique_ptr<Connection> whole = std::move(it->second);
    connections_.erase(it);
    ++busy_;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(whole));
    }
    ready_.notify_one();
}

bool HttpListener::ParseHead(Connection& c, size_t headEnd) {
    std::string_view head(c.in.data(), headEnd);
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        size_t eol = head.find('\n');
        std::string_view line = head.substr(0, eol);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        lines.push_back(line);
        head.remove_prefix(eol + 1);
    }
    auto bad = [&](const std::string& why) {
        Refuse(c, 400, why);
        return false;
    };
    c.req = httplib::Request{};
    const std::string_view requestLine = lines.empty() ? std::string_view() : lines[0];
    const size_t sp1 = requestLine.find(' ');
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos) {
        return bad("malformed request line");
    }
    const std::string_view method = requestLine.substr(0, sp1);
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    if (method.empty() || method.size() > 16 ||
        !std::all_of(method.begin(), method.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) {
        return bad("malformed method");
    }
    if (target.empty() || target[0] != '/' ||
        !std::all_of(target.begin(), target.end(), [](char ch) { return ch > 32 && ch != 127; })) {
        return bad("malformed target");
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return bad("unsupported version");
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos ||
            !std::all_of(line.begin(), line.begin() + static_cast<long>(colon), IsTokenChar)) {
            return bad("malformed header line");
        }
        const std::string_view value = Trim(line.substr(colon + 1));
        if (!std::all_of(value.begin(), value.end(), [](char ch) { return ch == '\t' || static_cast<unsigned char>(ch) >= 32; })) {
            return bad("malformed header value");
        }
        c.req.headers.emplace(std::string(line.substr(0, colon)), std::string(value));
    }
    c.req.method = std::string(method);
    c.req.version = std::string(version);
    c.req.target = std::string(target);
    std::string_view path = target.substr(0, target.find('#'));
    const size_t question = path.find('?');
    if (question != std::string_view::npos) {
        httplib::detail::parse_query_text(std::string(path.substr(question + 1)), c.req.params);
    }
    c.req.path = httplib::detail::decode_url(std::string(path.substr(0, question)), false);

    const std::string connection = c.req.get_header_value("Connection");
    c.keepAlive = version == "HTTP/1.1" ? !ListsToken(connection, "close") : ListsToken(connection, "keep-alive");
    c.headOnly = method == "HEAD";
    c.chunked = false;
    c.contentLength = 0;
    c.chunk = Connection::Chunk::Size;
    c.chunkLeft = 0;
    c.trailerBytes = 0;
    const size_t encodings = c.req.get_header_value_count("Transfer-Encoding");
    const size_t lengths = c.req.get_header_value_count("Content-Length");
    if (encodings > 0) {
        // Both framings at once is how one request is smuggled inside another.
        if (lengths > 0 || encodings > 1) return bad("conflicting body framing");
        if (!SameText(Trim(c.req.get_header_value("Transfer-Encoding")), "chunked")) {
            return bad("unsupported transfer encoding");
        }
        c.chunked = true;
    } else if (lengths > 0) {
        const std::string first = c.req.get_header_value("Content-Length");
        for (size_t i = 1; i < lengths; ++i) {
            if (c.req.get_header_value("Content-Length", i) != first) return bad("conflicting body framing");
        }
        if (first.empty() || first.size() > 18 || !std::all_of(first.begin(), first.end(), ::isdigit)) {
            return bad("malformed Content-Length");
        }
        c.contentLength = std::stoull(first);
        if (c.contentLength > limits_.maxBodyBytes) {
            Refuse(c, 413, "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
            return false;
        }
        c.req.body.reserve(c.contentLength);
    }
    return true;
}

bool HttpListener::ReadChunked(Connection& c) {
    using Chunk = Connection::Chunk;
    size_t at = 0;
    bool done = false;
    bool refused = false;
    auto refuse = [&](int status, const std::string& why) {
        Refuse(c, status, why);
        refused = true;
    };
    while (!done && !refused) {
        if (c.chunk == Chunk::Size || c.chunk == Chunk::Trailer) {
            const size_t eol = c.in.find('\n', at);
            if (eol == std::string::npos) {
                if (c.in.size() - at > MAX_CHUNK_LINE) refuse(400, "malformed chunk");
                break;
            }
            std::string_view line(c.in.data() + at, eol - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            at = eol + 1;
            if (c.chunk == Chunk::Trailer) {
                c.trailerBytes += line.size();
                if (line.empty()) done = true;
                else if (c.trailerBytes > limits_.maxHeadBytes) refuse(431, "the request trailer is too large");
                continue;
            }
            const std::string_view digits = Trim(line.substr(0, line.find(';')));
            size_t size = 0;
            if (digits.empty() || digits.size() > 15) {
                refuse(400, "malformed chunk");
                break;
            }
            for (char ch : digits) {
                const int v = std::isxdigit(static_cast<unsigned char>(ch)) ? (std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : Lower(ch) - 'a' + 10) : -1;
                if (v < 0) {
                    refuse(400, "malformed chunk");
                    break;
                }
                size = size * 16 + static_cast<size_t>(v);
            }
            if (refused) break;
            if (size == 0) {
                c.chunk = Chunk::Trailer;
            } else if (c.req.body.size() + size > limits_.maxBodyBytes) {
                refuse(413, "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
            } else {
                c.chunkLeft = size;
                c.chunk = Chunk::Data;
            }
        } else if (c.chunk == Chunk::Data) {
            const size_t take = std::min(c.chunkLeft, c.in.size() - at);
            if (take == 0) break;
            c.req.body.append(c.in, at, take);
            at += take;
            c.chunkLeft -= take;
            if (c.chunkLeft == 0) c.chunk = Chunk::DataEnd;
        } else {
            if (at >= c.in.size()) break;
            if (c.in[at] == '\n') {
                at += 1;
            } else if (c.in[at] == '\r') {
                if (at + 1 >= c.in.size()) break;
                if (c.in[at + 1] != '\n') {
                    refuse(400, "malformed chunk");
                    break;
                }
                at += 2;
            } else {
                refuse(400, "malformed chunk");
                break;
            }
            c.chunk = Chunk::Size;
        }
    }
    if (refused) return false;
    c.in.erase(0, at);
    return done;
}

void HttpListener::Refuse(Connection& c, int status, const std::string& message) {
    engine::Log::Warn(CLS, "request refused with " + std::to_string(status) + ": " + LogValue(message));
    httplib::Response res;
    refusal_(res, status, message);
    res.status = status;
    c.keepAlive = false;
    c.headOnly = false;
    c.linger = true;
    Answer(c, res);
    c.in.clear();
    Flush(c);
}

void HttpListener::Answer(Connection& c, const httplib::Response& res) {
    const int status = res.status > 0 ? res.status : 200;
    ++c.served;
    c.closeAfter = !c.keepAlive || c.served >= limits_.maxRequestsPerConnection;
    std::string& out = c.out;
    out.clear();
    out.reserve(256 + res.body.size());
    out += "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    for (const auto& [name, value] : res.headers) {
        if (SameText(name, "Content-Length") || SameText(name, "Connection") || SameText(name, "Keep-Alive") ||
            SameText(name, "Transfer-Encoding") || name.find_first_of("\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            continue;
        }
        out += name + ": " + value + "\r\n";
    }
    out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    if (c.closeAfter) {
        out += "Connection: close\r\n";
    } else {
        out += "Keep-Alive: timeout=" + std::to_string((limits_.idleTimeoutMs + 999) / 1000) +
               ", max=" + std::to_string(limits_.maxRequestsPerConnection) + "\r\n";
    }
    out += "\r\n";
    if (!c.headOnly) out += res.body;
    c.outAt = 0;
}

void HttpListener::Work() {
    for (;;) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            c = std::move(queue_.front());
            queue_.pop_front();
        }
        httplib::Response res;
        std::shared_ptr<AnswerLater::Parked> parked;
        const Park park = [&]() {
            if (!parked) {
                parked = std::make_shared<AnswerLater::Parked>();
                parked->owner = this;
                std::lock_guard lock(mutex_);
                parked_.push_back(parked);
            }
            return AnswerLater(parked);
        };
        try {
            handler_(c->req, res, park);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, "request failed: " + LogValue(e.what()));
            res = httplib::Response{};
            refusal_(res, 500, "Internal Server Error");
            res.status = 500;
        } catch (...) {
            engine::Log::Error(CLS, "request failed: unknown failure");
            res = httplib::Response{};
            refusal_(res, 500, "Internal Server Error");
            res.status = 500;
        }
        if (parked) {
            // Answered already from another thread, or waiting for it: the connection goes with the handle.
            std::unique_lock lock(parked->mutex);
            if (parked->early) {
                parked->owner = nullptr;
                res = std::move(*parked->early);
            } else if (parked->owner) {
                parked->connection = std::move(c);
                lock.unlock();
                parked.reset();  // the last handle may be this one: then the request is answered 503
                continue;
            }
        }
        Send(*c, res);
        HandBack(std::move(c));
    }
}

void HttpListener::Send(Connection& c, const httplib::Response& res) {
    c.req = httplib::Request{};
    c.linger = false;
    Answer(c, res);
    // One write for the whole answer; the loop sends what the socket does not take now.
    for (;;) {
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n >= 0) {
            c.outAt = static_cast<size_t>(n);
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            c.broken = true;
        }
        break;
    }
}

void HttpListener::HandBack(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(mutex_);
        returned_.push_back(std::move(c));
    }
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

void HttpListener::Returned(std::unique_ptr<Connection> c) {
    --busy_;
    if (c->broken) {
        ::close(c->fd);
        return;
    }
    const int fd = c->fd;
    c->state = Connection::State::Writing;
    c->since = NowMs();
    Connection& kept = *c;
    connections_.emplace(fd, std::move(c));
    Flush(kept);
}

// Sends what is left of the answer; then the connection closes, lingers or waits for its next request.
void HttpListener::Flush(Connection& c) {
    using State = Connection::State;
    c.state = State::Writing;
    while (c.outAt < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL);
        if (n > 0) {
            c.outAt += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Watch(c, EPOLLOUT);
            return;
        } else {
            Close(c.fd);
            return;
        }
    }
    c.out.clear();
    c.out.shrink_to_fit();
    c.outAt = 0;
    if (c.linger) {
        ::shutdown(c.fd, SHUT_WR);
        c.state = State::Lingering;
        c.since = NowMs();
        Watch(c, EPOLLIN);
        return;
    }
    if (c.closeAfter) {
        Close(c.fd);
        return;
    }
    c.state = State::Head;
    c.started = false;
    c.since = NowMs();
    Watch(c, EPOLLIN);
    if (!c.in.empty()) Advance(c);  // a request sent before the answer came
}

void HttpListener::Sweep(int64_t now) {
    using State = Connection::State;
    std::vector<int> expired;
    for (auto& [fd, c] : connections_) {
        const int64_t elapsed = now - c->since;
        bool over = false;
        switch (c->state) {
            case State::Head:
                over = elapsed > (c->started ? limits_.headTimeoutMs : limits_.idleTimeoutMs);
                break;
            case State::Body:
                over = elapsed > limits_.headTimeoutMs &&
                       c->bodyBytesRead * 1000 <
                           limits_.bodyMinBytesPerSecond * static_cast<size_t>(elapsed - limits_.headTimeoutMs);
                break;
            case State::Writing:
                over = elapsed > limits_.writeTimeoutMs;
                break;
            case State::Lingering:
                over = elapsed > LINGER_MS;
                break;
            case State::Busy:
                break;
        }
        if (over) expired.push_back(fd);
    }
    for (int fd : expired) Close(fd);
}

}  // namespace isle::backend
