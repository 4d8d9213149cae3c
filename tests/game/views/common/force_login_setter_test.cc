#include "game/views/common/force_login_setter.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/views/common/configs.h"
#include "json/json_main.h"
#include "platform/engine/resources.h"
#include "support/fake_main_thread.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using core::test::ScopedService;

// The login model's guards, counting the edit guards opened.
class CountingLoginGuards final : public core::IGuardService<ILoginModel> {
 public:
  explicit CountingLoginGuards(std::shared_ptr<core::IGuardService<ILoginModel>> inner)
      : _inner(std::move(inner)) {}

  core::Guard<ILoginModel> Read() override { return _inner->Read(); }
  core::Guard<ILoginModel> TryRead() override { return _inner->TryRead(); }
  core::Guard<ILoginModel> ReadOrUseCurrent() override { return _inner->ReadOrUseCurrent(); }
  core::Guard<ILoginModel> Edit() override {
    ++edits;
    return _inner->Edit();
  }
  core::Guard<ILoginModel> TryEdit() override { return _inner->TryEdit(); }
  core::Guard<ILoginModel> EditOrUseCurrent() override { return _inner->EditOrUseCurrent(); }

  int edits = 0;

 private:
  std::shared_ptr<core::IGuardService<ILoginModel>> _inner;
};

class ForceLoginSetterTest : public ::testing::Test {
 protected:
  ForceLoginSetterTest() { models->Initialize(); }
  ~ForceLoginSetterTest() override {
    models->Uninitialize();
    Configs::ResetInstance();
    platform::engine::Resources::Clear();
  }

  AuthWrapper& Auth() { return models->Model()->Login().Auth(); }

  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  ScopedService<core::IMainThread> _mainThread{mainThread};
  ScopedService<core::IMainThreadEvents> _events{
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread)};
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  std::shared_ptr<CountingLoginGuards> guards = std::make_shared<CountingLoginGuards>(models);
  ScopedService<core::IGuardService<ILoginModel>> _login{guards};
};

TEST_F(ForceLoginSetterTest, WithoutAForcedUserTheDeviceAccountsStayAsTheyAre) {
  DeviceUser own;
  own.Credentials = PrimaryCredentials{5, "own-key"};
  Auth().SetDeviceUser(2, own);
  const std::string before = json::ToJsonStr(*Auth().State());

  auto setter = std::make_shared<ForceLoginSetter>(ForceLogin{9, 0, "ignored-key"});
  setter->Initialize().Wait();

  EXPECT_EQ(guards->edits, 0);
  EXPECT_EQ(json::ToJsonStr(*Auth().State()), before);
  setter->Uninitialize().Wait();
}

TEST_F(ForceLoginSetterTest, AForcedUserBecomesTheCurrentGuestOfItsClusterUnderTheEditGuard) {
  DeviceUser own;
  own.Credentials = PrimaryCredentials{5, "own-key"};
  own.AppleCredentials = AppleCredentials{"p", "t"};
  Auth().SetDeviceUser(2, own);

  auto setter = std::make_shared<ForceLoginSetter>(ForceLogin{7, 42, "forced-key"});
  setter->Initialize().Wait();

  EXPECT_EQ(guards->edits, 1);
  EXPECT_EQ(models->CurrentEdit().Model(), nullptr) << "the edit guard is released";
  EXPECT_EQ(Auth().GetCurrentClusterId(), 7);
  const DeviceUser* current = Auth().GetCurrent();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current, Auth().GetGuest(7));
  DeviceUser expected;
  expected.Credentials = PrimaryCredentials{42, "forced-key"};
  EXPECT_EQ(json::ToJsonStr(*current), json::ToJsonStr(expected)) << "primary credentials only";
  auto other = Auth().State()->ClusterIdToBlock.find(2);
  ASSERT_NE(other, Auth().State()->ClusterIdToBlock.end());
  ASSERT_TRUE(other->second.NonGuest) << "other clusters keep their users";
  EXPECT_EQ(other->second.NonGuest->Credentials->Id, 5);
  setter->Uninitialize().Wait();
}

// Off the main thread the authentication state refuses the write: the failure reaches the
// start-up and the guard is free again.
TEST_F(ForceLoginSetterTest, AFailedPresetFailsTheStartAndReleasesTheGuard) {
  auto setter = std::make_shared<ForceLoginSetter>(ForceLogin{7, 42, "forced-key"});
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      setter->Initialize().Wait();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();

  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), base::InvalidOperationException);
  EXPECT_EQ(guards->edits, 1);
  auto guard = guards->TryEdit();
  EXPECT_TRUE(guard.Acquired());
  EXPECT_EQ(guard.Model()->Login().Auth().GetCurrent(), nullptr);
}

TEST_F(ForceLoginSetterTest, ServersComeFromTheConfigurationAndAKnownNameSelectsItsServer) {
  auto configs = platform::engine::CreateInstance<Configs>();
  configs->LoginServers.AuthUrls[0] = "https://auth.example/";
  configs->LoginServers.Add("Sandbox", "https://sandbox.example/", "", "");
  configs->LoginServers.Add("Dev", "https://dev.example/", "", "");
  configs->LoginServers.Add("Dev", "https://dev2.example/", "", "");
  platform::engine::Resources::Add<Configs>("Config/Configs", configs);
  ForceLoginSetter setter(ForceLogin{});

  EXPECT_EQ(setter.Servers(), (std::vector<std::string>{"Production", "Sandbox", "Dev", "Dev"}));
  EXPECT_EQ(setter.SelectedServerIndex(), 0);
  EXPECT_EQ(setter.AuthUrl(), "https://auth.example/");

  setter.SetServer("Dev");
  EXPECT_EQ(setter.SelectedServerIndex(), 2) << "the first of that name";
  EXPECT_EQ(setter.AuthUrl(), "https://dev.example/");
  EXPECT_EQ(Configs::Instance()->LoginServers.CurrentIndex, 2) << "the asset in memory changes";

  for (const char* unknown : {"Nowhere", "dev", ""}) {
    setter.SetServer(unknown);
    EXPECT_EQ(setter.SelectedServerIndex(), 2) << unknown;
  }
}

}  // namespace
}  // namespace game
