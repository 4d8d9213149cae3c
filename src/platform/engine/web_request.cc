#include "platform/engine/web_request.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/exceptions.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/http/http_client.h"
#include "platform/http/web_exception.h"

namespace platform::engine {

namespace http = platform::http;

// What the request shares with its pending completion; main thread only.
struct WebRequestAsyncOperation::State {
  WebRequest* owner = nullptr;  // none once disposed
  std::shared_ptr<http::HttpTransfer> transfer;
  CompletedHandler handler;
  bool ended = false;

  // Raises the completion once, if a handler is attached and the request still exists.
  static void Raise(const std::shared_ptr<State>& state, WebRequestAsyncOperation& operation) {
    if (state->owner == nullptr) return;
    if (auto handler = std::exchange(state->handler, nullptr)) handler(operation);
  }
};

void WebRequestAsyncOperation::SetCompleted(CompletedHandler handler) {
  _state->handler = std::move(handler);
  if (_state->ended && _state->handler) {
    MainThreadQueue::Shared().Post([state = _state, this] { State::Raise(state, *this); });
  }
}

WebRequest::WebRequest(std::string url, std::string method,
                       std::unique_ptr<DownloadHandlerBuffer> download,
                       std::unique_ptr<UploadHandlerRaw> upload)
    : _url(std::move(url)),
      _method(std::move(method)),
      _download(std::move(download)),
      _upload(std::move(upload)) {}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SetCertificateHandler(std::shared_ptr<CertificateHandler> handler) {
  if (!handler) throw base::ArgumentNullException("handler");
  if (_operation) throw base::InvalidOperationException("The request has already been sent");
  _certificateHandler = std::move(handler);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (_operation) throw base::InvalidOperationException("The request has already been sent");
  constexpr std::string_view kInvalid("\r\n\0", 3);
  if (name.empty() || name.find_first_of(kInvalid) != std::string_view::npos ||
      value.find_first_of(kInvalid) != std::string_view::npos) {
    throw base::ArgumentException("Header name or value holds CR, LF or NUL", "name");
  }
  if (http::EqualsIgnoreCase(name, "Content-Type")) {
    _contentType = std::string(value);
    return;
  }
  const bool accept = http::EqualsIgnoreCase(name, "Accept");
  if (accept || http::EqualsIgnoreCase(name, "Accept-Encoding")) {
    if (value != (accept ? "*/*" : "gzip")) {
      throw base::ArgumentException(
          "Every request is sent with Accept */* and Accept-Encoding gzip", "value");
    }
    _acceptSet = true;
    return;
  }
  (_acceptSet ? _headersAfterAccept : _requestHeaders).emplace_back(name, value);
}

void WebRequest::SetTimeout(int32_t seconds) {
  if (_operation) throw base::InvalidOperationException("The request has already been sent");
  _timeoutSeconds = seconds;
}

WebRequestAsyncOperation& WebRequest::SendWebRequest() {
  if (_operation) throw base::InvalidOperationException("The request has already been sent");
  auto state = std::make_shared<WebRequestAsyncOperation::State>();
  state->owner = this;
  _operation.reset(new WebRequestAsyncOperation(state));

  http::HttpRequestMessage message;
  message.url = _url;
  message.method = _method;
  message.headers = _requestHeaders;
  message.headersAfterAccept = _headersAfterAccept;
  message.certificateHandler = _certificateHandler;
  message.decodeGzip = false;
  if (_timeoutSeconds > 0) message.timeout = std::chrono::seconds(_timeoutSeconds);
  if (_upload) {
    message.body.emplace(_upload->Data().begin(), _upload->Data().end());
    message.contentType = _upload->ContentType();
  }
  if (_contentType) message.contentType = *_contentType;
  try {
    state->transfer = http::HttpClient::Shared().Send(
        std::move(message), [weak = std::weak_ptr(state)](http::HttpResult result) {
          MainThreadQueue::Shared().Post([weak, result = std::move(result)] {
            const auto state = weak.lock();
            if (state && state->owner && !state->ended) state->owner->Complete(result);
          });
        });
  } catch (const std::exception& e) {
    _isNetworkError = true;
    _error = e.what();
    End();
    MainThreadQueue::Shared().Post([state, operation = _operation.get()] {
      WebRequestAsyncOperation::State::Raise(state, *operation);
    });
  }
  return *_operation;
}

void WebRequest::Complete(const http::HttpResult& result) {
  const auto* failure = base::ExceptionAs<http::WebException>(result.error);
  const bool httpReply =
      result.response &&
      (!result.error || (failure && failure->Status() == http::WebExceptionStatus::ProtocolError));
  if (result.response) {
    _responseCode = result.response->statusCode;
    _responseHeaders = result.response->headers;
    if (_download) _download->_data = result.response->body;
  }
  if (httpReply) {
    _isHttpError = _responseCode >= 400;
    if (result.error) {
      _error =
          "HTTP/1.1 " + std::to_string(_responseCode) + " " + result.response->statusDescription;
    }
  } else {
    _isNetworkError = true;
    _error = base::ExceptionMessage(result.error);
  }
  End();
  WebRequestAsyncOperation::State::Raise(_operation->_state, *_operation);
}

void WebRequest::End() {
  _operation->_state->ended = true;
  _operation->_isDone = true;
  _operation->_progress = 1.0f;
  _operation->_state->transfer.reset();
}

void WebRequest::Abort() {
  if (!_operation || _operation->_state->ended) return;
  if (const auto transfer = _operation->_state->transfer) transfer->Abort();
  _isNetworkError = true;
  _error = "Request aborted";
  End();
  MainThreadQueue::Shared().Post([state = _operation->_state, operation = _operation.get()] {
    WebRequestAsyncOperation::State::Raise(state, *operation);
  });
}

void WebRequest::Dispose() {
  if (_operation) {
    const auto state = _operation->_state;
    if (!state->ended && state->transfer) state->transfer->Abort();
    state->owner = nullptr;
    state->handler = nullptr;
    state->transfer.reset();
  }
  _download.reset();
  _upload.reset();
}

bool WebRequest::IsDone() const noexcept { return _operation && _operation->_isDone; }

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  return http::FindHeader(_responseHeaders, name);
}

}  // namespace platform::engine
