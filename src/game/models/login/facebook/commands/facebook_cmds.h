#pragma once

// The local commands of the Facebook account: log in and out of Facebook, load the profile and
// the business ids through the Graph API, bind the account, and copy the profile into the
// player's social data on the game server. Each ends with exactly one ok or error, then
// finished.
//
// Threads: made and executed on the main thread. The SDK may answer on any thread: its answer
// is handed to the main thread before anything reads it, so the service's profile is touched
// on the main thread only. A login or Graph answer that has not come after the
// FacebookSettings timeout ends its command with an error; a later answer is ignored.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/type_name.h"
#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/facebook/facebook_records.h"
#include "game/models/login/facebook/facebook_service.h"
#include "game/models/login/login_model.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/social_logins/facebook_sdk.h"

namespace game {

using FacebookResult = platform::social_logins::FacebookResult;

namespace detail {

logging::ILog& FacebookCmdLog();

// The one answer of a Facebook call: the SDK's or the timeout's, whichever comes first, run on
// the main thread. The answer keeps its owner alive until it is claimed (answered, timed out or
// cancelled); the timer and the SDK's callback hold the owner weakly.
class FacebookAnswer {
 public:
  using OnResult = std::function<void(const std::optional<FacebookResult>&)>;

  FacebookAnswer() = default;
  FacebookAnswer(const FacebookAnswer&) = delete;
  FacebookAnswer& operator=(const FacebookAnswer&) = delete;
  ~FacebookAnswer();

  // The callback for the SDK: `onResult` on the main thread, unless the timeout came first.
  // `onTimeout` runs on the main thread when no answer came in time; `owner` is kept alive until
  // then.
  plugins::IFacebook::ResultCallback Expect(std::string_view tag,
                                            const std::shared_ptr<void>& owner, OnResult onResult,
                                            std::function<void()> onTimeout);
  // Stops waiting (the call threw): neither handler will run.
  void Cancel();

 private:
  bool Claim();
  int32_t TimeoutMs() const;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<core::ITimerFactory> _timers = core::PullRequired<core::ITimerFactory>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
  std::atomic<bool> _claimed{false};
  std::mutex _timerLock;
  std::shared_ptr<core::ITimer> _timer;
  std::shared_ptr<void> _owner;  // while unclaimed
};

}  // namespace detail

class FacebookLoginCmd final : public core::WrapperOutputLogicCmd<std::string> {
 public:
  explicit FacebookLoginCmd(bool publishPermissions)
      : WrapperOutputLogicCmd("FacebookLoginCmd"), _publishPermissions(publishPermissions) {}

 protected:
  void Start() override;

 private:
  void OnResult(const std::optional<FacebookResult>& result);

  core::Dep<IFacebookService> _service = core::PullRequired<IFacebookService>();
  const bool _publishPermissions;
  detail::FacebookAnswer _answer;
};

class FacebookLogoutCmd final : public core::WrapperOutputLogicCmd<std::string> {
 public:
  FacebookLogoutCmd() : WrapperOutputLogicCmd("FacebookLogoutCmd") {}

 protected:
  void Start() override;

 private:
  core::Dep<IFacebookService> _service = core::PullRequired<IFacebookService>();
};

// Reads one Graph answer into a T: an error text fails; an empty answer or one that does not
// read as a T succeeds without an output. Runs at once on Execute.
template <class T>
class ProcessFacebookApiResponseCmd final : public core::WrapperOutputLogicCmd<std::optional<T>> {
 public:
  ProcessFacebookApiResponseCmd(std::optional<FacebookResult> result, std::string actionName)
      : core::WrapperOutputLogicCmd<std::optional<T>>("ProcessFacebookApiResponseCmd"),
        _result(std::move(result)),
        _actionName(std::move(actionName)) {}

 protected:
  void Start() override {
    auto& notifier = this->Notifier();
    notifier.OnStarting();
    logging::ILog& log = detail::FacebookCmdLog();
    const std::string error = _result ? _result->Error.value_or(std::string()) : std::string();
    if (!error.empty()) {
      log.WarnFormat("Action [{0}] error: [{1}]", _actionName, error);
      notifier.OnError();
      notifier.OnFinished();
      return;
    }
    const std::string raw = _result ? _result->RawResult.value_or(std::string()) : std::string();
    if (raw.empty()) {
      log.InfoFormat("Action [{0}] finished with empty response", _actionName);
    } else {
      // The reply may hold the player's personal data: its length only.
      log.InfoFormat("Action [{0}] successful: [{1}]", _actionName, raw.size());
      try {
        this->SetOutput(json::JsonCore::DeserializeStr<std::optional<T>>(raw));
      } catch (...) {
        log.ErrorFormat(std::current_exception(), "Failed to parse responce [Type={0}]",
                        base::ShortTypeName<T>());
      }
    }
    notifier.OnOk();
    notifier.OnFinished();
  }

 private:
  const std::optional<FacebookResult> _result;
  const std::string _actionName;
};

// Loads the profile with the plugin's default fields into the service.
class LoadFacebookAccountInfoCmd final : public core::WrapperOutputLogicCmd<std::string> {
 public:
  LoadFacebookAccountInfoCmd() : WrapperOutputLogicCmd("LoadFacebookAccountInfoCmd") {}

 protected:
  void Start() override;

 private:
  void OnResult(const std::optional<FacebookResult>& result);

  core::Dep<IFacebookService> _service = core::PullRequired<IFacebookService>();
  detail::FacebookAnswer _answer;
};

// The Graph answer of "ids_for_business", as text.
class RequestFacebookBusinessIdsCmd final : public core::WrapperOutputLogicCmd<std::string> {
 public:
  RequestFacebookBusinessIdsCmd() : WrapperOutputLogicCmd("RequestFacebookBusinessIdsCmd") {}

 protected:
  void Start() override;

 private:
  void OnResult(const std::optional<FacebookResult>& result);

  core::Dep<IFacebookService> _service = core::PullRequired<IFacebookService>();
  detail::FacebookAnswer _answer;
};

// Loads the profile and, when the account is bound to the logged-in Facebook user, sends the
// social data with its Facebook fields to the game server.
class UpdateFacebookAccountCmd final : public core::WrapperLogicCmd<> {
 public:
  // The given record is changed in place; without one, a new record with the social id of the
  // current device user.
  explicit UpdateFacebookAccountCmd(std::shared_ptr<UserSocialData> socialData);

  const UserSocialData& SocialData() const noexcept { return *_socialData; }

 protected:
  void Start() override;

 private:
  bool IsConnected() const;
  void OnLoaded();

  core::Dep<IFacebookService> _service = core::PullRequired<IFacebookService>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  std::shared_ptr<UserSocialData> _socialData;  // never null
};

enum class LoginAndConnectFacebookResultType : int32_t {
  AlreadyBoundToAnotherId = 0,
  AlreadyBoundToThisId = 1,
  SuccessBound = 2,
  NeedsToRelogin = 3,
  ConnectionError = 4,
  CanceledRequest = 5,
};

struct LoginAndConnectFacebookCmdOut {
  LoginAndConnectFacebookResultType ResultType =
      LoginAndConnectFacebookResultType::AlreadyBoundToAnotherId;
  std::optional<ConnectFbAccountError> ConnectionError;  // for NeedsToRelogin
};

// Logs in to Facebook with the read permissions and binds the Facebook user to the account
// unless the device user is bound already.
class LoginAndConnectFacebookCmd final
    : public core::WrapperOutputLogicCmd<LoginAndConnectFacebookCmdOut> {
 public:
  using ResultType = LoginAndConnectFacebookResultType;
  using Out = LoginAndConnectFacebookCmdOut;

  LoginAndConnectFacebookCmd() : WrapperOutputLogicCmd("LoginAndConnectFacebookCmd") {}

 protected:
  void Start() override;

 private:
  void OnLoggedIn();
  void OnLoginFailed(const std::string& loginError);
  void Connect();
  void End(ResultType type, bool ok);

  core::Dep<IFacebookService> _service = core::PullRequired<IFacebookService>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
};

}  // namespace game
