#pragma once

// The fixture of the Facebook commands' tests (game/models/login/facebook/facebook_cmds_*test.cc):
// the Facebook service over the scripted Facebook SDK, a fake login model and a recording network
// factory. Its making, ending and helpers compile once, in facebook_cmds_fixture.cc.

#include "game/models/login/facebook/commands/facebook_cmds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/models/timers/custom_timer_factory.h"
#include "game/models/login/facebook/commands/facebook_server_cmds.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/manual_timer_schedule.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scripted_facebook_sdk.h"

namespace game::test {

using platform::test::ScriptedFacebookSdk;
using SocialDataInput = FamilyCmdInput<GameCmdFamily, SetUserFullSocialDataCmdIn>;
using TextInput = FamilyCmdInput<GameCmdFamily, std::string>;
using NoOutput = FamilyCmdOutput<GameCmdFamily, void>;

constexpr const char* kProfile =
    R"({"id":"1001","name":"Ann Lee","email":"ann@example.com","link":"https://fb.example/ann",)"
    R"("gender":"female","timezone":2})";

struct Outcome {
  bool ok = false;
  bool error = false;
  int finished = 0;
};

// Whether any captured entry's message holds `text`.
inline bool Logged(const test_support::LogCapture& logs, std::string_view text) {
  for (const auto& log : logs.Logs()) {
    if (log.Message.find(text) != std::string::npos) return true;
  }
  return false;
}

template <class TCmd>
std::shared_ptr<Outcome> Watch(TCmd& cmd) {
  auto outcome = std::make_shared<Outcome>();
  cmd.IfOk([outcome] { outcome->ok = true; })
      .IfError([outcome] { outcome->error = true; })
      .IfFinished([outcome] { ++outcome->finished; });
  return outcome;
}

class FacebookCmdsTest : public test::GameCmdFixture {
 protected:
  // Out of line (facebook_cmds_fixture.cc), with the members' making and ending: the factory
  // answers the social data and business id commands with fake network commands.
  FacebookCmdsTest();
  ~FacebookCmdsTest() override;

  // The device's current user, bound to Facebook user `facebookId` when given.
  void SetDeviceUser(const std::optional<std::string>& facebookId);
  // Runs the main-thread actions until none is left (an action may queue the next one).
  void DrainAll();
  void LogIn();

  std::shared_ptr<ScriptedFacebookSdk> sdk = std::make_shared<ScriptedFacebookSdk>();
  std::shared_ptr<FacebookService> service =
      std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(sdk));
  core::test::ManualTimerSchedule timers;
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::FakeNetworkCmd<SocialDataInput, NoOutput>> socialDataSent;
  std::shared_ptr<core::test::FakeNetworkCmd<TextInput, NoOutput>> businessIdsSent;

 private:
  Slot<IFacebookService> _serviceSlot{service};
  Slot<core::ITimerFactory> _timersSlot{
      std::make_shared<core::CustomTimerFactory>(timers.Schedule())};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  Slot<INetworkCmdFactory> _factorySlot{factory};
};

}  // namespace game::test
