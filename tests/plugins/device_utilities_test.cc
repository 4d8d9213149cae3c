/*
 * Runs the link, rating, screen and clipboard helpers in two settings. Without a Java runtime, the
 * engine's Application and the console record what happened; with a ScriptedJavaRuntime installed,
 * the recorded Java calls are compared argument by argument. Application and the main thread guard
 * are process-wide, so the fixture resets them between tests. A test with a Java side registers
 * the class and installs the runtime before it calls a helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/screen.h"
#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"
#include "plugins/clipboard/clipboard.h"
#include "plugins/screen/screen_utils.h"
#include "support/console_errors.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;

using test_support::ConsoleErrors;

class DeviceUtilitiesTest : public ::testing::Test {
 protected:
  // Application is reset before as well as after each test, so an identifier or opened link left
  // by other code in the process can't reach the comparisons.
  DeviceUtilitiesTest() { platform::engine::Application::ResetForTesting(); }
  ~DeviceUtilitiesTest() override {
    platform::engine::Application::ResetForTesting();
    AndroidUtils::MainThreadJavaExtension::ResetForTests();
  }
};

TEST_F(DeviceUtilitiesTest, WithoutAJavaSideTheEngineServesAndTheClipboardCopiesNothing) {
  ConsoleErrors console;
  const auto clipboard = ClipboardManager::Create();
  ASSERT_TRUE(std::dynamic_pointer_cast<ClipboardEmpty>(clipboard));
  clipboard->Copy("text", "Copied");
  Utils::OpenUrl("");
  EXPECT_EQ(console.Errors(),
            (std::vector<std::string>{"You have used unrealized functionality",
                                      "Utils: try to open native browser with empty or null URL"}));
  EXPECT_TRUE(platform::engine::Application::OpenedUrls().empty());

  platform::engine::Application::SetIdentifier("com.velmora.game");
  Utils::OpenUrl("https://example.com/news");
  Utils::RateUs("any store id");
  Utils::RateUs("");
  EXPECT_EQ(
      platform::engine::Application::OpenedUrls(),
      (std::vector<std::string>{"https://example.com/news", "market://details?id=com.velmora.game",
                                "market://details?id=com.velmora.game"}));
}

TEST_F(DeviceUtilitiesTest, OnThePhoneTheUtilitiesCallTheProviderWithTheActivityOrContext) {
  ScriptedJavaRuntime runtime;
  runtime.RegisterClass(Utils::kUtilsProviderClassName);
  // Declared after the runtime, so it is destroyed first and the runtime is never installed after
  // its own end.
  const platform::java::ScopedJavaRuntime installed(runtime);
  ConsoleErrors console;
  // An empty address stops before Java is reached. It leaves one console error, which the last
  // expectation counts.
  Utils::OpenUrl("");
  EXPECT_TRUE(runtime.Calls().empty());
  Utils::OpenUrl("https://example.com");
  Utils::SetKeepScreenOnStatus(true);
  Utils::SetKeepScreenOnStatus(false);
  const std::string cls = Utils::kUtilsProviderClassName;
  EXPECT_EQ(runtime.CallsOf("openUrl"),
            (std::vector<RecordedJavaCall>{
                {cls,
                 "openUrl",
                 {"Object:getApplicationContext", "String:https://example.com"},
                 "",
                 true}}));
  // The flag selects the Java method and isn't passed as an argument. Both methods get the current
  // activity, whereas openUrl gets the application context.
  EXPECT_EQ(
      runtime.CallsOf("KeepScreenOn"),
      (std::vector<RecordedJavaCall>{{cls, "KeepScreenOn", {"Object:currentActivity"}, "", true}}));
  EXPECT_EQ(runtime.CallsOf("DisableKeepScreenOn"),
            (std::vector<RecordedJavaCall>{
                {cls, "DisableKeepScreenOn", {"Object:currentActivity"}, "", true}}));
  EXPECT_EQ(runtime.LiveHandles(), 0);
  EXPECT_EQ(console.Errors().size(), 1u);
}

TEST_F(DeviceUtilitiesTest, ThePhonesClipboardCopiesOnTheMainThreadOnly) {
  ScriptedJavaRuntime runtime;
  runtime.RegisterClass(ClipboardAndroid::kClassName);
  const platform::java::ScopedJavaRuntime installed(runtime);
  AndroidUtils::MainThreadJavaExtension::ResetForTests();
  // The thread that calls Initialize counts as the main one from here on, so the test's own thread
  // may copy and the std::thread below may not.
  AndroidUtils::MainThreadJavaExtension::Initialize();
  const auto clipboard = ClipboardManager::Create();
  ASSERT_TRUE(std::dynamic_pointer_cast<ClipboardAndroid>(clipboard));

  std::string failure;
  // The exception is caught inside the thread, because one leaving a thread's function ends the
  // process. The join comes before failure is read.
  std::thread([&] {
    try {
      clipboard->Copy("link", "Copied");
    } catch (const base::InvalidOperationException& e) {
      failure = e.Message();
    }
  }).join();
  EXPECT_EQ(failure, "CopyLink was called NOT from Main thread");
  EXPECT_TRUE(runtime.CallsOf("CopyLink").empty());

  clipboard->Copy("link", "Copied");
  EXPECT_EQ(
      runtime.CallsOf("CopyLink"),
      (std::vector<RecordedJavaCall>{{ClipboardAndroid::kClassName,
                                      "CopyLink",
                                      {"String:link", "String:Copied", "Object:currentActivity"},
                                      "",
                                      true}}));
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

}  // namespace
}  // namespace plugins
