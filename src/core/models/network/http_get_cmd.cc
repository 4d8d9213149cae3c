/*
 * Implements a GET command whose constructor sets everything Execute needs, and whose steps are
 * passed on to the notifier holding the caller's actions.
 */
#include "core/models/network/http_get_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/json_response.h"

namespace core {

// InitHttpOnOk calls this only when body data exists; otherwise Dto stays unset.
void HttpCmdGetResponse::InitOnOk(HttpRequest& /*request*/) { _dto = DecodeBody(*this); }

HttpGetCmd::HttpGetCmd(const std::string& url, int32_t timeout)
    : HttpCmd("HttpGetCmd. URL:" + url) {
  SetTimeout(timeout);
  SetRequest(std::make_shared<HttpRequest>(url, "GET"));
  SetResponseCharSet(std::string("UTF-8"));
}

HttpGetCmd& HttpGetCmd::IfOk(Action action) {
  _notifier.SetOnOk(std::move(action));
  return *this;
}

HttpGetCmd& HttpGetCmd::IfError(Action action) {
  _notifier.SetOnError(std::move(action));
  return *this;
}

HttpGetCmd& HttpGetCmd::IfFinished(Action action) {
  _notifier.SetOnFinished(std::move(action));
  return *this;
}

CmdStartingStatus HttpGetCmd::OnHttpStarting() {
  _notifier.OnStarting();
  return CmdStartingStatus::Default;
}

void HttpGetCmd::OnHttpError(const std::exception_ptr& e) {
  HttpCmd::OnHttpError(e);
  // Stored before the notifier is told, so an error action can already read Exception().
  _exception = e;
  _notifier.OnError();
}

}  // namespace core
