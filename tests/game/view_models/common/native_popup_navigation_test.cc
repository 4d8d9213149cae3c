/*
 * Drives a native popup from Open to the reported button against a scripted platform. Open turns
 * the set button flags into localized texts and shows the box on the main thread; the platform
 * answers with a text, which is matched back to a flag and passed to the click handler. The answer
 * waits in the engine's queue, so a case has to drain it before it looks at the clicks. Answers
 * are scripted before Open, and the service must be registered and the app started before anything
 * is opened.
 */
#include "game/view_models/common/native_popup_navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/view_models/common/native_popup_service.h"
#include "platform/engine/main_thread_queue.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/error_text.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"

namespace game {
namespace {

using plugins::ScriptedNativeDialogsPlugin;
using Strings = std::vector<std::string>;

// One reported click. The navigation is compared by address, so the pointer may be compared after
// the navigation is gone but must not be followed.
struct Click {
  NativePopupNavigation* navigation;
  DialogButton button;
  bool operator==(const Click&) const = default;
};

class NativePopupTest : public core::test::MainThreadFixture {
 protected:
  // Registers the service over `platform` (empty: a platform without native dialogs) and starts.
  void Start(std::shared_ptr<plugins::INativeDialogsPlugin> platform) {
    // Registration comes before StartApp, so the service is there when the app starts.
    Add<NativePopupService, INativePopupService>(
        std::make_shared<NativePopupService>(std::move(platform)));
    StartApp();
  }

  // The platform's answers reach the receiver through the engine's queue, at the next frame.
  static void AnswerAtTheNextFrame() { platform::engine::MainThreadQueue::Shared().Drain(); }

  // A navigation whose handlers record into `opened` and `clicks`.
  std::shared_ptr<NativePopupNavigation> Make(DialogButton buttons) {
    auto navigation =
        std::make_shared<NativePopupNavigation>("Login", "No connection", buttons, false);
    // Both handler slots are taken here, so a case that sets another one on the same navigation
    // gets an exception. The handlers write into the fixture, which has to outlive the navigation.
    navigation->IfOpen([this](NativePopupNavigation& n) { opened.push_back(&n); })
        .IfClick([this](NativePopupNavigation& n, DialogButton b) {
          clicks.push_back({&n, b});
        });
    return navigation;
  }

  // Yes and Retry share the text "Sure" on purpose: an answer then can't be told apart by its text
  // alone.
  std::shared_ptr<core::test::FakeLocalization> localization = [] {
    auto fake = std::make_shared<core::test::FakeLocalization>();
    fake->texts = {{"l10n:internal/ok#button", "OK"},
                   {"l10n:internal/accept#button", "Accept"},
                   {"l10n:internal/privacy-policy#button", "Privacy policy"},
                   {"l10n:internal/yes#button", "Sure"},
                   {"l10n:internal/retry#button", "Sure"}};
    return fake;
  }();
  // Members are built in the order of declaration, so the slot has to stand below the localization
  // it registers.
  core::test::ScopedService<core::ILocalization> localizationSlot{localization};
  std::shared_ptr<ScriptedNativeDialogsPlugin> platform =
      std::make_shared<ScriptedNativeDialogsPlugin>();
  std::vector<NativePopupNavigation*> opened;
  std::vector<Click> clicks;
  test_support::LogCapture logs;
};

TEST_F(NativePopupTest, ShowsTheSetButtonsInFlagOrderAndReportsThePressedOne) {
  Start(platform);
  EXPECT_TRUE(platform->IsInitialized());
  platform->Answer("Privacy policy");
  auto navigation = Make(DialogButton::PrivacyPolicy | DialogButton::Accept);
  // 1536 is 1024 + 512, two separate bits. PrivacyPolicy is written first in the OR, yet Accept is
  // shown first: the order comes from the flags, not from the expression.
  ASSERT_EQ(static_cast<int>(navigation->Buttons), 1536);

  navigation->Open();
  AnswerAtTheNextFrame();

  auto shown = platform->Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "Login");
  EXPECT_EQ(shown[0].Message, "No connection");
  EXPECT_EQ(shown[0].Buttons, (Strings{"Accept", "Privacy policy"}));
  EXPECT_FALSE(shown[0].Cancelable);
  EXPECT_EQ(opened, (std::vector<NativePopupNavigation*>{navigation.get()}));
  EXPECT_EQ(clicks, (std::vector<Click>{{navigation.get(), DialogButton::PrivacyPolicy}}));
}

TEST_F(NativePopupTest, TwoFlagsWithOneTextAreBothShownAndTheLowerIsReported) {
  Start(platform);
  platform->Answer("Sure");
  // The caller's pointer dies at the end of this statement and the click still arrives at the
  // drain, so a caller need not hold the navigation while its box is open.
  Make(DialogButton::Retry | DialogButton::Yes)->Open();
  AnswerAtTheNextFrame();

  ASSERT_EQ(platform->Shown().size(), 1u);
  EXPECT_EQ(platform->Shown()[0].Buttons, (Strings{"Sure", "Sure"}));
  ASSERT_EQ(clicks.size(), 1u);
  // "Sure" fits both flags. The lower one wins, so Retry can't be reported while Yes with the same
  // text is in the box.
  EXPECT_EQ(clicks[0].button, DialogButton::Yes);
}

TEST_F(NativePopupTest, WithoutPlatformDialogsNothingIsShownAndNoHandlerRuns) {
  // A null plugin stands for a platform without dialogs. Open is then a quiet no-op, and even the
  // open handler is left out.
  Start(nullptr);
  Make(DialogButton::Ok)->Open();
  PumpMainThread();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(NativePopupTest, EachOpenShowsAnotherBoxWithTheFieldsOfThatTime) {
  Start(platform);
  auto navigation = Make(DialogButton::Ok);
  navigation->Open();
  navigation->Caption = "Update";
  navigation->Buttons = DialogButton::Ok | DialogButton::Accept;
  navigation->Cancelable = true;
  // The second Open reads the changed fields, while the first box keeps "Login" and its one button
  // although no frame ran in between: on the main thread the box is shown within Open itself.
  navigation->Open();

  auto shown = platform->Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].Caption, "Login");
  EXPECT_EQ(shown[0].Buttons, Strings{"OK"});
  EXPECT_EQ(shown[1].Caption, "Update");
  EXPECT_EQ(shown[1].Buttons, (Strings{"OK", "Accept"}));
  EXPECT_TRUE(shown[1].Cancelable);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(NativePopupTest, AnAnswerOutsideTheButtonsIsLoggedAndIgnored) {
  Start(platform);
  // "Maybe" is no button of this box. The box did open, so the open handler runs, but no flag
  // matches, and the warning carries the unknown text.
  platform->Answer("Maybe");
  Make(DialogButton::Ok)->Open();
  AnswerAtTheNextFrame();

  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Maybe"));
}

TEST_F(NativePopupTest, MoreThanThreeButtonsShowNothingYetTheOpenHandlerRuns) {
  Start(platform);
  platform->Answer("OK");
  // Four flags are one above the limit of three. The box is refused with an error in the log, but
  // the open handler still runs, so an open call is no proof that a box is on the screen.
  Make(DialogButton::Ok | DialogButton::Accept | DialogButton::PrivacyPolicy | DialogButton::Yes)
      ->Open();

  EXPECT_TRUE(platform->Shown().empty());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Buttons count should be from 1 to 3"));
}

TEST_F(NativePopupTest, AnOpenOnAnotherThreadShowsTheBoxAtTheNextMainThreadTurn) {
  Start(platform);
  auto navigation = Make(DialogButton::Ok);
  // After the join Open has returned, and still nothing is shown: off the main thread it just
  // queues the work, and the handler waits with it.
  std::thread([&] { navigation->Open(); }).join();
  EXPECT_TRUE(platform->Shown().empty());
  EXPECT_TRUE(opened.empty());

  PumpMainThread();
  EXPECT_EQ(platform->Shown().size(), 1u);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(NativePopupTest, HandlersAreSetOnce) {
  Start(platform);
  // Make has already set both handlers, so the first further call of either kind throws.
  auto navigation = Make(DialogButton::Ok);
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { navigation->IfOpen([](NativePopupNavigation&) {}); }),
            "Handler already set");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { navigation->IfClick([](NativePopupNavigation&, DialogButton) {}); }),
            "Handler already set");
}

}  // namespace
}  // namespace game
