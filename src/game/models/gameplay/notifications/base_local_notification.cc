#include "game/models/gameplay/notifications/base_local_notification.h"

#include "base/format.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LocalNotificationLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LocalNotification");
  return log;
}

}  // namespace

void BaseLocalNotification::Cancel() const {
  const core::Dep<core::IMainThreadEvents> mainThread =
      core::PullRequired<core::IMainThreadEvents>();
  const int32_t id = Id();
  const LocalNotificationTypeId type = TypeId();
  mainThread->Enqueue("LocalNotification.Cancel", [id, type] {
    const core::Dep<ILocalNotificationService> service =
        core::PullRequired<ILocalNotificationService>();
    service->Cancel(id);
    LocalNotificationLog().Info(base::Format("Local notification {0} canceled.", ToString(type)));
  });
}

}  // namespace game
