/*
 * Covers the native dialog plugins from the show call to the user's answer. A show call passes the
 * box to the platform and gets an integer id back; the answer arrives later as a text message to a
 * named engine object, and its kind and id select the stored action. The first fixture replaces
 * the platform calls with a journal and listed ids, while the second runs the Android plugin on a
 * scripted Java runtime and compares the recorded calls. Initialize has to come before any answer,
 * because it makes or finds the receiver object that the messages are addressed to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "logging/log.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/java/java_runtime.h"
#include "plugins/native_dialogs/android_native_dialogs_plugin.h"
#include "plugins/native_dialogs/native_dialogs_plugin_base.h"
#include "plugins/native_dialogs/native_dialogs_receiver.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/console_errors.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using logging::LoggingLevel;
using test_support::LogCapture;
using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// A platform that answers each box call with the next id of its list and notes the calls.
class ListedIdsPlugin final : public NativeDialogsPluginBase {
 public:
  // Goes through a flag so that a test can take the platform away before Initialize; the base then
  // makes no receiver and reaches none of the hooks below.
  bool HasDialogsPlatform() const override { return platformPresent; }

  bool platformPresent = true;
  // The list must never be empty, because Next reads its front. The last id stays: {1, 2, 3} gives
  // 1, 2, 3 and then 3 again, and the default {7} gives 7 to every box.
  std::vector<int32_t> ids{7};
  // Holds the hooks in call order, OnInitialize included, so comparing the whole list also proves
  // that nothing else reached the platform.
  Strings calls;

 protected:
  void OnInitialize() override { calls.push_back("OnInitialize"); }
  void CallHideProgressDialog() override { calls.push_back("Hide"); }
  int32_t CallShowMessageBox(const std::string& caption, const std::string&, const Strings&,
                             bool) override {
    return Next("MessageBox " + caption);
  }
  int32_t CallShowPromptMessageBox(const std::string&, const std::string&,
                                   const std::string& prompt, const Strings&, bool) override {
    return Next("Prompt " + prompt);
  }
  // Only the prompt is noted, so a box shown without one leaves "SecurePrompt " with its trailing
  // space in the journal.
  int32_t CallShowSecurePromptMessageBox(const std::string&, const std::string&,
                                         const std::string& prompt, const Strings&, bool) override {
    return Next("SecurePrompt " + prompt);
  }
  int32_t CallShowLoginPasswordMessageBox(const std::string&, const std::string&,
                                          const std::string& login, const std::string& password,
                                          const Strings&, bool) override {
    return Next("LoginPassword " + login + " " + password);
  }
  // Returns no id: a progress dialog has no action waiting for an answer.
  void CallShowProgressDialog(const std::string& caption, const std::string&, bool, bool) override {
    calls.push_back("Progress " + caption);
  }

 private:
  // Notes the call before choosing the id, and drops the front id only while another one follows
  // it.
  int32_t Next(std::string call) {
    calls.push_back(std::move(call));
    const int32_t id = ids.front();
    if (ids.size() > 1) ids.erase(ids.begin());
    return id;
  }
};

class NativeDialogsTest : public platform::engine::test::EngineFixture {
 protected:
  // The text is split by line breaks into the kind, the id, the button and then any values, as in
  // "MessageBox\n7\nOK". The message finds its object by name, so it needs an initialised plugin.
  void Reply(const std::string& text) {
    host->SendMessage(NativeDialogsPluginBase::kReceiverName, "MessageBoxButtonClicked", text);
  }
  // Every box shown this way writes to the same list, so a test that must tell two boxes apart
  // gives one of them a list of its own.
  void ShowBox(const Strings& buttons) {
    plugin.ShowMessageBox("Caption", "Message", buttons, false,
                          [this](const std::string& button) { clicked.push_back(button); });
  }

  ListedIdsPlugin plugin;
  Strings clicked;
  LogCapture logs;
  // Tests compare the collected lines as a whole, so one more warning than expected fails them.
  test_support::ConsoleMessages console{platform::engine::ConsoleMessageType::Warning};
};

// The first matching reply uses the action up. The same text sent again finds nothing under id 7
// and ends as a warning, with the click list unchanged.
TEST_F(NativeDialogsTest, AReplyCallsItsBoxsActionOnceAndASecondIsNotFound) {
  plugin.Initialize();
  ShowBox({"OK"});
  Reply("Other\n7\nOK");  // another kind: ignored
  EXPECT_THAT(clicked, IsEmpty());
  // Still finds the action, which shows that the reply of another kind did not consume it although
  // it carried the same id.
  Reply("MessageBox\n7\nOK");
  EXPECT_THAT(clicked, ElementsAre("OK"));
  Reply("MessageBox\n7\nOK");
  EXPECT_THAT(clicked, ElementsAre("OK"));
  EXPECT_THAT(console.Lines(), ElementsAre("NativeDialogs: Action with id 7 was not found"));
  EXPECT_THAT(plugin.calls, ElementsAre("OnInitialize", "MessageBox Caption"));
}

// The replies come in the reverse order of the show calls, so only the kind and id, not the order,
// can lead each one to its action.
TEST_F(NativeDialogsTest, EachKindReceivesItsValues) {
  plugin.ids = {1, 2, 3};
  plugin.Initialize();
  Strings got;
  plugin.ShowPromptMessageBox(
      "c", "m", "name?", {"OK"}, true,
      [&](const std::string& b, const std::string& t) { got.push_back(b + "|" + t); });
  plugin.ShowSecurePromptMessageBox(
      "c", "m", {"OK"}, true,
      [&](const std::string& b, const std::string& t) { got.push_back(b + "|" + t); });
  plugin.ShowLoginPasswordMessageBox(
      "c", "m", "me", "", {"Go", "Cancel"}, true,
      [&](const std::string& b, const std::string& l, const std::string& p) {
        got.push_back(b + "|" + l + "|" + p);
      });
  // Five lines: kind, id, button, login and password, which the action joins to "Go|me|secret".
  Reply("LoginPasswordMessageBox\n3\nGo\nme\nsecret");
  Reply("SecurePromptMessageBox\n2\nOK\n1234");
  Reply("PromptMessageBox\n1\nOK\nVel");
  EXPECT_THAT(got, ElementsAre("Go|me|secret", "OK|1234", "OK|Vel"));
  // The trailing spaces come from the missing prompt and from the empty password.
  EXPECT_THAT(plugin.calls,
              ElementsAre("OnInitialize", "Prompt name?", "SecurePrompt ", "LoginPassword me "));
}

// Takes the counts just outside both ends of the range, 0 and 4.
TEST_F(NativeDialogsTest, WrongButtonCountsShowNothing) {
  plugin.Initialize();
  for (const Strings& buttons : {Strings{}, Strings{"1", "2", "3", "4"}}) {
    // Cleared in each round so that the count of one error belongs to this button list alone.
    logs.Clear();
    ShowBox(buttons);
    EXPECT_EQ(logs.Count(LoggingLevel::Error), 1u);
    EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Buttons count should be from 1 to 3"));
  }
  EXPECT_THAT(plugin.calls, ElementsAre("OnInitialize"));
  // 7 is the id the platform would have given, so a click here would mean that an action was
  // stored for a box that was refused.
  Reply("MessageBox\n7\nOK");
  EXPECT_THAT(clicked, IsEmpty());
}

TEST_F(NativeDialogsTest, WithoutADialogsPlatformOnlyTheWarningIsLogged) {
  plugin.platformPresent = false;
  plugin.Initialize();
  EXPECT_THAT(console.Lines(),
              ElementsAre("Due to platform specific NativeDialogsPluginManager was designed to run "
                          "only on iOS/Android device. Plugin function call has no effect on other "
                          "platforms."));
  EXPECT_EQ(plugin.Receiver(), nullptr);
  EXPECT_EQ(host->FindObject(NativeDialogsPluginBase::kReceiverName), nullptr);
  // Show and hide calls stay harmless without a platform: the journal remains empty, even of
  // OnInitialize.
  ShowBox({"OK"});
  plugin.ShowProgressDialog("Wait", "", false, false);
  plugin.HideProgressDialog();
  EXPECT_THAT(plugin.calls, IsEmpty());
  EXPECT_FALSE(NativeDialogsPluginBase::IsMobileRuntime());  // the host is Linux
}

// The id list holds only 7, so both boxes get the same id. The later action takes the place of the
// earlier one, and replies that can't be read leave it waiting.
TEST_F(NativeDialogsTest, AReusedIdReplacesTheStaleActionAndBadRepliesAreIgnored) {
  plugin.Initialize();
  Strings first;
  // Writes to its own list, so that a call of the replaced action can't pass for one of the new
  // action.
  plugin.ShowMessageBox("a", "m", {"OK"}, false, [&](const std::string& b) { first.push_back(b); });
  ShowBox({"OK"});  // the platform gives 7 again
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "the action with id 7 was replaced"));
  // In order: no button line, an id that is no number, an empty id, a login reply without its
  // password line, and a kind with nothing after it.
  for (const char* bad : {"MessageBox\n7", "MessageBox\nseven\nOK", "MessageBox\n\nOK",
                          "LoginPasswordMessageBox\n7\nGo\nme", "MessageBox"}) {
    Reply(bad);
  }
  // Four of the five texts name MessageBox and one names LoginPasswordMessageBox; each is logged
  // under its own kind.
  EXPECT_EQ(logs.CountStartingWith("NativeDialogs: a MessageBox reply"), 4u);
  EXPECT_EQ(logs.CountStartingWith("NativeDialogs: a LoginPasswordMessageBox reply"), 1u);
  // The action under 7 is still there, because a bad reply is turned away before it can use the
  // action up.
  Reply("MessageBox\n7\nOK");
  EXPECT_THAT(first, IsEmpty());
  EXPECT_THAT(clicked, ElementsAre("OK"));
}

TEST_F(NativeDialogsTest, TheReceiverIsMadeOnceKeptAcrossScenesOrReusedWithTwoErrors) {
  plugin.Initialize();
  // The second call runs the OnInitialize hook again but keeps the receiver, and it logs no error,
  // unlike the second plugin further down.
  plugin.Initialize();
  const auto object = host->FindObject(NativeDialogsPluginBase::kReceiverName);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<NativeDialogsReceiver>(), plugin.Receiver());
  const auto kept = host->Objects();
  EXPECT_NE(std::find(kept.begin(), kept.end(), object), kept.end());  // survives scene loads
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0u);
  EXPECT_THAT(plugin.calls, ElementsAre("OnInitialize", "OnInitialize"));

  // Another plugin finds the named object and its component already there, takes both over and
  // logs one error for each.
  ListedIdsPlugin second;
  second.Initialize();
  EXPECT_EQ(second.Receiver(), plugin.Receiver());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "NativeDialogsPluginReceiver is already in the scene: it is used"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "NativeDialogsPluginReceiver already carries a NativeDialogsReceiver"));
}

TEST_F(NativeDialogsTest, TheScriptedPlatformAnswersThroughTheReceiverAtTheNextFrame) {
  ScriptedNativeDialogsPlugin scripted;
  scripted.Initialize();
  // The answer is queued before the box is shown and is then used by the next box.
  scripted.Answer("Privacy policy");
  scripted.ShowMessageBox("User agreement", "To play, please accept.", {"Accept", "Privacy policy"},
                          false, [this](const std::string& button) { clicked.push_back(button); });
  EXPECT_THAT(clicked, IsEmpty());  // not inside the show call
  // The answer waits in the main thread queue, and draining it stands for the next frame.
  platform::engine::MainThreadQueue::Shared().Drain();
  EXPECT_THAT(clicked, ElementsAre("Privacy policy"));
  ASSERT_EQ(scripted.Shown().size(), 1u);
  EXPECT_EQ(scripted.Shown()[0].Buttons, (Strings{"Accept", "Privacy policy"}));

  // A box nobody answers keeps waiting.
  scripted.ShowMessageBox("c", "m", {"OK"}, false,
                          [this](const std::string& button) { clicked.push_back(button); });
  // The only queued answer was used by the first box, so this drain adds no click and the count
  // stays at 1.
  platform::engine::MainThreadQueue::Shared().Drain();
  EXPECT_EQ(clicked.size(), 1u);
}

// --- The phone's form ---

class AndroidNativeDialogsTest : public platform::engine::test::EngineFixture {
 protected:
  // The Java classes are registered before a test calls Initialize, which makes its two Java
  // objects from them.
  AndroidNativeDialogsTest() : _installed(runtime) {
    runtime.RegisterClass(AndroidNativeDialogsPlugin::kHelperClassName);
    runtime.RegisterClass(AndroidNativeDialogsPlugin::kPluginClassName);
  }

  ScriptedJavaRuntime runtime;
  AndroidNativeDialogsPlugin plugin;

 private:
  // Declared last, so it is built after the runtime and destroyed first. The runtime is the first
  // of the three members and outlives both the installation and the plugin.
  platform::java::ScopedJavaRuntime _installed;
};

TEST_F(AndroidNativeDialogsTest, EachBoxCallTakesItsSixArgumentsAndReturnsTheId) {
  plugin.Initialize();
  // The scripted return value becomes the box's id, which the reply at the end of the test uses.
  runtime.Answer("messageBox", int32_t{4});
  runtime.Answer("showLoginPasswordMessageBox", int32_t{5});
  Strings clicked;
  plugin.ShowMessageBox("Caption", "Message", {"Yes", "No"}, true,
                        [&](const std::string& b) { clicked.push_back(b); });
  plugin.ShowPromptMessageBox("C", "M", "name", {"OK"}, false,
                              [](const std::string&, const std::string&) {});
  plugin.ShowSecurePromptMessageBox("C", "M", "pin", {"OK"}, false,
                                    [](const std::string&, const std::string&) {});
  plugin.ShowLoginPasswordMessageBox(
      "C", "M", "me", "pw", {"Go"}, true,
      [](const std::string&, const std::string&, const std::string&) {});
  plugin.ShowProgressDialog("Wait", "Loading", true, true);
  plugin.HideProgressDialog();

  // List constructions are left out, since each box call makes lists of its own; what remains are
  // the objects made by Initialize.
  Strings made;
  for (const auto& call : runtime.CallsOf("<init>")) {
    if (call.target != "java.util.ArrayList") made.push_back(call.target);
  }
  EXPECT_THAT(made, ElementsAre(AndroidNativeDialogsPlugin::kPluginClassName,
                                AndroidNativeDialogsPlugin::kHelperClassName));
  const auto box = [](const std::string& target, const std::string& method, Strings arguments) {
    return RecordedJavaCall{target, method, std::move(arguments), "", false};
  };
  // A list argument is recorded by its class alone, so its contents are checked through the "add"
  // calls below.
  const std::string listed = "Object:java.util.ArrayList";
  const std::string receiver = "String:NativeDialogsPluginReceiver";
  EXPECT_EQ(runtime.CallsOf("messageBox"),
            (std::vector<RecordedJavaCall>{box(
                AndroidNativeDialogsPlugin::kHelperClassName, "messageBox",
                {"String:Caption", "String:Message", listed, listed, receiver, "Boolean:true"})}));
  ASSERT_EQ(runtime.CallsOf("showPromptMessageBox").size(), 1u);
  // The plain message box goes to the helper object, the prompt box to the plugin object.
  EXPECT_EQ(runtime.CallsOf("showPromptMessageBox")[0].target,
            AndroidNativeDialogsPlugin::kPluginClassName);
  EXPECT_EQ(runtime.CallsOf("showPromptMessageBox")[0].arguments.back(), "Boolean:false");
  EXPECT_EQ(runtime.CallsOf("showSecurePromptMessageBox").size(), 1u);
  EXPECT_EQ(runtime.CallsOf("showLoginPasswordMessageBox").size(), 1u);
  // The show call takes two flags, but only one of them is passed on to Java.
  EXPECT_EQ(runtime.CallsOf("showProgressDialog")[0].arguments,
            (Strings{"String:Wait", "String:Loading", "Boolean:true"}));
  EXPECT_EQ(runtime.CallsOf("hideProgressDialog")[0].arguments, Strings{});

  // The values went into the second list: the button texts first, then the values, in order.
  Strings added;
  // By box this reads: Yes, No; then OK, name; then OK, pin; then Go, me, pw. The plain message
  // box adds no values.
  for (const auto& call : runtime.CallsOf("add")) added.push_back(call.arguments[0]);
  EXPECT_THAT(added, ElementsAre("String:Yes", "String:No", "String:OK", "String:name", "String:OK",
                                 "String:pin", "String:Go", "String:me", "String:pw"));
  // A higher count would mean that a list made for a box call was not released.
  EXPECT_EQ(runtime.LiveHandles(), 2);  // the two objects made at initialisation

  host->SendMessage(NativeDialogsPluginBase::kReceiverName, "MessageBoxButtonClicked",
                    "MessageBox\n4\nNo");
  EXPECT_THAT(clicked, ElementsAre("No"));
}

TEST_F(AndroidNativeDialogsTest, AJavaFailureReachesTheCallerAfterTheReleaseAndStoresNothing) {
  plugin.Initialize();
  runtime.Fail("messageBox", "java.lang.IllegalStateException", "no activity");
  Strings clicked;
  EXPECT_THROW(plugin.ShowMessageBox("C", "M", {"OK"}, false,
                                     [&](const std::string& b) { clicked.push_back(b); }),
               platform::java::JavaException);
  // The lists made for the failed call are released although the exception passed through.
  EXPECT_EQ(runtime.LiveHandles(), 2);
  // The failed call returned no id, so 0 is tried to show that no action waits under it.
  host->SendMessage(NativeDialogsPluginBase::kReceiverName, "MessageBoxButtonClicked",
                    "MessageBox\n0\nOK");
  EXPECT_THAT(clicked, IsEmpty());
}

}  // namespace
}  // namespace plugins
