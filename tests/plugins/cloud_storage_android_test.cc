/*
 * Runs the Android cloud storage wrapper against a scripted Java runtime that records calls and
 * counts handles still held. The fixture installs the runtime and initialises the main-thread
 * guard before a test builds its storage, because the constructor already calls Java. Tests then
 * script answers or a failure, compare the recorded calls, and expect no live handle afterwards.
 * Calls from a second thread show that the guard refuses them before Java is reached.
 */
#include "plugins/cloud_storage/cloud_storage_android.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;
using CloudTestGuard = AndroidUtils::MainThreadJavaExtension;

// The exception is caught inside the thread because one that leaves a thread function ends the
// process. The join comes before the return, so the message is complete when it is read.
std::string CloudFailureOffTheMainThread(const std::function<void()>& body) {
  std::string message = "<nothing thrown>";
  std::thread thread([&] {
    try {
      body();
    } catch (const base::InvalidOperationException& e) {
      message = e.Message();
    }
  });
  thread.join();
  return message;
}

class CloudStorageAndroidTest : public ::testing::Test {
 protected:
  // The guard's state is static and outlives a test, so it is reset before it is initialised here
  // and again in the destructor.
  CloudStorageAndroidTest() : _installed(runtime) {
    runtime.RegisterClass(CloudStorageAndroid::kClassName);
    CloudTestGuard::ResetForTests();
    CloudTestGuard::Initialize();
  }
  ~CloudStorageAndroidTest() override { CloudTestGuard::ResetForTests(); }

  ScriptedJavaRuntime runtime;

 private:
  // Declared after runtime, so it is installed once runtime exists and is removed before runtime
  // is destroyed.
  platform::java::ScopedJavaRuntime _installed;
};

TEST_F(CloudStorageAndroidTest, InitialisesWithTheApplicationContextAndReleasesEveryHandle) {
  CloudStorageAndroid storage;
  // The last value is true for calls on a class and false for the one on an object.
  const std::vector<RecordedJavaCall> expected{
      {platform::java::CurrentActivity::kPlayerClassName, "currentActivity", {}, "field", true},
      {"currentActivity", "getApplicationContext", {}, "", false},
      {CloudStorageAndroid::kClassName,
       "Initialization",
       {"Object:getApplicationContext"},
       "",
       true}};
  EXPECT_EQ(runtime.Calls(), expected);
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST_F(CloudStorageAndroidTest, EachOperationCallsItsJavaMethodWithBoxedNumbers) {
  CloudStorageAndroid storage;
  runtime.Answer("IsExist", true);
  runtime.Answer("GetString", std::string("text"));
  runtime.Answer("GetFloat", 1.5f);
  runtime.Answer("GetInt", std::int32_t{-4});
  // Construction has already recorded its own calls, so the comparison below starts from this
  // index.
  const size_t before = runtime.Calls().size();

  EXPECT_TRUE(storage.IsExist("k"));
  EXPECT_EQ(storage.GetString("k"), "text");
  EXPECT_EQ(storage.GetFloat("k"), 1.5f);
  EXPECT_EQ(storage.GetInt("k"), -4);
  storage.SetString("k", "v");
  storage.SetFloat("k", 2.5f);
  storage.SetInt("k", 7);
  storage.DeleteAll();
  storage.DeleteKey("k");
  storage.Save();

  const std::string cls = CloudStorageAndroid::kClassName;
  const std::vector<RecordedJavaCall> expected{
      {cls, "IsExist", {"String:k"}, "", true},
      {cls, "GetString", {"String:k"}, "", true},
      {cls, "GetFloat", {"String:k"}, "", true},
      {cls, "GetInt", {"String:k"}, "", true},
      {cls, "SetString", {"String:k", "String:v"}, "", true},
      {cls, "SetFloat", {"String:k", "Float:2.5"}, "", true},
      {cls, "SetInt", {"String:k", "Integer:7"}, "", true},
      {cls, "DeleteAll", {}, "", true},
      {cls, "DeleteKey", {"String:k"}, "", true},
      {cls, "Save", {}, "", true}};
  // One local copy, so that both iterators below belong to the same vector.
  const std::vector<RecordedJavaCall> calls = runtime.Calls();
  EXPECT_EQ(std::vector<RecordedJavaCall>(calls.begin() + static_cast<long>(before), calls.end()),
            expected);
  EXPECT_EQ(runtime.LiveHandles(), 0);

  // A Java exception must reach the caller as JavaException and still leave no handle behind.
  runtime.Fail("Save", "java.io.IOException", "disk full");
  EXPECT_THROW(storage.Save(), platform::java::JavaException);
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST_F(CloudStorageAndroidTest, OffTheMainThreadNothingReachesTheJavaClass) {
  EXPECT_EQ(CloudFailureOffTheMainThread([] { CloudStorageAndroid storage; }),
            "Initialization was called NOT from Main thread");
  CloudStorageAndroid storage;
  const size_t before = runtime.Calls().size();
  const std::string message = CloudFailureOffTheMainThread([&] { (void)storage.GetString("k"); });
  // The line number at the end changes with the source, so the text before it is compared and the
  // rest must parse as a positive number.
  const std::string head =
      "Method GetString must be called on Main Thread\r\n CloudStorageAndroid.GetString(), line ";
  ASSERT_EQ(message.substr(0, head.size()), head);
  EXPECT_GT(std::stoi(message.substr(head.size())), 0);
  EXPECT_EQ(runtime.Calls().size(), before);
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

}  // namespace
}  // namespace plugins
