// Item use: the use's checks in order, the five appliers (food with its residue, blueprints,
// scrolls, faction notes, reputation medals) and the preliminary use with its command and its
// wire part.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/hero/commands/restore_battle_parameters_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/logic/item_applier.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_error_classifier.h"
#include "support/hero_fixture.h"
#include "support/recording_sound_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// One level (health 100, hunger and thirst 100, curse 50, energy 50); foods: cheese 9101 (health
// 8, hunger 20), soup 9102 (health 30 over 60 s), a waterskin 9103 (thirst 25, leaves the empty
// skin 9104), a stew 9105 (hunger 10 over 30 s, curse -4), a mushroom 9106 (curse 30), an energy
// bar 9107 (energy 15); a blueprint 9110 (blueprint 5, 12 experience a copy), a scroll 9111
// (skill 1 of two levels, 30), a medal 9112 (faction 2, 7 points), a note 9113 and a stone 9114 of
// no use; no note of the note's kind (Wizards) exists. The pockets (type 1) have four Regular
// slots, a chest (250000) two; the health regeneration ticks every 10 s.
constexpr const char* kItemUseStatics =
    R"({"h":{"li":[{"e":100,"p":{"h":100},"u":100,"t":100,"r":50,"m":50}]},)"
    R"("i":{"i":[{"i":9101,"t":{"m":5},"f":{"h":8,"g":20}},)"
    R"({"i":9102,"t":{"m":5},"f":{"h":30,"hs":60}},)"
    R"({"i":9103,"t":{"m":5},"f":{"t":25,"o":9104}},{"i":9104,"t":{"m":1}},)"
    R"({"i":9105,"t":{"m":5},"f":{"g":10,"gs":30,"c":-4}},{"i":9106,"t":{"m":5},"f":{"c":30}},)"
    R"({"i":9107,"t":{"m":5},"f":{"e":15}},{"i":9110,"t":{"m":5},"b":{"b":5}},)"
    R"({"i":9111,"t":{"m":5},"s":{"s":1,"e":30}},{"i":9112,"t":{"m":5},"r":{"f":2,"p":7}},)"
    R"({"i":9113,"t":{"m":5},"a":{"t":1}},{"i":9114,"t":{"m":20}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":4}]},{"i":250000,"r":[{"i":0,"s":0,"e":2}]}]},)"
    R"("cr":{"r":[],"u":[{"i":5,"x":12}]},"sk":{"s":[{"i":1,"n":2,"e":100},{"i":2,"p":1,"e":100}]},)"
    R"("ef":{"t":{"3":{"i":3,"t":{"p":10}}}},"fc":{"n":{"c":{"1":{"c":0}}}}})";

class ItemUseTest : public test::HeroFixture {
 protected:
  ItemUseTest() {
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    SetStatic(kItemUseStatics);
    data->Random = std::make_shared<StatefulRandom>(77);
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"o":[]})");
    data->SkillsData =
        json::FromJsonStr<std::shared_ptr<UserSkillsData>>(R"({"n":2,"s":[{"i":1,"t":1,"e":0}]})");
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>(R"({"e":10})");
    SetPockets(R"({"1":{"i":1,"t":9101,"s":{"c":2}}})", R"([{"i":0,"m":1}])");
  }
  ~ItemUseTest() override {
    user->Dispose();
    events->Drain();
    model->player = nullptr;
  }

  // The player's container 1 with the pockets (storage 1) holding the items and slots given.
  void SetPockets(const std::string& items, const std::string& slots) {
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        R"({"p":{"i":1,"n":2,"g":{"1":{"i":1,"y":1,"x":9,"t":)" + slots + R"(,"s":)" + items +
        "}}}}");
  }
  std::string Pockets() const {
    return json::ToJsonStr(data->InventoryData->Inventory->Storages[1]->Items);
  }

  // Runs the use of `count` items of pockets slot `index`; the failure's "code message", or "ok".
  std::string Use(int32_t index, int32_t count) {
    const size_t reported = errorService->Reports().size();
    std::make_shared<ApplyItemCmd>(1, 1, index, count)->Execute();
    const auto reports = errorService->Reports();
    if (reports.size() == reported) return "ok";
    try {
      std::rethrow_exception(reports.back().exception);
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::vector<std::string> Queued() {
    std::vector<std::string> records;
    for (const auto& action : user->PreliminaryActions()->Actions()) {
      records.push_back(json::ToJsonStr(action->ToDto()));
    }
    return records;
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  Slot<core::IErrorClassifier> classifierSlot{classifier};
  Slot<game::ISoundService> soundSlot{std::make_shared<game::test::RecordingSoundService>()};
};

TEST_F(ItemUseTest, AUseIsCheckedInOrderAndRefusedWithoutAnyChange) {
  struct Case {
    const char* name;
    int32_t index;
    int32_t count;
    bool dead;
    const char* failure;
  };
  SetPockets(R"({"1":{"i":1,"t":9101,"s":{"c":2}},"2":{"i":2,"t":9114,"s":{"c":5}}})",
             R"([{"i":0,"m":1},{"i":1,"m":2}])");
  const Case cases[] = {
      {"a dead hero, before any lookup", 3, 1, true, "351 Item cannot be applied: hero is dead."},
      {"an empty slot", 3, 1, false, "0 Slot with index '3' was not found."},
      {"no units", 0, 0, false,
       "106 Item cannot be applied: invalid count was specified. [ Having: 2, Requested: 0 ]"},
      {"more than the stack", 0, 3, false,
       "106 Item cannot be applied: invalid count was specified. [ Having: 2, Requested: 3 ]"},
      {"no applier", 1, 1, false, "107 Item cannot be applied: applier for '9114' was not found."},
  };
  const std::string before = Pockets();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->HeroData->BattleParameters->IsDead = c.dead;
    EXPECT_EQ(Use(c.index, c.count), c.failure);
    EXPECT_EQ(Pockets(), before);
    EXPECT_TRUE(Queued().empty());
  }
  data->HeroData->BattleParameters->IsDead = false;
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] {
              Logic::ItemApplier(9, 1, 0, 1, nullptr).Validate(*model, base::DateTime());
            }),
            "Inventory with id '9' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] {
              Logic::ItemApplier(1, 4, 0, 1, nullptr).Validate(*model, base::DateTime());
            }),
            "Storage with id '4' was not found.");
}

TEST_F(ItemUseTest, EatingRestoresPerPortionAndTravelsAsTheUsePart) {
  data->PreliminaryData->LastAppliedId = 4;
  EXPECT_EQ(Use(0, 2), "ok");
  // 2 x 8 health and 2 x 20 hunger at once; the stack is gone.
  EXPECT_DOUBLE_EQ(data->HeroData->BattleParameters->Health, 66);
  EXPECT_DOUBLE_EQ(data->HeroData->Hunger, 90);
  EXPECT_DOUBLE_EQ(data->HeroData->Curse, 10);
  EXPECT_EQ(Pockets(), "{}");
  const std::string time = std::to_string(data->NormalizationTime.ToUnixTimeMilliseconds());
  EXPECT_THAT(Queued(),
              ElementsAre(R"({"i":5,"t":)" + time + R"(,"x":{"t":1,"s":1,"o":0,"c":2}})"));
}

TEST_F(ItemUseTest, TimedRecoveriesAndTheCurseFollowTheirOwnRules) {
  // Soup: one regeneration of power 30 for 60 s, whatever the count; no health at once.
  SetPockets(R"({"1":{"i":1,"t":9102,"s":{"c":3}},"2":{"i":2,"t":9105,"s":{"c":5}},)"
             R"("3":{"i":3,"t":9106,"s":{"c":5}}})",
             R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}])");
  EXPECT_EQ(Use(0, 3), "ok");
  EXPECT_DOUBLE_EQ(data->HeroData->BattleParameters->Health, 50);
  const auto& effects = *data->EffectData->All;
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->TypeId, EffectTypeId::HealthRegen);
  ASSERT_TRUE(effects[0]->Health && effects[0]->FinishTime);
  EXPECT_DOUBLE_EQ(effects[0]->Health->Value, 5);  // the 30 over six ticks of 10 s
  EXPECT_EQ(*effects[0]->FinishTime - effects[0]->StartTime, base::TimeSpan::FromSeconds(60));

  // Stew: the hunger over time gives nothing now; the curse falls by 4 a unit, not below 0.
  EXPECT_EQ(Use(1, 3), "ok");
  EXPECT_DOUBLE_EQ(data->HeroData->Hunger, 50);
  EXPECT_DOUBLE_EQ(data->HeroData->Curse, 0);
  // Mushrooms: the curse rises by 30 a unit, not above the level's 50.
  EXPECT_EQ(Use(2, 2), "ok");
  EXPECT_DOUBLE_EQ(data->HeroData->Curse, 50);
}

TEST_F(ItemUseTest, AResidueGoesIntoTheCarriedStoragesOrIsLost) {
  // Room in the pockets: the empty skin takes the waterskin's place.
  SetPockets(R"({"1":{"i":1,"t":9103,"s":{"c":1}}})", R"([{"i":0,"m":1}])");
  EXPECT_EQ(Use(0, 1), "ok");
  EXPECT_DOUBLE_EQ(data->HeroData->Thirst, 75);
  EXPECT_EQ(Pockets(), R"({"9":{"i":9,"t":9104,"s":{"c":1},"f":0}})");

  // Full pockets, the rest of the stack still in its slot: the residue finds no room and is lost,
  // unreported.
  SetPockets(R"({"1":{"i":1,"t":9103,"s":{"c":2}},"2":{"i":2,"t":9114,"s":{"c":20}},)"
             R"("3":{"i":3,"t":9114,"s":{"c":20}},"4":{"i":4,"t":9114,"s":{"c":20}}})",
             R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3},{"i":3,"m":4}])");
  EXPECT_EQ(Use(0, 1), "ok");
  EXPECT_EQ(Pockets().find(R"("t":9104)"), std::string::npos);
  EXPECT_NE(Pockets().find(R"({"i":1,"t":9103,"s":{"c":1},"f":0})"), std::string::npos);
}

TEST_F(ItemUseTest, EatingByItselfUsesTheItemUseCommand) {
  // Health 10 and cheese healing 8: ceil(20 / 8) = 3 of the 5 are eaten, through the real use.
  SetPockets(R"({"1":{"i":1,"t":9101,"s":{"c":5}}})", R"([{"i":0,"m":1}])");
  data->HeroData->BattleParameters->Health = 10;
  std::make_shared<RestoreBattleParametersCmd<>>()->Execute();
  EXPECT_DOUBLE_EQ(data->HeroData->BattleParameters->Health, 34);
  EXPECT_EQ(Pockets(), R"({"1":{"i":1,"t":9101,"s":{"c":2},"f":0}})");
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_NE(Queued()[0].find(R"("x":{"t":1,"s":1,"o":0,"c":3})"), std::string::npos);
}

TEST_F(ItemUseTest, EnergyFoodFillsTheHerosMapEnergy) {
  SetPockets(R"({"1":{"i":1,"t":9107,"s":{"c":5}}})", R"([{"i":0,"m":1}])");
  EXPECT_EQ(Use(0, 2), "ok");
  EXPECT_DOUBLE_EQ(data->MapData->Energy, 40);
}

TEST_F(ItemUseTest, ABlueprintIsLearntOnceAndFurtherCopiesGiveExperience) {
  struct Case {
    const char* name;
    bool known;
    int32_t count;
    double experience;
  };
  // A new blueprint from a stack of 3: learnt, experience for 2; known: experience for all 3.
  for (const Case c : {Case{"new", false, 3, 24}, Case{"known", true, 3, 36}}) {
    SCOPED_TRACE(c.name);
    data->CraftingData->Blueprints = c.known ? std::vector<int32_t>{5} : std::vector<int32_t>{};
    data->HeroData->Experience = 0;
    SetPockets(R"({"1":{"i":1,"t":9110,"s":{"c":3}}})", R"([{"i":0,"m":1}])");
    EXPECT_EQ(Use(0, c.count), "ok");
    EXPECT_THAT(data->CraftingData->Blueprints, ElementsAre(5));
    EXPECT_DOUBLE_EQ(data->HeroData->Experience, c.experience);
    EXPECT_EQ(Pockets(), "{}");
    std::vector<bool> knewBefore;
    while (auto notification = user->Notifications()->Dequeue()) {
      if (auto learnt =
              std::dynamic_pointer_cast<const BlueprintLearntNotification>(notification)) {
        EXPECT_EQ(learnt->BlueprintId(), BlueprintId{5});
        knewBefore.push_back(learnt->KnewBefore());
      }
    }
    EXPECT_THAT(knewBefore, ElementsAre(c.known));
  }
}

TEST_F(ItemUseTest, AScrollTrainsItsSkillPerUnit) {
  SetPockets(R"({"1":{"i":1,"t":9111,"s":{"c":5}}})", R"([{"i":0,"m":1}])");
  EXPECT_EQ(Use(0, 2), "ok");
  EXPECT_EQ(json::ToJsonStr(data->SkillsData->Skills), R"([{"i":1,"t":1,"e":60}])");
  EXPECT_EQ(Pockets(), R"({"1":{"i":1,"t":9111,"s":{"c":3},"f":0}})");
}

TEST_F(ItemUseTest, FactionItemsMatchTheirAppliersAndAMedalNeedsItsFaction) {
  const SpInventoriesWrapper& inventories = *user->Inventories();
  const auto item = [](int32_t type) {
    return *json::FromJsonStr<InventoryItem>(R"({"i":1,"t":)" + std::to_string(type) + "}");
  };
  for (const int32_t type : {9101, 9102, 9107, 9110, 9111, 9112, 9113}) {
    EXPECT_TRUE(inventories.CanApply(item(type), 1)) << type;
  }
  EXPECT_FALSE(inventories.CanApply(item(9114), 1));
  EXPECT_FALSE(inventories.CanApply(item(9999), 1));

  // A note is read (no note of its kind is left to know yet) and used up.
  data->Factions = std::make_shared<UserFactionsData>();
  SetPockets(R"({"1":{"i":1,"t":9113,"s":{"c":2}}})", R"([{"i":0,"m":1}])");
  EXPECT_EQ(Use(0, 1), "ok");
  EXPECT_EQ(Pockets(), R"({"1":{"i":1,"t":9113,"s":{"c":1},"f":0}})");
  // The player holds no faction yet: the medal's faction is not found when it is handed in.
  SetPockets(R"({"1":{"i":1,"t":9112,"s":{"c":2}}})", R"([{"i":0,"m":1}])");
  EXPECT_EQ(Use(0, 2), "0 Couldn't find [ Wizards ] faction. There are only [  ].");
}

}  // namespace
}  // namespace game
