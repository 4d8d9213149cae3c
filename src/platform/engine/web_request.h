#pragma once

// The engine's web request over the system HTTP client. Everything here is used on the main
// thread; the completion is delivered there through MainThreadQueue::Shared(). Replies reach the
// caller as they came: no gzip inflation here, and no redirect followed.
//
//   auto request = std::make_unique<WebRequest>(url, "POST",
//       std::make_unique<DownloadHandlerBuffer>(), std::make_unique<UploadHandlerRaw>(body));
//   request->SetRequestHeader("server-method", "Scene.UseBed");
//   request->SendWebRequest().SetCompleted([&](WebRequestAsyncOperation&) { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/http/http_message.h"

namespace platform::engine {

using CertificateHandler = platform::http::CertificateHandler;

// Collects the downloaded bytes.
class DownloadHandlerBuffer {
 public:
  std::span<const std::uint8_t> Data() const noexcept { return _data; }

 private:
  friend class WebRequest;
  std::vector<std::uint8_t> _data;
};

// The body to upload and its content type.
class UploadHandlerRaw {
 public:
  explicit UploadHandlerRaw(std::vector<std::uint8_t> data) : _data(std::move(data)) {}
  std::span<const std::uint8_t> Data() const noexcept { return _data; }
  const std::string& ContentType() const noexcept { return _contentType; }
  void SetContentType(std::string contentType) { _contentType = std::move(contentType); }

 private:
  std::vector<std::uint8_t> _data;
  std::string _contentType;
};

class WebRequest;

// The pending send of one web request: an asynchronous operation whose progress is 0 until the
// request ends, then 1.
class WebRequestAsyncOperation final : public AsyncOperation {
 public:
  using CompletedHandler = std::function<void(WebRequestAsyncOperation&)>;

  // Called once, on the main thread, when the request ends; replaces the handler set before, and
  // an empty one detaches it. Set after the end, it is called at the next drain.
  void SetCompleted(CompletedHandler handler);

 private:
  friend class WebRequest;
  struct State;
  explicit WebRequestAsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

  std::shared_ptr<State> _state;
};

class WebRequest {
 public:
  // `upload` may be none. The request owns its handlers and disposes them with itself.
  WebRequest(std::string url, std::string method, std::unique_ptr<DownloadHandlerBuffer> download,
             std::unique_ptr<UploadHandlerRaw> upload);
  // Dispose().
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const noexcept { return _url; }
  const std::string& Method() const noexcept { return _method; }
  DownloadHandlerBuffer* DownloadHandler() const noexcept { return _download.get(); }
  UploadHandlerRaw* UploadHandler() const noexcept { return _upload.get(); }

  // The handler replaces chain validation for this request's connections (the host check
  // stays). Only before sending: otherwise InvalidOperationException; none is ArgumentNull.
  void SetCertificateHandler(std::shared_ptr<CertificateHandler> handler);

  // Before sending. "Content-Type" replaces the upload handler's; "Accept" and "Accept-Encoding"
  // take only the values every request carries anyway ("*/*", "gzip"), and headers set after
  // them go after them on the wire; a name or value with CR, LF or NUL and the framing fields
  // are base::ArgumentException.
  void SetRequestHeader(std::string_view name, std::string_view value);

  // The whole exchange's limit in seconds; 0 or less: none. Only before sending.
  void SetTimeout(int32_t seconds);
  int32_t Timeout() const noexcept { return _timeoutSeconds; }

  // Starts the request, once (again: InvalidOperationException). A request the client refuses
  // ends at once as a network error.
  WebRequestAsyncOperation& SendWebRequest();
  // Ends a running request at once as a network error "Request aborted"; its completion, if a
  // handler is still attached, comes at the next drain. Otherwise nothing.
  void Abort();
  // Aborts a running request without any completion, and drops the handlers.
  void Dispose();

  bool IsDone() const noexcept;
  int64_t ResponseCode() const noexcept { return _responseCode; }
  // The request failed before a complete reply (abort and a cut body included).
  bool IsNetworkError() const noexcept { return _isNetworkError; }
  // The reply's status is 400 or more.
  bool IsHttpError() const noexcept { return _isHttpError; }
  // The failure's text ("HTTP/1.1 404 Not Found" for an HTTP error); empty without failure.
  const std::string& Error() const noexcept { return _error; }
  const platform::http::HttpHeaders& GetResponseHeaders() const noexcept {
    return _responseHeaders;
  }
  // The first response header of that name, letter case ignored; none when absent.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

 private:
  void Complete(const platform::http::HttpResult& result);
  void End();

  std::string _url;
  std::string _method;
  std::unique_ptr<DownloadHandlerBuffer> _download;
  std::unique_ptr<UploadHandlerRaw> _upload;
  std::shared_ptr<CertificateHandler> _certificateHandler;
  int32_t _timeoutSeconds = 0;
  platform::http::HttpHeaders _requestHeaders;
  platform::http::HttpHeaders _headersAfterAccept;  // set after "Accept" or "Accept-Encoding"
  bool _acceptSet = false;
  std::optional<std::string> _contentType;

  std::unique_ptr<WebRequestAsyncOperation> _operation;
  int64_t _responseCode = 0;
  bool _isNetworkError = false;
  bool _isHttpError = false;
  std::string _error;
  platform::http::HttpHeaders _responseHeaders;
};

}  // namespace platform::engine
