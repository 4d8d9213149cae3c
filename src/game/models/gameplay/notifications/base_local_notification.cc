/*
 * Keeps one process-wide list of push flags and withdraws planned pushes on the main thread.
 * Setting and listing flags share a registry that is built on first use with five base flags
 * already in it, so a caller's flag comes after them and cannot repeat them. Cancelling does not
 * touch that registry; it only queues a task, so the push may still be planned when the call
 * returns.
 */
#include "game/models/gameplay/notifications/base_local_notification.h"

#include <algorithm>
#include <mutex>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LocalNotificationLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LocalNotification");
  return log;
}

struct LocalNotificationFlagRegistry {
  std::mutex lock;  // guards flags
  std::vector<int32_t> flags;

  int32_t Add(int32_t flag) {
    // Only bits above the low 18 may be set: 33554432 (bit 25) passes, 33554433 also has bit 0 and
    // throws.
    if ((flag & LocalNotificationFlags::IdMask) != 0) {
      throw base::InvalidOperationException("Mask changed the flag.");
    }
    std::lock_guard guard(lock);
    // Whole values are compared, not bits: 805306368 is accepted beside 268435456 though both have
    // bit 28.
    if (std::find(flags.begin(), flags.end(), flag) != flags.end()) {
      throw base::InvalidOperationException("Flag has already been added.");
    }
    flags.push_back(flag);
    return flag;
  }
};

// Set up once, safely against two threads using the flags first at the same time.
LocalNotificationFlagRegistry& LocalNotificationFlagsSetUp() {
  static LocalNotificationFlagRegistry& registry = []() -> LocalNotificationFlagRegistry& {
    static LocalNotificationFlagRegistry made;
    made.Add(LocalNotificationFlags::CustomFlag);
    made.Add(LocalNotificationFlags::CraftingFinished);
    made.Add(LocalNotificationFlags::CraftingFinishedReminder);
    made.Add(LocalNotificationFlags::LoyaltyRewardAvailable);
    made.Add(LocalNotificationFlags::LoyaltyRewardAvailableReminder);
    return made;
  }();
  return registry;
}

}  // namespace

int32_t LocalNotificationFlags::Set(int32_t flag) {
  return LocalNotificationFlagsSetUp().Add(flag);
}

std::vector<int32_t> LocalNotificationFlags::Flags() {
  LocalNotificationFlagRegistry& registry = LocalNotificationFlagsSetUp();
  std::lock_guard guard(registry.lock);
  // The copy is made before the guard unlocks, so the caller reads it without the lock.
  return registry.flags;
}

void BaseLocalNotification::Cancel() const {
  const core::Dep<core::IMainThreadEvents> mainThread =
      core::PullRequired<core::IMainThreadEvents>();
  const int32_t id = Id();
  const LocalNotificationTypeId type = TypeId();
  // Captures copies rather than `this`, so the task stays valid if the push is destroyed first.
  mainThread->Enqueue("LocalNotification.Cancel", [id, type] {
    const core::Dep<ILocalNotificationService> service =
        core::PullRequired<ILocalNotificationService>();
    service->Cancel(id);
    LocalNotificationLog().Info(base::Format("Local notification {0} canceled.", ToString(type)));
  });
}

}  // namespace game
