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
#include "support/fake_device_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using ::testing::ElementsAre;

class AboutTabViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    device->versionCode = "1.89.3";
  }
  void TearDown() override {
    settings->Clear();
    GameplayViewModelTestApp::TearDown();
  }

  // Cluster 4 is the current one, its device user account 1234 when `withUser`.
  void SelectCluster(bool withUser) {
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
  void PutSegment(int32_t segmentId) {
    auto signIn = std::make_shared<SignInCredentials>();
    signIn->SegmentId = segmentId;
    settings->Put(signIn);
  }
  std::string ShownLine() {
    auto tab = std::make_shared<AboutTabViewModel>();
    tab->Enable();
    return tab->UserDebugInfo.Value().value_or("(none)");
  }

  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{device};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<IUrlService> urlSlot{urls};
};

TEST_F(AboutTabViewModelTest, TheVersionAndTheIdentifiersOfTheSignedInAccount) {
  SignIn();
  SelectCluster(true);
  PutSegment(0);
  auto tab = std::make_shared<AboutTabViewModel>();
  tab->Enable();
  EXPECT_EQ(tab->ClientVersionInfo.Value(), "v1.89.3");
  EXPECT_EQ(tab->UserDebugInfo.Value(), "[UserId = 7] [SocialId = um1234] [c4 : s0]");
}

TEST_F(AboutTabViewModelTest, AMissingPiecePrintsAsNothing) {
  EXPECT_EQ(ShownLine(), "[UserId = ] [SocialId = ] [c : s]");  // no player, no cluster
  SignIn();
  SelectCluster(false);
  EXPECT_EQ(ShownLine(), "[UserId = 7] [SocialId = ] [c4 : s]");
  PutSegment(12);
  EXPECT_EQ(ShownLine(), "[UserId = 7] [SocialId = ] [c4 : s12]");
}

TEST_F(AboutTabViewModelTest, EachPageButtonOpensTheLocalizedAddressOfItsKey) {
  localization->texts = {
      {std::string(AboutTabViewModel::DevBlogKey), "https://example.org/blog"},
      {std::string(AboutTabViewModel::LicensePageKey), "https://example.org/licenses"},
      {std::string(AboutTabViewModel::TermsPageKey), "https://example.org/terms"},
      {std::string(AboutTabViewModel::PrivacyPolicePageKey), "https://example.org/privacy"},
      {std::string(AboutTabViewModel::DiscordKey), "https://example.org/discord"},
      {std::string(AboutTabViewModel::FaqKey), "https://example.org/de/faq"},
  };
  auto tab = std::make_shared<AboutTabViewModel>();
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

}  // namespace
}  // namespace game
