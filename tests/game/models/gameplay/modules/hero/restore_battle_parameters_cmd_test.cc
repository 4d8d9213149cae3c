// Automatic eating and drinking: which food stacks are planned for which values, and the item
// uses the command then runs.

#include "game/models/gameplay/modules/hero/commands/restore_battle_parameters_cmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/hero_fixture.h"
#include "support/recording_apply_item_cmd.h"
#include "support/recording_sound_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Plan = RestoreBattleParametersPlan;

// Level 1 caps at 100; pockets (storage 1, Regular 0-4), equipment (storage 2: Backpack 0) and a
// bag (storage 3, Regular 0-5). Foods: 11 heals 8; 12 heals 40 and feeds 10; 13 quenches 20;
// 14 feeds 15 and quenches 5; 15 heals 8 (a second kind as good as 11); 16 heals 30 and takes 5
// hunger.
constexpr const char* kEatingStatics =
    R"({"h":{"li":[{"e":100,"p":{"h":100},"u":100,"t":100,"r":50}]},)"
    R"("i":{"i":[{"i":9,"t":{"m":1},"q":{"p":[100],"m":30,"d":5,"k":{"s":250001}}},)"
    R"({"i":11,"t":{"m":10},"f":{"h":8}},{"i":12,"t":{"m":10},"f":{"h":40,"g":10}},)"
    R"({"i":13,"t":{"m":10},"f":{"t":20}},{"i":14,"t":{"m":10},"f":{"g":15,"t":5}},)"
    R"({"i":15,"t":{"m":10},"f":{"h":8}},{"i":16,"t":{"m":10},"f":{"h":30,"g":-5}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":5}]},{"i":2,"r":[{"i":100,"s":0,"e":1}]},)"
    R"({"i":250001,"r":[{"i":0,"s":0,"e":6}]}]}})";

// The item `id`: a stack of `count` units of `type`.
std::string EatingStack(int32_t id, int32_t type, int32_t count) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"s":{"c":)" + std::to_string(count) + "}}";
}

class RestoreBattleParametersCmdTest : public test::HeroFixture {
 protected:
  RestoreBattleParametersCmdTest() {
    SetStatic(kEatingStatics);
    test::RecordingApplyItemCmd::Log().clear();
  }

  // The hero's values; the pockets' and the bag's stacks as (slot, type, count), the backpack
  // linked to the bag.
  struct Stack {
    int32_t slot;
    int32_t type;
    int32_t count;
  };
  void Carry(double health, double hunger, double thirst, const std::vector<Stack>& pockets,
             const std::vector<Stack>& bag = {}) {
    Record().BattleParameters->Health = health;
    Record().Hunger = hunger;
    Record().Thirst = thirst;
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        R"({"p":{"i":7,"n":4,"g":{"1":)" + Storage(1, 1, pockets) + R"(,"2":{"i":2,"y":2,"x":2,)" +
        R"("t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":9,"s":{"c":1},"e":{"s":30,"b":{"s":3}}}}},)" +
        R"("3":)" + Storage(3, 250001, bag) + "}}}");
    ASSERT_NE(data->InventoryData, nullptr);
  }
  static std::string Storage(int32_t id, int32_t type, const std::vector<Stack>& stacks) {
    std::string slots;
    std::string items;
    int32_t itemId = 1;
    for (const Stack& s : stacks) {
      if (!slots.empty()) slots += ",";
      slots += R"({"i":)" + std::to_string(s.slot) + R"(,"m":)" + std::to_string(itemId) + "}";
      if (!items.empty()) items += ",";
      items += EatingStack(itemId, s.type, s.count);
      ++itemId;
    }
    return R"({"i":)" + std::to_string(id) + R"(,"y":)" + std::to_string(type) + R"(,"x":)" +
           std::to_string(itemId) + R"(,"t":[)" + slots + R"(],"s":{)" + items + "}}";
  }
  std::vector<Plan::Use> PlanNow() {
    auto guard = models->GameplayReadonly().Read();
    return Plan::Of(*guard.Model(), *staticData);
  }
  // Runs the command and returns its announcements.
  std::vector<std::string> Run() {
    std::vector<std::string> steps;
    auto cmd = std::make_shared<RestoreBattleParametersCmd<test::RecordingApplyItemCmd>>();
    cmd->IfStarting([&] { steps.push_back("starting"); })
        .IfOk([&] { steps.push_back("ok"); })
        .IfError([&] { steps.push_back("error"); })
        .IfFinished([&] { steps.push_back("finished"); });
    cmd->Execute();
    return steps;
  }

  std::shared_ptr<game::test::RecordingSoundService> sound =
      std::make_shared<game::test::RecordingSoundService>();
  Slot<game::ISoundService> soundSlot{sound};
  Slot<core::IErrorClassifier> classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
};

Plan::Use EatingUse(int32_t storage, int32_t slot, int32_t count, int32_t type) {
  return {7, storage, slot, count, static_cast<InventoryItemTypeId>(type)};
}

TEST_F(RestoreBattleParametersCmdTest, TheBestStacksArePlannedForEachValueBelowItsThreshold) {
  struct Case {
    const char* name;
    double health, hunger, thirst;
    std::vector<Stack> pockets;
    std::vector<Stack> bag;
    std::vector<Plan::Use> uses;
  };
  const Case cases[] = {
      {"ceil(20 / 8) = 3 of a stack of 5",
       10,
       100,
       100,
       {{0, 11, 5}},
       {},
       {EatingUse(1, 0, 3, 11)}},
      {"one unit also feeds, sparing the hunger use",
       25,
       20,
       100,
       {{0, 14, 5}, {1, 12, 5}},
       {},
       {EatingUse(1, 1, 1, 12)}},
      {"the earlier of equal stacks",
       25,
       100,
       100,
       {{2, 15, 5}},
       {{0, 11, 5}},
       {EatingUse(1, 2, 1, 15)}},
      {"a short stack whole, then the next best",
       0,
       100,
       100,
       {{0, 11, 2}, {3, 15, 9}},
       {},
       {EatingUse(1, 0, 2, 11), EatingUse(1, 3, 2, 15)}},
      {"no drink: nothing for thirst", 100, 100, 5, {{0, 11, 5}}, {}, {}},
      {"all above: nothing", 30, 25, 25, {{0, 11, 5}, {1, 13, 5}}, {}, {}},
      {"each value in turn, across pockets and bag",
       29,
       24,
       10,
       {{4, 13, 5}},
       {{5, 14, 5}},
       {EatingUse(3, 5, 1, 14), EatingUse(1, 4, 1, 13)}},
      // A food that lowers hunger is no food for it.
      {"a harmful food is left", 100, 10, 100, {{0, 16, 5}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Carry(c.health, c.hunger, c.thirst, c.pockets, c.bag);
    EXPECT_EQ(PlanNow(), c.uses);
  }
}

TEST_F(RestoreBattleParametersCmdTest, TheCommandRunsOneUseForEachPlannedStackWithItsSound) {
  Carry(10, 20, 100, {{0, 11, 5}, {1, 14, 5}});
  EXPECT_THAT(Run(), ElementsAre("starting", "ok", "finished"));
  EXPECT_THAT(test::RecordingApplyItemCmd::Log(),
              ElementsAre("made 7 1 0 x3", "run 7 1 0 x3", "made 7 1 1 x1", "run 7 1 1 x1"));
  EXPECT_THAT(sound->ItemSounds(), ElementsAre(11, 14));

  // Nothing to restore: no use, and still a success.
  test::RecordingApplyItemCmd::Log().clear();
  Carry(100, 100, 100, {{0, 11, 5}});
  EXPECT_THAT(Run(), ElementsAre("starting", "ok", "finished"));
  EXPECT_THAT(test::RecordingApplyItemCmd::Log(), IsEmpty());

  // The use sounds need the sound service.
  Slot<game::ISoundService> noSound{nullptr};
  try {
    std::make_shared<RestoreBattleParametersCmd<test::RecordingApplyItemCmd>>();
    ADD_FAILURE() << "made without the sound service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ISoundService service.");
  }
}

TEST_F(RestoreBattleParametersCmdTest, APlanningFailureReportsTheErrorAndRunsNothing) {
  Carry(10, 100, 100, {{0, 11, 5}});
  data->HeroData = nullptr;
  EXPECT_THAT(Run(), ElementsAre("starting", "error", "finished"));
  EXPECT_THAT(test::RecordingApplyItemCmd::Log(), IsEmpty());
  EXPECT_EQ(errorService->Reports().size(), 1u);
}

}  // namespace
}  // namespace game
