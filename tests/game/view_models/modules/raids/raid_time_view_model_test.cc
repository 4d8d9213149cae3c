// The HUD's countdown of the player's own raid: it runs while the raid runs, and only a
// countdown that ran out outside any scene opens the scene switch screen as it stops.

#include "game/view_models/modules/raids/raid_time_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

class RaidTimeViewModelTest : public test::MapEventPopupTest {
 protected:
  void TearDown() override {
    timer.reset();
    MapEventPopupTest::TearDown();
  }

  // The player's own raid runs for `endsIn` seconds; the hero stands outside the home sector
  // or in it.
  void SetUpRaid(bool raidsOn, bool outScene, int64_t endsIn = 60) {
    auto settings = std::make_shared<RaidsSettings>();
    settings->Enabled = raidsOn;
    serverSettings->Put(settings);
    const base::DateTime now = clock->UtcNow();
    SetUpWorld(902, {.outScene = outScene}, [&](UserGameData& player) {
      auto raids = std::make_shared<UserRaidsData>();
      raids->Enabled = true;
      raids->Outcome = std::make_shared<OutcomeRaid>();
      raids->Outcome->DefenderId = 21;
      raids->RaidWillBeFinishedAt = now + base::TimeSpan::FromSeconds(endsIn);
      player.RaidsData = raids;
      if (!outScene) {
        player.MapData->InSceneState =
            std::make_shared<UserMapStateInScene>(EntityId::User(test::kMapEventUserId), 1, now);
      }
      _player = &player;
    });
    timer = std::make_shared<RaidTimeViewModel>();
    timer->Enable();
    Frame();
  }
  // The raid is over, as its end or the server's update records it.
  void EndRaid() {
    Edit([this](CompositeModel& model) {
      _player->RaidsData->Outcome = nullptr;
      model.User().Raids()->OnChanged.Enqueue();
    });
    Frame();
  }
  bool SwitchShown() const {
    const auto current = singleForms->Current();
    return current && current->Name() == "SwitchSceneForm";
  }

  std::shared_ptr<RaidTimeViewModel> timer;

 private:
  UserGameData* _player = nullptr;  // held by the model
};

TEST_F(RaidTimeViewModelTest, ARaidThatRanOutOutsideAnySceneOpensTheSwitchScreenOnce) {
  SetUpRaid(true, /*outScene=*/true);
  EXPECT_TRUE(timer->LeftTimer->IsEnabled.Value());
  TickAfter(60);
  EndRaid();
  Frame();  // the opening the refresh asked for
  EXPECT_FALSE(timer->LeftTimer->IsEnabled.Value());
  EXPECT_TRUE(SwitchShown());
  const auto opened = singleForms->Records().size();

  // Idle refreshes change nothing.
  EndRaid();
  Frame();
  EXPECT_EQ(singleForms->Records().size(), opened);
}

TEST_F(RaidTimeViewModelTest, AnEarlyEndARunOutInsideASceneAndRaidsOffOnlyStopTheCountdown) {
  SetUpRaid(true, /*outScene=*/true);
  TickAfter(30);
  EndRaid();
  Frame();
  EXPECT_FALSE(timer->LeftTimer->IsEnabled.Value()) << "an early end";
  EXPECT_FALSE(SwitchShown());

  SetUpRaid(true, /*outScene=*/false);
  EXPECT_TRUE(timer->LeftTimer->IsEnabled.Value());
  TickAfter(60);
  EndRaid();
  Frame();
  EXPECT_FALSE(timer->LeftTimer->IsEnabled.Value()) << "ran out inside a scene";
  EXPECT_FALSE(SwitchShown());

  SetUpRaid(false, /*outScene=*/true);
  EXPECT_FALSE(timer->LeftTimer->IsEnabled.Value()) << "raids switched off";
  TickAfter(60);
  EndRaid();
  Frame();
  EXPECT_FALSE(SwitchShown());
}

}  // namespace
}  // namespace game
