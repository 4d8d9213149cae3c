/*
 * Exercises the crossing between C++ and Java in both directions with a scripted runtime in place
 * of a real Java side. Incoming calls arrive at a callback proxy that parses JSON into a record
 * and hands it to a handler. Outgoing calls register the message handler, query the network state
 * and fill a Java list. Most outgoing tests also count live handles, since each Java reference
 * taken must be given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json/record.h"
#include "logging/log.h"
#include "platform/engine/application.h"
#include "platform/java/java_runtime.h"
#include "plugins/android_utils/android_callback_handler.h"
#include "plugins/android_utils/engine_bridge.h"
#include "plugins/native_utils/native_utils.h"
#include "support/log_capture.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using platform::java::JavaArgs;
using test_support::LogCapture;
using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;

// The keys "c" and "n" are what the JSON text uses. A key that is absent leaves the member at its
// default, so "{}" yields 3 and no name.
struct CallbackRecord {
  int32_t Count = 3;
  std::optional<std::string> Name;

  JSON_RECORD(CallbackRecord, JF(Count, "c"), JF(Name, "n"));
};

// A null result from InvokeProxy stands for a handled call and a non-null one for a failure passed
// back to the caller. The handler runs before the call returns, which is why `delivered` can be
// read straight away.
TEST(AndroidCallbackHandlerTest, ReadsTheTextOnlyForAHandlerAndLogsEveryCall) {
  LogCapture logs;
  std::vector<CallbackRecord> delivered;
  AndroidCallbackHandler<CallbackRecord> handler(
      [&](const CallbackRecord& record) { delivered.push_back(record); });
  EXPECT_EQ(handler.InterfaceName(), "com.velmora.JavaHandler.CallbackJsonHandler");

  EXPECT_EQ(ScriptedJavaRuntime::InvokeProxy(handler, "onHandleResult", {std::string("{}")}),
            nullptr);
  EXPECT_EQ(ScriptedJavaRuntime::InvokeProxy(handler, "onHandleResult",
                                             {std::string(R"({"c":5,"n":"x"})")}),
            nullptr);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].Count, 3);  // defaults
  EXPECT_FALSE(delivered[0].Name);
  EXPECT_EQ(delivered[1].Count, 5);
  EXPECT_EQ(delivered[1].Name, "x");
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Debug,
                        "Get callback from Java. Type = [CallbackRecord]. Data = [{}]"));

  // A malformed text goes back to the Java side; without a handler it is not read at all.
  EXPECT_NE(ScriptedJavaRuntime::InvokeProxy(handler, "onHandleResult", {std::string("{")}),
            nullptr);
  // Without a handler the same malformed text succeeds, because parsing is skipped.
  AndroidCallbackHandler<CallbackRecord> silent(nullptr);
  EXPECT_EQ(ScriptedJavaRuntime::InvokeProxy(silent, "onHandleResult", {std::string("{")}),
            nullptr);
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Debug, "Data = [{]"));
  // The method name is checked even when there is no handler to call.
  EXPECT_NE(ScriptedJavaRuntime::InvokeProxy(silent, "onOther", {std::string("{}")}), nullptr);
}

// One handler object serves both threads. The test's own lock protects the vector, because the
// callback runs on whichever thread made the call.
TEST(AndroidCallbackHandlerTest, DeliversCallsFromTwoJavaThreadsAtOnce) {
  std::mutex lock;
  std::vector<int32_t> counts;
  AndroidCallbackHandler<CallbackRecord> handler([&](const CallbackRecord& record) {
    std::lock_guard guard(lock);
    counts.push_back(record.Count);
  });
  // ASSERT_EQ returns from the enclosing function on failure, which must therefore return void;
  // here it ends only this thread's loop.
  auto call = [&](int count) {
    for (int i = 0; i < 50; ++i) {
      const JavaArgs args{R"({"c":)" + std::to_string(count) + "}"};
      ASSERT_EQ(ScriptedJavaRuntime::InvokeProxy(handler, "onHandleResult", args), nullptr);
    }
  };
  std::thread first(call, 1);
  std::thread second(call, 2);
  first.join();
  second.join();
  // Both threads have been joined, so the vector can be read without the lock. Fifty of each
  // number means that no call was lost and no record was mixed up with the other thread's.
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), 50);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 2), 50);
}

// Without a Java side, initialization must do nothing rather than throw, so shared startup code
// can call it on every platform.
TEST(EngineBridgeTest, RegistersTheMessageHandlerOnlyWhereAJavaSideExists) {
  EXPECT_NO_THROW(EngineBridge::Initialize());  // the process's runtime has no Java side

  ScriptedJavaRuntime runtime;
  runtime.RegisterClass(EngineBridge::kClassName);
  // Makes the scripted runtime the current one for the rest of the scope. It is declared after the
  // runtime and so is destroyed before it.
  const platform::java::ScopedJavaRuntime installed(runtime);
  EngineBridge::Initialize();
  EXPECT_EQ(runtime.Calls(),
            (std::vector<RecordedJavaCall>{
                {EngineBridge::kClassName, "registerMessageHandler", {}, "", true}}));
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

// Only 0, 1 and 2 map to a named state. Any other number, negative ones included, gives Undefined
// instead of being cast into an enum value that has no name.
TEST(NativeUtilsTest, EngineStatePassesTheKnownValuesOnly) {
  const struct {
    int reachability;
    NetworkType expected;
  } cases[] = {{0, NetworkType::NotReachable},
               {1, NetworkType::ReachableViaCarrierDataNetwork},
               {2, NetworkType::ReachableViaLocalAreaNetwork},
               {3, NetworkType::Undefined},
               {7, NetworkType::Undefined},
               {-1, NetworkType::Undefined}};
  // The setting is shared by the whole process, so it is saved here and restored at the end. The
  // loop uses EXPECT, which carries on after a mismatch, so the restoring line is still reached.
  const int before = platform::engine::Application::InternetReachability();
  for (const auto& c : cases) {
    platform::engine::Application::SetInternetReachability(c.reachability);
    EXPECT_EQ(NativeUtils::EngineNetworkState(), c.expected) << c.reachability;
  }
  platform::engine::Application::SetInternetReachability(before);
}

TEST(NativeUtilsTest, NativeStateAsksTheNetworkClassWithTheActivityUnmapped) {
  EXPECT_EQ(NativeUtils::NativeNetworkState(), NetworkType::Undefined);  // no Java side

  ScriptedJavaRuntime runtime;
  runtime.RegisterClass("com.velmora.utils.Network");
  // The scripted answer 1 comes back as the carrier network, the same numbering as the engine's
  // state.
  runtime.Answer("nativeNetworkState", std::int32_t{1});
  const platform::java::ScopedJavaRuntime installed(runtime);
  EXPECT_EQ(NativeUtils::NativeNetworkState(), NetworkType::ReachableViaCarrierDataNetwork);
  const auto calls = runtime.CallsOf("nativeNetworkState");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, "com.velmora.utils.Network");
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"Object:currentActivity"});
  EXPECT_EQ(runtime.LiveHandles(), 0);

  // A Java exception is not turned into Undefined; it reaches the caller, and the handles taken
  // for the call are released while it unwinds.
  runtime.Fail("nativeNetworkState", "java.lang.SecurityException", "no permission");
  EXPECT_THROW((void)NativeUtils::NativeNetworkState(), platform::java::JavaException);
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST(JavaListTest, AddsEachItemThroughTheObjectOverload) {
  ScriptedJavaRuntime runtime;
  const platform::java::ScopedJavaRuntime installed(runtime);
  {
    const platform::java::JavaObject list =
        platform::java::NewJavaList({std::string("a"), platform::java::BoxedInt{2}});
    // The boxes and strings made for the items are released once added, which keeps a long list
    // from piling up handles.
    EXPECT_EQ(runtime.LiveHandles(), 1);  // only the list itself
  }
  const auto adds = runtime.CallsOf("add");
  ASSERT_EQ(adds.size(), 2u);
  // The signature is spelled out because ArrayList takes its element as Object; it has no add
  // overload declared for String or Integer.
  EXPECT_EQ(adds[0],
            (RecordedJavaCall{
                "java.util.ArrayList", "add", {"String:a"}, "(Ljava/lang/Object;)Z", false}));
  EXPECT_EQ(adds[1].arguments, std::vector<std::string>{"Integer:2"});
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

}  // namespace
}  // namespace plugins
