/*
 * Token arrival and authentication can happen in either order and on different threads, so each
 * records its own half and then calls TrySetToken, which does nothing until both halves are there.
 * Whichever comes second performs the send, and an atomic claim keeps a tie from sending twice.
 * Incoming pushes take a separate path: they are logged, and one kind also marks a support ticket
 * as unread in the login model. Services must be pulled before a send can go through.
 */
#include "game/view_models/modules/notifications/push/push_notification_service.h"

#include <utility>

#include "base/dictionary.h"
#include "base/type_name.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/commands/set_device_token_cmd.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The function-local static makes the lookup happen on first use, and C++ guarantees that this
// initialisation is thread-safe, which matters for callbacks from platform threads.
logging::ILog& PushNotificationServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PushNotificationService");
  return log;
}

constexpr int32_t kHelpDeskReplyPushType = 3;

// A platform callback's failure is logged, never thrown back into the platform.
template <class F>
void GuardPlatformCallback(std::string_view name, F&& body) {
  try {
    body();
  } catch (...) {
    // std::current_exception is meaningful only inside the handler, so the description is built
    // here.
    PushNotificationServiceLog().Error(
        std::string(name) + " failed: " + base::DescribeException(std::current_exception()));
  }
}

}  // namespace

PushNotificationService::PushNotificationService()
    : PushNotificationService(plugins::PushNotifications::Create()) {}

PushNotificationService::PushNotificationService(
    std::shared_ptr<plugins::IPushNotificationManager> manager)
    : _manager(std::move(manager)) {
  if (!_manager) {
    PushNotificationServiceLog().Warn(
        "PushNotificationManager can't be initialized. Current platform isn't supported");
    // _manager stays null from here on, so the methods that use it test it first; registration
    // then does nothing and reports false.
    return;
  }
  // Done in the constructor body, when all members already exist, because a callback may use them
  // as soon as it is handed over.
  _manager->Initialize(
      [this](const std::string& token) { OnTokenReceived(token); },
      [this](const plugins::PushNotificationData& data) { OnNotificationReceived(data); },
      [this](const plugins::PushNotificationData& data) { NotificationReceivedWhileInGame(data); });
  PushNotificationServiceLog().Debug("PushNotificationManager initialized successfully");
}

void PushNotificationService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
  services.PullRequired(_deviceService);
  services.Pull(_support);
  services.PullRequired(_loginModel);
}

std::optional<std::string> PushNotificationService::Token() const {
  // Returns a copy made under the lock; a reference would let the caller read the string while
  // another thread replaces it.
  std::lock_guard lock(_tokenLock);
  return _token;
}

void PushNotificationService::OnSuccessfullyAuthenticated() {
  // The flag must be set before the attempt. If the token were checked first, a token arriving in
  // between could see no authentication and neither side would send.
  _authenticated = true;
  TrySetToken();
}

void PushNotificationService::RegisterForNotifications() {
  if (_manager) _manager->RegisterForNotifications();
}

bool PushNotificationService::IsRegisteredForNotifications() const {
  return _manager && _manager->IsRegisteredForNotifications();
}

void PushNotificationService::OnTokenReceived(const std::string& token) {
  GuardPlatformCallback("OnTokenReceived", [&] {
    {
      // The inner scope releases the lock before TrySetToken, which takes the same non-recursive
      // mutex again through Token().
      std::lock_guard lock(_tokenLock);
      _token = token;
    }
    TrySetToken();
  });
}

void PushNotificationService::TrySetToken() {
  const std::optional<std::string> token = Token();
  if (!_authenticated || !token) return;
  // Between two starts nothing can be sent; the next authentication tries again.
  const auto mainThreadEvents = _mainThreadEvents.Get();
  const auto deviceService = _deviceService.Get();
  if (!mainThreadEvents || !deviceService) return;
  int expected = 0;
  // Moves _sent from 0 to 1 for one caller; a second one finds 1 and returns. The early returns
  // above come before this claim, so an attempt made too soon does not use it up. A token that
  // arrives later is still stored, but not sent.
  if (!_sent.compare_exchange_strong(expected, 1)) return;
  std::make_shared<SetDeviceTokenCmd>(*token)->Execute();
  const std::optional<std::string> locale = deviceService->DeviceLocale();
  std::shared_ptr<ISupportService> support = _support.Get();
  // The lambda may run after this method has returned, so it owns copies of what it needs and does
  // not capture this.
  mainThreadEvents->DispatchOrEnqueue("SetToken", [support, token = *token, locale] {
    if (support) {
      support->SetToken(token, locale);
    } else {
      PushNotificationServiceLog().Debug("ISupportService not registered: skipped");
    }
  });
}

void PushNotificationService::OnNotificationReceived(const plugins::PushNotificationData& data) {
  GuardPlatformCallback("OnNotificationReceived", [&] {
    PushNotificationServiceLog().WarnFormat("Push received = {0}", json::ToJsonStr(data));
  });
}

void PushNotificationService::NotificationReceivedWhileInGame(
    const plugins::PushNotificationData& data) {
  GuardPlatformCallback("NotificationReceivedWhileInGame", [&] {
    PushNotificationServiceLog().WarnFormat("Push received while in game= {0}",
                                            json::ToJsonStr(data));
    if (data.TypeId != kHelpDeskReplyPushType) return;
    // Malformed JSON throws here, and the surrounding guard turns that into a log entry.
    const std::optional<std::string> ticketId = TicketIdOf(data);
    if (!ticketId || ticketId->empty()) return;
    // Released on the way out, also when the call throws.
    core::Guard<ILoginModel> guard = _loginModel->ReadOrUseCurrent();
    guard.Model()->Support().MarkTicketAsUnread(*ticketId);
  });
}

std::optional<std::string> PushNotificationService::TicketIdOf(
    const plugins::PushNotificationData& data) {
  if (!data.SerializedObject) return std::nullopt;
  using Values = base::Dictionary<std::string, std::optional<std::string>>;
  const std::optional<Values> values = json::FromJsonStr<Values>(*data.SerializedObject);
  if (!values) return std::nullopt;
  // The order sets the priority, and an empty text counts as missing: {"ti":"7","i":"42"} gives
  // "7", while {"ti":"","i":"42"} gives "42".
  for (const char* key : {"ti", "i"}) {
    auto found = values->find(key);
    if (found != values->end() && found->second && !found->second->empty()) return found->second;
  }
  return std::nullopt;
}

}  // namespace game
