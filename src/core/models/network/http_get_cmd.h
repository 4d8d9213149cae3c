#pragma once

// A stand-alone GET whose reply body is read as UTF-8 text. Not coordinated; one attempt unless
// SetFailover is called. Its callbacks reach the main thread when it was created there.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/cmd_notifier.h"
#include "core/models/network/http_cmd.h"
#include "core/models/network/http_request.h"
#include "core/models/network/http_response.h"

namespace core {

class HttpCmdGetResponse : public HttpResponse<HttpRequest> {
 public:
  const std::optional<std::string>& Dto() const noexcept { return _dto; }

 protected:
  // No body data is an Exception "Response JSON is null"; otherwise Dto is the decoded text.
  void InitOnOk(HttpRequest& request) override;

 private:
  std::optional<std::string> _dto;
};

class HttpGetCmd final : public HttpCmd<HttpRequest, HttpCmdGetResponse>,
                         public ICmd,
                         public std::enable_shared_from_this<HttpGetCmd> {
 public:
  using Action = CmdNotifier<HttpGetCmd>::Action;

  // Tag "HttpGetCmd. URL:" + url.
  HttpGetCmd(const std::string& url, int32_t timeout);

  std::string Tag() const override { return HttpCmd::Tag(); }
  const std::exception_ptr& Exception() const noexcept { return _exception; }

  HttpGetCmd& IfOk(Action action);
  HttpGetCmd& IfError(Action action);
  HttpGetCmd& IfFinished(Action action);

 protected:
  std::shared_ptr<void> KeepAlive() override { return shared_from_this(); }
  CmdStartingStatus OnHttpStarting() override;
  void OnHttpOk() override { _notifier.OnOk(); }
  void OnHttpError(const std::exception_ptr& e) override;
  void OnHttpFinished() override { _notifier.OnFinished(); }

 private:
  CmdNotifier<HttpGetCmd> _notifier{*this};
  std::exception_ptr _exception;
};

}  // namespace core
