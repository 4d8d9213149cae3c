/*
 * Connects a command to its transport strategy: settings, Execute and Abort are forwarded to the
 * strategy, which reports back through four callbacks bound to this object. The constructor must
 * create the strategy, as every other method dereferences it.
 */
#include "core/models/network/http_cmd.h"

namespace core::detail {

HttpCmdBase::HttpCmdBase(std::string tag, HttpResponseFactory newResponse)
    : _factory(PullRequired<IHttpCmdStrategyFactory>()),
      _firebase(Pull<core::IFirebaseService>()),
      _tag(std::move(tag)) {
  // The lambdas call virtual methods, so a derived command's overrides run once construction is
  // over. They hold a bare `this`, which is why Execute hands over KeepAlive().
  HttpCmdCallbacks callbacks{
      [this] { return OnHttpStarting(); },
      [this] { OnHttpOk(); },
      [this](const std::exception_ptr& e) { OnHttpError(e); },
      [this] { OnHttpFinished(); },
  };
  _httpCmdStrategy = _factory->Create(_tag, std::move(callbacks), std::move(newResponse));
}

HttpCmdBase::~HttpCmdBase() = default;

void HttpCmdBase::SetTimeout(int32_t ms) { _httpCmdStrategy->SetTimeout(ms); }

void HttpCmdBase::SetFailover(bool enabled) {
  if (enabled) {
    // The shared_ptr argument selects the policy overload instead of calling this one again.
    SetFailover(std::shared_ptr<IHttpFailover>(HttpFailoverPredefined::Instance()));
  } else {
    SetFailover(std::shared_ptr<IHttpFailover>(HttpFailoverDisabled::Instance()));
  }
}

void HttpCmdBase::SetResponseCharSet(const std::optional<std::string>& value) {
  _httpCmdStrategy->SetResponseCharSet(value);
}

void HttpCmdBase::Execute() { _httpCmdStrategy->Execute(KeepAlive()); }

void HttpCmdBase::Abort() { _httpCmdStrategy->Abort(); }

void HttpCmdBase::SetFailover(std::shared_ptr<IHttpFailover> policy) {
  _httpCmdStrategy->SetFailover(std::move(policy));
}

void HttpCmdBase::OnHttpError(const std::exception_ptr& e) {
  // An override that still wants the failure tracked must call this method, as HttpGetCmd does.
  if (auto firebase = _firebase.Get()) firebase->TrackHttpError(_tag, e);
}

}  // namespace core::detail
