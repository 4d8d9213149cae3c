// The HUD's target panels over the sector's hog and buildings: the shields by armour and type,
// the whole-number health (cut maximum, rounded-up current), the health followed on normalization
// ticks only, and the panels hidden for targets that are not theirs.

#include "game/view_models/modules/hud/target_hud_view_models.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/mob_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// Both panels run over one signed-in sector with a hog, a plain building and a trap. Tests move
// targets through SetTargets(), which raises the model event, and health through SetHealth(),
// which does not, so the two update paths can be told apart.
class TargetHudTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    hog = SectorObject([](const SceneObject& o) { return o.IsMob(); });
    // Traps are excluded because the attack panel shows them, while a plain building must stay
    // hidden there.
    building = SectorObject([](const SceneObject& o) { return o.IsBuilding() && !o.IsTrap(); });
    trap = SectorObject([](const SceneObject& o) { return o.IsTrap(); });
    // The lines below dereference these objects, so the setup stops here if the sector lacks one.
    ASSERT_NE(hog, nullptr);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(trap, nullptr);
    // The hog's row with a maximum of 99.9 and armour 6.99; the building's with a maximum of 50.5
    // and armour 20, and the building with its live numbers.
    auto data = test::CopyStaticData(*statics->Data());
    // The numbers sit where rounding shows: 99.9 must be cut to 99 and 50.5 to 50, and armour 6.99
    // is just short of the second shield at 7. Armour 20 would give a mob three shields, so a zero
    // on the building panel cannot come from weak armour.
    for (auto& type : *data->UserScene->Objects) {
      if (type && type->Id == hog->TypeId) {
        type->MobInfo->BattleParameters->MaxHealth = 99.9;
        type->MobInfo->BattleParameters->Armor = 6.99;
      }
      if (type && type->Id == building->TypeId) {
        type->BuildingInfo->BattleParameters = std::make_shared<BattleTypeParameters>();
        type->BuildingInfo->BattleParameters->MaxHealth = 50.5;
        type->BuildingInfo->BattleParameters->Armor = 20;
      }
    }
    statics->Set(data);
    // SetHealth() writes through the live battle parameters without checking them, so the building
    // needs some before a test sets its health.
    Edit([&](CompositeModel&) {
      if (!building->BuildingInfo->BattleParameters) {
        building->BuildingInfo->BattleParameters = std::make_shared<BattleObjectParameters>();
      }
    });
    // The panels are made after the edited types are published, so their first frame already works
    // with the adjusted numbers.
    attack = std::make_shared<AttackTargetHudViewModel>();
    attack->Enable();
    buildings = std::make_shared<BuildingTargetHudViewModel>();
    buildings->Enable();
    Frame();
  }

  // Both ids are set before the event is queued, so a panel that handles it sees the pair
  // together. An empty id clears that target, and the closing frame lets the panels catch up.
  void SetTargets(std::optional<int32_t> attackId, std::optional<int32_t> buildingId) {
    Edit([&](CompositeModel& model) {
      model.User().Scenes()->SetAttackTargetId(attackId);
      model.User().Scenes()->SetBuildingTargetId(buildingId);
      model.User().Scenes()->OnTargetsChanged.Enqueue();
    });
    Frame();
  }
  // Changes the live health in place: no model event.
  void SetHealth(const std::shared_ptr<SceneObject>& object, double health) {
    Edit([&](CompositeModel&) {
      // The part an object has decides where the number goes: the hog takes it in its mob part,
      // the building in its building part.
      if (object->MobInfo) object->MobInfo->BattleParameters->Health = health;
      if (object->BuildingInfo) object->BuildingInfo->BattleParameters->Health = health;
    });
  }

  std::shared_ptr<SceneObject> hog;
  std::shared_ptr<SceneObject> building;
  std::shared_ptr<SceneObject> trap;
  std::shared_ptr<AttackTargetHudViewModel> attack;       // made in SetUp
  std::shared_ptr<BuildingTargetHudViewModel> buildings;  // made in SetUp
};

// Armor() is static and needs just a type, so this test runs without the sector fixture.
TEST(TargetHudArmorTest, ShieldsStartAtOneSevenAndThirteenExceptForPlayerLookAlikes) {
  struct Case {
    SceneObjectTypeId type;
    double armor;
    bool asBuilding;
    int32_t shields;
  };
  // The values stand on both sides of the steps: 0.5 gives no shield and 1 gives one, 6.99 still
  // gives one and 7 gives two, and 13 gives three for a mob and a building alike. Armour 20 gives
  // nothing for the look-alike types, while PlayerWeakMan4 still gets its three, so the exception
  // does not cover every type with a player name.
  const Case cases[] = {
      {static_cast<SceneObjectTypeId>(500), 0.5, false, 0},
      {static_cast<SceneObjectTypeId>(500), 1, false, 1},
      {static_cast<SceneObjectTypeId>(500), 6.99, false, 1},
      {static_cast<SceneObjectTypeId>(500), 7, false, 2},
      {static_cast<SceneObjectTypeId>(500), 13, false, 3},
      {static_cast<SceneObjectTypeId>(500), 13, true, 3},
      {SceneObjectTypeId::PlayerWeakMan1, 20, false, 0},
      {static_cast<SceneObjectTypeId>(70), 20, false, 0},
      {SceneObjectTypeId::PlayerExtraWoman3, 20, false, 0},
      {SceneObjectTypeId::PlayerWeakMan4, 20, false, 3},
  };
  for (const Case& c : cases) {
    SceneObjectType type;
    type.Id = c.type;
    auto parameters = std::make_shared<BattleTypeParameters>();
    parameters->Armor = c.armor;
    if (c.asBuilding) {
      type.BuildingInfo = std::make_shared<BuildingTypeInfo>();
      type.BuildingInfo->BattleParameters = parameters;
    } else {
      type.MobInfo = std::make_shared<MobTypeInfo>();
      type.MobInfo->BattleParameters = parameters;
    }
    EXPECT_EQ(AttackTargetHudViewModel::Armor(type), c.shields)
        << static_cast<int32_t>(c.type) << " at " << c.armor;
  }
  EXPECT_EQ(AttackTargetHudViewModel::Armor(SceneObjectType()), 0) << "no battle parameters";
}

// One panel is taken through a whole life: shown for the hog, updated by a tick, cleared, shown
// for a trap and hidden for an unknown id. Later steps rely on values left by earlier ones.
TEST_F(TargetHudTest, AttackPanelShowsTheMobAndFollowsItsHealthOnTicks) {
  EXPECT_FALSE(attack->ShowTopTargetHud.Value());
  // The health is set before the target is chosen, so the target event itself brings it in: 42.1
  // is rounded up to 43.
  SetHealth(hog, 42.1);
  SetTargets(hog->Id, std::nullopt);
  EXPECT_TRUE(attack->ShowTopTargetHud.Value());
  EXPECT_EQ(attack->AttackTargetId.Value(), hog->Id);
  EXPECT_EQ(attack->TypeId.Value(), static_cast<int32_t>(hog->TypeId));
  EXPECT_DOUBLE_EQ(attack->TargetMaxHealth.Value(), 99);
  EXPECT_DOUBLE_EQ(attack->TargetCurrentHealth.Value(), 43);
  EXPECT_EQ(attack->TargetArmor.Value(), 1);
  EXPECT_FALSE(attack->TargetName.Value().value_or("").empty());
  EXPECT_EQ(buildings->BuildingTargetId.Value(), std::nullopt) << "a mob is no building";

  // Health moves with the ticks only.
  SetHealth(hog, 30);
  // A plain frame is not enough: the panel still shows 43 until a normalization tick makes it read
  // the 30.
  Frame();
  EXPECT_DOUBLE_EQ(attack->TargetCurrentHealth.Value(), 43);
  NormalizationTick();
  Frame();
  EXPECT_DOUBLE_EQ(attack->TargetCurrentHealth.Value(), 30);

  // Cleared: hidden, the rest as it was, and the ticks no longer read the hog.
  SetTargets(std::nullopt, std::nullopt);
  EXPECT_FALSE(attack->ShowTopTargetHud.Value());
  EXPECT_EQ(attack->AttackTargetId.Value(), std::nullopt);
  EXPECT_DOUBLE_EQ(attack->TargetMaxHealth.Value(), 99);
  EXPECT_EQ(attack->TypeId.Value(), static_cast<int32_t>(hog->TypeId));
  // With no target the tick must not reach the hog any more, so the panel keeps 30 and never shows
  // this 10.
  SetHealth(hog, 10);
  NormalizationTick();
  Frame();
  EXPECT_DOUBLE_EQ(attack->TargetCurrentHealth.Value(), 30);

  // A trap shows with its building numbers.
  SetTargets(trap->Id, std::nullopt);
  EXPECT_TRUE(attack->ShowTopTargetHud.Value());
  const auto trapType = trap->Type(*statics->Data());
  ASSERT_NE(trapType, nullptr);
  ASSERT_NE(trapType->BuildingInfo->BattleParameters, nullptr);
  // The cast cuts the fraction the same way the panel does, so the check holds for whatever
  // maximum the trap's type has.
  EXPECT_DOUBLE_EQ(attack->TargetMaxHealth.Value(),
                   static_cast<int32_t>(trapType->BuildingInfo->BattleParameters->MaxHealth));
  EXPECT_EQ(attack->TargetArmor.Value(), AttackTargetHudViewModel::Armor(*trapType));

  // An id the scene lacks hides the panel.
  SetTargets(999999, std::nullopt);
  // The id is set but finds no object in the scene, and that hides the panel just as an empty id
  // does.
  EXPECT_FALSE(attack->ShowTopTargetHud.Value());
}

TEST_F(TargetHudTest, BuildingPanelShowsBuildingsOnly) {
  SetHealth(building, 12.2);
  // The same building is offered to both panels at once, so the difference in outcome comes from
  // the panels' own rules.
  SetTargets(building->Id, building->Id);
  EXPECT_FALSE(attack->ShowTopTargetHud.Value()) << "a building that is no trap";
  EXPECT_EQ(buildings->BuildingTargetId.Value(), building->Id);
  // 12.2 is rounded up to 13, while the maximum of 50.5 below is cut to 50.
  EXPECT_DOUBLE_EQ(buildings->TargetCurrentHealth.Value(), 13);
  EXPECT_EQ(buildings->TargetArmor.Value(), 0) << "buildings show no shields";
  EXPECT_DOUBLE_EQ(buildings->TargetMaxHealth.Value(), 50);

  SetHealth(building, 5);
  NormalizationTick();
  Frame();
  EXPECT_DOUBLE_EQ(buildings->TargetCurrentHealth.Value(), 5);

  // A target without a building part clears the id but not the numbers: the health stays at the 5
  // read on the last tick.
  SetTargets(std::nullopt, hog->Id);
  EXPECT_EQ(buildings->BuildingTargetId.Value(), std::nullopt) << "the hog has no building part";
  EXPECT_DOUBLE_EQ(buildings->TargetCurrentHealth.Value(), 5);
}

}  // namespace
}  // namespace game
