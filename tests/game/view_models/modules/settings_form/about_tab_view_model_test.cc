/*
 * Checks the about tab: the version and identifier lines it shows, the pages its buttons open, and
 * the support button's path through the help desk. The fixture registers recording services in
 * scoped slots, and the tests build their tabs on top of them. A support press blocks the UI,
 * waits for a preparation that the test finishes by hand, then opens the form and refreshes the
 * tickets. Without a help desk the press opens a popup instead. Frame moves the queued window work
 * on, so window results are read after it.
 */
#include "game/view_models/modules/settings_form/about_tab_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/login/sign_in_credentials.h"
#include "json/json_main.h"
#include "plugins/helpdesk/zendesk_wrapper.h"
#include "support/fake_device_service.h"
#include "support/fake_error_classifier.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_support_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/scripted_help_desk_sdk.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;

class AboutTabViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  // The base comes first because it prepares the app this fixture adds to. The version set here is
  // what the tab later prints with a leading "v".
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    device->versionCode = "1.89.3";
  }
  // The base teardown runs last, once the windows and the help desk have let go of what they hold.
  void TearDown() override {
    // The open windows and the help desk's waiting requests hold their navigations and
    // commands, which hold these services back.
    forms->Shutdown();
    popups->Shutdown();
    support->SetZendesk(nullptr);
    settings->Clear();
    GameplayViewModelTestApp::TearDown();
  }

  // Cluster 4 is the current one, its device user account 1234 when `withUser`.
  void SelectCluster(bool withUser) {
    // Set returns a reference to the stored block, so the cluster and user assigned afterwards
    // land in the model. Without a user NonGuest stays unset, which is the case where SocialId
    // prints nothing.
    Edit([withUser](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      state.CurrentClusterId = 4;
      ClusterBlock& block = state.ClusterIdToBlock.Set(4, ClusterBlock());
      GameCluster cluster;
      cluster.Id = 4;
      block.Cluster = cluster;
      if (withUser) {
        DeviceUser user;
        user.Credentials = PrimaryCredentials{1234, "key"};
        block.NonGuest = user;
      }
    });
  }
  // Until this is called the settings hold no segment and the line ends in a bare "s"; a segment
  // of 0 still prints as "s0".
  void PutSegment(int32_t segmentId) {
    auto signIn = std::make_shared<SignInCredentials>();
    signIn->SegmentId = segmentId;
    settings->Put(signIn);
  }
  // Each call builds and enables a new tab, so the line reflects the model as it is now. "(none)"
  // would show that no line was set at all, which differs from a line with blank identifiers.
  std::string ShownLine() {
    auto tab = std::make_shared<AboutTabViewModel>();
    tab->Enable();
    return tab->UserDebugInfo.Value().value_or("(none)");
  }

  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  // Members are built in declaration order, so the service pointers must stand above the slots
  // that take them.
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{device};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<IUrlService> urlSlot{urls};

  // The support button's services: the help desk (available once a wrapper is set), the block,
  // the form and popup windows, and what the ticket refresh command needs.
  using Record = core::test::RecordingWindowService::Record;
  using Kind = core::test::RecordingWindowService::Kind;
  // A test that skips this has no wrapper set, and the support button then takes the popup path.
  void WithHelpDesk() {
    sdk->Initialize("ZendeskPlugin", "", "", "");
    support->SetZendesk(plugins::Zendesk::Create(
        sdk, json::FromJsonStr<plugins::ZendeskConfigData>(R"({"_formIds":"12"})").value()));
  }
  std::shared_ptr<test::RecordingSupportService> support =
      std::make_shared<test::RecordingSupportService>();
  std::shared_ptr<platform::helpdesk::test::ScriptedHelpDeskSdk> sdk =
      std::make_shared<platform::helpdesk::test::ScriptedHelpDeskSdk>();
  std::shared_ptr<core::test::RecordingBlockUiService> blocker =
      std::make_shared<core::test::RecordingBlockUiService>();
  // Forms and popups share the base fixture's main thread queue, so one Frame serves both.
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  core::test::ScopedService<ISupportService> supportSlot{support};
  core::test::ScopedService<core::IBlockUiService> blockerSlot{blocker};
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

TEST_F(AboutTabViewModelTest, TheVersionAndTheIdentifiersOfTheSignedInAccount) {
  SignIn();
  SelectCluster(true);
  PutSegment(0);
  auto tab = std::make_shared<AboutTabViewModel>();
  tab->Enable();
  EXPECT_EQ(tab->ClientVersionInfo.Value(), "v1.89.3");
  // 7 is the signed-in player, um1234 comes from the device user's credentials, c4 is the current
  // cluster and s0 the stored segment.
  EXPECT_EQ(tab->UserDebugInfo.Value(), "[UserId = 7] [SocialId = um1234] [c4 : s0]");
}

TEST_F(AboutTabViewModelTest, AMissingPiecePrintsAsNothing) {
  // The labels and brackets stay even when no value is known; the later steps fill in the player,
  // the cluster and the segment one at a time.
  EXPECT_EQ(ShownLine(), "[UserId = ] [SocialId = ] [c : s]");  // no player, no cluster
  SignIn();
  SelectCluster(false);
  EXPECT_EQ(ShownLine(), "[UserId = 7] [SocialId = ] [c4 : s]");
  PutSegment(12);
  EXPECT_EQ(ShownLine(), "[UserId = 7] [SocialId = ] [c4 : s12]");
}

TEST_F(AboutTabViewModelTest, EachPageButtonOpensTheLocalizedAddressOfItsKey) {
  // Each key gets a different address, so a button wired to another button's key changes the
  // recorded list.
  localization->texts = {
      {std::string(AboutTabViewModel::DevBlogKey), "https://example.org/blog"},
      {std::string(AboutTabViewModel::LicensePageKey), "https://example.org/licenses"},
      {std::string(AboutTabViewModel::TermsPageKey), "https://example.org/terms"},
      {std::string(AboutTabViewModel::PrivacyPolicePageKey), "https://example.org/privacy"},
      {std::string(AboutTabViewModel::DiscordKey), "https://example.org/discord"},
      {std::string(AboutTabViewModel::FaqKey), "https://example.org/de/faq"},
  };
  auto tab = std::make_shared<AboutTabViewModel>();
  // The tab is never enabled here: the page buttons need only the localization and the URL
  // service.
  tab->OnDevBlogClick();
  tab->OnLicensesClick();
  tab->OnTermsClick();
  tab->OnPrivacyPoliticsClick();
  tab->OnDiscordClick();
  tab->OnFAQClick();
  EXPECT_THAT(urls->opened,
              ElementsAre("https://example.org/blog", "https://example.org/licenses",
                          "https://example.org/terms", "https://example.org/privacy",
                          "https://example.org/discord", "https://example.org/de/faq"));
}

TEST_F(AboutTabViewModelTest, WithoutTheHelpDeskTheSupportPopupOpensAndNothingIsBlocked) {
  auto tab = std::make_shared<AboutTabViewModel>();
  tab->OnSupportClick();
  Frame();
  // The popup is the only effect. No preparation is asked for, so there is no later step that
  // could lift a block, and none is set.
  EXPECT_EQ(popups->Records().at(0).name, "SupportPopup");
  EXPECT_TRUE(blocker->Calls().empty());
  EXPECT_TRUE(support->Calls().empty());
  EXPECT_TRUE(forms->Records().empty());
}

TEST_F(AboutTabViewModelTest, TheSupportButtonBlocksUntilTheFormOpensThenRefreshesTheTickets) {
  WithHelpDesk();
  auto tab = std::make_shared<AboutTabViewModel>();
  tab->OnSupportClick();
  tab->OnSupportClick();  // a second press while the first runs does nothing
  // Two presses leave a single block and a single preparation, since the first attempt is still
  // waiting for its result.
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi"));
  EXPECT_THAT(support->Calls(), ElementsAre("PrepareSupportAndThen"));
  // The recording service holds the preparation back until this call, which is what lets the
  // second press above fall inside the running attempt.
  ASSERT_TRUE(support->FinishPreparation(true));
  Frame();
  ASSERT_FALSE(forms->Records().empty());
  EXPECT_EQ(forms->Current()->Name(), "SupportForm");
  // Another frame lets the steps after the opening run: the ticket request goes out and the block
  // is lifted.
  Frame();
  EXPECT_THAT(sdk->Requests(), ElementsAre("GetRequests"));  // only once the form is open
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));
  EXPECT_TRUE(popups->Records().empty());
}

TEST_F(AboutTabViewModelTest, EveryEndOfTheAttemptLiftsTheBlockOnce) {
  WithHelpDesk();
  // The preparation fails: the cannot-open road.
  {
    auto tab = std::make_shared<AboutTabViewModel>();
    tab->OnSupportClick();
    ASSERT_TRUE(support->FinishPreparation(false));
    Frame();
    // A failed preparation still pairs the block with its release, though no form was opened.
    EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));
    EXPECT_TRUE(forms->Records().empty());
    // The button works again.
    tab->OnSupportClick();
    // The third call is the new press's BlockUi, which proves that the failed attempt no longer
    // counts as running.
    EXPECT_EQ(blocker->Calls().size(), 3u);
    ASSERT_TRUE(support->FinishPreparation(false));
  }
  // The tab is gone before the form opens: the form still opens and the block is still lifted.
  {
    // The tab's last reference held by the test goes at the closing brace, while the preparation
    // is still pending.
    auto tab = std::make_shared<AboutTabViewModel>();
    tab->OnSupportClick();
  }
  ASSERT_TRUE(support->FinishPreparation(true));
  Frame();
  Frame();
  // Three attempts give three pairs: the failed one, the second press on the same tab, which also
  // fails, and the one whose tab was dropped. An extra or missing release would break the
  // alternation.
  EXPECT_THAT(blocker->Calls(),
              ElementsAre("BlockUi", "UnblockUi", "BlockUi", "UnblockUi", "BlockUi", "UnblockUi"));
}

}  // namespace
}  // namespace game
