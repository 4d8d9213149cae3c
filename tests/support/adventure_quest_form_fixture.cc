#include "support/adventure_quest_form_fixture.h"

#include <gtest/gtest.h>

#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/views/modules/adventure_quests/adventure_quest_form.h"
#include "support/signed_in_assembly.h"

namespace game::test {

void AdventureQuestFormFixture::SetUp() {
  SignedInWindowsFixture::SetUp();
  if (HasFatalFailure()) return;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto* scene = user.Scenes()->Current();
    const auto player = scene ? scene->Player() : nullptr;
    if (player && player->Place) place = player->Place->Clone();
  });
  ASSERT_TRUE(place);
}

bool AdventureQuestFormFixture::AskTheEnvoysQuest() {
  const SignedInAssembly::Outcome asked = run.Run(std::make_shared<GiveFactionQuest>());
  EXPECT_EQ(asked.ok, 1) << asked.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& quest : user.AdventureQuests()->All()) {
      if (!quest || !quest->Giver || quest->RewardClaimed) continue;
      questId = quest->Id;
      giver = quest->Giver->Id;
    }
  });
  EXPECT_NE(giver, 0) << "the envoy's quest was given";
  return giver != 0;
}

bool AdventureQuestFormFixture::MoveBesideTheEnvoy() {
  std::shared_ptr<SceneObjectPlace> beside;
  int32_t hero = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto* scene = user.Scenes()->Current();
    if (const auto player = scene ? scene->Player() : nullptr) hero = player->Id;
    const auto envoy = giver ? user.Scenes()->Sector()->Object(giver) : nullptr;
    if (envoy && envoy->Place) {
      beside = SignedInAssembly::PlaceAt(envoy->Place->X() + 2, envoy->Place->Y());
    }
  });
  if (!beside || hero == 0) {
    ADD_FAILURE() << "the hero and the envoy stand in the sector";
    return false;
  }
  const SignedInAssembly::Outcome moved =
      run.Run(std::make_shared<SetSceneObjectPlaceCmd>(hero, beside));
  EXPECT_EQ(moved.ok, 1) << moved.message;
  if (moved.ok != 1) return false;
  place = std::move(beside);
  return true;
}

AdventureQuestFormViewModel* AdventureQuestFormFixture::OpenForm(
    AdventureQuestFormNavigation::Tab tab) {
  opened = Opened<AdventureQuestForm, AdventureQuestFormViewModel>(
      std::make_shared<AdventureQuestFormNavigation>(place->Clone(), giver, tab),
      "AdventureQuestForm");
  return opened.second;
}

void AdventureQuestFormFixture::CloseForm() {
  if (opened.first && opened.second) CloseThrough(*opened.second, *opened.first);
}

bool AdventureQuestFormFixture::TaskClaimedInModel() {
  bool claimed = false;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto quest = user.AdventureQuests()->One(questId);
    claimed = quest && quest->IsTaskClaimed(0);
  });
  return claimed;
}

bool AdventureQuestFormFixture::QuestClaimedInModel() {
  bool claimed = false;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto quest = user.AdventureQuests()->One(questId);
    claimed = quest && quest->RewardClaimed;
  });
  return claimed;
}

}  // namespace game::test
