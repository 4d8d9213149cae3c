// The Defenders' event quests through the assembled application, signed in to the stand-in of the
// servers: the quest asked for once its event is due, its envoy in the home sector, the delivery
// into the envoy's storage and the task's and the whole quest's rewards; the predefined quest whose
// whole reward hands its envoy over to the next giver; a quest closed by its time with its envoy.
// After each step the client's quests, factions, inventory and scenes are the stand-in's kept ones.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_for_adventure_quest_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int32_t kQuestE2ePlayer = 1;
constexpr auto kQuestE2eCheese = static_cast<InventoryItemTypeId>(50001);
constexpr auto kQuestE2eSoup = static_cast<InventoryItemTypeId>(50002);
constexpr int32_t kQuestE2eEnvoyType = 550027;
constexpr int32_t kQuestE2eQuartermasterType = 550028;
// The served pools: the two initial quests, then the predefined one with a next giver.
constexpr int32_t kQuestE2eFirstType = 101;
constexpr int32_t kQuestE2ePredefinedType = 103;
constexpr std::chrono::seconds kQuestE2eEventCooldown{5};

class AdventureQuestsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError()); }

  // The server's own counters, the quests' next id and the factions' pool revision, reach the
  // client only with the whole state: `whole` compares them too.
  void ExpectAgreement(const std::string& after, bool whole = false) {
    SCOPED_TRACE(after);
    const std::set<std::string> counters =
        whole ? std::set<std::string>{} : std::set<std::string>{"aq.n", "fc.r"};
    for (const char* section : {"aq", "fc", "in"}) {
      EXPECT_EQ(run.SectionDifference(section, counters), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // The client's quest of the id; null when it holds none.
  std::shared_ptr<AdventureQuest> Quest(int32_t id) {
    std::shared_ptr<AdventureQuest> quest;
    run.ReadPlayer([&](const SpUserWrapper& user) { quest = user.AdventureQuests()->One(id); });
    return quest;
  }
  std::vector<std::shared_ptr<AdventureQuest>> Quests() {
    std::vector<std::shared_ptr<AdventureQuest>> all;
    run.ReadPlayer([&](const SpUserWrapper& user) { all = user.AdventureQuests()->All(); });
    return all;
  }
  // The sector's object of the id as the client holds it; null when it has none.
  std::shared_ptr<SceneObject> SectorObject(int32_t id) {
    std::shared_ptr<SceneObject> object;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { object = user.Scenes()->Sector()->Object(id); });
    return object;
  }
  std::vector<int32_t> SectorObjectsOfType(int32_t typeId) {
    std::vector<int32_t> ids;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const Scene::Objects* objects = user.Scenes()->Sector()->Objects();
      if (!objects) return;
      for (const auto& [id, object] : *objects) {
        if (object && static_cast<int32_t>(object->TypeId) == typeId) ids.push_back(id);
      }
    });
    return ids;
  }
  // What the pockets and the backpack hold of the type.
  int32_t Carried(InventoryItemTypeId type) {
    int32_t count = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& [storage, item] :
           user.Inventory()->PocketsWithBackpack()->Items().Of(type)) {
        count += item->Count();
      }
    });
    return count;
  }

  // Asks for the factions' next event quest; the new quest, null when none came.
  std::shared_ptr<AdventureQuest> AskForQuest() {
    const size_t before = Quests().size();
    const SignedInAssembly::Outcome asked = run.Run(std::make_shared<GiveFactionQuest>());
    EXPECT_EQ(asked.ok, 1) << asked.message;
    const auto all = Quests();
    if (all.size() != before + 1) return nullptr;
    return all.back();
  }

  // The player walks up beside the quest's envoy and fills its task slots.
  void Deliver(const AdventureQuest& quest) {
    const std::shared_ptr<SceneObject> envoy = SectorObject(quest.Giver->Id);
    ASSERT_TRUE(envoy && envoy->Place);
    const auto beside = SignedInAssembly::PlaceAt(envoy->Place->X() + 2, envoy->Place->Y());
    ASSERT_EQ(run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kQuestE2ePlayer, beside)).ok, 1);
    auto supply = std::make_shared<SupplyItemsForAdventureQuestCmd>(quest.Giver->Id);
    supply->SetPlayerPlace(beside->Clone());
    const SignedInAssembly::Outcome supplied = run.Run(supply);
    ASSERT_EQ(supplied.ok, 1) << supplied.message;
  }

  SignedInAssembly run;
};

TEST_F(AdventureQuestsE2eTest, TheEnvoyTakesTheDeliveryAndPaysTheTaskAndTheWholeQuest) {
  const std::shared_ptr<AdventureQuest> quest = AskForQuest();
  ASSERT_TRUE(quest && quest->Giver);
  EXPECT_EQ(quest->TypeId, kQuestE2eFirstType);
  ASSERT_TRUE(quest->WillBeClosedAt);
  EXPECT_GT(quest->WillBeClosedAt->ToUnixTimeMilliseconds(), run.NowMs());
  const std::shared_ptr<SceneObject> envoy = SectorObject(quest->Giver->Id);
  ASSERT_TRUE(envoy);
  EXPECT_EQ(static_cast<int32_t>(envoy->TypeId), kQuestE2eEnvoyType);
  ExpectAgreement("the quest given");

  const SignedInAssembly::Outcome early = run.Run(std::make_shared<GiveFactionQuest>());
  EXPECT_EQ(early.error, 1) << "the next event is not due yet";
  EXPECT_EQ(Quests().size(), 1u);

  const SignedInAssembly::Outcome undelivered =
      run.Run(std::make_shared<ClaimAdventureQuestTaskRewardCmd>(quest->Id, 0));
  EXPECT_EQ(undelivered.error, 1) << "nothing is delivered yet";
  Deliver(*quest);

  const int32_t cheese = Carried(kQuestE2eCheese);
  const int32_t soup = Carried(kQuestE2eSoup);
  const SignedInAssembly::Outcome task =
      run.Run(std::make_shared<ClaimAdventureQuestTaskRewardCmd>(quest->Id, 0));
  ASSERT_EQ(task.ok, 1) << task.message;
  EXPECT_TRUE(Quest(quest->Id)->IsTaskClaimed(0));
  EXPECT_EQ(Carried(kQuestE2eCheese), cheese + 1);
  ExpectAgreement("the task's reward, which carried the delivery");

  const SignedInAssembly::Outcome total =
      run.Run(std::make_shared<ClaimAdventureQuestTotalRewardCmd>(quest->Id));
  ASSERT_EQ(total.ok, 1) << total.message;
  ASSERT_TRUE(Quest(quest->Id));
  EXPECT_TRUE(Quest(quest->Id)->RewardClaimed);
  EXPECT_EQ(Carried(kQuestE2eSoup), soup + 1);
  EXPECT_TRUE(SectorObject(quest->Giver->Id)) << "a quest without a next giver keeps its envoy";
  ExpectAgreement("the whole quest's reward");

  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the whole state", true);
}

TEST_F(AdventureQuestsE2eTest, ThePredefinedQuestHandsItsEnvoyOverToTheNextGiver) {
  std::shared_ptr<AdventureQuest> quest;
  for (int given = 0; given < 3; ++given) {
    if (given > 0) run.Advance(kQuestE2eEventCooldown);
    quest = AskForQuest();
    ASSERT_TRUE(quest && quest->Giver) << given;
  }
  EXPECT_EQ(quest->TypeId, kQuestE2ePredefinedType);
  EXPECT_EQ(SectorObjectsOfType(kQuestE2eEnvoyType).size(), 3u);
  ExpectAgreement("three quests given");

  Deliver(*quest);
  ASSERT_EQ(run.Run(std::make_shared<ClaimAdventureQuestTaskRewardCmd>(quest->Id, 0)).ok, 1);
  const std::shared_ptr<SceneObject> envoy = SectorObject(quest->Giver->Id);
  ASSERT_TRUE(envoy && envoy->Place);
  const double x = envoy->Place->X();
  const double y = envoy->Place->Y();
  const SignedInAssembly::Outcome total =
      run.Run(std::make_shared<ClaimAdventureQuestTotalRewardCmd>(quest->Id));
  ASSERT_EQ(total.ok, 1) << total.message;

  // The envoy's type closes every quest it offers, with their envoys; the next giver stands where
  // this quest's envoy stood.
  EXPECT_TRUE(Quests().empty());
  EXPECT_TRUE(SectorObjectsOfType(kQuestE2eEnvoyType).empty());
  const std::vector<int32_t> next = SectorObjectsOfType(kQuestE2eQuartermasterType);
  ASSERT_EQ(next.size(), 1u);
  const std::shared_ptr<SceneObject> quartermaster = SectorObject(next.front());
  ASSERT_TRUE(quartermaster && quartermaster->Place);
  EXPECT_DOUBLE_EQ(quartermaster->Place->X(), x);
  EXPECT_DOUBLE_EQ(quartermaster->Place->Y(), y);
  ExpectAgreement("the hand-over");

  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the whole state", true);
}

TEST_F(AdventureQuestsE2eTest, AQuestClosesWithItsEnvoyOnceItsTimePasses) {
  const std::shared_ptr<AdventureQuest> quest = AskForQuest();
  ASSERT_TRUE(quest && quest->Giver && quest->WillBeClosedAt);
  const int32_t envoyId = quest->Giver->Id;
  const int64_t closesAt = quest->WillBeClosedAt->ToUnixTimeMilliseconds();

  run.Advance(std::chrono::milliseconds(closesAt - run.NowMs() - 1000));
  EXPECT_TRUE(Quest(quest->Id)) << "still open a second before its time";
  EXPECT_TRUE(SectorObject(envoyId));

  run.Advance(std::chrono::seconds(2));
  EXPECT_FALSE(Quest(quest->Id));
  EXPECT_FALSE(SectorObject(envoyId));
  ExpectAgreement("the close by time");
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the whole state", true);
}

}  // namespace
}  // namespace game
