// The help desk's attachments: the Android image picker's permission roads against a scripted
// Java side, the picker of a device without one, uploads with their content type, and downloads
// into a folder (replaced whole, nothing written on a failure, only http and https).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "json/json_main.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/helpdesk/raw_json.h"
#include "plugins/android_utils/main_thread_guard.h"
#include "plugins/helpdesk/attachment_commands.h"
#include "plugins/helpdesk/image_picker.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_wrapper.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/scripted_help_desk_sdk.h"
#include "support/scripted_java_runtime.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

using platform::helpdesk::HelpDeskError;
using platform::helpdesk::ParseRawJson;
using test_support::LogCapture;
using test_support::ScriptedJavaRuntime;

// Gives each test a scripted Java side and an engine object carrying the ZendeskBehaviour. Calls
// to Java are read from runtime; answers from Java are played by Send, which addresses the object
// by name. Commands write how they ended into events, so the order of callbacks can be compared as
// a list of strings.
class AttachmentsTest : public platform::engine::test::EngineFixture {
 protected:
  AttachmentsTest() : _installed(runtime) {
    runtime.RegisterClass(AndroidImagePicker::kJavaClassName);
    // The guard is reset and then initialized, so the thread running this test becomes the main
    // one whatever was set before. Pickers call Java through this check and would throw otherwise.
    Android::MainThreadJavaExtension::ResetForTests();
    Android::MainThreadJavaExtension::Initialize();
    // The name must match the one Send uses, and it is also what the picker hands to Java's Init
    // as the receiver of its messages.
    auto object = host->CreateObject("ZendeskPlugin");
    host->AddObject(object);
    behaviour = object->AddComponent<ZendeskBehaviour>();
  }
  ~AttachmentsTest() override { Android::MainThreadJavaExtension::ResetForTests(); }

  // The names of the Java calls after the first `from`.
  std::vector<std::string> JavaCalls(size_t from = 0) const {
    // Creating a picker already makes one Java call, Init, so tests pass 1 to see just the calls
    // of the pick itself.
    std::vector<std::string> names;
    const auto calls = runtime.Calls();
    for (size_t i = from; i < calls.size(); ++i) names.push_back(calls[i].method);
    return names;
  }
  // Picks with a fresh command, recording its end in `events`.
  void Pick(const std::shared_ptr<IImagePicker>& picker) {
    // A hard denial has its own callback beside the success and error ones, and it does not end
    // the command: one pick can report "denied hard" and later "error 0".
    auto cmd = std::make_shared<PickImageCmd>(picker, [this] { events.push_back("denied hard"); });
    cmd->IfOk([this](const std::string& path) { events.push_back("picked " + path); })
        .IfError([this](const HelpDeskError& e) {
          events.push_back("error " + std::to_string(e.Code));
        });
    // The handlers are attached before Execute, because a pick may report back while Execute is
    // still running, as it does without a chooser.
    cmd->Execute();
  }
  void Send(const std::string& method, const std::string& text) {
    host->SendMessage("ZendeskPlugin", method, text);
  }

  ScriptedJavaRuntime runtime;
  std::shared_ptr<ZendeskBehaviour> behaviour;
  std::vector<std::string> events;

 private:
  // Declared last, so it is constructed after runtime and destroyed before it; the runtime stays
  // alive for as long as it is installed.
  platform::java::ScopedJavaRuntime _installed;
};

TEST_F(AttachmentsTest, WithThePermissionHeldTheChooserOpensAtOnceAndTheRefusalIsStillAsked) {
  auto picker = DeviceImagePicker::For(behaviour);
  ASSERT_TRUE(std::dynamic_pointer_cast<AndroidImagePicker>(picker));
  ASSERT_EQ(runtime.CallsOf("Init").size(), 1u);
  EXPECT_EQ(runtime.CallsOf("Init")[0].arguments, std::vector<std::string>{"String:ZendeskPlugin"});
  // Both answers must be set before Pick, which asks for them during Execute.
  runtime.Answer("HasPermissions", true);
  runtime.Answer("PermissionDeniedHard", false);
  LogCapture logs;
  Pick(picker);
  EXPECT_EQ(JavaCalls(1),
            (std::vector<std::string>{"HasPermissions", "AttachImage", "PermissionDeniedHard"}));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Info, "Requested permissions is denied hard False"));
  // The chosen path comes back later as a message to the engine object, so the command stays open
  // between the AttachImage call and this line.
  Send("AttachImage", "/sdcard/a.jpg");
  EXPECT_EQ(events, std::vector<std::string>{"picked /sdcard/a.jpg"});
}

TEST_F(AttachmentsTest, AMissingPermissionIsRequestedAndEveryAnswerButGrantedEndsInTheError) {
  auto picker = DeviceImagePicker::For(behaviour);
  runtime.Answer("HasPermissions", false);
  runtime.Answer("PermissionDeniedHard", true);
  Pick(picker);
  EXPECT_EQ(JavaCalls(1), (std::vector<std::string>{"HasPermissions", "RequestPermissions",
                                                    "PermissionDeniedHard"}));
  EXPECT_EQ(events, std::vector<std::string>{"denied hard"});  // at once
  // Only the player's answer ends the command. The hard denial above was reported while the
  // request was still open.
  Send("OnConfirmPermission", R"({"granted":false})");
  EXPECT_EQ(events, (std::vector<std::string>{"denied hard", "error 0"}));

  // A null answer and one that is no JSON count as refusals (each pick a fresh command).
  for (const std::string answer : {"null", "{granted", R"({"granted":true})"}) {
    SCOPED_TRACE(answer);
    events.clear();
    // Set back to false so that "denied hard" doesn't enter events, which then hold nothing but
    // the effect of the answer.
    runtime.Answer("PermissionDeniedHard", false);
    Pick(picker);
    LogCapture logs;
    Send("OnConfirmPermission", answer);
    if (answer == R"({"granted":true})") {
      // Being granted is not an end either: the chooser opens and the command goes on waiting for
      // a path, so events stay empty.
      EXPECT_EQ(JavaCalls().back(), "AttachImage");
      EXPECT_TRUE(events.empty());
    } else {
      EXPECT_EQ(events, std::vector<std::string>{"error 0"});
      EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                                "OnConfirmPermissionReceived error. Can't parse data"));
    }
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                              "OnConfirmPermissionReceived [data=" + answer + "]"));
  }
  // The handler stays: a repeated answer runs it again (the finished command answers nothing).
  const auto before = JavaCalls().size();
  // The number 1 is accepted as true. Exactly one more Java call means the chooser opens directly,
  // without asking for the permission again.
  Send("OnConfirmPermission", R"({"granted":1})");
  EXPECT_EQ(JavaCalls().size(), before + 1);
  EXPECT_EQ(JavaCalls().back(), "AttachImage");
}

TEST_F(AttachmentsTest, UnloadedPickersHearNothingAndTheJavaCallsCheckTheMainThread) {
  auto picker = DeviceImagePicker::For(behaviour);
  runtime.Answer("HasPermissions", true);
  runtime.Answer("PermissionDeniedHard", false);
  Pick(picker);
  // The pick is still open at this point. Unloading cuts the picker off from the object's
  // messages, so the path sent next brings neither success nor error.
  picker->Unload();
  Send("AttachImage", "/sdcard/b.jpg");
  EXPECT_TRUE(events.empty());

  std::string failure;
  std::thread([&] {
    try {
      // Constructing a picker is enough to trigger the thread check; no pick is needed. The
      // exception is caught here, as it may not leave the thread's function.
      AndroidImagePicker other(behaviour);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }).join();
  EXPECT_EQ(failure, "Method was called NOT from Main thread");
}

TEST_F(AttachmentsTest, EachStartOfTheWrapperUnloadsThePickerOfTheStartBefore) {
  auto sdk = std::make_shared<platform::helpdesk::test::ScriptedHelpDeskSdk>();
  auto wrapper =
      Zendesk::Create(sdk, json::FromJsonStr<ZendeskConfigData>(R"({"_formIds":"12"})").value());
  // A storage that remembers nothing, so both starts of the wrapper begin without saved state.
  class NoStorage final : public IStateStorage {
   public:
    std::optional<std::string> GetString(const std::string&) override { return std::nullopt; }
    void SetString(const std::string&, const std::string&) override {}
    void Save() override {}
  };
  auto storage = std::make_shared<NoStorage>();
  runtime.Answer("HasPermissions", true);
  runtime.Answer("PermissionDeniedHard", false);
  auto pickWith = [&](const std::string& name) {
    auto pick = wrapper->PickAttachment([] {});
    // The name is captured by value, because the handler runs when the path arrives, after
    // pickWith has returned and its parameter is gone.
    pick->IfOk([this, name](const std::string& path) { events.push_back(name + " " + path); });
    pick->Execute();
  };
  wrapper->Init(behaviour, storage, platform::helpdesk::SdkLogLevel::Debug);
  pickWith("first start");
  // The second start creates a new picker, hence two Init calls in Java. Both starts use the same
  // engine object, so without unloading the first picker would also receive every later path.
  wrapper->Init(behaviour, storage, platform::helpdesk::SdkLogLevel::Debug);
  EXPECT_EQ(runtime.CallsOf("Init").size(), 2u);
  // The first pick's picker is unloaded and the new one has no pick open, so this path has no
  // taker.
  Send("AttachImage", "/sdcard/c.jpg");
  EXPECT_TRUE(events.empty());  // the first start's picker hears nothing any more
  pickWith("second start");
  Send("AttachImage", "/sdcard/d.jpg");
  EXPECT_EQ(events, std::vector<std::string>{"second start /sdcard/d.jpg"});
}

TEST_F(AttachmentsTest, WithoutAJavaSideAPickEndsOnTheErrorRoad) {
  // This picker ends the pick inside Execute, with no message from outside, and uses the same code
  // 0 as a refused permission.
  Pick(std::make_shared<NoChooserImagePicker>());
  EXPECT_EQ(events, std::vector<std::string>{"error 0"});
}

TEST_F(AttachmentsTest, AnUploadAnnouncesItsTypeByExtensionAndDeliversTokenAndAddress) {
  auto sdk = std::make_shared<platform::helpdesk::test::ScriptedHelpDeskSdk>();
  sdk->Initialize("ZendeskPlugin", "", "", "");
  // Messages that reach the behaviour are passed to the SDK as text, which closes the circle from
  // an answer back to the waiting command.
  behaviour->Initialize([sdk](const std::string& text) { sdk->OnResponse(text); });
  struct Case {
    std::string path;
    std::string request;
  };
  // The extension is compared without regard to case, so ".JPEG" gives image/jpeg; a path with no
  // extension falls back to image/png.
  for (const Case& c : {Case{"/tmp/shot.JPEG", "UploadAttachment /tmp/shot.JPEG image/jpeg"},
                        Case{"/tmp/shot", "UploadAttachment /tmp/shot image/png"}}) {
    auto cmd = std::make_shared<UploadFileCmd>(sdk, c.path);
    std::optional<UploadedFileInfo> info;
    cmd->IfOk([&](const UploadedFileInfo& i) { info = i; });
    cmd->Execute();
    // The open request is looked up by its whole text, type included. With a wrong content type
    // Answer would find nothing and the assertion would stop the test.
    ASSERT_TRUE(sdk->Answer(
        c.request,
        ParseRawJson(R"({"token":"up1","attachment":{"contentUrl":"http://127.0.0.1/a"}})")));
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, (UploadedFileInfo{"up1", "http://127.0.0.1/a"}));
  }
  auto refused = std::make_shared<UploadFileCmd>(sdk, "/tmp/big.png");
  std::vector<std::string> ends;
  refused->IfOk([&](const UploadedFileInfo&) { ends.push_back("ok"); })
      .IfError([&](const HelpDeskError& e) { ends.push_back(std::to_string(e.Code)); });
  refused->Execute();
  // The SDK's code reaches the error handler unchanged, unlike the code 0 of failures that arise
  // on the device.
  sdk->Fail("UploadAttachment /tmp/big.png image/png", 413, "too large");
  EXPECT_EQ(ends, std::vector<std::string>{"413"});
}

class DownloadTest : public AttachmentsTest {
 protected:
  DownloadTest() {
    server.OnPath("/files/", [](const test_support::ReceivedRequest& r) {
      if (r.path == "/files/missing") {
        test_support::Reply reply = test_support::Reply::Json("gone");
        reply.status = 404;
        return reply;
      }
      // The second body is shorter than the first on purpose of the comparison: writing "second"
      // over "first bytes" without truncating would leave "secondbytes".
      return test_support::Reply::Json(r.path == "/files/one" ? "first bytes" : "second");
    });
  }

  // Downloads into the folder and runs frames until the command ends (real I/O: bounded).
  std::vector<std::string> Download(const std::string& url, const std::filesystem::path& folder) {
    auto cmd = std::make_shared<DownloadImageCmd>(url, folder.string(), behaviour);
    std::vector<std::string> ends;
    cmd->IfOk([&](const std::string& path) { ends.push_back("ok " + path); })
        .IfError(
            [&](const HelpDeskError& e) { ends.push_back("error " + std::to_string(e.Code)); });
    cmd->Execute();
    // The command moves on as frames run, so the loop drives them until an end is recorded. After
    // ten seconds it gives up and returns an empty list, which matches none of the expected ones.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ends.empty() && std::chrono::steady_clock::now() < deadline) RunFrame();
    return ends;
  }
  static std::string Read(const std::filesystem::path& path) {
    // Read as binary, so that the bytes are compared as they were written, without line ending
    // conversion.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::LoopbackServer server{{}};
  test_support::TempFolder folder;
};

TEST_F(DownloadTest, TwoDownloadsIntoOneFolderReplaceTheAttachmentWhole) {
  // The file name is fixed and doesn't follow the address: /files/one and /files/two both end up
  // at this path.
  const auto path = folder / DownloadImageCmd::StandardAttachmentName;
  EXPECT_EQ(Download(server.BaseUrl() + "/files/one", folder.Path()),
            std::vector<std::string>{"ok " + path.string()});
  EXPECT_EQ(Read(path), "first bytes");
  EXPECT_EQ(Download(server.BaseUrl() + "/files/two", folder.Path()),
            std::vector<std::string>{"ok " + path.string()});
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);  // nothing left aside
}

TEST_F(DownloadTest, AFailedOrRefusedDownloadWritesNothing) {
  // An HTTP failure keeps its status as the error code, and the body "gone" that came with it
  // isn't saved as an attachment.
  EXPECT_EQ(Download(server.BaseUrl() + "/files/missing", folder.Path()),
            std::vector<std::string>{"error 404"});
  // With no HTTP exchange there is no status to report, so a refused scheme gives code 0.
  EXPECT_EQ(Download("file:///etc/passwd", folder.Path()), std::vector<std::string>{"error 0"});
  // The address itself works; it is the target that is missing. The command fails instead of
  // creating the folder, which the check for emptiness below would notice as a new entry.
  EXPECT_EQ(Download(server.BaseUrl() + "/files/one", folder / "no-such-folder"),
            std::vector<std::string>{"error 0"});
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace plugins
