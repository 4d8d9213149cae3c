#include "game/view_models/modules/admin/force_login_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "json/json_main.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/recording_restart_service.h"
#include "support/scoped_service.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

using core::test::ScopedService;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The build's login servers, each with its address; the selection as SetServer leaves it.
class ListedServers final : public IForceLoginSetter {
 public:
  std::vector<std::string> Servers() const override { return names; }
  int32_t SelectedServerIndex() const override { return selected; }
  std::string AuthUrl() const override {
    return selected >= 0 ? "https://" + names[selected] + ".example" : std::string();
  }
  // A name that is not in the list leaves the selection as it was.
  void SetServer(std::string_view serverName) override {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == serverName) {
        selected = static_cast<int32_t>(i);
        return;
      }
    }
  }

  std::vector<std::string> names{"prod", "dev", "local"};
  int32_t selected = 0;
};

// The tests share one set of services; members are declared in the order they depend on each
// other, and destroyed in reverse.
class ForceLoginViewModelTest : public ::testing::Test {
 protected:
  // The settings service must be created, initialized and put in its slot before the view model is
  // made, so that the view model finds it registered. The starting address matches "prod", which
  // is the server ListedServers selects by default.
  ForceLoginViewModelTest() {
    models->Initialize();
    auto build = std::make_shared<core::BuildSettings>();
    build->AuthUrl = "https://prod.example";
    build->BundlesUrl = "https://cdn.example";
    clientSettings = core::ClientSettingsService::Create(std::move(build));
    clientSettings->Initialize().Wait();
    _clientSettingsSlot.emplace(clientSettings);
    viewModel = std::make_shared<ForceLoginViewModel>();
  }
  // Both services are shut down here, while every slot is still registered. The members go
  // afterwards in reverse order, the view model first.
  ~ForceLoginViewModelTest() override {
    clientSettings->Uninitialize().Wait();
    models->Uninitialize();
  }

  AuthWrapper& Auth() { return models->Model()->Login().Auth(); }
  // The whole state is turned into JSON so that a test can compare it before and after in one
  // step; no state at all gives an empty text.
  std::string DeviceState() { return Auth().State() ? json::ToJsonStr(*Auth().State()) : ""; }
  // The settings are fetched again on each call, so a value changed by a login is seen.
  std::string BuildAuthUrl() { return clientSettings->Get<core::BuildSettings>()->AuthUrl; }
  // The selected server is marked with a leading star, so one list comparison checks names, order
  // and selection together.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Servers.Count(); ++i) {
      const auto& row = viewModel->Servers.At(i);
      rows.push_back((row->Selected() ? "*" : "") + row->ServerName.Value().value_or(""));
    }
    return rows;
  }
  // The fields take plain text, which lets a test enter values that are not numbers.
  void Type(const std::string& socialId, const std::string& key, const std::string& cluster) {
    viewModel->SocialId.Set(socialId);
    viewModel->AuthKey.Set(key);
    viewModel->ClusterId.Set(cluster);
  }

  // Declared first, so the capture outlives the services and the view model declared below.
  test_support::LogCapture logs;
  core::test::ViewQueueSlots queues;
  // Must come before the events slot, whose initializer takes this object.
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  ScopedService<core::IMainThread> _mainThreadSlot{mainThread};
  ScopedService<core::IMainThreadEvents> _eventsSlot{
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread)};
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  ScopedService<core::IGuardService<ILoginModel>> _loginSlot{models};
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  ScopedService<IRestartService> _restartSlot{restarts};
  std::shared_ptr<ListedServers> servers = std::make_shared<ListedServers>();
  ScopedService<IForceLoginSetter> _serversSlot{servers};
  std::shared_ptr<core::ClientSettingsService> clientSettings;
  // Optional because the service it registers exists only once the constructor body has created
  // it.
  std::optional<ScopedService<core::ClientSettingsService>> _clientSettingsSlot;
  std::shared_ptr<ForceLoginViewModel> viewModel;
};

TEST_F(ForceLoginViewModelTest, EnablingListsTheServersWithTheSelectedOneAndEmptiesTheFields) {
  // The selection and the fields are set before the enable, so the checks show what enabling
  // itself reads and clears.
  servers->selected = 1;
  Type("7", "key", "2");
  viewModel->Enable();
  EXPECT_THAT(Rows(), ElementsAre("prod", "*dev", "local"));
  for (int32_t i = 0; i < viewModel->Servers.Count(); ++i) {
    // All rows carry the id 0, so they can be told apart only by their names.
    EXPECT_EQ(viewModel->Servers.At(i)->Id(), 0);
  }
  EXPECT_EQ(viewModel->SocialId.Value(), "");
  EXPECT_EQ(viewModel->AuthKey.Value(), "");
  EXPECT_EQ(viewModel->ClusterId.Value(), "");

  viewModel->Servers.At(1)->OnSelectClick();  // the selected one again
  EXPECT_THAT(Rows(), ElementsAre("prod", "*dev", "local"));
  viewModel->Servers.At(2)->OnSelectClick();
  // The click has to reach the setter, moving its index from 1 to 2, and not just redraw the rows.
  EXPECT_EQ(servers->selected, 2);
  EXPECT_THAT(Rows(), ElementsAre("prod", "dev", "*local"));
}

TEST_F(ForceLoginViewModelTest, ALoginMakesTheAccountTheClustersDeviceUserAndRestarts) {
  viewModel->Enable();
  // The id is 2^53 + 1, which a double cannot hold: parsing through one would give
  // 9007199254740992. The spaces around it must be accepted.
  Type(" 9007199254740993 ", "secret-key-7", "3");
  viewModel->DoLogin();
  EXPECT_THAT(DeviceState(), HasSubstr("{\"i\":9007199254740993,\"a\":\"secret-key-7\"}"));
  ASSERT_EQ(restarts->Requests().size(), 1u);
  // The request carries no explicit login, so the account is passed on through the device state
  // alone.
  EXPECT_EQ(restarts->Requests()[0].ExplicitLogin, nullptr);
  EXPECT_EQ(BuildAuthUrl(), "https://prod.example");  // the server did not change
  // The key may be stored on the device but must not appear in any log entry.
  for (const auto& entry : logs.Logs()) {
    EXPECT_THAT(entry.Entry, Not(HasSubstr("secret-key-7")));
  }
}

TEST_F(ForceLoginViewModelTest, TheLoginAddressFollowsAServerPickedSinceTheEnable) {
  viewModel->Enable();
  viewModel->SelectNewServer("dev");
  Type("7", "k", "1");
  viewModel->DoLogin();
  EXPECT_EQ(BuildAuthUrl(), "https://dev.example");
  // Only the login address is replaced; the other build settings keep their values.
  EXPECT_EQ(clientSettings->Get<core::BuildSettings>()->BundlesUrl, "https://cdn.example");

  // Picked back to the one of the enable: unchanged.
  viewModel->Disable();
  // This second enable takes "dev" as its starting server, so going to "local" and back counts as
  // no change.
  viewModel->Enable();
  viewModel->SelectNewServer("local");
  viewModel->SelectNewServer("dev");
  Type("7", "k", "1");
  viewModel->DoLogin();
  EXPECT_EQ(BuildAuthUrl(), "https://dev.example");
  // The second login restarts too, although its server is the same as at the enable.
  EXPECT_EQ(restarts->Requests().size(), 2u);
}

TEST_F(ForceLoginViewModelTest, TheAccountZeroRestartsWithoutTouchingTheDevice) {
  DeviceUser own;
  own.Credentials = PrimaryCredentials{5, "own-key"};
  // The device user is placed in cluster 2 while the form asks for cluster 4, so an overwritten or
  // an added entry would both alter the compared JSON.
  Auth().SetDeviceUser(2, own);
  const std::string before = DeviceState();
  viewModel->Enable();
  viewModel->SelectNewServer("dev");
  Type("0", "k", "4");
  viewModel->DoLogin();
  EXPECT_EQ(DeviceState(), before);
  // With account 0 even the newly picked server is not applied, so the address stays that of
  // "prod".
  EXPECT_EQ(BuildAuthUrl(), "https://prod.example");
  EXPECT_EQ(restarts->Requests().size(), 1u);
}

TEST_F(ForceLoginViewModelTest, EmptyOrUnreadableFieldsChangeNothing) {
  struct Case {
    const char* socialId;
    const char* key;
    const char* cluster;
    // An empty social id or key ends the login silently; a value that cannot be read is logged.
    bool logged;
  };
  // 2147483648 is one more than a 32-bit signed integer holds, and 99999999999999999999 is beyond
  // 64 bits. An empty cluster counts as unreadable, unlike an empty id or key.
  const Case cases[] = {
      {"", "k", "1", false},   {"7", "", "1", false},
      {"abc", "k", "1", true}, {"7", "k", "x", true},
      {"7", "k", "", true},    {"7", "k", "2147483648", true},
      {"7.5", "k", "1", true}, {"99999999999999999999", "k", "1", true},
  };
  viewModel->Enable();
  const std::string before = DeviceState();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.socialId) + "/" + c.cluster);
    // Without this, a message from an earlier case would be found again in a case that expects
    // none.
    logs.Clear();
    Type(c.socialId, c.key, c.cluster);
    viewModel->DoLogin();
    EXPECT_EQ(
        logs.Contains(logging::LoggingLevel::Debug, "Failed to force login: invalid clusterId"),
        c.logged);
  }
  // Compared once after the loop: a change made by any of the cases would still show here.
  EXPECT_EQ(DeviceState(), before);
  EXPECT_TRUE(restarts->Requests().empty());
}

}  // namespace
}  // namespace game
