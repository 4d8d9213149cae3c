/*
 * Turns each notification call into a line of text, a verb followed by its JSON or id if it has
 * one, which Request checks for the main thread, logs and appends to a list that Requests hands
 * back.
 */
#include "plugins/notifications/local_notification_manager.h"

#include <utility>

#include "core/app/services.h"
#include "core/models/threads/main_thread_extensions.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& LocalNotificationManagerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LinuxLocalNotificationManager");
  return log;
}

}  // namespace

void LinuxLocalNotificationManager::Request(std::string line) {
  // Before the application has registered its main thread (the service's construction) there
  // is nothing to check against.
  if (const auto mainThread = core::Pull<core::IMainThread>().Get())
    core::CheckCurrent(*mainThread);
  // Logged before the move below, which leaves line with an unspecified value. The lock covers
  // just the list, so Requests may be read from another thread.
  LocalNotificationManagerLog().Info(line);
  std::lock_guard lock(_lock);
  _requests.push_back(std::move(line));
}

void LinuxLocalNotificationManager::Initialize() { Request("init"); }

void LinuxLocalNotificationManager::Schedule(const LocalNotification& notification) {
  Request("schedule " + json::ToJsonStr(notification));
}

// An empty batch still makes one request.
void LinuxLocalNotificationManager::Schedule(const std::vector<LocalNotification>& notifications) {
  Request("scheduleMultiple " + json::ToJsonStr(notifications));
}

void LinuxLocalNotificationManager::Cancel(int32_t id) { Request("cancel " + std::to_string(id)); }

void LinuxLocalNotificationManager::Clear() { Request("clear"); }

// Gives a copy made under the lock, so later requests do not change it.
std::vector<std::string> LinuxLocalNotificationManager::Requests() const {
  std::lock_guard lock(_lock);
  return _requests;
}

// Each call makes a separate manager with its own empty request list.
std::shared_ptr<ILocalNotificationManager> LocalNotificationManager::Create() {
  return std::make_shared<LinuxLocalNotificationManager>();
}

}  // namespace plugins
