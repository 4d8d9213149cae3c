/*
 * Runs the Facebook steps of login as commands that report OnStarting, then OnOk or OnError, then
 * OnFinished. SDK calls that answer later go through FacebookAnswer, where the reply, the timeout
 * and a failed call compete for one claim, so only the first ends the command; handlers of replies
 * and timeouts run from the main thread's event queue. Larger commands chain smaller ones: the
 * account update loads the profile and sends it to the server, and the connect command logs in,
 * compares ids and binds the account.
 */
#include "game/models/login/facebook/commands/facebook_cmds.h"

#include <array>
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/facebook/commands/facebook_server_cmds.h"
#include "plugins/facebook/facebook.h"

namespace game {
namespace detail {

logging::ILog& FacebookCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FacebookCmd");
  return log;
}

// Disposes a timer that is still armed, since its callback uses this object.
FacebookAnswer::~FacebookAnswer() { Cancel(); }

// Arms the timeout and returns the callback to hand to the SDK. From here until the claim, _owner
// keeps the command alive even if its caller drops it; when the command also holds this object,
// that is a cycle which Claim must break.
plugins::IFacebook::ResultCallback FacebookAnswer::Expect(std::string_view tag,
                                                          const std::shared_ptr<void>& owner,
                                                          OnResult onResult,
                                                          std::function<void()> onTimeout) {
  std::weak_ptr<void> weakOwner = owner;
  std::string name(tag);
  auto events = _mainThreadEvents.Get();
  {
    // Held until the timer is stored, so a claim made meanwhile waits and finds a timer to
    // dispose.
    std::lock_guard lock(_timerLock);
    _owner = owner;
    auto timeout = std::chrono::milliseconds(TimeoutMs());
    _timer = _timers->Create(
        [this, weakOwner, events, name, onTimeout = std::move(onTimeout)](core::ITimer&) {
          // The owner is locked before this is touched: the weak pointer can outlive both.
          auto alive = weakOwner.lock();
          if (!alive) return;
          // The claim is made inside the event, not here, so claim and handler run together; the
          // captured pointer keeps the command alive through them.
          events->Enqueue(name, [this, alive, onTimeout] {
            if (Claim()) onTimeout();
          });
        },
        std::chrono::duration_cast<base::Ticks>(timeout), base::Ticks(0));
  }
  // The callback holds the owner weakly: an SDK that keeps a callback it never calls must not
  // keep the command (and through it the SDK) alive.
  return [this, weakOwner, events, name,
          onResult = std::move(onResult)](const std::optional<FacebookResult>& result) {
    auto alive = weakOwner.lock();
    if (!alive) {
      FacebookCmdLog().WarnFormat("{0}: Facebook answered after the timeout; ignored", name);
      return;
    }
    // The order in the queue decides. If the timeout's event runs first, it claims and ends the
    // command, and this one only logs the warning. The result is captured by value because the
    // SDK's reference need not last until the event runs.
    events->Enqueue(name, [this, alive, name, onResult, result] {
      if (Claim()) {
        onResult(result);
      } else {
        FacebookCmdLog().WarnFormat("{0}: Facebook answered after the timeout; ignored", name);
      }
    });
  };
}

// A claim with no handler: a reply or timeout that comes later finds the claim taken and does
// nothing to the command.
void FacebookAnswer::Cancel() { Claim(); }

// Returns true to the first caller only, and on each call releases whatever timer and owner are
// held.
bool FacebookAnswer::Claim() {
  // The exchange gives the old value: the first call reads false and wins, a second reads true and
  // loses. It is atomic, so two threads cannot both win.
  const bool first = !_claimed.exchange(true);
  std::shared_ptr<core::ITimer> timer;
  std::shared_ptr<void> owner;
  {
    std::lock_guard lock(_timerLock);
    // Taken out under the lock but disposed and released after it, so neither the timer's nor the
    // command's clean-up runs with the lock held. Callers need their own reference to the command,
    // as this may drop the one held here.
    timer = std::exchange(_timer, nullptr);
    owner = std::exchange(_owner, nullptr);
  }
  if (timer) timer->Dispose();
  return first;
}

// Read at every Expect, so changed settings apply from the next call on; the default serves when
// there are none.
int32_t FacebookAnswer::TimeoutMs() const {
  auto settings = _clientSettings->Get<FacebookSettings>();
  return settings ? settings->CallbackTimeoutMs : FacebookSettings::kDefaultCallbackTimeoutMs;
}

}  // namespace detail

namespace {

using detail::FacebookCmdLog;

constexpr std::string_view kTimedOut = "Facebook did not answer in time";

// Two names "a" and "b" give "a, b"; an empty list gives an empty string.
std::string JoinPermissions(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i > 0 ? ", " : "") + names[i];
  return joined;
}

template <size_t N>
std::vector<std::string> ToStrings(const std::array<std::string_view, N>& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

// Needs a non-null pointer, because rethrowing a null one is undefined; the caller here passes the
// exception it has just caught.
std::string MessageOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace

// FacebookLoginCmd

void FacebookLoginCmd::Start() {
  Notifier().OnStarting();
  std::shared_ptr<plugins::IFacebook> facebook = _service->Facebook();
  if (facebook->IsInitialized()) {
    const std::vector<std::string> permissions =
        _publishPermissions ? ToStrings(plugins::Facebook::PublishPermission)
                            : ToStrings(plugins::Facebook::ReadPermission);
    FacebookCmdLog().InfoFormat("Call login with scope: [{0}]", JoinPermissions(permissions));
    auto self = shared_from_this();
    // Armed before the SDK is called, so an answer given during the call already has its owner and
    // timer.
    auto callback = _answer.Expect(
        CommandName(), self, [this](const auto& result) { OnResult(result); },
        [this] {
          // The text matters to LoginAndConnectFacebookCmd, which takes a non-empty output as a
          // connection error and an empty one as a cancelled login.
          SetOutput(std::string(kTimedOut));
          FacebookCmdLog().Error("FacebookLoginCmd: Facebook did not answer the login in time");
          Notifier().OnError();
          Notifier().OnFinished();
        });
    try {
      if (_publishPermissions) {
        facebook->LogInWithPublishPermissions(permissions, std::move(callback));
      } else {
        facebook->LogInWithReadPermissions(permissions, std::move(callback));
      }
      // From here the answer or the timeout ends the command; going on would report an error at
      // once.
      return;
    } catch (...) {
      // Without this the timeout would later end the command a second time.
      _answer.Cancel();
      auto e = std::current_exception();
      FacebookCmdLog().Error("Failed to login", e);
      SetOutput(MessageOf(e));
    }
  }
  // Reached when the SDK is not initialized or the login call threw.
  Notifier().OnError();
  Notifier().OnFinished();
}

// The checks go from failure to success: an error text wins over the cancelled flag, and success
// needs a non-empty raw reply. A reply with none of these ends as an error.
void FacebookLoginCmd::OnResult(const std::optional<FacebookResult>& result) {
  bool succeeded = false;
  if (!result) {
    FacebookCmdLog().Warn("Null Response");
  } else if (result->Error && !result->Error->empty()) {
    FacebookCmdLog().Error("Error Response:" + *result->Error);
  } else if (result->Cancelled) {
    FacebookCmdLog().Info("Cancelled Response:" + result->RawResult.value_or(std::string()));
  } else if (result->RawResult && !result->RawResult->empty()) {
    // The raw reply holds the access token: never logged.
    FacebookCmdLog().Warn("Success Response:");
    FacebookCmdLog().InfoFormat("Login success: [UserId={0}]",
                                _service->Facebook()->UserId().value_or(std::string()));
    succeeded = true;
  }
  // Empty after a cancelled login; with no result at all the output stays as it was.
  if (result) SetOutput(result->Error.value_or(std::string()));
  if (succeeded) {
    Notifier().OnOk();
  } else {
    Notifier().OnError();
  }
  Notifier().OnFinished();
}

// FacebookLogoutCmd

void FacebookLogoutCmd::Start() {
  Notifier().OnStarting();
  std::shared_ptr<plugins::IFacebook> facebook = _service->Facebook();
  if (facebook->IsLoggedIn()) {
    facebook->LogOut();
    _service->Clear();
    Notifier().OnOk();
  } else {
    // Nothing to log out from counts as an error, and the service's data is left alone.
    Notifier().OnError();
  }
  Notifier().OnFinished();
}

// LoadFacebookAccountInfoCmd

void LoadFacebookAccountInfoCmd::Start() {
  Notifier().OnStarting();
  std::shared_ptr<plugins::IFacebook> facebook = _service->Facebook();
  if (facebook->IsLoggedIn()) {
    auto self = shared_from_this();
    auto callback = _answer.Expect(
        CommandName(), self, [this](const auto& result) { OnResult(result); },
        [this] {
          SetOutput(std::string(kTimedOut));
          FacebookCmdLog().Error(
              "LoadFacebookAccountInfoCmd: Facebook did not answer the profile request in time");
          Notifier().OnError();
          Notifier().OnFinished();
        });
    try {
      // The empty list names no fields, which leaves the default profile.
      facebook->GetAccountInfo(std::move(callback), {});
      return;
    } catch (...) {
      _answer.Cancel();
      auto e = std::current_exception();
      FacebookCmdLog().Error("Failed to load FB account info", e);
      SetOutput(base::DescribeException(e));
    }
  }
  Notifier().OnError();
  Notifier().OnFinished();
}

void LoadFacebookAccountInfoCmd::OnResult(const std::optional<FacebookResult>& result) {
  auto process = std::make_shared<ProcessFacebookApiResponseCmd<FacebookAccountInfo>>(
      result, "LoadAccountInfo");
  bool loaded = false;
  // The handler below writes to a local variable by reference and the variable is read right after
  // Execute, so the handler has to run before Execute returns.
  process->SwitchNotifierToSyncMode();
  process->IfOk(
      [this, &loaded](core::WrapperOutputLogicCmd<std::optional<FacebookAccountInfo>>& cmd) {
        // A parsed reply without an account leaves loaded false, and the command ends as an error.
        if (!cmd.Output()) return;
        // Stored before OnOk, because UpdateFacebookAccountCmd reads the account from the service
        // in its handler.
        _service->UpdateAccount(*cmd.Output());
        loaded = true;
      });
  process->Execute();
  if (loaded) {
    Notifier().OnOk();
  } else {
    Notifier().OnError();
  }
  Notifier().OnFinished();
}

// RequestFacebookBusinessIdsCmd

void RequestFacebookBusinessIdsCmd::Start() {
  Notifier().OnStarting();
  std::shared_ptr<plugins::IFacebook> facebook = _service->Facebook();
  if (!facebook->IsLoggedIn()) {
    Notifier().OnError();
    Notifier().OnFinished();
    return;
  }
  auto self = shared_from_this();
  auto callback = _answer.Expect(
      CommandName(), self, [this](const auto& result) { OnResult(result); },
      [this] {
        FacebookCmdLog().Error(
            "RequestFacebookBusinessIdsCmd: Facebook did not answer the business ids in time");
        Notifier().OnError();
        Notifier().OnFinished();
      });
  try {
    facebook->GetAccountInfo(std::move(callback), {"ids_for_business"});
    return;
  } catch (...) {
    _answer.Cancel();
    auto e = std::current_exception();
    FacebookCmdLog().Error("Failed to load FB account info", e);
    // The command's failure, logged once here and not reported as an error of Execute.
    SetException(e);
  }
  Notifier().OnError();
  Notifier().OnFinished();
}

void RequestFacebookBusinessIdsCmd::OnResult(const std::optional<FacebookResult>& result) {
  // An absent error and an empty one are the same here; the output is the raw reply, unparsed.
  if (result && result->Error.value_or(std::string()).empty()) {
    SetOutput(result->RawResult.value_or(std::string()));
    Notifier().OnOk();
  } else {
    Notifier().OnError();
  }
  Notifier().OnFinished();
}

// UpdateFacebookAccountCmd

UpdateFacebookAccountCmd::UpdateFacebookAccountCmd(std::shared_ptr<UserSocialData> socialData)
    : WrapperLogicCmd("UpdateFacebookAccountCmd"), _socialData(std::move(socialData)) {
  // A record given by the caller is used as it is, and OnLoaded writes into that same object; only
  // a new one takes its social id from the current user.
  if (_socialData) return;
  _socialData = std::make_shared<UserSocialData>();
  core::Guard<ILoginModelReadonly> guard = _login->Read();
  const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
  if (user && user->Credentials) {
    _socialData->SocialId = AuthWrapper::CreateSocialId(user->Credentials->Id);
  }
}

void UpdateFacebookAccountCmd::Start() {
  Notifier().OnStarting();
  auto self = shared_from_this();
  auto load = std::make_shared<LoadFacebookAccountInfoCmd>();
  // The captured self keeps this command alive while the inner one runs.
  load->IfOk([this, self] { OnLoaded(); }).IfError([this, self] {
    Notifier().OnError();
    Notifier().OnFinished();
  });
  load->Execute();
}

// True only if the SDK is logged in with the same Facebook id that the current device user is
// bound to.
bool UpdateFacebookAccountCmd::IsConnected() const {
  std::shared_ptr<plugins::IFacebook> facebook = _service->Facebook();
  core::Guard<ILoginModelReadonly> guard = _login->Read();
  const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
  if (!user || !user->FacebookCredentials || !facebook->IsLoggedIn()) return false;
  return user->FacebookCredentials->UserId == facebook->UserId();
}

void UpdateFacebookAccountCmd::OnLoaded() {
  std::optional<FacebookAccountInfo> info = _service->AccountInfo();
  // Keeps the profile of some other Facebook account from being sent as this player's.
  if (!info || !IsConnected()) {
    Notifier().OnError();
    Notifier().OnFinished();
    return;
  }
  UserSocialData& data = *_socialData;
  data.FacebookId = std::to_string(info->Id);
  data.FullName = info->Name;
  // The default profile fields have no picture: the photo stays as it was.
  if (info->Picture && info->Picture->Data && info->Picture->Data->Url) {
    data.PhotoUrl = info->Picture->Data->Url;
  }
  data.Sex = info->Gender;
  data.ProfileUrl = info->LinkToProfile;
  data.FacebookEmail = info->Email;
  auto self = shared_from_this();
  auto send = std::make_shared<SetUserFullSocialDataCmd>(data);
  send->IfOk([this, self] { Notifier().OnOk(); })
      .IfError([this, self] { Notifier().OnError(); })
      .IfFinished([this, self] { Notifier().OnFinished(); });
  send->Execute();
}

// LoginAndConnectFacebookCmd

void LoginAndConnectFacebookCmd::Start() {
  // Set first, since Connect and End copy the current output and change single fields of it.
  SetOutput(Out());
  Notifier().OnStarting();
  auto self = shared_from_this();
  auto login = std::make_shared<FacebookLoginCmd>(false);
  login->IfOk([this, self] { OnLoggedIn(); })
      .IfError([this, self](core::WrapperOutputLogicCmd<std::string>& cmd) {
        OnLoginFailed(cmd.Output());
      });
  login->Execute();
}

void LoginAndConnectFacebookCmd::OnLoggedIn() {
  std::optional<std::string> boundId;
  {
    // The scope ends the read guard before Connect or End runs other code.
    core::Guard<ILoginModelReadonly> guard = _login->Read();
    const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
    if (user && user->FacebookCredentials) boundId = user->FacebookCredentials->UserId;
  }
  // With no bound id, or an empty one, the account is bound now. With "42" bound, a login as "42"
  // ends well without a request, and a login as "77" ends as an error.
  if (!boundId || boundId->empty()) {
    Connect();
  } else if (boundId == _service->Facebook()->UserId()) {
    End(ResultType::AlreadyBoundToThisId, true);
  } else {
    End(ResultType::AlreadyBoundToAnotherId, false);
  }
}

void LoginAndConnectFacebookCmd::OnLoginFailed(const std::string& loginError) {
  End(loginError.empty() ? ResultType::CanceledRequest : ResultType::ConnectionError, false);
}

void LoginAndConnectFacebookCmd::Connect() {
  auto self = shared_from_this();
  auto connect = std::make_shared<ConnectFacebookCmd>(std::nullopt, true);
  connect
      ->IfOk([this, self](ConnectFacebookCmd::AuthExtLogicCmd& cmd) {
        // The request can succeed and its reply still carry an error, which means the player has
        // to log in again.
        const auto& error = cmd.Output()->Value.Value.Error;
        if (error) {
          Out out = Output();
          // Stored before End, which keeps this field and sets only the result type.
          out.ConnectionError = error;
          SetOutput(out);
          End(ResultType::NeedsToRelogin, false);
        } else {
          End(ResultType::SuccessBound, true);
        }
      })
      .IfError([this, self] { End(ResultType::ConnectionError, false); });
  connect->Execute();
}

void LoginAndConnectFacebookCmd::End(ResultType type, bool ok) {
  Out out = Output();
  out.ResultType = type;
  // The output is complete before the notifier runs, so handlers can read the result type.
  SetOutput(out);
  if (ok) {
    Notifier().OnOk();
  } else {
    Notifier().OnError();
  }
  Notifier().OnFinished();
}

}  // namespace game
