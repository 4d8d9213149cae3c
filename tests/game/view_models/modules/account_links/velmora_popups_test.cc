/*
 * Tests the sign-in and sign-up popups for an email account, from the text patterns up to the
 * answers of the link command. The pattern tests call the matchers directly, while the fixture
 * runs the view models against recording services. A press queues work on the executor, the
 * factory stores the resulting command in `sent`, and Refuse ends the oldest one with a chosen
 * code. The effect is then read from the alert on top, the popup records or the restart requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/login/auth_cmd_family.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/commands/connect_velmora_id_cmd.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/velmora_id_password.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/account_links/velmora_patterns.h"
#include "game/view_models/modules/account_links/velmora_popups_view_models.h"
#include "support/current_device_user.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/queued_executor.h"
#include "support/recording_facebook_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_restart_service.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using Record = core::test::RecordingWindowService::Record;

// An empty text matches, so the pattern alone cannot demand an email; the popups test for
// emptiness separately and have a warning of their own for it. In "a@bc" the dot is missing, and
// in "a@.c" nothing stands between the at sign and the dot.
TEST(VelmoraPatternsTest, TheEmailNeedsSomethingAroundItsAtAndItsDot) {
  struct Case {
    const char* text;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"", true},  // the whole group is optional
      {"a@b.c", true},    {"player@example.invalid", true},
      {"a@b.c\n", true},  // "$" stands before a final "\n"
      {"a@bc", false},    {"@b.c", false},
      {"a@.c", false},    {"a@b.", false},
      {"a@b\n.c", false},  // "." is no "\n"
      {"ä@ö.ü", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesVelmoraEmail(c.text), c.matches) << "\"" << c.text << "\"";
  }
}

// Length is counted in characters, not bytes: "пароль" has six letters and passes, though it takes
// twelve bytes in UTF-8. The bounds are inclusive, so 40 characters match and 41 do not. In
// "short\n" the final line break does not count, which leaves five characters and fails.
TEST(VelmoraPatternsTest, ThePasswordTakesSixToFortyCharactersOfItsSet) {
  struct Case {
    std::string text;
    bool matches;
  };
  // The rejected texts with a quote, a bracket or a blank have seven characters, so it is the
  // character that fails them and not the length.
  const std::vector<Case> cases = {
      {"", true},
      {"abcde", false},
      {"abcdef", true},
      {std::string(40, 'x'), true},
      {std::string(41, 'x'), false},
      {"abc<def", false},
      {"abc'def", false},
      {"abc\"def", false},
      {"abc>def", false},
      {"abc def", false},  // a blank is below "!"
      {"пароль", true},    // U+0410..U+044F
      {"ПАРОЛЬ", true},
      {"Ёжик12", false},   // U+0401 lies outside the range, and so does its lower case
      {"çàèìòù", true},    // listed letters
      {"ĀĀĀĀĀĀ", false},   // not listed
      {"secret\n", true},  // "$" stands before a final "\n"
      {"short\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesVelmoraPassword(c.text), c.matches) << "\"" << c.text << "\"";
  }
}

using VelmoraIn = FamilyCmdInput<AuthExtCmdFamily, ConnectVelmoraIdCmdIn>;
using VelmoraOut = FamilyCmdOutput<AuthExtCmdFamily, ConnectVelmoraIdCmdOut>;
using VelmoraNetwork = core::test::FakeNetworkCmd<VelmoraIn, VelmoraOut>;

class VelmoraPopupsTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // Orders other than the account link get null. A command that fits is kept in `sent` and stays
    // unanswered until a test or TearDown ends it, so a test can act while the link is still
    // running.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      auto cmd = order.CmdAs<VelmoraIn, VelmoraOut>();
      if (!cmd) return nullptr;
      auto network = std::make_shared<VelmoraNetwork>(cmd);
      network->startOnExecute = true;
      sent.push_back(network);
      return network;
    };
    SignIn();
    DeviceUser user;
    user.Credentials = PrimaryCredentials{1234, "key"};
    // The link works on the current device user, so the user is placed in the model before any
    // popup is opened.
    Edit([&](CompositeModel& model) { test::SetCurrentDeviceUser(model, user); });
    Frame();
    localization->texts[std::string(VelmoraSignInPopupViewModel::BoundToAnotherKey)] =
        "bound elsewhere";
    localization->texts[std::string(VelmoraSignUpPopupViewModel::EmailTakenKey)] = "taken";
    localization->texts[std::string(VelmoraSignInPopupViewModel::ValidationFailedKey)] =
        "wrong password";
    // The part of each key after its last '/' serves as its text, so a warning can be read back
    // as, for example, "warning-empty-email#label".
    for (const auto key :
         {VelmoraSignInPopupViewModel::EmptyEmailKey, VelmoraSignInPopupViewModel::InvalidEmailKey,
          VelmoraSignInPopupViewModel::EmptyPasswordKey, VelmoraSignUpPopupViewModel::EmptyEmailKey,
          VelmoraSignUpPopupViewModel::InvalidEmailKey,
          VelmoraSignUpPopupViewModel::EmptyPasswordKey,
          VelmoraSignUpPopupViewModel::NotConfirmedKey,
          VelmoraSignUpPopupViewModel::InvalidPasswordKey}) {
      localization->texts[std::string(key)] = std::string(key.substr(key.rfind('/') + 1));
    }
    localization->texts[std::string(VelmoraSignInPopupViewModel::RestorePasswordKey)] =
        "https://example.org/restore";
  }
  void TearDown() override {
    // A link still waiting is refused, so that it does not outlive the test.
    for (const auto& network : sent) {
      network->Error(std::make_exception_ptr(core::LogicException(-1, "test ended")));
      network->Finished();
    }
    sent.clear();
    // The refusals are handled on the executor, which has to run before the popup service and the
    // base environment are taken down.
    executor.RunUntilIdle();
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // Opens the popup through its navigation and pumps the main thread before enabling the view
  // model, so the sign-in is already in the chain when the test acts on it.
  std::shared_ptr<VelmoraSignInPopupViewModel> OpenSignIn() {
    auto navigation = std::make_shared<VelmoraSignInPopupNavigation>();
    navigation->Open();
    PumpMainThread();
    auto popup = std::make_shared<VelmoraSignInPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    return popup;
  }

  // Answers the oldest link sent with a refusal of `code`.
  void Refuse(int32_t code) {
    // A failed ASSERT returns from Refuse alone; the calling test goes on with its next line.
    ASSERT_FALSE(sent.empty());
    auto network = sent.front();
    // The command leaves the list before it is answered, so TearDown does not refuse it again and
    // the next call takes the next one.
    sent.erase(sent.begin());
    network->Error(std::make_exception_ptr(core::LogicException(code, "refused")));
    network->Finished();
    // The answer passes through the executor, then the main thread, then a frame. After this the
    // alert, if the code leads to one, is open.
    executor.RunUntilIdle();
    PumpMainThread();
    Frame();
  }
  // Returns null both when nothing is open and when the popup on top is not an alert, so an open
  // sign-up form by itself counts as no alert.
  std::shared_ptr<AlertPopupNavigation> TopAlert() const {
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation())
                   : nullptr;
  }

  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::vector<std::shared_ptr<VelmoraNetwork>> sent;
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  core::test::ScopedService<INetworkCmdFactory> factorySlot{factory};
  // The link's processor pulls the social services.
  core::test::ScopedService<IFacebookService> facebookSlot{
      std::make_shared<test::RecordingFacebookService>()};
  core::test::ScopedService<ISocialPlatformsService> platformsSlot{
      std::make_shared<test::RecordingSocialPlatformsService>()};
  // The executor is a plain member, and the slot below receives a shared pointer whose deleter
  // does nothing. It therefore has to be declared before the slot, so that it outlives the pointer
  // to it.
  core::test::QueuedExecutor executor;
  core::test::ScopedService<base::IExecutor> executorSlot{
      std::shared_ptr<base::IExecutor>(&executor, [](auto*) {})};
  // The link's address; nothing reaches it, the fake commands answer.
  core::test::ScopedService<core::ClientSettingsService> buildSlot{
      core::ClientSettingsService::Create([] {
        auto build = std::make_shared<core::BuildSettings>();
        build->AuthUrl = "http://127.0.0.1:9/auth";
        return build;
      }())};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<IUrlService> urlSlot{urls};
  core::test::ScopedService<IRestartService> restartSlot{restarts};
};

// Both fields are checked on each press, so two warnings can appear at once: with "a@bc" and an
// empty password the email is invalid and the password is missing.
TEST_F(VelmoraPopupsTest, TheSignInChecksBothFieldsAndSendsNothingWhenEitherFails) {
  struct Case {
    std::optional<std::string> email, password;
    std::string emailWarning, passwordWarning;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "warning-empty-email#label", "warning-empty-password#label"},
      {"a@bc", "", "warning-invalid-email#label", "warning-empty-password#label"},
      {"a@bc", "secret1", "warning-invalid-email#label", ""},
  };
  // One popup serves all the cases, so a warning that no longer applies has to be cleared. The
  // third case proves it: the password "secret1" is valid and its warning from the case before
  // must be gone.
  const auto popup = OpenSignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email.value_or("(none)"));
    popup->Email.Set(c.email);
    popup->Password.Set(c.password);
    popup->SignIn();
    EXPECT_EQ(popup->EmailWarning.Value().value_or(""), c.emailWarning);
    EXPECT_EQ(popup->PasswordWarning.Value().value_or(""), c.passwordWarning);
  }
  popup->Disable();
}

// The order of the checks is empty email, email pattern, empty password, confirmation, password
// pattern. In the first case the passwords differ as well, yet just the empty email is reported.
TEST_F(VelmoraPopupsTest, TheSignUpShowsTheFirstFailingCheckOnly) {
  struct Case {
    std::optional<std::string> email, password, confirm;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"", "x", "y", "warning-empty-email#label"},
      {"a@b", "x", "y", "warning-invalid-email#label"},
      {"a@b.c", "", "", "warning-empty-password#label"},
      {"a@b.c", "abc", "abd", "warning-password-not-confirmed#label"},  // before the pattern
      {"a@b.c", "Secret", "secret", "warning-password-not-confirmed#label"},
      {"a@b.c", "abcde", "abcde", "warning-invalid-password#label"},
      {"a@b.c", "abc<de", "abc<de", "warning-invalid-password#label"},
  };
  // The check needs neither a navigation nor an enabled popup, so it is called on a bare view
  // model.
  auto popup = std::make_shared<VelmoraSignUpPopupViewModel>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    EXPECT_FALSE(popup->ValidationPassed(c.email, c.password, c.confirm));
    EXPECT_EQ(popup->Warning.Value().value_or(""), c.warning);
  }
  // Shows that the refusals above come from the inputs: six allowed characters, confirmed
  // identically, pass.
  EXPECT_TRUE(popup->ValidationPassed("a@b.c", "abcdef", "abcdef"));
}

// The sign-up has to be shown before the sign-in goes, so the player is never left without a popup
// between the two.
TEST_F(VelmoraPopupsTest, TheSignUpOpensBeforeTheSignInClosesAndTheRestoreOpensItsAddress) {
  const auto popup = OpenSignIn();
  popup->RestorePassword();
  EXPECT_EQ(urls->opened, std::vector<std::string>{"https://example.org/restore"});

  popup->SignUp();
  // Work done in the first pump may post more to the main thread, and the second pump runs that as
  // well.
  PumpMainThread();
  PumpMainThread();
  const auto records = popups->Records();
  // The first two records come from opening the sign-in, so the switch starts at index 2. The size
  // is checked first because the lines below index up to 4.
  ASSERT_GE(records.size(), 5u);
  EXPECT_EQ(records[2], (Record{"Open", "VelmoraSignUpPopup", 5}));
  EXPECT_EQ(records[3], (Record{"Show", "VelmoraSignUpPopup", 5}));
  EXPECT_EQ(records[4].op, "Close");
  EXPECT_EQ(records[4].name, "VelmoraSignInPopup");
  popup->Disable();
}

// Two refusals in a row on the same popup. Code -202 gives an alert with just an Ok button and no
// restart, while -210 offers Yes and No, and Yes requests a restart with the entered account.
TEST_F(VelmoraPopupsTest, AnAccountBoundElsewhereOffersTheRestartIntoIt) {
  const auto popup = OpenSignIn();
  popup->Email.Set("me@example.invalid");
  popup->Password.Set("secret1");
  popup->SignIn();
  popup->SignIn();  // a press while the link runs sends nothing
  executor.RunUntilIdle();
  // The link command is created when the executor runs, so the count is taken after that; one
  // command for two presses shows that the second was ignored.
  ASSERT_EQ(sent.size(), 1u);
  Refuse(-202);
  const auto wrong = TopAlert();
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->Description, "wrong password");
  EXPECT_EQ(wrong->Buttons, DialogButton::Ok);
  EXPECT_TRUE(restarts->Requests().empty());

  // The first link has ended, so the popup accepts a press again, and it still holds the email and
  // password entered before.
  popup->SignIn();
  executor.RunUntilIdle();
  Refuse(-210);
  const auto alert = TopAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Description, "bound elsewhere");
  EXPECT_EQ(alert->Buttons, DialogButton::Yes | DialogButton::No);
  alert->Click(DialogButton::Yes);
  const auto requests = restarts->Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Both optional levels are checked before the reference below is taken through them.
  ASSERT_TRUE(requests[0].ExplicitLogin && requests[0].ExplicitLogin->GlobalCredentials);
  const auto& credentials = *requests[0].ExplicitLogin->GlobalCredentials;
  EXPECT_EQ(credentials.Email, "me@example.invalid");
  // The restart request carries the digest of the password, not the text that was typed.
  EXPECT_EQ(credentials.Password, VelmoraIdPasswordDigest("secret1"));
  popup->Disable();
}

// A refusal code the sign-up does not list ends the attempt quietly, and the form can be sent
// again. Code -213 puts an alert above the form, which stays open with its fields for another try.
TEST_F(VelmoraPopupsTest, ATakenEmailKeepsTheSignUpOpenWithItsAlertAndOtherCodesShowNothing) {
  auto navigation = std::make_shared<VelmoraSignUpPopupNavigation>();
  navigation->Open();
  PumpMainThread();
  auto popup = std::make_shared<VelmoraSignUpPopupViewModel>();
  popup->SetNavigation(navigation);
  popup->Enable();
  popup->Email.Set("me@example.invalid");
  popup->Password.Set("secret1");
  popup->ConfirmPassword.Set("secret1");

  popup->SignUp();
  executor.RunUntilIdle();
  Refuse(-999);
  // The sign-up itself is on top here, and since it is not an alert, TopAlert gives null.
  EXPECT_FALSE(TopAlert()) << "an unlisted code shows nothing";
  // This press works because the refused link has ended; were it still counted as running, no
  // command would be sent and Refuse would find the list empty.
  popup->SignUp();
  executor.RunUntilIdle();
  Refuse(-213);
  const auto alert = TopAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Description, "taken");
  EXPECT_EQ(popups->Chain().size(), 2u) << "the sign-up stays open under its alert";
  popup->Disable();
}

}  // namespace
}  // namespace game
