#pragma once

// The HTTP client's inner types, shared by http_client.cc (the public client),
// http_client_core.cc (the IO thread) and http_client_callbacks.cc (libcurl's
// callbacks).

#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/thread_pool_executor.h"
#include "platform/http/http_client.h"
#include "platform/http/server_address.h"

namespace platform::http {

namespace detail {

// Defined in http_client_core.cc (libcurl's set-up, an address's text) and in
// http_client_callbacks.cc (libcurl's callbacks of a transfer).
void InitializeCurl();
std::string AddressText(const sockaddr* address);
size_t OnHeader(char* data, size_t size, size_t count, void* user) noexcept;
size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept;
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal,
               curl_off_t uploadNow) noexcept;
int OnPreRequest(void* user, char*, char*, int, int) noexcept;
curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) noexcept;
int OnCloseSocket(void* user, curl_socket_t fd) noexcept;
CURLcode OnSslContext(CURL*, void* sslContext, void* user) noexcept;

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

}  // namespace platform::http
