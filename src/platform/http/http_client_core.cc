// The HTTP client's IO thread and the transfers' ends; the public client is in
// http_client.cc, libcurl's callbacks of a transfer in http_client_callbacks.cc.

#include "platform/http/http_client_core.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <utility>

#include "base/exceptions.h"
#include "platform/http/curl_errors.h"
#include "platform/http/gzip.h"
#include "platform/http/web_exception.h"

namespace platform::http {

using detail::Canceled;
using detail::Failure;
using detail::Transfer;

namespace detail {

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

}  // namespace detail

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

}  // namespace platform::http
