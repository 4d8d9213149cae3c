/*
 * Drives a consent view model against scripted dialogs and recording services, and checks what
 * comes out: the boxes shown, the command sent, the page opened, the event logged and the retry
 * callback run. A test scripts a button, calls Init with a callback that bumps a counter, and runs
 * frames so that the click gets back to the view model. The accept command is then held in the
 * fixture until the test answers it by hand, so the state before and after the server's reply can
 * be told apart. Without a policy text the flow moves from native boxes to an alert window, which
 * the last test clicks directly.
 */
#include "game/view_models/modules/gdpr/gdpr_view_model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/native_popup_service.h"
#include "platform/engine/main_thread_queue.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/fake_device_service.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_firebase_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_url_service.h"
#include "support/recording_user_agreement_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using AcceptRequest =
    core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, AcceptUserAgreementCmdIn>,
                               FamilyCmdOutput<GameCmdFamily, AcceptUserAgreementCmdOut>>;
using Strings = std::vector<std::string>;

// Serves policy texts from a table. A name that is not in the table gives nullopt, which sends the
// view model to the web page instead of a second box.
class TablePrivacyPolice final : public IPrivacyPoliceResourceService {
 public:
  std::optional<std::string> TryLoad(std::string_view name) const override {
    // Noted before the lookup, so a name without a text is recorded too.
    asked.emplace_back(name);
    auto found = texts.find(std::string(name));
    if (found == texts.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, std::string> texts;  // by the name asked
  // Mutable because TryLoad is const and still has to record.
  mutable Strings asked;
};

class GdprViewModelTest : public ::testing::Test, protected test::GameCmdServices {
 protected:
  // The body runs after the members are built, so the view model already exists here. The texts
  // and the factory's hook are therefore set before Enable and Init, not before its construction.
  GdprViewModelTest() {
    localization->texts = {
        {"l10n:internal/accept#button", "Accept"},
        {"l10n:internal/privacy-policy#button", "Privacy policy"},
        {"l10n:internal/gdpr-control/user-aggreement-not-accepted#title", "Agreement"},
        {"l10n:internal/gdpr-control/user-aggreement-not-accepted#description", "Please accept"},
        {"l10n:internal/gdpr-control/privacy-policy#url", "https://example.org/privacy"}};
    // Builds the command for an accept order and keeps it for the test. The hook captures this, so
    // it relies on the fixture's accepts list.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, AcceptUserAgreementCmdIn>,
                             FamilyCmdOutput<GameCmdFamily, AcceptUserAgreementCmdOut>>();
      // An order with other input or output types gets no command here and does not count in
      // accepts.
      if (!cmd) return nullptr;
      auto request = std::make_shared<AcceptRequest>(cmd);
      request->startOnExecute = true;
      accepts.push_back(request);
      return request;
    };
    nativePopups->Initialize();
    gdpr->Enable();
  }
  // A destructor body runs before the members go, so both services are still registered and alive
  // while they are shut down.
  ~GdprViewModelTest() override {
    popups->Shutdown();
    nativePopups->Uninitialize();
  }

  // Answers the latest accept command: the result or the error first, then Finished, then a drain
  // of the queue so the test can check the outcome at once. With no command sent, the ASSERT
  // leaves this helper but not the test that called it.
  void AnswerAcceptance(bool ok) {
    ASSERT_FALSE(accepts.empty());
    if (ok) {
      AcceptUserAgreementCmdOut out;
      out.Token = "agreement-token";
      accepts.back()->Ok(
          std::make_shared<FamilyCmdOutput<GameCmdFamily, AcceptUserAgreementCmdOut>>(out));
    } else {
      accepts.back()->Error(std::make_exception_ptr(core::LogicException(5, "Refused")));
    }
    accepts.back()->Finished();
    events->Drain();
  }

  // The platform's answers reach the receiver through the engine's queue, one frame each; a
  // click may show the next box.
  static void RunFrames() {
    // Several passes, because a click handled in one may show a box whose own answer comes in a
    // later one.
    for (int frame = 0; frame < 5; ++frame) platform::engine::MainThreadQueue::Shared().Drain();
  }

  Strings ShownMessages() const {
    Strings messages;
    for (const auto& box : dialogs->Shown()) messages.push_back(box.Message);
    return messages;
  }
  size_t AcceptedEvents() const {
    size_t count = 0;
    // The comparison adds 1 for a matching event and 0 for another.
    for (const auto& event : firebase->Events()) count += event.name == "GdprAccepted";
    return count;
  }

  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  std::shared_ptr<TablePrivacyPolice> policies = std::make_shared<TablePrivacyPolice>();
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<plugins::ScriptedNativeDialogsPlugin> dialogs =
      std::make_shared<plugins::ScriptedNativeDialogsPlugin>();
  std::shared_ptr<NativePopupService> nativePopups = std::make_shared<NativePopupService>(dialogs);
  // The events queue comes from a base class, so it exists before this member. The popups' steps
  // and the command answers both run when a test drains it.
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, events);
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::shared_ptr<test::RecordingUserAgreementService> agreements =
      std::make_shared<test::RecordingUserAgreementService>();
  // In the order sent: tests read the first by index, AnswerAcceptance takes the last.
  std::vector<std::shared_ptr<AcceptRequest>> accepts;
  int retries = 0;

 private:
  // Members are built in declaration order, so the slots follow the services they register and
  // come before the view model that pulls them. Moving them below it would break its construction.
  Slot<core::ILocalization> _localizationSlot{localization};
  Slot<IUrlService> _urlSlot{urls};
  Slot<core::IFirebaseService> _firebaseSlot{firebase};
  Slot<IPrivacyPoliceResourceService> _policySlot{policies};
  Slot<plugins::IDeviceService> _deviceSlot{device};
  Slot<INativePopupService> _nativeSlot{nativePopups};
  Slot<core::IPopupService> _popupSlot{popups};
  Slot<INetworkCmdFactory> _factorySlot{factory};
  Slot<IUserAgreementService> _agreementSlot{agreements};

 protected:
  // Made last: it pulls the services above.
  std::shared_ptr<GDPRViewModel> gdpr = std::make_shared<GDPRViewModel>();
};

TEST_F(GdprViewModelTest, AcceptSendsTheAgreementAndRetriesOnceTheServerConfirms) {
  dialogs->Answer("Accept");
  gdpr->Init([this] { ++retries; });
  RunFrames();
  const auto boxes = dialogs->Shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Caption, "Agreement");
  EXPECT_EQ(boxes[0].Message, "Please accept");
  EXPECT_EQ(boxes[0].Buttons, (Strings{"Accept", "Privacy policy"}));
  // The box cannot be dismissed, so one of its two buttons has to be chosen.
  EXPECT_FALSE(boxes[0].Cancelable);

  ASSERT_EQ(accepts.size(), 1u);
  ASSERT_TRUE(accepts[0]->input);
  // Compares the whole list: exactly one entry, with the value 1.
  EXPECT_EQ(accepts[0]->input->Value.UserAgreements, std::vector<int32_t>{1});
  EXPECT_EQ(retries, 0);  // not before the server's answer
  AnswerAcceptance(true);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(AcceptedEvents(), 1u);
  // The token from the server's answer must end up in the agreement service, not just trigger the
  // retry.
  ASSERT_TRUE(agreements->GetInfo());
  EXPECT_EQ(agreements->GetInfo()->Token, "agreement-token");
}

// The exception given to Error must arrive as a single report, while the callback and the accepted
// event stay untouched.
TEST_F(GdprViewModelTest, ARefusedAcceptanceGoesToTheErrorServiceAndRetriesNothing) {
  dialogs->Answer("Accept");
  gdpr->Init([this] { ++retries; });
  RunFrames();
  AnswerAcceptance(false);
  EXPECT_EQ(retries, 0);
  EXPECT_EQ(AcceptedEvents(), 0u);
  EXPECT_EQ(errorService->Reports().size(), 1u);
  EXPECT_EQ(dialogs->Shown().size(), 1u);  // no second consent from here
}

TEST_F(GdprViewModelTest, ThePolicyOfTheDevicesLanguageIsShownWithOnlyAccept) {
  struct Case {
    std::optional<std::string> locale;
    const char* asked;
  };
  // The name asked for is the lower-case language part: "de-DE" and "DE" both give "de". A missing
  // locale, one that is too short ("x") and one without letters ("../") fall back to "en".
  const Case cases[] = {
      {"de-DE", "de"}, {std::nullopt, "en"}, {"DE", "de"}, {"x", "en"}, {"../", "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    device->facts.locale = c.locale;
    // The doubles live through the whole loop, so the names are cleared per round and the boxes
    // are counted from where the round began.
    policies->asked.clear();
    policies->texts = {{c.asked, std::string("Policy ") + c.asked}};
    const size_t before = dialogs->Shown().size();
    // Answers the agreement box. The policy box that follows offers just Accept and gets no click,
    // which is why accepts is still empty after the loop.
    dialogs->Answer("Privacy policy");
    gdpr->Init([this] { ++retries; });
    RunFrames();
    EXPECT_EQ(policies->asked, Strings{c.asked});
    const auto boxes = dialogs->Shown();
    // The agreement box plus the policy box: 0 to 2 in the first round, 2 to 4 in the second.
    ASSERT_EQ(boxes.size(), before + 2);
    EXPECT_EQ(boxes.back().Message, std::string("Policy ") + c.asked);
    EXPECT_EQ(boxes.back().Buttons, Strings{"Accept"});
    EXPECT_FALSE(boxes.back().Cancelable);
  }
  EXPECT_TRUE(accepts.empty());
  // With a text at hand the web page is not opened.
  EXPECT_TRUE(urls->opened.empty());
}

// The policy table is left empty here, so TryLoad finds nothing for whichever language is asked.
TEST_F(GdprViewModelTest, WithoutAPolicyTextThePageOpensAndAnAlertAsksAgain) {
  dialogs->Answer("Privacy policy");
  gdpr->Init([this] { ++retries; });
  RunFrames();
  EXPECT_EQ(urls->opened, Strings{"https://example.org/privacy"});
  events->Drain();  // the alert's opening step
  auto chain = popups->Chain();
  ASSERT_EQ(chain.size(), 1u);
  auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(chain.front()->Navigation());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Title, "Agreement");
  EXPECT_EQ(alert->Description, "Please accept");
  EXPECT_FALSE(alert->IsCancellable);
  // Equality on the combined flags also rules out further buttons.
  EXPECT_EQ(alert->Buttons, DialogButton::Accept | DialogButton::PrivacyPolicy);

  alert->Close();  // as its view does before the click
  alert->Click(DialogButton::PrivacyPolicy);
  EXPECT_EQ(urls->opened.size(), 2u);  // the page again, and a fresh alert
  events->Drain();
  // Still one alert in the chain but with another navigation: the closed one has gone and a new
  // one took its place.
  chain = popups->Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_NE(chain.front()->Navigation(), alert);
  // Clicked on the first alert, already closed: its click handler still works and sends one
  // command.
  alert->Click(DialogButton::Accept);
  ASSERT_EQ(accepts.size(), 1u);
  AnswerAcceptance(true);
  EXPECT_EQ(retries, 1);
}

}  // namespace
}  // namespace game
