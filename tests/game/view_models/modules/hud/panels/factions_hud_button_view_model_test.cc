// The HUD's factions button over the new player: the server's switch, the reputation rewards'
// walk that stops at the first step of the faction's own title needing more stars, and the
// countdown to the first faction event, which a faction quest with a closing time stops.

#include "game/view_models/modules/hud/panels/factions_hud_button_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/factions_settings.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/factions/navigation/factions_form_navigation.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// One step of a faction's reputation rewards, in short form for the tests: {200, 3} is reached at
// 200 reputation and needs 3 stars. Rogues turns each into a full reward row and adds the title.
struct RewardStep {
  int32_t points;
  int32_t stars;  // of the faction's own title
};

// Combines edited static data, server settings and the player's faction record, since the button's
// state depends on all three. Buttons are created by the tests and not held here; a recording form
// service catches the window that a tap opens.
class FactionsHudButtonTest : public test::SectorViewModelFixture {
 protected:
  void TearDown() override {
    SectorViewModelFixture::TearDown();
    forms->Shutdown();
  }
  // Sets the server's switch; the tests call it before they enable a button.
  void SwitchedOn(bool on) {
    auto settings = std::make_shared<FactionsSettings>();
    settings->Enabled = on;
    serverSettings->Put(settings);
  }
  // Returns a button that has been enabled and has had one Frame, so its values can be read at
  // once. The caller holds the only pointer made here.
  std::shared_ptr<FactionsHudButtonViewModel> Enabled() {
    auto button = std::make_shared<FactionsHudButtonViewModel>();
    button->Enable();
    Frame();
    return button;
  }
  // The Rogues' unclaimed steps of their own title, in order; the faction stands at that title
  // with `stars`, `reputation` and `claimed`; the other factions have no steps.
  void Rogues(const std::vector<RewardStep>& steps, int32_t stars, int32_t reputation,
              int32_t claimed) {
    auto data = test::CopyStaticData(*statics->Data());
    // A failure here leaves only this helper, not the test that called it, so the test goes on
    // with the old steps and reports further failures.
    ASSERT_TRUE(data->Factions.has_value());
    for (const auto& faction : data->Factions->All) {
      // Cleared before the type is checked, so the other factions lose their steps too and cannot
      // be the source of a reward.
      faction->Rewards.clear();
      if (faction->Type != FactionType::Rogues) continue;
      for (const RewardStep& step : steps) {
        auto row = std::make_shared<FactionReputationReward>();
        row->Points = step.points;
        // The same title the faction is given below, which leaves the stars and the points to
        // decide about a step.
        row->Title = FactionTitle::Wizard2;
        row->Stars = step.stars;
        faction->Rewards.push_back(row);
      }
    }
    // The new steps are in place before the change event is queued, so the refresh reads them
    // along with the new standing.
    statics->Set(data);
    Edit([&](CompositeModel& model) {
      auto& all = *model.User().Data()->Factions->All;
      for (const auto& faction : all) {
        if (faction->Type != FactionType::Rogues) continue;
        faction->Title = FactionTitle::Wizard2;
        faction->Stars = stars;
        faction->Reputation = reputation;
        faction->ClaimedReputation = claimed;
      }
      // The faction's fields are written directly, so the event is needed to make a button that is
      // already enabled refresh.
      model.User().Factions()->OnChanged.Enqueue();
    });
    Frame();
  }

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
};

TEST_F(FactionsHudButtonTest, SwitchedOffShowsNothingButTheTapStillOpensTheForm) {
  SwitchedOn(false);
  // With the switch on this would be a reward: 100 points lie between the claimed 0 and the
  // reputation of 1000, and the step needs 1 star of the 2 held. A false HasReward therefore comes
  // from the switch.
  Rogues({{100, 1}}, 2, 1000, 0);
  const auto button = Enabled();
  EXPECT_FALSE(button->IsEnabled.Value());
  EXPECT_FALSE(button->HasReward.Value());
  EXPECT_FALSE(button->FirstEventCountdown->IsEnabled.Value());
  button->OnClick();
  // The opening is queued on the main thread, so it is pumped before the chain is read.
  PumpMainThread();
  ASSERT_FALSE(forms->Chain().empty());
  const auto navigation =
      std::dynamic_pointer_cast<FactionsFormNavigation>(forms->Chain().back()->Navigation());
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->Tab(), FactionFormTabs::Status);
  navigation->Close();
}

TEST_F(FactionsHudButtonTest, ReputationStepsAreWalkedUntilOneNeedsMoreStars) {
  SwitchedOn(true);
  struct Case {
    const char* name;
    std::vector<RewardStep> steps;
    int32_t reputation;
    int32_t claimed;
    bool reward;
  };
  // The faction has 2 stars in every case. In the first, the 100-point step is found before the
  // 3-star one is reached. In the second, the 3-star step comes first and ends the walk, so the
  // 300-point step does not count although its 2 stars are held. In the third, 600 is above the
  // reputation of 500. In the fourth, 400 lies above the claimed 300 and within the 500, which is
  // enough for a reward.
  const Case cases[] = {
      {"the 1-star step before the 3-star one", {{100, 1}, {200, 3}, {300, 2}}, 1000, 0, true},
      {"the walk stops at the 3-star step", {{200, 3}, {300, 2}}, 1000, 0, false},
      {"everything up to the reputation claimed", {{600, 1}}, 500, 500, false},
      {"a reached step above the claimed", {{400, 1}, {600, 1}}, 500, 300, true},
  };
  // One button serves all the cases, so each result also shows that the button refreshed from the
  // previous one.
  const auto button = Enabled();
  ASSERT_TRUE(button->IsEnabled.Value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rogues(c.steps, 2, c.reputation, c.claimed);
    EXPECT_EQ(button->HasReward.Value(), c.reward);
  }
}

TEST_F(FactionsHudButtonTest, TheFirstEventCountsDownFromTheNormalizationTime) {
  SwitchedOn(true);
  Edit([](CompositeModel& model) {
    auto& factions = *model.User().Data()->Factions;
    // Revision 0 in the initial mode, with an appearance time still ahead, is what makes the
    // coming event the first. All of it is set before the button is enabled, so no event is
    // queued.
    factions.Revision = std::make_shared<FactionsQuestsRevision>();
    factions.Revision->Number = 0;
    factions.Revision->InInitialMode = true;
    factions.NextEventWillAppearAt =
        model.User().Normalization()->Time() + base::TimeSpan::FromHours(2);
  });
  const auto button = Enabled();
  EXPECT_TRUE(button->FirstEventCountdown->IsEnabled.Value());
  // The countdown shows the second under way too.
  EXPECT_EQ(button->FirstEventCountdown->Time.Value(), "7201s");
  EXPECT_FALSE(button->HasFactionQuest.Value());
  EXPECT_EQ(button->GiverSoId.Value(), std::nullopt);

  Edit([](CompositeModel& model) {
    // Only the number changes; the initial mode and the time two hours ahead stay, so the number
    // alone ends the countdown.
    model.User().Data()->Factions->Revision->Number = 1;
    model.User().Factions()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_FALSE(button->FirstEventCountdown->IsEnabled.Value()) << "not the first event any more";
}

TEST_F(FactionsHudButtonTest, AFactionQuestsGiverIsAtHandOnlyInTheHomeSector) {
  SwitchedOn(true);
  auto data = test::CopyStaticData(*statics->Data());
  // Created only when absent, so adventure quests already in the static data are kept.
  if (!data->AdventureQuests) data->AdventureQuests.emplace();
  auto type = std::make_shared<AdventureQuestType>();
  // The quest below carries the same number as its TypeId; that link and the type's Faction are
  // what make it a faction quest.
  type->Id = 9901;
  type->Faction = FactionAdventureQuestType{.Type = FactionType::Rogues};
  data->AdventureQuests->All.push_back(type);
  statics->Set(data);
  // Any object of the sector will do as the giver as long as it is not the player.
  const auto giver = SectorObject([](const SceneObject& o) { return !o.IsPlayer(); });
  ASSERT_NE(giver, nullptr);
  // The first faction event is due, and the quest that closes by itself stops its countdown.
  const auto withQuest = [&](UserGameData& player, bool onTheMap) {
    player.Factions->Revision = std::make_shared<FactionsQuestsRevision>();
    player.Factions->Revision->InInitialMode = true;
    player.Factions->NextEventWillAppearAt = clock->UtcNow() + base::TimeSpan::FromHours(2);
    auto quest = std::make_shared<AdventureQuest>();
    quest->Id = 1;
    quest->TypeId = 9901;
    quest->Giver = std::make_shared<AdventureQuest::QuestGiver>();
    quest->Giver->Id = giver->Id;
    // The giver stands in the home sector in both rounds; only the player's place changes.
    quest->Giver->SceneId = player.SceneData->SectorScene->Id;
    // The closing time is what stops the countdown, so the quest needs one even though it is still
    // an hour away.
    quest->WillBeClosedAt = clock->UtcNow() + base::TimeSpan::FromHours(1);
    player.AdventureQuests = std::make_shared<UserAdventureQuestsData>();
    player.AdventureQuests->All.push_back(quest);
    // Without an in-scene state the player is on the map.
    if (onTheMap) player.MapData->InSceneState = nullptr;
  };
  for (const bool onTheMap : {true, false}) {
    SCOPED_TRACE(onTheMap ? "on the map" : "in the sector");
    auto player = test::NewPlayerWorldData();
    // The quest is written into the player's data before signing in, so the button sees it from
    // the start and no change event is needed.
    withQuest(*player, onTheMap);
    SignIn(player);
    Frame();
    const auto button = Enabled();
    EXPECT_TRUE(button->HasFactionQuest.Value());
    EXPECT_EQ(button->GiverSoId.Value(), giver->Id);
    // The quest and its giver are reported in both rounds; only the availability depends on where
    // the player is.
    EXPECT_EQ(button->IsQuestGiverAvailable.Value(), !onTheMap);
    // The first event is still two hours ahead here, so the countdown is off because of the quest.
    EXPECT_FALSE(button->FirstEventCountdown->IsEnabled.Value());
    // Switched off before the next round signs in another player.
    button->Disable();
  }
}

}  // namespace
}  // namespace game
