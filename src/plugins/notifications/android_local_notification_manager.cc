/*
 * Turns each notification request into one static call on the Java class named by kClassName, with
 * notifications passed as JSON text. The object keeps no state: the class wrapper is made anew for
 * every call.
 */
#include "plugins/notifications/android_local_notification_manager.h"

#include <string>

#include "json/json_main.h"
#include "platform/java/java_runtime.h"

namespace plugins {

void AndroidLocalNotificationManager::Initialize() {
  const platform::java::CurrentActivity activity;
  // The application context lives as long as the process, while an activity can be destroyed and
  // recreated.
  const platform::java::JavaObject context = activity.ApplicationContext();
  const platform::java::JavaClass api(kClassName);
  api.CallStatic("init", platform::java::ArgsOf(context.Arg()));
}

void AndroidLocalNotificationManager::Schedule(const LocalNotification& notification) {
  const platform::java::JavaClass api(kClassName);
  api.CallStatic("schedule", platform::java::ArgsOf(json::ToJsonStr(notification)));
}

void AndroidLocalNotificationManager::Schedule(
    const std::vector<LocalNotification>& notifications) {
  const platform::java::JavaClass api(kClassName);
  api.CallStatic("scheduleMultiple", platform::java::ArgsOf(json::ToJsonStr(notifications)));
}

void AndroidLocalNotificationManager::Cancel(int32_t id) {
  const platform::java::JavaClass api(kClassName);
  // The id goes as an object, not as a primitive int.
  api.CallStatic("cancel", platform::java::ArgsOf(platform::java::BoxedInt{id}));
}

void AndroidLocalNotificationManager::Clear() {
  const platform::java::JavaClass api(kClassName);
  api.CallStatic("clear");
}

}  // namespace plugins
