#pragma once

// Records what is known of a failed server command, probes a connectivity-check address with a
// plain GET, and sends both as one analytics event "RequestAnalytic" once the probe has finished.
// Without an address (ConnectivityCheckSettings) the probe is skipped: the check's result is
// "Skipped" and the event goes at once.
// The probe's callbacks may come on another thread than the one that started the command: the
// lock serialises the payload and the running checks, and the event is sent by whoever removes
// the last check, outside the lock.

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/network/http_get_cmd.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/network/connectivity_check_settings.h"
#include "game/models/network/http_requests_fallback.h"

namespace game {

class RequestAnalyticCmd final : public core::WrapperLogicCmd<> {
 public:
  // One probe: a GET of the address with a timeout of 30000 ms.
  class CheckCmd final : public core::ILogicCmd<> {
   public:
    static constexpr int32_t kTimeout = 30000;

    explicit CheckCmd(const std::string& url);

    std::string Tag() const override { return _url; }
    void Execute() override { _cmd->Execute(); }
    void Abort() override { _cmd->Abort(); }
    core::HttpGetCmd& Cmd() noexcept { return *_cmd; }

   private:
    const std::string _url;
    const std::shared_ptr<core::HttpGetCmd> _cmd;
  };

  static constexpr std::string_view kEventName = "RequestAnalytic";
  static constexpr std::string_view kCheckName = "Ncsi";
  static constexpr std::string_view kCheckSkipped = "Skipped";

  // `unknown`: no specific error handler took the failure; `checkCause` may be none.
  RequestAnalyticCmd(const core::ErrorSource& source, bool unknown,
                     const std::exception_ptr& checkCause);

  // The failure's data under `prefix`: type, message, the two classes, and what the system
  // strategy recorded in it (addresses, retry number, elapsed time) when present.
  void PutExceptionData(std::string_view prefix, const std::exception_ptr& e);

 protected:
  void Start() override;

 private:
  void Put(std::string key, std::string value);
  void OnFinished(const std::shared_ptr<CheckCmd>& check);
  // Sends the event with `payload`, then reports success and the end.
  void Complete(const core::IFirebaseService::Parameters& payload);
  // The probe's address; empty when none is configured.
  std::string CheckUrl() const;

  core::Dep<core::IFirebaseService> _firebase = core::PullRequired<core::IFirebaseService>();
  core::Dep<core::IErrorClassifier> _errorClassifier = core::PullRequired<core::IErrorClassifier>();
  core::Dep<IHttpRequestsFallback> _fallback = core::PullRequired<IHttpRequestsFallback>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();

  std::mutex _syncObject;  // guards the fields below
  std::vector<std::shared_ptr<CheckCmd>> _runningChecks;
  core::IFirebaseService::Parameters _payload;
};

}  // namespace game
