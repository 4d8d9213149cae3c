#include "support/facebook_cmds_fixture.h"

namespace game::test {

FacebookCmdsTest::FacebookCmdsTest() {
  factory->answerWith = [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
    if (order.Cmd()->Tag() == "SetUserFullSocialData") {
      auto network = std::make_shared<core::test::FakeNetworkCmd<SocialDataInput, NoOutput>>(
          order.CmdAs<SocialDataInput, NoOutput>());
      network->startOnExecute = true;
      socialDataSent = network;
      return network;
    }
    auto network = std::make_shared<core::test::FakeNetworkCmd<TextInput, NoOutput>>(
        order.CmdAs<TextInput, NoOutput>());
    network->startOnExecute = true;
    businessIdsSent = network;
    return network;
  };
  service->Initialize().Wait();
}

FacebookCmdsTest::~FacebookCmdsTest() { service->Uninitialize().Wait(); }

void FacebookCmdsTest::SetDeviceUser(const std::optional<std::string>& facebookId) {
  DeviceUser user;
  user.Credentials = PrimaryCredentials{42, "key"};
  if (facebookId) user.FacebookCredentials = FacebookCredentials{facebookId, "token"};
  ClusterBlock block;
  block.NonGuest = user;
  DeviceAuthState state;
  state.ClusterIdToBlock.Add(1, block);
  state.CurrentClusterId = 1;
  model->login.auth.SetState(state);
}

void FacebookCmdsTest::DrainAll() {
  while (events->Drain() > 0) {
  }
}

void FacebookCmdsTest::LogIn() {
  sdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", "t"};
}

}  // namespace game::test
