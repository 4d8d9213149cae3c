/*
 * Drives the Facebook row of the account links and the account choice that follows a login into a
 * bound account. A scripted SDK supplies the login and profile answers, while the command factory
 * hands link commands to a fake server and note queries to a list the tests answer by hand. Work
 * moves on when Settle runs the executor, the main thread and the frames, so a test acts, settles
 * and then reads the row, the alerts or the popup chain. SetDeviceUser prepares the model state
 * that decides whether the row counts as linked.
 */
#include "game/view_models/modules/account_links/facebook_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/models/timers/timer_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/account_links/account_choice.h"
#include "game/view_models/modules/account_links/navigation/relogin_popup_navigation.h"
#include "logging/log.h"
#include "logging/log_manager.h"
#include "support/current_device_user.h"
#include "support/manual_timer_schedule.h"
#include "support/notes_network.h"
#include "support/recording_facebook_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/scripted_facebook_sdk.h"
#include "support/view_models/auth_link_cmd_server.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;
using platform::test::ScriptedFacebookSdk;

class FacebookViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // The link server is asked first and the notes query second; an order that fits neither gets
    // null. Each created notes command is kept in `notes`, where the test or TearDown finishes it.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto link = links.Answer(order)) return link;
      auto query = order.CmdAs<test::UserNotesInput, test::UserNotesOutput>();
      if (!query) return nullptr;
      auto network = std::make_shared<test::UserNotesNetwork>(query);
      network->startOnExecute = true;
      notes.push_back(network);
      return network;
    };
    SignIn();
    Frame();
    facebook->Facebook()->Init(nullptr);
    // Short texts replace the localized ones, so an alert can be compared as one string such as
    // "Facebook: linked".
    localization->texts[std::string(FacebookViewModel::AlertTitleKey)] = "Facebook";
    localization->texts[std::string(FacebookViewModel::BoundToOtherKey)] = "bound to another";
    localization->texts[std::string(FacebookViewModel::ConnectionFailKey)] = "connection failed";
    localization->texts[std::string(FacebookViewModel::CanceledKey)] = "cancelled";
    localization->texts[std::string(FacebookViewModel::ConnectedKey)] = "As {0}";
    localization->texts[std::string(FacebookViewModel::SuccessKey)] = "linked";
  }
  void TearDown() override {
    // Links and queries still waiting are ended with an error, and Settle lets their handlers run
    // while the services are still registered. The popup service shuts down after that, since
    // those handlers may still use it.
    links.RefuseAll();
    for (const auto& query : notes) {
      query->Error(std::make_exception_ptr(core::LogicException(-1, "test ended")));
      query->Finished();
    }
    notes.clear();
    Settle();
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // The current cluster's device user, bound to Facebook user `facebookId` when given; none
  // without a cluster.
  void SetDeviceUser(const std::optional<std::string>& facebookId, bool withCluster = true) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{1234, "key"};
    // No id leaves the Facebook credentials unset, whereas an empty id creates credentials with an
    // empty user id. The row has to treat both as not linked, which the first test checks.
    if (facebookId) user.FacebookCredentials = FacebookCredentials{facebookId, "token"};
    Edit([&](CompositeModel& model) {
      test::SetCurrentDeviceUser(model, user,
                                 withCluster ? std::optional<int32_t>(4) : std::nullopt);
    });
  }
  std::shared_ptr<FacebookViewModel> Row() {
    // The frame after Enable gives the row's values time to be computed, so callers can read them
    // right away.
    auto row = std::make_shared<FacebookViewModel>();
    row->Enable();
    Frame();
    return row;
  }
  // "title: description" of the open alerts, the newest first.
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (const auto& request : popups->Chain()) {
      // Popups of other kinds are skipped, so the count covers alerts alone.
      if (const auto alert =
              std::dynamic_pointer_cast<AlertPopupNavigation>(request->Navigation())) {
        texts.push_back(alert->Title.value_or("") + ": " + alert->Description.value_or(""));
      }
    }
    return texts;
  }
  // Runs the main-thread work and the frames the commands' steps take.
  void Settle() {
    // One step can queue work for the next one in a different place, for instance an executor task
    // that posts to the main thread. Several rounds let such a chain run to its end; a command
    // with more steps than the rounds cover would look unfinished to the test.
    for (int i = 0; i < 5; ++i) {
      linkServices.executor.RunUntilIdle();
      PumpMainThread();
      Frame();
    }
  }

  std::shared_ptr<test::RecordingFacebookService> facebook =
      std::make_shared<test::RecordingFacebookService>();
  // The schedule is owned here and handed to the timer factory below, so it has to be declared
  // before that slot.
  core::test::ManualTimerSchedule timers;
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  // Holds the link commands that wait for an answer. Accept and RefuseAll answer them, and the
  // tests count `sent` to see whether a press reached the server.
  test::AuthLinkCmdServer<ConnectFacebookCmdIn, ConnectFacebookCmdOut> links;
  // Note queries not yet answered. A test that answers one takes it out of the list, so TearDown
  // does not finish it a second time.
  std::vector<std::shared_ptr<test::UserNotesNetwork>> notes;
  // The notes query is a game command: it reads the server settings and the static data.
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot{
      ServerSettingsService::Create()};
  core::test::ScopedService<IStaticDataService> staticsSlot{std::make_shared<StaticDataService>()};
  core::test::ScopedService<IFacebookService> facebookSlot{facebook};
  core::test::ScopedService<core::ITimerFactory> timersSlot{
      std::make_shared<core::CustomTimerFactory>(timers.Schedule())};
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  core::test::ScopedService<INetworkCmdFactory> factorySlot{factory};
  test::AuthLinkServices linkServices;
};

// Being linked and being logged in are independent: the first comes from the device user's
// credentials in the model, the second from the SDK's access token. With id "1001" and no token
// the row is connected but shows no profile name.
TEST_F(FacebookViewModelTest, TheRowIsLinkedByTheDeviceUsersFacebookIdAndNamesTheLoggedInProfile) {
  struct Case {
    const char* name;
    std::optional<std::string> boundId;
    bool loggedIn;
    bool connected;
  };
  const std::vector<Case> cases = {
      {"no facebook credentials", std::nullopt, true, false},
      {"bound, logged out", "1001", false, true},
      {"bound to the logged-in user", "1001", true, true},
      {"an empty id, logged out", "", false, false},
  };
  FacebookAccountInfo profile;
  // The profile carries the id as a number, while the credentials and the token carry it as the
  // text "1001".
  profile.Id = 1001;
  profile.Name = "Ann Lee";
  facebook->UpdateAccount(profile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceUser(c.boundId);
    // The SDK is shared by the cases, so the token of the previous one is cleared first; otherwise
    // a logged-out case after a logged-in one would still appear logged in.
    facebook->sdk->accessToken.reset();
    if (c.loggedIn) facebook->sdk->accessToken = {"1001", "t"};
    const auto row = Row();
    EXPECT_EQ(row->Connected.Value(), c.connected);
    EXPECT_EQ(row->IsLoggedIn.Value(), c.loggedIn);
    EXPECT_EQ(row->UserFacebookInfo.Value().value_or(""), c.loggedIn ? "As Ann Lee" : "");
    row->Disable();
  }
}

// Three ways for a login to end without a link. The raw "{}" answer is neither a cancel nor a
// failure, so in the third case it is the binding to user 2002 that leads to the "bound to
// another" alert.
TEST_F(FacebookViewModelTest, ARefusedLinkShowsOnlyItsAlert) {
  struct Case {
    const char* name;
    std::optional<std::string> boundId;
    ScriptedFacebookSdk::Result login;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {"cancelled", std::nullopt, ScriptedFacebookSdk::Cancelled(), "Facebook: cancelled"},
      {"failed", std::nullopt, ScriptedFacebookSdk::Failure("denied"),
       "Facebook: connection failed"},
      {"another facebook user", "2002", ScriptedFacebookSdk::Raw("{}"),
       "Facebook: bound to another"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceUser(c.boundId);
    facebook->sdk->loginAnswer = c.login;
    // The alerts of earlier cases stay open, so the test compares with the count before the press.
    // One more alert means that nothing else was shown, and the newest stands at the front.
    const size_t before = AlertTexts().size();
    const auto row = Row();
    row->LoginAndConnect();
    Settle();
    const auto texts = AlertTexts();
    ASSERT_EQ(texts.size(), before + 1);
    EXPECT_EQ(texts.front(), c.alert);
    row->Disable();
  }
}

TEST_F(FacebookViewModelTest, ALogOutShowsTheRowLoggedOutAtOnce) {
  SetDeviceUser("1001");
  facebook->sdk->accessToken = {"1001", "t"};
  const auto row = Row();
  // The row has to start logged in, or the check after LogOut would pass without proving anything.
  ASSERT_TRUE(row->IsLoggedIn.Value());
  row->LogOut();
  Settle();
  EXPECT_FALSE(row->IsLoggedIn.Value());
  row->Disable();
}

// The choice needs the cluster id before anything else, and a missing one ends in a log line. With
// a cluster and a cached note, the relogin popup opens with that note and the login data.
TEST_F(FacebookViewModelTest, TheAccountChoiceNeedsAClusterAndADeviceUserAndOffersTheBoundAccount) {
  logging::ILog& log = logging::LogManager::GetLogger("FacebookViewModel");
  // The login data is passed as a function that builds it, not as a finished value.
  const auto data = [] {
    ExplicitLoginData login;
    login.FacebookCredentials = FacebookCredentials{"1001", "t"};
    return login;
  };
  SetDeviceUser(std::nullopt, /*withCluster=*/false);
  // The given prefix is put in front of the logged reason, so the log tells which caller failed.
  // The null last argument means that no liveness check is supplied.
  StartAccountChoice(777, data, log, "FacebookHelper.Relogin() Error: ", nullptr);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "FacebookHelper.Relogin() Error: ClusterId is null"));

  SetDeviceUser(std::nullopt);
  // Storing the note under id 777 in the model is what makes the lookup succeed without the
  // network.
  Edit([](CompositeModel& model) {
    auto note = std::make_shared<UserNote>();
    note->Id = 777;
    note->SocialId = "um777";
    note->Name = "Bound hero";
    model.UserNotes().Update(note);
  });
  StartAccountChoice(777, data, log, "FacebookHelper.Relogin() Error: ", nullptr);
  Settle();
  const auto chain = popups->Chain();
  // One popup in total also shows that the first call, made without a cluster, opened none.
  ASSERT_EQ(chain.size(), 1u);
  const auto relogin =
      std::dynamic_pointer_cast<ReloginPopupNavigation>(chain.front()->Navigation());
  ASSERT_TRUE(relogin);
  ASSERT_TRUE(relogin->BoundUserNote());
  EXPECT_EQ(relogin->BoundUserNote()->Name, "Bound hero");
  ASSERT_TRUE(relogin->ReloginData().FacebookCredentials);
  EXPECT_EQ(relogin->ReloginData().FacebookCredentials->UserId, "1001");
  EXPECT_TRUE(factory->Orders().empty()) << "a cached note needs no query";
}

// Follows a press from the SDK login through the server's link to the alert. The success alert has
// to wait for the server's answer, and the name in the row comes from the scripted "/me" reply.
TEST_F(FacebookViewModelTest, ALinkTheServerMakesShowsTheSuccessAlertAndTheLoadedProfile) {
  SetDeviceUser(std::nullopt);
  facebook->sdk->loginAnswer = ScriptedFacebookSdk::Raw(R"({"access_token":"fb-token"})");
  facebook->sdk->graphAnswers["/me"] =
      ScriptedFacebookSdk::Raw(R"({"id":"1001","name":"Ann Lee"})");
  const auto row = Row();
  row->LoginAndConnect();
  Settle();
  ASSERT_EQ(links.sent.size(), 1u) << "the login goes on to the server's link";
  EXPECT_TRUE(AlertTexts().empty());
  links.Accept(ConnectFacebookCmdOut{});
  Settle();
  const auto texts = AlertTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts.front(), "Facebook: linked");
  EXPECT_EQ(row->UserFacebookInfo.Value().value_or(""), "As Ann Lee");
  // A row whose earlier press had never ended would ignore this one. The count is one again
  // because the accepted link has left `sent` and the new press has added its own.
  row->LoginAndConnect();
  Settle();
  EXPECT_EQ(links.sent.size(), 1u) << "the press ended: a new press logs in and links again";
  // The second link is refused and settled while the row is still enabled, so no command is left
  // running when the row is disabled.
  links.RefuseAll();
  Settle();
  row->Disable();
}

// Covers the path through the network: the note is asked for by social id, the popup waits for the
// answer, and the liveness check decides whether the answer may still open it.
TEST_F(FacebookViewModelTest, AnAccountWithoutACachedNoteIsAskedForAndOfferedOnlyWhileTheRowLives) {
  logging::ILog& log = logging::LogManager::GetLogger("FacebookViewModel");
  const auto data = [] {
    ExplicitLoginData login;
    login.FacebookCredentials = FacebookCredentials{"1001", "t"};
    return login;
  };
  // Answers the one waiting query with a note whose social id is "um" plus its number, then
  // settles. A failed ASSERT in here leaves just the lambda, not the whole test.
  const auto answer = [&](int64_t id, const char* name) {
    ASSERT_EQ(notes.size(), 1u);
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->SocialId = "um" + std::to_string(id);
    note->Name = name;
    GetUserNotesOut out;
    out.Notes = std::vector<std::shared_ptr<UserNote>>{note};
    const auto query = notes.front();
    // The list is cleared before the answer goes out, so the next call again finds exactly one
    // query, and TearDown does not end this one again.
    notes.clear();
    query->Ok(std::make_shared<test::UserNotesOutput>(out));
    query->Finished();
    Settle();
  };
  SetDeviceUser(std::nullopt);
  // The query goes to the cluster's game server.
  Edit([](CompositeModel& model) {
    // Cluster 4 is the id SetDeviceUser gives the device user, so that call has to come first.
    model.Login().Auth().GetOrCreateState().ClusterIdToBlock[4].Cluster->SegmentAddresses = {
        "seg0.test"};
  });
  bool alive = true;
  // The lambda reads `alive` by reference, so changing the variable later alters what a choice
  // already under way sees.
  StartAccountChoice(888, data, log, "FacebookHelper.Relogin() Error: ", [&] { return alive; });
  Settle();
  ASSERT_EQ(notes.size(), 1u);
  ASSERT_TRUE(notes[0]->input);
  // The account id 888 is turned into the social id "um888" for the query.
  EXPECT_EQ(notes[0]->input->Value.UserSocialIds, (std::vector<std::string>{"um888"}));
  EXPECT_TRUE(popups->Chain().empty()) << "nothing opens before the note is known";
  answer(888, "Asked hero");
  auto chain = popups->Chain();
  ASSERT_EQ(chain.size(), 1u);
  const auto relogin =
      std::dynamic_pointer_cast<ReloginPopupNavigation>(chain.front()->Navigation());
  ASSERT_TRUE(relogin && relogin->BoundUserNote());
  EXPECT_EQ(relogin->BoundUserNote()->Name, "Asked hero");

  // The row went away while the query ran: the answer opens nothing.
  StartAccountChoice(999, data, log, "FacebookHelper.Relogin() Error: ", [&] { return alive; });
  Settle();
  // The flag changes after the query was sent and before it is answered, so a check made at the
  // start alone would not stop the popup.
  alive = false;
  answer(999, "Late hero");
  // The single popup left is the one opened for account 888.
  EXPECT_EQ(popups->Chain().size(), 1u);
}

}  // namespace
}  // namespace game
