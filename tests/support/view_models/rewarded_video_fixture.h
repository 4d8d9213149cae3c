#pragma once

// A fixture for the view models that claim rewarded videos: the scene-switch fixture with the
// local server's new player signed in at SetUp (its records changed by AdjustPlayer first) and
// given its segment, a scripted ads service (`ads`), the user command queue, a recording local
// notification service (an accepted claim plans the next session chest's reminder), and the
// claims ("Ads.ProcessRewardedVideoUntrusted") caught in `claims`, started on execute. Refuse and
// Accept answer one; TearDown refuses every claim that is still waiting.

#include <cstddef>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {

class RewardedVideoFixture : public SceneSwitchFixture {
 protected:
  using ClaimNetwork =
      core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, ProcessRewardedVideoIn>,
                                 FamilyCmdOutput<UserCmdFamily, ProcessRewardedVideoOut>>;

  RewardedVideoFixture() {
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = RecordGameCmd(order, claims)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return nullptr;
    };
  }
  void SetUp() override {
    SceneSwitchFixture::SetUp();
    SignInWorld([this](UserGameData& data) { AdjustPlayer(data); });
    ConnectSegment();
  }
  void TearDown() override {
    for (size_t i = 0; i < claims.size(); ++i) {
      if (claims[i]->input && !_answered.count(i)) Refuse(i);
    }
    SceneSwitchFixture::TearDown();
  }
  virtual void AdjustPlayer(UserGameData& data) { (void)data; }

  // The server refuses the claim `index` (code 40), or accepts it with `reply`.
  void Refuse(size_t index) {
    _answered.insert(index);
    claims[index]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    claims[index]->Finished();
  }
  void Accept(size_t index, ProcessRewardedVideoOut reply) {
    _answered.insert(index);
    UserResponseDto<ProcessRewardedVideoOut> response;
    response.Value = std::move(reply);
    claims[index]->Ok(
        std::make_shared<FamilyCmdOutput<UserCmdFamily, ProcessRewardedVideoOut>>(response));
    claims[index]->Finished();
  }

  std::shared_ptr<test_support::RecordingAdsService> ads =
      std::make_shared<test_support::RecordingAdsService>();
  Slot<plugins::IAdsService> adsSlot{ads};
  Slot<IUserLogicCmdQueue> queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
  Slot<ILocalNotificationService> pushesSlot{std::make_shared<RecordingLocalNotificationService>()};
  std::vector<std::shared_ptr<ClaimNetwork>> claims;

 private:
  std::set<size_t> _answered;
};

}  // namespace game::test
