/*
 * Runs the repair commands of the workshop and the gain of skill experience directly on a player
 * state, without requests or handlers. Each test starts from a freshly signed-in state, changes
 * what it needs, applies one command and checks the storage slots, crystals and skills. A refusal
 * arrives as a RuleFault and must leave the state as it was.
 */
#include "apps/local_server/skill_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kSkillRulesAccount = 9;
constexpr int64_t kSkillRulesSignIn = 1'800'000'000'000;

// A new state's clock stands before the sign-in, so the advance first plays everything that fell
// due in between. The tests then start from the state a player meets on signing in.
PlayerState SignedInSkillState() {
  PlayerState state = NewPlayerState(kSkillRulesAccount, kSkillRulesSignIn);
  AdvanceTo(state, kSkillRulesAccount, kSkillRulesSignIn);
  return state;
}

// Returns a reference into the given state, so it must not be used after the storage is removed or
// the state is replaced. The tests call it again instead of keeping it.
ItemStorage& Workshop(PlayerState& state) {
  for (auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId == storage_types::kWorkshop) return storage;
  }
  throw std::logic_error("no workshop");
}

// The workshop's slots: 0 Regular, 1 Toolbox, 2 Repair.
constexpr int32_t kRepairSlot = 2;

TEST(SkillRulesTest, APaidRepairRestoresTheWholeWearChargesCrystalsAndRaisesTheSkill) {
  PlayerState state = SignedInSkillState();
  // Read before the repair, because the repaired cap is expected under the next free id of the
  // storage and not under its old one.
  const int32_t nextItemId = Workshop(state).NextItemId;
  ApplySkillCommand(state, "Skills.RepairItemWithResources");

  // The cap's 20 missing points at armour 2: power 40, price 0.5 a point.
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, 100 - 20);
  ItemStorage& workshop = Workshop(state);
  // The cap leaves the regular slot and appears in the repair slot.
  EXPECT_FALSE(workshop.At(0));
  const Item* cap = workshop.At(kRepairSlot);
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->TypeId, item_types::kCap);
  EXPECT_EQ(cap->Id, nextItemId);
  EXPECT_EQ(*cap->Equipment->Durability, 30);
  // round(2 x 40 / 1.1) = 73: 40 complete the first level, 33 go into the second.
  const Skill& armor = state.Skills.Skills.back();
  // A completed level puts a new entry with a fresh id at the back. The total stays at three, so
  // it replaces the old entry instead of joining it.
  EXPECT_EQ(armor.TypeId, 2);
  EXPECT_EQ(armor.Id, 4);
  EXPECT_DOUBLE_EQ(armor.Experience, 33);
  EXPECT_EQ(state.Skills.NextId, 5);
  EXPECT_EQ(state.Skills.Skills.size(), 3u);
}

TEST(SkillRulesTest, AToolboxRepairIsCappedByItsPowerAndWearsIt) {
  PlayerState state = SignedInSkillState();
  Workshop(state).At(1)->Toolbox->Power = 10;
  ApplySkillCommand(state, "Skills.RepairItemWithToolbox");
  // A bonus of 3 at the cap's level caps the power at 30 of the 40 missing: 15 points back, and
  // the toolbox loses 30 / 3.
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, 100);
  EXPECT_EQ(*Workshop(state).At(kRepairSlot)->Equipment->Durability, 25);
  EXPECT_FALSE(Workshop(state).At(1)) << "a toolbox worn below 1 goes";

  state = SignedInSkillState();
  ApplySkillCommand(state, "Skills.RepairItemWithToolbox");
  // With its usual power of 20 and the bonus of 3, the toolbox could give 60, more than the 40
  // needed, so the repair is complete. It costs 40 / 3 = 13.3, taken as 13, and 7 remains.
  EXPECT_EQ(*Workshop(state).At(kRepairSlot)->Equipment->Durability, 30);
  EXPECT_EQ(Workshop(state).At(1)->Toolbox->Power, 20 - 13);
}

TEST(SkillRulesTest, RepairsThatCannotBeMadeAreRefusedBeforeAnyChange) {
  // Each case spoils one condition of a repair that would otherwise succeed, then names the
  // command and the exact fault.
  struct Case {
    std::string name;
    std::function<void(PlayerState&)> prepare;
    std::string method;
    int32_t code;
    std::string message;
  };
  const std::string paid = "Skills.RepairItemWithResources";
  const std::string toolbox = "Skills.RepairItemWithToolbox";
  // Swaps the cap for pine logs, an item that lies in the right slot but has no category to repair
  // by.
  const auto woodToRepair = [](PlayerState& state) {
    Workshop(state).Take(0);
    Workshop(state).Add(0, Rows().Inventory.Item(item_types::kPineLog)->New(3));
  };
  const std::vector<Case> cases = {
      {"nothing to repair", [](PlayerState& state) { Workshop(state).Take(0); }, paid, 0,
       "Item at slot of type 'Regular' was not found."},
      {"no toolbox", [](PlayerState& state) { Workshop(state).Take(1); }, toolbox, 0,
       "Item at slot of type 'Toolbox' was not found."},
      {"no category, paid", woodToRepair, paid, 0, "Cannot repair: '3' does not have a category."},
      {"no category, toolbox", woodToRepair, toolbox, 0, "'3' does not have a category."},
      {"the repair slot taken",
       [](PlayerState& state) {
         Workshop(state).Add(kRepairSlot, Rows().Inventory.Item(item_types::kCap)->New(1));
       },
       paid, 0, "Cannot repair: 'Repair' slot is occupied."},
      {"no repairing skill", [](PlayerState& state) { state.Skills.Skills.clear(); }, paid, 0,
       "Skill to repair 'Armor' was not found."},
      {"too few crystals", [](PlayerState& state) { state.Account.Resources.Crystals = 19; }, paid,
       5,
       R"(User doesn't have enough resources.Required [ {"g":20,"t":0} ] but has [ {"g":19,"t":500} ].)"},
      {"no workshop",
       [](PlayerState& state) {
         ItemContainer& container = state.Inventory.Inventory;
         container.Storages.Remove(Workshop(state).Id);
       },
       toolbox, 0, "Storage of type 'Workshop' was not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = SignedInSkillState();
    c.prepare(state);
    // Taken after the case's own preparation, so only changes made by the command can make the
    // comparison fail.
    const std::string before = json::ToJsonStr(state);
    try {
      ApplySkillCommand(state, c.method);
      // Reached only if no fault is thrown; without it an accepted repair could slip through.
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    // The whole state is compared, so a rule must finish its checks before it writes anything.
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

TEST(SkillRulesTest, ExperienceClimbsSeveralLevelsAndTheLastLevelPassesItToTheHero) {
  PlayerState state = SignedInSkillState();
  // Starting from 0 keeps the sum exact: 200 - 50 - 120 = 30.
  state.Skills.Skills[0].Experience = 0;
  const double heroBefore = state.Hero.Experience;
  // 50 and 120 complete two levels; the last level takes none of the 30 left.
  GainSkillExperience(state, 0, 200);
  // The climbed skill is no longer at index 0; its newest entry is the last in the list.
  const Skill& climbed = state.Skills.Skills.back();
  EXPECT_EQ(climbed.TypeId, 3);
  EXPECT_DOUBLE_EQ(climbed.Experience, 0);
  EXPECT_EQ(climbed.Id, state.Skills.NextId - 1);
  EXPECT_DOUBLE_EQ(state.Hero.Experience, heroBefore + 30);

  // At the last level all 40 points go to the hero, making 30 + 40 = 70, and the entry keeps its
  // id because no level is completed.
  GainSkillExperience(state, state.Skills.Skills.size() - 1, 40);
  EXPECT_DOUBLE_EQ(state.Skills.Skills.back().Experience, 0);
  EXPECT_EQ(state.Skills.Skills.back().Id, climbed.Id);
  EXPECT_DOUBLE_EQ(state.Hero.Experience, heroBefore + 70);
}

}  // namespace
}  // namespace local_server
