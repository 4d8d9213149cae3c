#include "platform/http/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "base/thread_pool_executor.h"
#include "platform/http/curl_errors.h"
#include "platform/http/gzip.h"
#include "platform/http/redirect_target.h"
#include "platform/http/server_address.h"
#include "platform/http/tls_verification.h"
#include "platform/http/web_exception.h"

namespace platform::http {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// curl_global_init before any client thread exists; never undone.
void InitializeCurl() {
  static const bool initialized = [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw base::InvalidOperationException("libcurl could not be initialised");
    }
    return true;
  }();
  (void)initialized;
}

// The fields the client writes itself, or that frame the message.
constexpr std::array<std::string_view, 8> kReservedHeaders{
    "Accept", "Accept-Encoding", "Content-Type",      "Content-Length",
    "Host",   "Connection",      "Transfer-Encoding", "Expect"};

// The characters of an HTTP token, which a header name is made of.
bool IsTokenChar(char c) noexcept {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A field value holds no control byte but tab; bytes from 0x80 on pass as opaque text.
void CheckValue(std::string_view value) {
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw base::ArgumentException("Specified value has invalid CRLF characters.", "value");
  }
  if (std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
      })) {
    throw base::ArgumentException("Specified value has invalid Control characters.", "value");
  }
}

void CheckHeader(const std::string& name, const std::string& value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
    throw base::ArgumentException("Specified value has invalid HTTP Header characters.", "name");
  }
  CheckValue(value);
  for (std::string_view reserved : kReservedHeaders) {
    if (EqualsIgnoreCase(name, reserved)) {
      throw base::ArgumentException(
          "The '" + name + "' header must be modified using the appropriate property or method.",
          "name");
    }
  }
}

std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  }
  return text;
}

// The remote addresses of the connections per server key, written from the socket callbacks.
class AddressTracker {
 public:
  void Opened(int fd, const std::string& key, std::string address) {
    std::lock_guard lock(_syncObject);
    auto& used = _used[key];
    if (std::find(used.begin(), used.end(), address) == used.end()) used.push_back(address);
    _open[fd] = {key, std::move(address)};
  }
  void Closed(int fd) {
    std::lock_guard lock(_syncObject);
    _open.erase(fd);
  }
  std::vector<std::string> Used(const std::string& key) const {
    std::lock_guard lock(_syncObject);
    const auto found = _used.find(key);
    return found == _used.end() ? std::vector<std::string>{} : found->second;
  }
  std::vector<std::string> Using(const std::string& key) const {
    std::lock_guard lock(_syncObject);
    std::vector<std::string> addresses;
    for (const auto& [fd, connection] : _open) {
      if (connection.first == key &&
          std::find(addresses.begin(), addresses.end(), connection.second) == addresses.end()) {
        addresses.push_back(connection.second);
      }
    }
    return addresses;
  }

 private:
  mutable std::mutex _syncObject;
  std::map<std::string, std::vector<std::string>> _used;
  std::map<int, std::pair<std::string, std::string>> _open;
};

}  // namespace

namespace detail {

class HttpClientCore;

// A request's header fields as libcurl takes them (CURLOPT_HTTPHEADER): the lines in one buffer
// and the list's nodes in one array, instead of a string and a node allocated per field. Kept by
// the client when its transfer ends and reused, so once a buffer has carried a request as large,
// building the fields allocates nothing. libcurl only reads the list, until the handle leaves the
// multi handle.
class HeaderLines {
 public:
  void Clear() noexcept {
    _text.clear();
    _starts.clear();
  }
  // Appends "<name><separator><value>"; the list built before is void.
  void Add(std::string_view name, std::string_view separator = {}, std::string_view value = {}) {
    _starts.push_back(_text.size());
    _text.append(name).append(separator).append(value).push_back('\0');
  }
  std::size_t Capacity() const noexcept { return _text.capacity(); }
  // The fields added since Clear, in order; valid until the next Add or Clear.
  curl_slist* List() {
    _nodes.resize(_starts.size());
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
      _nodes[i].data = _text.data() + _starts[i];
      _nodes[i].next = i + 1 < _nodes.size() ? &_nodes[i + 1] : nullptr;
    }
    return _nodes.empty() ? nullptr : _nodes.data();
  }

 private:
  std::string _text;  // the lines, each ended by a NUL
  std::vector<std::size_t> _starts;
  std::vector<curl_slist> _nodes;
};

// One request: owned by the caller's handle, the client while active, and its completion.
// Its curl handle and every field below the line are touched only under the client's curl lock
// (by the thread driving libcurl: the IO thread, or a sender inside Send).
class Transfer final : public HttpTransfer, public std::enable_shared_from_this<Transfer> {
 public:
  Transfer(HttpRequestMessage request, HttpClient::CompletionCallback onComplete,
           HttpClient::SentCallback onRequestSent, std::weak_ptr<HttpClientCore> core,
           std::shared_ptr<const ServerAddress> server, std::size_t maxResponseBytes)
      : _request(std::move(request)),
        _onComplete(std::move(onComplete)),
        _onRequestSent(std::move(onRequestSent)),
        _core(std::move(core)),
        _server(std::move(server)),
        _maxResponseBytes(maxResponseBytes) {}
  ~Transfer() override;

  void Abort() override;
  int64_t BytesRead() const noexcept override { return _bytesRead.load(); }

  HttpRequestMessage _request;
  HttpClient::CompletionCallback _onComplete;
  HttpClient::SentCallback _onRequestSent;
  std::weak_ptr<HttpClientCore> _core;
  const std::shared_ptr<const ServerAddress> _server;
  const std::size_t _maxResponseBytes;
  std::atomic<int64_t> _bytesRead{0};
  std::atomic<bool> _completed{false};

  // Under the client's curl lock.
  CURL* _easy = nullptr;     // set until the client cleans the handle up at the end
  HeaderLines _headerLines;  // CURLOPT_HTTPHEADER's; goes back to the client at the end
  std::array<char, CURL_ERROR_SIZE> _errorBuffer{};
  std::shared_ptr<HttpResponseMessage> _response;
  bool _tooLarge = false;
  bool _sinkBegun = false;
  bool _sinkRefused = false;  // the body sink asked to abort
  bool _sent = false;
  bool _requestMade = false;        // libcurl has begun the request on a connection
  bool _resendRefused = false;      // ... and was stopped from making it again on another one
  bool _protocolViolation = false;  // the reply's framing was refused
  bool _headComplete = false;       // the blank line after the last reply's header fields came
  std::exception_ptr _callbackError;
};

// The multi handle is driven by whichever thread holds the curl lock: a sender starts its own
// transfer inside Send (on a kept-alive connection the request is written before Send returns),
// and the IO thread waits in epoll for the sockets libcurl asks to watch, the timer it asks for
// (a timerfd) and the wakeups of Abort and Stop (an eventfd). epoll_ctl and timerfd_settime
// take effect in a running epoll_wait, so starting a transfer never wakes the IO thread.
class HttpClientCore {
 public:
  explicit HttpClientCore(HttpClientOptions options)
      : _options(std::move(options)),
        _executor(_options.executor ? _options.executor : base::ProcessExecutor()) {
    InitializeCurl();
    _epollFd = epoll_create1(EPOLL_CLOEXEC);
    _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    _timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    _multi = curl_multi_init();
    if (_epollFd < 0 || _wakeFd < 0 || _timerFd < 0 || !_multi || !Watch(_wakeFd) ||
        !Watch(_timerFd)) {
      Close();
      throw base::InvalidOperationException("The HTTP client could not set up its IO thread");
    }
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                      static_cast<long>(_options.maxConnectionsPerServer));
    curl_multi_setopt(_multi, CURLMOPT_PIPELINING, CURLPIPE_NOTHING);
    curl_multi_setopt(_multi, CURLMOPT_SOCKETFUNCTION, OnSocket);
    curl_multi_setopt(_multi, CURLMOPT_SOCKETDATA, static_cast<void*>(this));
    curl_multi_setopt(_multi, CURLMOPT_TIMERFUNCTION, OnTimer);
    curl_multi_setopt(_multi, CURLMOPT_TIMERDATA, static_cast<void*>(this));
  }
  ~HttpClientCore() { Close(); }

  void Start() {
    _thread = std::thread([this] { Run(); });
  }

  void Stop() {
    {
      std::lock_guard lock(_curlMutex);
      _stopping = true;
    }
    Wake();
    if (_thread.joinable()) _thread.join();
  }

  // A header buffer for a new transfer: an idle one of an ended transfer, or a new one. Any
  // thread.
  HeaderLines TakeHeaderLines() {
    std::lock_guard lock(_syncObject);
    if (_idleHeaderLines.empty()) return {};
    HeaderLines lines = std::move(_idleHeaderLines.back());
    _idleHeaderLines.pop_back();
    return lines;
  }

  // The URL's server, parsed once per URL text.
  std::shared_ptr<const ServerAddress> Server(std::string_view url) { return _servers.Find(url); }

  // Starts the transfer on the calling thread. False when the client is stopping; the transfer
  // is then not taken.
  bool Add(const std::shared_ptr<Transfer>& transfer);

  std::size_t ActiveTransfers() {
    std::lock_guard lock(_curlMutex);
    return _active.size();
  }

  void QueueAbort(std::shared_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(_syncObject);
      _aborted.push_back(std::move(transfer));
    }
    Wake();
  }

  const HttpClientOptions& Options() const noexcept { return _options; }
  base::IExecutor& Executor() const noexcept { return *_executor; }
  AddressTracker& Addresses() noexcept { return _addresses; }

 private:
  // Idle header buffers kept for reuse; more are freed when their transfers end.
  static constexpr std::size_t kMaxIdleHeaderLines = 16;
  // A header buffer grown larger than this by one request is not kept for the next.
  static constexpr std::size_t kMaxKeptHeaderBytes = std::size_t{16} << 10;
  static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

  void Run();
  void Close() noexcept;
  bool Watch(int fd) noexcept {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return epoll_ctl(_epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
  }
  void Wake() noexcept {
    const uint64_t one = 1;
    (void)!write(_wakeFd, &one, sizeof one);
  }

  // Under _curlMutex: runs libcurl's due work while it asks for it, then ends the transfers it
  // has finished.
  void Drive();
  // Arms the timerfd for libcurl's timeout unless it is armed for an earlier time already: an
  // early firing only has the IO thread ask libcurl once for nothing and arm it again, so most
  // changes of libcurl's timeout (every transfer makes several) cost no system call.
  void ArmTimer() noexcept;
  void Finish(const std::shared_ptr<Transfer>& transfer, CURLcode code);
  // Takes the transfer's handle out of the multi handle and cleans it up; keeps its header
  // buffer for reuse.
  void Release(Transfer& transfer) noexcept;
  // Completes a transfer that has not completed with RequestCanceled.
  void Cancel(const std::shared_ptr<Transfer>& transfer);

  // libcurl's callbacks on the multi handle (under _curlMutex).
  static int OnSocket(CURL* easy, curl_socket_t socket, int what, void* user,
                      void* socketData) noexcept;
  static int OnTimer(CURLM* multi, long timeoutMs, void* user) noexcept;

  const HttpClientOptions _options;
  const std::shared_ptr<base::IExecutor> _executor;  // completions run here
  AddressTracker _addresses;
  ServerAddressCache _servers;
  int _epollFd = -1;
  int _wakeFd = -1;   // written by Abort and Stop
  int _timerFd = -1;  // at or before libcurl's next timeout
  std::thread _thread;

  std::mutex _curlMutex;  // guards the multi handle, the easy handles in it and the fields below
  CURLM* _multi = nullptr;
  bool _stopping = false;
  bool _timeoutDue = false;  // libcurl asked for its timeout handling at once
  // When libcurl wants its timeout handling, and what the timerfd is armed for (kNever once it
  // has fired); CLOCK_MONOTONIC nanoseconds.
  int64_t _timeoutAt = kNever;
  int64_t _timerArmedAt = kNever;
  std::unordered_map<Transfer*, std::shared_ptr<Transfer>> _active;

  std::mutex _syncObject;  // guards the fields below; taken inside _curlMutex, never around it
  std::vector<std::shared_ptr<Transfer>> _aborted;
  std::vector<HeaderLines> _idleHeaderLines;
};

}  // namespace detail

using detail::Canceled;
using detail::Failure;
using detail::HeaderLines;
using detail::Transfer;

namespace {

// Whether the redirect a whole reply head asks for, if any, leads where the request allows.
bool MayFollow(const Transfer& transfer) {
  const auto& allow = transfer._request.allowRedirectTo;
  const auto& response = *transfer._response;
  if (!allow || transfer._request.maxRedirects <= 0 || response.statusCode < 300 ||
      response.statusCode >= 400) {
    return true;
  }
  const auto location =
      std::find_if(response.headers.begin(), response.headers.end(),
                   [](const auto& field) { return EqualsIgnoreCase(field.first, "Location"); });
  if (location == response.headers.end()) return true;  // nothing to follow
  char* replyUrl = nullptr;
  curl_easy_getinfo(transfer._easy, CURLINFO_EFFECTIVE_URL, &replyUrl);
  const auto target = RedirectTarget(replyUrl ? replyUrl : "", location->second);
  return target && allow(*target);
}

// ---- curl callbacks (on the thread driving libcurl, under the curl lock; nothing may throw) ----

size_t OnHeader(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  try {
    const std::string_view line(data, length);
    if (line.rfind("HTTP/", 0) == 0) {
      // A status line starts a response; interim 1xx responses are replaced by the final one.
      auto response = std::make_shared<HttpResponseMessage>();
      const auto codeStart = line.find(' ');
      if (codeStart != std::string_view::npos) {
        const auto rest = line.substr(codeStart + 1);
        std::from_chars(rest.data(), rest.data() + rest.size(), response->statusCode);
        const auto reasonStart = rest.find(' ');
        if (reasonStart != std::string_view::npos) {
          response->statusDescription = std::string(Trim(rest.substr(reasonStart + 1)));
        }
      }
      transfer._response = std::move(response);
      transfer._headComplete = false;
      return length;
    }
    if (line == "\r\n" || line == "\n") {
      transfer._headComplete = transfer._response != nullptr;
      if (transfer._headComplete && !MayFollow(transfer)) {
        transfer._callbackError =
            Failure("The redirect leads to an address the request may not reach",
                    WebExceptionStatus::ServerProtocolViolation);
        return 0;
      }
      return length;
    }
    const auto colon = line.find(':');
    if (!transfer._response || colon == std::string_view::npos) return length;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    auto& response = *transfer._response;
    if (EqualsIgnoreCase(name, "Content-Length")) {
      // Digits only, and a repeated field must repeat the length: libcurl would take another
      // framing than the one the server may mean, so such a reply fails and its connection goes.
      int64_t declared = -1;
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), declared);
      if (value.empty() || value[0] < '0' || value[0] > '9' || error != std::errc() ||
          end != value.data() + value.size() ||
          (response.contentLength >= 0 && response.contentLength != declared)) {
        transfer._protocolViolation = true;
        return 0;
      }
      response.contentLength = declared;
      const bool sunk = transfer._request.bodySink != nullptr &&
                        (response.statusCode == 200 ||
                         (response.statusCode == 206 && transfer._request.acceptPartialContent));
      if (!sunk && transfer._request.method != "HEAD" &&
          declared > static_cast<int64_t>(transfer._maxResponseBytes)) {
        transfer._tooLarge = true;
        return 0;
      }
    } else if (EqualsIgnoreCase(name, "Content-Type")) {
      response.contentType = value;
    } else if (EqualsIgnoreCase(name, "Content-Encoding")) {
      response.contentEncoding = value;
    }
    response.headers.emplace_back(std::move(name), std::move(value));
    return length;
  } catch (...) {
    transfer._callbackError = std::current_exception();
    return 0;
  }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  try {
    if (!transfer._response) transfer._response = std::make_shared<HttpResponseMessage>();
    const int32_t status = transfer._response->statusCode;
    if (transfer._request.bodySink &&
        (status == 200 || (status == 206 && transfer._request.acceptPartialContent))) {
      auto& sink = *transfer._request.bodySink;
      if (!std::exchange(transfer._sinkBegun, true) && !sink.Begin(*transfer._response)) {
        transfer._sinkRefused = true;
        return 0;
      }
      if (!sink.Write(std::span(reinterpret_cast<const std::uint8_t*>(data), length))) {
        transfer._sinkRefused = true;
        return 0;
      }
      transfer._response->rawLength += static_cast<int64_t>(length);
      transfer._bytesRead.fetch_add(static_cast<int64_t>(length));
      return length;
    }
    auto& body = transfer._response->body;
    const size_t cap = transfer._maxResponseBytes;
    if (length > cap - std::min(cap, body.size())) {
      transfer._tooLarge = true;
      return 0;
    }
    if (body.empty()) body.reserve(ReservedCapacity(transfer._response->contentLength));
    body.insert(body.end(), data, data + length);
    transfer._bytesRead.fetch_add(static_cast<int64_t>(length));
    return length;
  } catch (...) {
    transfer._callbackError = std::current_exception();
    return 0;
  }
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal,
               curl_off_t uploadNow) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer._sent || uploadTotal <= 0 || uploadNow != uploadTotal) return 0;
  transfer._sent = true;
  if (!transfer._onRequestSent) return 0;
  try {
    std::exchange(transfer._onRequestSent, nullptr)();
    return 0;
  } catch (...) {
    transfer._callbackError = std::current_exception();
    return 1;
  }
}

// Called before every request libcurl makes for the transfer. When a reused connection dies
// before any reply, libcurl makes the request again on a fresh one, although the server may have
// the first copy: the transfer fails instead, and the caller's retry rules decide.
int OnPreRequest(void* user, char*, char*, int, int) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!std::exchange(transfer._requestMade, true)) return CURL_PREREQFUNC_OK;
  // A followed redirect is a new request after a whole 3xx reply, not a resend.
  if (transfer._request.maxRedirects > 0 && transfer._response && transfer._headComplete &&
      transfer._response->statusCode >= 300 && transfer._response->statusCode < 400) {
    return CURL_PREREQFUNC_OK;
  }
  transfer._resendRefused = true;
  return CURL_PREREQFUNC_ABORT;
}

curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const int fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd < 0 || purpose != CURLSOCKTYPE_IPCXN) return fd < 0 ? CURL_SOCKET_BAD : fd;
  try {
    if (const auto core = transfer._core.lock()) {
      core->Addresses().Opened(fd, transfer._server->key, AddressText(&address->addr));
    }
  } catch (...) {
    // Bookkeeping only; the connection goes on without it.
  }
  return fd;
}

int OnCloseSocket(void* user, curl_socket_t fd) noexcept {
  static_cast<AddressTracker*>(user)->Closed(fd);
  return close(fd);
}

CURLcode OnSslContext(CURL*, void* sslContext, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  return detail::InstallCertificateVerification(sslContext, transfer._server->host,
                                                transfer._request.certificateHandler)
             ? CURLE_OK
             : CURLE_SSL_CERTPROBLEM;
}

}  // namespace

detail::Transfer::~Transfer() {
  // Only a handle that never reached the multi handle is still here.
  if (_easy) curl_easy_cleanup(_easy);
}

void detail::Transfer::Abort() {
  if (_completed.load()) return;
  if (const auto core = _core.lock()) core->QueueAbort(shared_from_this());
}

void detail::HttpClientCore::Close() noexcept {
  if (_multi) curl_multi_cleanup(_multi);
  _multi = nullptr;
  for (int* fd : {&_timerFd, &_wakeFd, &_epollFd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

int detail::HttpClientCore::OnSocket(CURL*, curl_socket_t socket, int what, void* user,
                                     void* socketData) noexcept {
  auto& core = *static_cast<HttpClientCore*>(user);
  if (what == CURL_POLL_REMOVE) {
    epoll_ctl(core._epollFd, EPOLL_CTL_DEL, socket, nullptr);
    return 0;
  }
  epoll_event event{};
  event.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0U) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0U);
  event.data.fd = socket;
  // libcurl keeps the mark with the socket until it removes it: the first call adds.
  if (!socketData) {
    const bool added = epoll_ctl(core._epollFd, EPOLL_CTL_ADD, socket, &event) == 0;
    if (!added && errno != EEXIST) return -1;
    curl_multi_assign(core._multi, socket, &core);
    if (added) return 0;
  }
  return epoll_ctl(core._epollFd, EPOLL_CTL_MOD, socket, &event) == 0 ? 0 : -1;
}

int detail::HttpClientCore::OnTimer(CURLM*, long timeoutMs, void* user) noexcept {
  auto& core = *static_cast<HttpClientCore*>(user);
  core._timeoutAt = kNever;
  if (timeoutMs == 0) {
    core._timeoutDue = true;  // the thread in libcurl now runs it before it lets go (Drive)
  } else if (timeoutMs > 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    core._timeoutAt = now.tv_sec * 1000000000LL + now.tv_nsec + timeoutMs * 1000000LL;
  }
  return 0;
}

void detail::HttpClientCore::ArmTimer() noexcept {
  if (_timeoutAt >= _timerArmedAt) return;
  itimerspec due{};
  due.it_value.tv_sec = static_cast<time_t>(_timeoutAt / 1000000000LL);
  due.it_value.tv_nsec = static_cast<long>(_timeoutAt % 1000000000LL);
  if (timerfd_settime(_timerFd, TFD_TIMER_ABSTIME, &due, nullptr) == 0) _timerArmedAt = _timeoutAt;
}

void detail::HttpClientCore::Run() {
  std::array<epoll_event, 64> events{};
  for (;;) {
    const int count = epoll_wait(_epollFd, events.data(), static_cast<int>(events.size()), -1);
    std::vector<std::shared_ptr<Transfer>> aborted;
    {
      std::lock_guard lock(_syncObject);
      aborted.swap(_aborted);
    }
    std::lock_guard lock(_curlMutex);
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      if (fd == _wakeFd || fd == _timerFd) {
        uint64_t expirations = 0;
        const bool fired = read(fd, &expirations, sizeof expirations) == sizeof expirations;
        if (fd == _timerFd && fired) {  // not when a sender has armed it again meanwhile
          _timerArmedAt = kNever;
          _timeoutDue = true;
        }
        continue;
      }
      const uint32_t ready = events[i].events;
      int mask = 0;
      if (ready & EPOLLIN) mask |= CURL_CSELECT_IN;
      if (ready & EPOLLOUT) mask |= CURL_CSELECT_OUT;
      if (ready & (EPOLLERR | EPOLLHUP)) mask |= CURL_CSELECT_ERR;
      int running = 0;
      curl_multi_socket_action(_multi, fd, mask, &running);
    }
    if (_stopping) {
      while (!_active.empty()) {
        auto transfer = _active.begin()->second;
        _active.erase(_active.begin());
        Release(*transfer);
        Cancel(transfer);
      }
      for (const auto& transfer : aborted) Cancel(transfer);
      return;
    }
    for (const auto& transfer : aborted) {
      const auto found = _active.find(transfer.get());
      if (found != _active.end()) {
        _active.erase(found);
        Release(*transfer);
      }
      Cancel(transfer);
    }
    Drive();
  }
}

bool detail::HttpClientCore::Add(const std::shared_ptr<Transfer>& transfer) {
  std::lock_guard lock(_curlMutex);
  if (_stopping) return false;
  if (curl_multi_add_handle(_multi, transfer->_easy) != CURLM_OK) {
    transfer->_completed.store(true);
    _executor->Post([transfer] {
      std::move(transfer->_onComplete)(HttpResult{
          nullptr, Failure("The request could not be started", WebExceptionStatus::UnknownError),
          false});
    });
    return true;
  }
  _active.emplace(transfer.get(), transfer);
  Drive();
  return true;
}

void detail::HttpClientCore::Drive() {
  // Ending a transfer can make libcurl due again (a request waiting for a connection gets it).
  do {
    while (std::exchange(_timeoutDue, false)) {
      int running = 0;
      curl_multi_socket_action(_multi, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* pointer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &pointer);
      const CURLcode code = message->data.result;
      const auto found = _active.find(pointer);
      if (found == _active.end()) continue;
      auto transfer = found->second;
      _active.erase(found);
      Finish(transfer, code);
    }
  } while (_timeoutDue);
  ArmTimer();
}

void detail::HttpClientCore::Release(Transfer& transfer) noexcept {
  CURL* easy = std::exchange(transfer._easy, nullptr);
  if (!easy) return;
  curl_multi_remove_handle(_multi, easy);
  // Never reused: libcurl 7.88 keeps, across curl_easy_reset, a pointer to the last header line
  // of the handle's previous transfer, whose store it frees, and appends to it when a reply's
  // first header line is folded (begins with a blank). On a new handle that line fails the
  // transfer instead. The connection stays in the multi handle's cache, so the next transfer on
  // a new handle rides it all the same.
  curl_easy_cleanup(easy);
  if (transfer._headerLines.Capacity() > kMaxKeptHeaderBytes) return;
  std::lock_guard lock(_syncObject);
  if (_idleHeaderLines.size() >= kMaxIdleHeaderLines) return;
  try {
    _idleHeaderLines.push_back(std::move(transfer._headerLines));
  } catch (...) {
    // No room to keep it: it goes.
  }
}

void detail::HttpClientCore::Cancel(const std::shared_ptr<Transfer>& transfer) {
  if (transfer->_completed.exchange(true)) return;
  _executor->Post([transfer, sent = transfer->_sent] {
    std::move(transfer->_onComplete)(HttpResult{nullptr, Canceled(), sent});
  });
}

void detail::HttpClientCore::Finish(const std::shared_ptr<Transfer>& transfer, CURLcode code) {
  CURL* easy = transfer->_easy;
  Outcome outcome{code, 0, transfer->_tooLarge || transfer->_sinkRefused,
                  transfer->_errorBuffer.data()};
  if (outcome.errorText.empty() && code != CURLE_OK) outcome.errorText = curl_easy_strerror(code);
  outcome.resendRefused = transfer->_resendRefused;
  outcome.protocolViolation = transfer->_protocolViolation;
  // libcurl ends a reply cut inside its head with CURLE_OK when the status line came whole.
  outcome.headCut = transfer->_response && !transfer->_headComplete;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &outcome.osErrno);
  long requestSize = 0;
  curl_off_t uploaded = 0;
  curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
  curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  const auto& body = transfer->_request.body;
  const bool sent =
      transfer->_sent || transfer->_resendRefused ||
      (requestSize > 0 && (!body || uploaded == static_cast<curl_off_t>(body->size())));
  Release(*transfer);
  if (transfer->_completed.exchange(true)) return;
  auto callbackError = std::exchange(transfer->_callbackError, nullptr);
  auto response = std::exchange(transfer->_response, nullptr);
  const auto maxInflated = _options.maxInflatedBytes;
  _executor->Post([transfer, outcome = std::move(outcome), sent,
                   callbackError = std::move(callbackError), response = std::move(response),
                   maxInflated] {
    // A reply travels only when it is complete: with status 200, or with its ProtocolError.
    HttpResult result{nullptr, nullptr, sent};
    if (callbackError) {
      result.error = callbackError;
    } else if (outcome.tooLarge) {
      result.error = Failure("The message length limit was exceeded",
                             WebExceptionStatus::MessageLengthLimitExceeded);
    } else if (outcome.code != CURLE_OK || !response || outcome.headCut) {
      result.error = TransportFailure(outcome, transfer->_server->host);
    } else {
      if (response->body.size() > static_cast<std::size_t>(response->rawLength)) {
        response->rawLength = static_cast<int64_t>(response->body.size());
      }
      try {
        if (transfer->_request.decodeGzip && transfer->_request.acceptEncoding == "gzip" &&
            response->contentEncoding == "gzip" && !response->body.empty()) {
          response->body = GzipDecompress(response->body, maxInflated, &transfer->_bytesRead);
          response->decompressed = true;
        }
        const bool partial = response->statusCode == 206 && transfer->_request.acceptPartialContent;
        if (response->statusCode != 200 && !partial) {
          result.error = Failure("The remote server returned an error: (" +
                                     std::to_string(response->statusCode) + ") " +
                                     response->statusDescription + ".",
                                 WebExceptionStatus::ProtocolError, nullptr, response);
        }
        result.response = response;
      } catch (...) {
        result.error = std::current_exception();
      }
    }
    std::move(transfer->_onComplete)(std::move(result));
  });
}

namespace {

struct SharedClientOptions {
  std::mutex syncObject;
  HttpClientOptions options;
  bool taken = false;
};

SharedClientOptions& SharedOptions() {
  static base::NoDestructor<SharedClientOptions> options;
  return options.Get();
}

// The options of the process-wide client; ConfigureShared refuses new ones from now on.
HttpClientOptions TakeSharedOptions() {
  auto& pending = SharedOptions();
  std::lock_guard lock(pending.syncObject);
  pending.taken = true;
  return pending.options;
}

struct SharedClient {
  HttpClient client{TakeSharedOptions()};
};

}  // namespace

HttpClient& HttpClient::Shared() {
  static base::NoDestructor<SharedClient> shared;
  return shared.Get().client;
}

void HttpClient::ConfigureShared(HttpClientOptions options) {
  auto& pending = SharedOptions();
  std::lock_guard lock(pending.syncObject);
  if (pending.taken) {
    throw base::InvalidOperationException("The shared HTTP client is already in use");
  }
  pending.options = std::move(options);
}

HttpClient::HttpClient(HttpClientOptions options)
    : _core(std::make_shared<detail::HttpClientCore>(std::move(options))) {
  _core->Start();
}

HttpClient::~HttpClient() { _core->Stop(); }

std::size_t HttpClient::ActiveTransfers() const { return _core->ActiveTransfers(); }

std::size_t HttpClient::MaxInflatedBytes() const noexcept {
  return _core->Options().maxInflatedBytes;
}

std::string HttpClient::ServerKey(std::string_view url) { return ServerAddress::Parse(url).key; }

std::string HttpClient::Host(std::string_view url) { return ServerAddress::Parse(url).host; }

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequestMessage request,
                                               CompletionCallback onComplete,
                                               SentCallback onRequestSent) {
  if (!onComplete) throw base::ArgumentNullException("onComplete");
  auto server = _core->Server(request.url);
  for (const auto& [name, value] : request.headers) CheckHeader(name, value);
  for (const auto& [name, value] : request.headersAfterAccept) CheckHeader(name, value);
  CheckValue(request.contentType);
  CheckValue(request.acceptEncoding);
  if (request.acceptEncoding.empty()) {
    throw base::ArgumentException("Accept-Encoding needs a value.", "acceptEncoding");
  }
  if (request.maxRedirects < 0 || request.stallTimeout.count() < 0) {
    throw base::ArgumentException("Negative redirect or stall limit.", "request");
  }
  const bool isGet = request.method == "GET";
  if (isGet && request.body) {
    throw base::ArgumentException("Cannot send a content-body with this verb-type.", "body");
  }
  if (request.method.empty() ||
      request.method.find_first_of(std::string_view("\r\n\0 \t", 5)) != std::string::npos) {
    throw base::ArgumentException("Invalid HTTP method.", "method");
  }

  const bool https = server->scheme == "https";
  auto transfer = std::make_shared<Transfer>(std::move(request), std::move(onComplete),
                                             std::move(onRequestSent), _core, std::move(server),
                                             _core->Options().maxResponseBytes);
  CURL* easy = curl_easy_init();
  if (!easy) throw std::bad_alloc();
  transfer->_easy = easy;
  transfer->_headerLines = _core->TakeHeaderLines();
  const HttpRequestMessage& message = transfer->_request;
  const HttpClientOptions& options = _core->Options();

  // Header list: the caller's fields in order, then the client's own.
  HeaderLines& lines = transfer->_headerLines;
  lines.Clear();
  const auto addFields = [&](const HttpHeaders& fields) {
    for (const auto& [name, value] : fields) {
      // "name;" sends an empty field; "name:" would delete it.
      if (value.empty()) {
        lines.Add(name, ";");
      } else {
        lines.Add(name, ": ", value);
      }
    }
  };
  addFields(message.headers);
  if (message.contentType.empty()) {
    lines.Add("Content-Type:");
  } else {
    lines.Add("Content-Type", ": ", message.contentType);
  }
  lines.Add("Accept: */*");
  lines.Add("Accept-Encoding", ": ", message.acceptEncoding);
  addFields(message.headersAfterAccept);
  lines.Add("Expect:");
  if (!message.keepAlive) lines.Add("Connection: close");

  bool ok = true;
  const auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
  set(CURLOPT_URL, message.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  if (message.maxRedirects > 0) {
    // Never from https down to http.
    set(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(message.maxRedirects));
  } else {
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
  }
  if (message.stallTimeout.count() > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(message.stallTimeout.count()));
  }
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // The command-line tool's receive buffer (100 KiB): the library's 16 KiB default costs a
  // quarter of the throughput of a large body on loopback.
  set(CURLOPT_BUFFERSIZE, 102400L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, transfer->_errorBuffer.data());
  set(CURLOPT_HTTPHEADER, lines.List());
  set(CURLOPT_VERBOSE, _verbose.load() ? 1L : 0L);
  if (message.method == "POST") {
    static const char kNoBody[] = "";
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE,
        static_cast<curl_off_t>(message.body ? message.body->size() : 0));
    set(CURLOPT_POSTFIELDS, message.body && !message.body->empty()
                                ? reinterpret_cast<const char*>(message.body->data())
                                : kNoBody);
  } else if (isGet) {
    set(CURLOPT_HTTPGET, 1L);
  } else if (message.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else {
    set(CURLOPT_CUSTOMREQUEST, message.method.c_str());
    if (message.body) {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(message.body->size()));
      set(CURLOPT_POSTFIELDS,
          message.body->empty() ? "" : reinterpret_cast<const char*>(message.body->data()));
    }
  }
  if (message.timeout.count() > 0) {
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(message.timeout.count()));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(message.timeout.count()));
  }
  set(CURLOPT_HEADERFUNCTION, OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_WRITEFUNCTION, OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, OnProgress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_PREREQFUNCTION, OnPreRequest);
  set(CURLOPT_PREREQDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
  set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
  set(CURLOPT_CLOSESOCKETDATA, static_cast<void*>(&_core->Addresses()));
  if (options.noProxy) set(CURLOPT_NOPROXY, "*");
  if (!message.keepAlive) set(CURLOPT_FORBID_REUSE, 1L);
  if (!ok) throw base::InvalidOperationException("libcurl refused a request option");

  if (https) {
    // Verification is never turned off; the hooks only decide what the chain check cannot.
    bool tls = curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, static_cast<void*>(transfer.get())) ==
                   CURLE_OK;
    if (!options.extraTrustedCertificatesPem.empty()) {
      curl_blob blob{const_cast<char*>(options.extraTrustedCertificatesPem.data()),
                     options.extraTrustedCertificatesPem.size(), CURL_BLOB_COPY};
      tls = tls && curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
    }
    if (message.certificateHandler) {
      // A connection or session judged by one handler is never handed to another request.
      tls = tls && curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L) == CURLE_OK;
    }
    if (!tls) {
      throw base::NotSupportedException(
          "HTTPS needs libcurl built with OpenSSL; the certificate checks cannot be installed.");
    }
  }
  if (!_core->Add(transfer)) {
    transfer->_completed.store(true);
    _core->Executor().Post([transfer] {
      std::move(transfer->_onComplete)(HttpResult{nullptr, Canceled(), false});
    });
  }
  return transfer;
}

std::vector<std::string> HttpClient::UsedAddresses(std::string_view url) const {
  return _core->Addresses().Used(ServerKey(url));
}

std::vector<std::string> HttpClient::UsingAddresses(std::string_view url) const {
  return _core->Addresses().Using(ServerKey(url));
}

std::vector<std::string> HttpClient::ResolveHost(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0) {
    throw SocketException(SocketError::HostNotFound);
  }
  std::vector<std::string> addresses;
  for (const addrinfo* entry = results; entry; entry = entry->ai_next) {
    std::string text = AddressText(entry->ai_addr);
    if (!text.empty() && std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.push_back(std::move(text));
    }
  }
  freeaddrinfo(results);
  return addresses;
}

}  // namespace platform::http
