/*
 * Keeps the last loaded profile beside the Facebook plugin and runs the account's refresh as a
 * chain of main-thread commands. A social-data update that ends ok starts the load of the business
 * ids, and a load that ends ok sends their text to the game server. Queued work and command
 * callbacks hold the service weakly, so a step that finds it destroyed does nothing.
 */
#include "game/models/login/facebook/service/facebook_service.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "core/models/threads/main_thread_extensions.h"
#include "game/models/login/facebook/commands/facebook_server_cmds.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& FacebookServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FacebookService");
  return log;
}

}  // namespace

FacebookService::FacebookService() : FacebookService(plugins::FacebookManager::Create()) {}

FacebookService::FacebookService(std::shared_ptr<plugins::IFacebook> facebook)
    : _facebook(std::move(facebook)) {}

void FacebookService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThread);
  services.PullRequired(_mainThreadEvents);
}

// The plugin's start is not waited for.
base::Task FacebookService::OnInitialize() {
  if (!_facebook->IsInitialized()) {
    // Held weakly because the plugin itself receives this callback: a strong pointer stored there
    // would keep the plugin alive through itself.
    std::weak_ptr<plugins::IFacebook> facebook = _facebook;
    _facebook->Init([facebook] {
      if (auto plugin = facebook.lock()) plugin->ActivateApp();
    });
  }
  return base::Task::Completed();
}

// Also throws when the main-thread service has not been pulled yet, so the profile methods that
// call it cannot be used before initialisation.
void FacebookService::CheckMainThread() const {
  auto mainThread = _mainThread.Get();
  if (!mainThread) throw base::InvalidOperationException("FacebookService is not initialized");
  core::CheckCurrent(*mainThread);
}

core::IMainThreadEvents& FacebookService::Events() const {
  auto events = _mainThreadEvents.Get();
  if (!events) throw base::InvalidOperationException("FacebookService is not initialized");
  return *events;
}

std::optional<FacebookAccountInfo> FacebookService::AccountInfo() const {
  CheckMainThread();
  return _accountInfo;
}

// Asks the plugin afresh on each call and never reads the stored profile, so it has no main-thread
// check and works before a profile is loaded.
std::optional<FacebookCredentials> FacebookService::CreateCredentials() const {
  if (!_facebook->IsLoggedIn()) return std::nullopt;
  FacebookCredentials credentials;
  credentials.AccessToken = _facebook->Token();
  credentials.UserId = _facebook->UserId();
  return credentials;
}

void FacebookService::Clear() {
  CheckMainThread();
  _accountInfo.reset();
}

void FacebookService::UpdateAccount(FacebookAccountInfo info) {
  CheckMainThread();
  _accountInfo = std::move(info);
}

void FacebookService::SetPermissions(const std::optional<FacebookPermissions>& permissions) {
  CheckMainThread();
  if (!permissions) return;
  // The profile made here has Id 0 and no name until UpdateAccount replaces it, so a present
  // AccountInfo does not prove that a profile was loaded.
  if (!_accountInfo) _accountInfo.emplace();
  _accountInfo->Permissions = permissions;
}

void FacebookService::UpdateFacebookSocialData(std::shared_ptr<UserSocialData> data) {
  // shared_from_this needs the service to be owned by a shared_ptr; otherwise it throws
  // std::bad_weak_ptr.
  std::weak_ptr<FacebookService> weak =
      std::static_pointer_cast<FacebookService>(shared_from_this());
  // The record is shared, not copied: the command changes the caller's own object, after this
  // method has returned.
  Events().Enqueue("FBUpdate", [weak, data = std::move(data)] {
    auto self = weak.lock();
    if (!self) return;
    auto cmd = std::make_shared<UpdateFacebookAccountCmd>(data);
    // The service is locked again here, as it may have gone while the command waited for its
    // Facebook answer, by default up to 60000 ms.
    cmd->IfOk([weak] {
      if (auto service = weak.lock()) service->TryLoadBusinessId();
    });
    cmd->Execute();
  });
}

void FacebookService::TryLoadBusinessId() {
  std::weak_ptr<FacebookService> weak =
      std::static_pointer_cast<FacebookService>(shared_from_this());
  Events().Enqueue("FBLoadBusinessIds", [weak] {
    auto self = weak.lock();
    if (!self) return;
    auto cmd = std::make_shared<RequestFacebookBusinessIdsCmd>();
    cmd->IfOk([weak](core::WrapperOutputLogicCmd<std::string>& request) {
      if (auto service = weak.lock()) {
        // The callback receives the base type; the cast holds because this handler is attached
        // only to the command created above.
        service->SendBusinessIds(static_cast<RequestFacebookBusinessIdsCmd&>(request));
      }
    });
    cmd->Execute();
  });
}

void FacebookService::SendBusinessIds(const RequestFacebookBusinessIdsCmd& cmd) {
  // Runs inside the request's ok callback, so a failure to create or start the send is logged here
  // rather than thrown into that command.
  logging::CatchAndLog(
      FacebookServiceLog(),
      [&] { std::make_shared<SetFacebookBusinessIdsCmd>(cmd.Output())->Execute(); },
      "Business ids not sent");
}

}  // namespace game
