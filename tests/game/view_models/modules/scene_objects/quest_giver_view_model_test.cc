// The quest giver's two flags over the sector's objects: the appearance once per given quest (the
// device record cleared at once) and the disappearance within four seconds of the quest's close
// on the model's time, tested at every normalization tick until the quest is found missing.

#include "game/view_models/modules/scene_objects/quest_giver_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_local_storage.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

const base::DateTime kNoon{2026, 1, 1, 12, 0, 0, base::DateTimeKind::Utc};

class QuestGiverViewModelTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    giver = SectorObject([](const SceneObject& o) { return !o.IsPlayer(); });
    ASSERT_NE(giver, nullptr);
    SetNormalizedAt(kNoon - base::TimeSpan::FromSeconds(2));
  }

  // The player's quests: one of the giver closing at `closesAt`, or none; the quests' event is
  // queued when `announce`.
  void SetQuest(bool present, std::optional<base::DateTime> closesAt, bool announce = true) {
    Edit([&](CompositeModel& model) {
      auto& data = model.User().Data()->AdventureQuests;
      if (!data) data = std::make_shared<UserAdventureQuestsData>();
      data->All.clear();
      if (present) {
        auto quest = std::make_shared<AdventureQuest>();
        quest->Id = 1;
        quest->Giver = std::make_shared<AdventureQuest::QuestGiver>();
        quest->Giver->Id = giver->Id;
        quest->Giver->SceneId = model.User().Scenes()->Sector()->Id();
        quest->WillBeClosedAt = closesAt;
        data->All.push_back(quest);
      }
      if (announce) model.User().AdventureQuests()->OnChanged.Enqueue();
    });
    Frame();
  }
  void SetNormalizedAt(base::DateTime time) {
    Edit([&](CompositeModel& model) { model.User().Normalization()->SetTime(time); });
  }
  // One normalization tick at the model time `time`.
  void TickAt(base::DateTime time) {
    SetNormalizedAt(time);
    NormalizationTick();
    Frame();
  }
  std::shared_ptr<const AdventureQuestLocalStorage> Stored() {
    return core::PullRequired<IDynamicLocalSettingsService>()->Get<AdventureQuestLocalStorage>();
  }

  std::shared_ptr<SceneObject> giver;
};

TEST_F(QuestGiverViewModelTest, GiverDisappearsOnceItsQuestClosesWithinFourSeconds) {
  SetQuest(true, kNoon + base::TimeSpan::FromSeconds(3));
  const auto viewModel = Shown<QuestGiverViewModel>(giver);
  EXPECT_FALSE(viewModel->QuestGiverDisappears.Value()) << "11:59:58 is five seconds before";

  TickAt(kNoon - base::TimeSpan::FromSeconds(1));
  EXPECT_TRUE(viewModel->QuestGiverDisappears.Value()) << "11:59:59 is four seconds before";
  EXPECT_FALSE(viewModel->QuestGiverAppears.Value()) << "no record says the quest was given";
}

TEST_F(QuestGiverViewModelTest, QuestWithoutCloseTimeKeepsTheGiverAndTheTicks) {
  SetQuest(true, std::nullopt);
  const auto viewModel = Shown<QuestGiverViewModel>(giver);
  TickAt(kNoon + base::TimeSpan::FromSeconds(3600));
  EXPECT_FALSE(viewModel->QuestGiverDisappears.Value());

  // The ticks still test: a close time set without the quests' event is seen at the next tick.
  SetQuest(true, kNoon, /*announce=*/false);
  TickAt(kNoon + base::TimeSpan::FromSeconds(3601));
  EXPECT_TRUE(viewModel->QuestGiverDisappears.Value());
}

TEST_F(QuestGiverViewModelTest, MissingQuestStopsTheTicksUntilTheQuestsChange) {
  SetQuest(false, std::nullopt);
  const auto viewModel = Shown<QuestGiverViewModel>(giver);
  SetQuest(true, kNoon, /*announce=*/false);
  TickAt(kNoon);
  EXPECT_FALSE(viewModel->QuestGiverDisappears.Value()) << "the ticks were switched off";

  SetQuest(true, kNoon);
  EXPECT_TRUE(viewModel->QuestGiverDisappears.Value()) << "the quests' event refreshes it";
}

TEST_F(QuestGiverViewModelTest, AppearancePlaysOnceWhenTheQuestWasJustGiven) {
  auto given = std::make_shared<AdventureQuestLocalStorage>();
  given->IsQuestJustGiven = true;
  core::PullRequired<IDynamicLocalSettingsService>()->Save(
      std::shared_ptr<const AdventureQuestLocalStorage>(given));

  // A giver without its quest leaves the record alone.
  SetQuest(false, std::nullopt);
  const auto other = Shown<QuestGiverViewModel>(giver);
  EXPECT_FALSE(other->QuestGiverAppears.Value());
  ASSERT_NE(Stored(), nullptr);
  EXPECT_TRUE(Stored()->IsQuestJustGiven);

  SetQuest(true, std::nullopt);
  EXPECT_TRUE(other->QuestGiverAppears.Value());
  ASSERT_NE(Stored(), nullptr);
  EXPECT_FALSE(Stored()->IsQuestJustGiven) << "cleared at once";

  const auto next = Shown<QuestGiverViewModel>(giver);
  EXPECT_FALSE(next->QuestGiverAppears.Value()) << "shown once per given quest";
}

}  // namespace
}  // namespace game
