/*
 * Checks the Android notification managers on a scripted Java runtime that records what they call.
 * The local manager turns each operation into one Java call and passes notifications as JSON text.
 * The push manager works in the other direction as well: messages sent by name to its receiver
 * object are parsed and handed to the handlers given to Initialize or to the subscribed events.
 * Initialize therefore has to run before a message is sent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "json/json_main.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/java/java_runtime.h"
#include "plugins/notifications/android_local_notification_manager.h"
#include "plugins/notifications/base_push_notification_manager.h"
#include "plugins/notifications/local_notification_button.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using logging::LoggingLevel;
using test_support::LogCapture;
using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;

// Everything but the id is fixed, so two calls with the same id serialise to the same text and the
// expected calls can be built from fresh objects.
LocalNotification PlannedPush(int32_t id) {
  LocalNotification push;
  push.Id = id;
  push.WithSound = true;
  push.Title = "T";
  push.DeltaSeconds = 60;
  return push;
}

TEST(AndroidLocalNotificationManagerTest, EachOperationCallsItsJavaMethodOnce) {
  ScriptedJavaRuntime runtime;
  runtime.RegisterClass(AndroidLocalNotificationManager::kClassName);
  // Installed before the manager is initialised, because Initialize already calls Java.
  const platform::java::ScopedJavaRuntime installed(runtime);
  AndroidLocalNotificationManager manager;
  manager.Initialize();
  // Marks the end of the calls made by Initialize, so that the comparison below starts with the
  // first schedule.
  const size_t afterInit = runtime.Calls().size();
  manager.Schedule(PlannedPush(1));
  // A list becomes a single scheduleMultiple call with one JSON array, not one schedule call for
  // each item.
  manager.Schedule(std::vector<LocalNotification>{PlannedPush(2), PlannedPush(3)});
  manager.Cancel(7);
  manager.Clear();

  const std::string cls = AndroidLocalNotificationManager::kClassName;
  EXPECT_EQ(
      runtime.CallsOf("init"),
      (std::vector<RecordedJavaCall>{{cls, "init", {"Object:getApplicationContext"}, "", true}}));
  const std::vector<RecordedJavaCall> expected{
      {cls, "schedule", {"String:" + json::ToJsonStr(PlannedPush(1))}, "", true},
      {cls,
       "scheduleMultiple",
       {"String:" +
        json::ToJsonStr(std::vector<LocalNotification>{PlannedPush(2), PlannedPush(3)})},
       "",
       true},
      {cls, "cancel", {"Integer:7"}, "", true},
      {cls, "clear", {}, "", true}};
  const auto calls = runtime.Calls();
  // Compares the complete rest of the journal, so an extra or repeated Java call fails as well as
  // a missing one.
  EXPECT_EQ(
      std::vector<RecordedJavaCall>(calls.begin() + static_cast<long>(afterInit), calls.end()),
      expected);
  // The expected texts come from the same serialiser as the actual ones, so this separately makes
  // sure that it writes a JSON object.
  EXPECT_EQ(json::ToJsonStr(PlannedPush(1)).front(), '{');
  // The application context fetched for init must have been released too.
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST(LocalNotificationButtonTest, KeysAndOptionValues) {
  LocalNotificationButton button;
  button.Title = "Open";
  button.Action = "deep";
  button.Option = NotificationButtonOptions::DismissNotification;
  // The option is written as its number, 1 for DismissNotification, and the keys keep this order.
  EXPECT_EQ(json::ToJsonStr(button), R"({"n":"Open","dl":"deep","o":1})");
}

class AndroidPushNotificationManagerTest : public platform::engine::test::EngineFixture {
 protected:
  AndroidPushNotificationManagerTest() : _installed(runtime) {
    runtime.RegisterClass(AndroidPushNotificationManager::kClassName);
  }

  // The text is empty by default, for messages that carry no content.
  void Send(const std::string& method, const std::string& text = {}) {
    host->SendMessage(BasePushNotificationManager::kReceiverName, method, text);
  }

  ScriptedJavaRuntime runtime;
  AndroidPushNotificationManager manager;
  std::vector<std::string> tokens;
  // Pushes received normally and those received in game go to separate lists, which shows which of
  // the two handlers was called.
  std::vector<int32_t> pushes;
  std::vector<int32_t> inGame;

  // Kept out of the constructor so that a test can first start a log capture or put a receiver
  // object in place.
  void InitializeRecording() {
    manager.Initialize([this](const std::string& token) { tokens.push_back(token); },
                       [this](const PushNotificationData& data) { pushes.push_back(data.TypeId); },
                       [this](const PushNotificationData& data) { inGame.push_back(data.TypeId); });
  }

 private:
  platform::java::ScopedJavaRuntime _installed;
};

// Seven messages are sent, but the two empty texts end as warnings, so each list below holds
// exactly one entry.
TEST_F(AndroidPushNotificationManagerTest, TheReceiverHandsOnItsFiveMessagesAndDropsEmptyTexts) {
  LogCapture logs;
  InitializeRecording();
  std::vector<NotificationPermissions> permissions;
  int launches = 0;
  manager.OnPermissionsUpdated().Subscribe(
      [&](NotificationPermissions p) { permissions.push_back(p); });
  manager.OnLaunchWithNotificationSettingsReceived().Subscribe([&] { ++launches; });

  Send("OnTokenReceivedCallback", "");
  Send("OnTokenReceivedCallback", "secret-token");
  // The value of "o" is itself JSON kept as a string; the handler gets the type id 3 from "t".
  Send("OnNotificationReceivedCallback", R"({"t":3,"o":"{}"})");
  Send("OnNotificationReceivedWhileInGameCallback", R"({"t":5})");
  Send("OnPermissionsFetchedCallback", "");
  // The number 2 under "p" arrives at the subscriber as Denied.
  Send("OnPermissionsFetchedCallback", R"({"p":2})");
  Send("OnLaunchWithNotificationSettingsCallback");

  EXPECT_EQ(tokens, std::vector<std::string>{"secret-token"});
  EXPECT_EQ(pushes, std::vector<int32_t>{3});
  EXPECT_EQ(inGame, std::vector<int32_t>{5});
  EXPECT_EQ(permissions, std::vector<NotificationPermissions>{NotificationPermissions::Denied});
  EXPECT_EQ(launches, 1);
  EXPECT_TRUE(logs.Find(LoggingLevel::Warn, "Received token is null or empty! Stop processing."));
  EXPECT_TRUE(logs.Find(LoggingLevel::Warn, "Received empty permission json! Stop processing."));
  EXPECT_TRUE(
      logs.Find(LoggingLevel::Warn, R"(Notification received with content: {"t":3,"o":"{}"})"));
  EXPECT_TRUE(logs.Find(LoggingLevel::Warn, R"(Notification received while in game with content)"));
  EXPECT_TRUE(logs.Find(LoggingLevel::Warn, R"(Notification permission received: {"p":2})"));
  // Push and permission texts are logged with their content, but the token must not appear in any
  // entry.
  for (const auto& entry : logs.Logs()) {
    EXPECT_EQ(entry.Message.find("secret-token"), std::string::npos) << entry.Message;
  }
}

// Covers an object that is never closed, an array where an object is needed, and a text cut off
// after its key. Each leaves an error naming its message, and no handler or event is called.
TEST_F(AndroidPushNotificationManagerTest, MalformedMessagesAreLoggedAndCallNothing) {
  LogCapture logs;
  InitializeRecording();
  int raised = 0;
  manager.OnPermissionsUpdated().Subscribe([&](NotificationPermissions) { ++raised; });
  Send("OnNotificationReceivedCallback", "{");
  Send("OnNotificationReceivedWhileInGameCallback", "[1]");
  Send("OnPermissionsFetchedCallback", "{\"p\":");
  EXPECT_TRUE(pushes.empty());
  EXPECT_TRUE(inGame.empty());
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(logs.Find(LoggingLevel::Error, "OnNotificationReceivedCallback"));
  EXPECT_TRUE(logs.Find(LoggingLevel::Error, "OnNotificationReceivedWhileInGameCallback"));
  EXPECT_TRUE(logs.Find(LoggingLevel::Error, "OnPermissionsFetchedCallback"));
}

TEST_F(AndroidPushNotificationManagerTest, ASecondInitializeKeepsTheFirstHandlersAndStartsAgain) {
  InitializeRecording();
  // Only the Java init is repeated; the handlers passed here, the two null ones included, are
  // dropped.
  manager.Initialize([](const std::string&) { FAIL() << "the second handlers replaced the first"; },
                     nullptr, nullptr);
  Send("OnTokenReceivedCallback", "t1");
  EXPECT_EQ(tokens, std::vector<std::string>{"t1"});
  const std::string cls = AndroidPushNotificationManager::kClassName;
  const RecordedJavaCall init{cls, "init", {"String:PushNotificationsPluginReceiver"}, "", true};
  // Both calls pass the same receiver name, which is where the Java side is to send its messages.
  EXPECT_EQ(runtime.CallsOf("init"), (std::vector<RecordedJavaCall>{init, init}));
  EXPECT_EQ(runtime.LiveHandles(), 0);

  runtime.Answer("isRegisteredForNotifications", true);
  EXPECT_TRUE(manager.IsRegisteredForNotifications());
  // Registration only writes a console message on Android, while the query above it is answered by
  // Java.
  manager.RegisterForNotifications();
  EXPECT_EQ(runtime.CallsOf("isRegisteredForNotifications").size(), 1u);
  EXPECT_FALSE(ConsoleWith("you don't need any registration for notification on Android").empty());
}

TEST_F(AndroidPushNotificationManagerTest, AnObjectOfTheReceiversNameWithAReceiverIsReused) {
  LogCapture logs;
  // Puts the object and its component in place before Initialize, which then adopts both and logs
  // one warning for each.
  auto object = host->CreateObject(BasePushNotificationManager::kReceiverName);
  host->AddObject(object);
  auto existing = object->AddComponent<PushNotificationsReceiver>();
  InitializeRecording();
  EXPECT_EQ(manager.Receiver(), existing);
  EXPECT_TRUE(logs.Find(LoggingLevel::Warn, "PushNotificationsPluginReceiver already exists"));
  EXPECT_TRUE(logs.Find(LoggingLevel::Warn, "PushNotificationsReceiver has already been created."));
  // Shows that the adopted receiver is really connected to the handlers.
  Send("OnTokenReceivedCallback", "t");
  EXPECT_EQ(tokens, std::vector<std::string>{"t"});
}

// Each thread adds and removes 200 subscriptions on the same event, so the event has to guard its
// own list.
TEST_F(AndroidPushNotificationManagerTest, EventsAreSubscribedAndUnsubscribedFromTwoThreadsAtOnce) {
  InitializeRecording();
  // Atomic because the subscribed actions may be called from any thread; they capture it by
  // reference, so it is declared before the threads.
  std::atomic<int> raised{0};
  auto churn = [&] {
    for (int i = 0; i < 200; ++i) {
      const auto id = manager.OnPermissionsUpdated().Subscribe(
          [&](NotificationPermissions) { raised.fetch_add(1); });
      manager.OnPermissionsUpdated().Unsubscribe(id);
    }
  };
  std::thread first(churn);
  std::thread second(churn);
  // Both threads must have ended before the event is raised, or a subscription still alive could
  // be counted.
  first.join();
  second.join();
  Send("OnPermissionsFetchedCallback", R"({"p":1})");
  EXPECT_EQ(raised.load(), 0);  // every subscription was removed again
}

}  // namespace
}  // namespace plugins
