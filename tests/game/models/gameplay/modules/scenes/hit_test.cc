// A hit in the player's current scene: the checks in their order with their codes and texts, the
// range with its slack and radii, and what Apply starts; the battle numbers a fighter attacks
// with.
#include "game/models/gameplay/modules/scenes/hit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/equipment/sp_equipment_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/hit_damage.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// 1 player; 10 a mob (attack 10, wall attack 4, range 1.5, radius 0.5, accuracy 1, periods 0.4 and
// 0.6); 12 a mob that cannot attack; 22 a trap; 30 a wall (a facade part); 50 a resource.
constexpr const char* kHitStatics =
    R"({"client_localization":{},"s":{"d":1,"s":[{"i":1,"x":{}},)"
    R"({"i":10,"m":{"p":{"h":10,"s":2,"a":10,"w":4,"k":1.5,"c":1,"i":0.25,"m":1,"q":0.4,"v":0.6}},)"
    R"("py":{"r":0.5}},{"i":12,"m":{"p":{"h":10,"s":2,"a":0,"k":9}}},)"
    R"({"i":22,"b":{"p":{"a":5,"k":9},"d":{"a":3}}},{"i":30,"b":{"p":{"h":50},"b":{}}},)"
    R"({"i":50,"r":{}}],"t":[{"i":700}],"v":[],"b":[],"r":[]}})";

const base::DateTime kHitNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

std::string HitPlace(double x, double y) {
  return R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}

std::string HitObject(int32_t id, int32_t type, double x, double y, const std::string& parts) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":)" + HitPlace(x, y) + parts + "}";
}

std::string HitMob(int32_t id, int32_t type, double x, double y, const std::string& state = "") {
  return HitObject(id, type, x, y,
                   R"(,"m":{"b":{"hp":10,"lp":)" +
                       std::to_string(kHitNow.ToUnixTimeMilliseconds() - 1000) + "}}" + state);
}

class HitTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  HitTest() { statics->Set(test::ReadStaticData(kHitStatics)); }
  ~HitTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  // The sector of the objects is the player's current scene.
  void Build(const std::string& objects, bool mounted = false) {
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        R"({"so":{"i":1,"t":700,"sx":20,"sy":20,"n":50,"so":{)" + objects + "}}}");
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>(
        R"({"ss":{"o":{"i":7,"t":0},"s":1,"i":0}})");
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"b":{"hp":10}})");
    if (mounted) {
      data->TransportData =
          json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"c":5,"t":[{"i":5,"t":1}]})");
    }
    data->Random = std::make_shared<StatefulRandom>(5);
    data->NormalizationTime = kHitNow;
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
  }
  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
  std::shared_ptr<SceneObject> Object(int32_t id) { return Sector().Object(id); }

  // The hit of owner on target, each at its own place unless given (an object that is not
  // there at (0, 0)).
  Hit HitOf(int32_t ownerId, int32_t targetId, std::shared_ptr<SceneObjectPlace> ownerPlace = {},
            std::shared_ptr<SceneObjectPlace> targetPlace = {}) {
    const auto placeOf = [&](int32_t id) {
      const auto sceneObject = Object(id);
      return sceneObject ? sceneObject->Place : At(0, 0);
    };
    if (!ownerPlace) ownerPlace = placeOf(ownerId);
    if (!targetPlace) targetPlace = placeOf(targetId);
    return Hit(ownerId, ownerPlace, targetId, targetPlace);
  }
  static std::shared_ptr<SceneObjectPlace> At(double x, double y) {
    return json::FromJsonStr<std::shared_ptr<SceneObjectPlace>>(HitPlace(x, y));
  }
  // The code and text Validate fails with; code -1 and "" when it passes.
  std::pair<int32_t, std::string> Failure(const Hit& hit) {
    try {
      hit.Validate(model, kHitNow);
    } catch (const core::LogicException& e) {
      return {e.Code(), e.what()};
    }
    return {-1, ""};
  }

  // The recorded events' tags, in order.
  std::vector<std::string> EventTags() const {
    std::vector<std::string> tags;
    for (const auto& name : events->Recorded()) tags.push_back(name.substr(0, name.find('(')));
    return tags;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot{serverSettings};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(HitTest, TheChecksComeInTheirOrderWithTheirCodes) {
  const std::string dying = R"(,"si":{"i":{"d":{}}})";
  const std::string busy = R"(,"si":{"i":{"n":{}},"n":{"i":{"n":{}},"t":)" +
                           std::to_string(kHitNow.ToUnixTimeMilliseconds() + 5000) + "}}";
  // Owner 1 (mob 10) at (2, 2); targets around it.
  Build(HitMob(1, 10, 2, 2) + "," + HitObject(2, 50, 3, 2, "") + "," + HitMob(3, 10, 3, 2, dying) +
        "," + HitMob(4, 10, 3, 2) + "," + HitMob(5, 10, 3, 3, busy) + "," +
        HitObject(6, 22, 3, 3, R"(,"b":{"p":{"hp":5},"d":{"a":0}})") + "," + HitMob(7, 12, 3, 3) +
        "," + HitMob(8, 10, 5, 2));
  struct Row {
    int32_t owner, target;
    int32_t code;
    std::string text;
  };
  const Row rows[] = {
      {1, 99, 171, "Object with '99' was not found."},
      {1, 2, 153, "Cannot attack this object"},  // a resource, before any state check
      {1, 3, 3, "Invalid object state: must be not dying."},
      {5, 4, 3, "Invalid object state: must be without next."},
      {6, 4, 156, "Cannot attack: no attacks left."},  // before the attack value
      {7, 4, 157, "Object cannot attack."},
      {1, 8, -1, ""},  // 3 - 0.5 - 0.5 - 0.5 = 1.5: equal to the range passes
      {1, 4, -1, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Failure(HitOf(row.owner, row.target)), std::make_pair(row.code, row.text))
        << row.owner << " on " << row.target;
  }
}

TEST_F(HitTest, ATargetOutOfRangeIsTooFarWithBothNumbers) {
  Build(HitMob(1, 10, 2, 2) + "," + HitMob(2, 10, 5.5, 2));
  // 3.5 - 0.5 - 0.5 - 0.5 = 2 against the range 1.5.
  EXPECT_EQ(Failure(HitOf(1, 2)), std::make_pair(150, std::string("Object is too far. Distance: "
                                                                  "2, range: 1.5.")));
}

TEST_F(HitTest, APlaceTheTargetCannotHaveReachedFails) {
  Build(HitMob(1, 10, 2, 2) + "," + HitMob(2, 10, 3, 2));
  // Speed 2 for one second: 12 cells is too fast.
  const auto failure = Failure(HitOf(1, 2, nullptr, At(15, 2)));
  EXPECT_EQ(failure.first, 0);
  EXPECT_THAT(failure.second, ::testing::StartsWith("User is too fast"));
}

TEST_F(HitTest, AMountedPlayerCannotAttack) {
  Build(HitObject(1, 1, 2, 2, R"(,"x":{"i":7})") + "," + HitMob(2, 10, 3, 2), /*mounted=*/true);
  EXPECT_EQ(Failure(HitOf(1, 2)),
            std::make_pair(0, std::string("Invalid transport state: must be dismounted.")));
}

TEST_F(HitTest, ApplyStartsTheAttackAndRecordsTheAttacker) {
  Build(HitMob(1, 10, 2, 2) + "," + HitMob(2, 10, 3, 2));
  const auto expected = data->Random->Clone();
  const auto ownerPlace = At(2.5, 2);
  Hit hit = HitOf(1, 2, ownerPlace);
  hit.Validate(model, kHitNow);
  events->Deliver();
  hit.Apply(model, kHitNow);

  const auto owner = Object(1);
  EXPECT_EQ(owner->Place, ownerPlace) << "the place itself";
  EXPECT_EQ(owner->MobInfo->BattleParameters->LastPositionChangedAt, kHitNow);
  EXPECT_FALSE(hit.Missed());  // accuracy 1
  // 10 * 10 / 10 without armour; the critical draw against 0.25 decides, with factor 1.
  static_cast<void>(expected->NextDouble());
  const double second = expected->NextDouble();
  EXPECT_EQ(hit.Critical(), second <= 0.25);
  EXPECT_EQ(hit.Damage(), 10);
  const auto& state = *owner->StateInfo;
  ASSERT_NE(state.CurrentState->AttackHitState, nullptr);
  EXPECT_EQ(state.CurrentState->AttackHitState->TargetId, 2);
  EXPECT_EQ(state.CurrentState->AttackHitState->AttackEndSeconds, 0.6);
  EXPECT_FALSE(state.CurrentState->AttackHitState->WeaponTypeId.has_value());
  ASSERT_NE(state.NextState, nullptr);
  ASSERT_NE(state.NextState->State->AttackEndState, nullptr);
  EXPECT_EQ(state.NextState->FromTime, (kHitNow + base::TimeSpan::FromMilliseconds(400)));
  const auto* attackers = Sector().GetAttackers(2);
  ASSERT_NE(attackers, nullptr);
  EXPECT_TRUE(attackers->contains(1));
  EXPECT_THAT(EventTags(),
              ElementsAre("ScenesWrapper.OnAttackersChanged", "ScenesWrapper.OnObjectChanged",
                          "ScenesWrapper.OnObjectChanged"));
}

TEST_F(HitTest, SeparateAttacksPickTheWallAttackAndNoCriticalAgainstAFacadePart) {
  Build(HitMob(1, 10, 2, 2) + "," + HitMob(2, 10, 3, 2) + "," +
        HitObject(3, 30, 3, 3, R"(,"b":{"p":{"hp":50},"f":{}})"));
  const SpEquipmentWrapper& equipment = *player->Equipment();
  const SceneObject& mob = *Object(1);
  EXPECT_EQ(equipment.GetAttack(mob, *Object(3)), 10) << "off: the plain attack";
  EXPECT_EQ(equipment.GetCurrentCriticalHitChance(mob, *Object(3)), 0.25);

  auto settings = std::make_shared<BattleSettings>();
  settings->SeparateAttacksEnabled = true;
  serverSettings->Put(settings);
  EXPECT_EQ(equipment.GetAttack(mob, *Object(3)), 4);
  EXPECT_EQ(equipment.GetAttack(mob, *Object(2)), 10);
  EXPECT_EQ(equipment.GetCurrentCriticalHitChance(mob, *Object(3)), 0);
  EXPECT_EQ(equipment.GetCurrentCriticalHitChance(mob, *Object(2)), 0.25);
  EXPECT_EQ(equipment.GetCurrentAccuracy(mob), 1);

  auto off = std::make_shared<BattleSettings>();
  serverSettings->Put(off);  // replaces the record: the next hit sees separate attacks off
  EXPECT_EQ(equipment.GetAttack(mob, *Object(3)), 10);
  EXPECT_EQ(equipment.GetCurrentCriticalHitChance(mob, *Object(3)), 0.25);
}

// One roll reads the separate attacks switch for the numbers it can change: the sneaking player's
// attack and critical, a mob's attack on a facade part; a mob's roll on a mob is the same either
// way.
TEST_F(HitTest, ARollSeesSeparateAttacksForThePlayerAndAgainstAFacadePart) {
  // The hero level's numbers are the player's: attack 7, sneak attack 20, accuracy 1, critical
  // chance 0.5 with factor 2.
  std::string levelled = kHitStatics;
  levelled.insert(levelled.find(R"("s":{"d")"),
                  R"("h":{"li":[{"e":1000,"p":{"h":40,"a":7,"e":20,"c":1,"i":0.5,"m":2}}]},)");
  statics->Set(test::ReadStaticData(levelled));
  struct Row {
    int32_t owner;
    int32_t target;
    bool separate;
    double damage;
    std::optional<bool> critical;  // unchecked where the draw decides
  };
  // Player 1 sneaking outside battle, mobs 2 and 3, the wall 4 (armour 0 all).
  const Row rows[] = {
      {1, 2, false, 14, true},  // Attack; a sure critical: sneaking on a non-building
      {1, 2, true, 20, false},  // SneakAttack; no critical while sneaking
      {3, 4, false, 10, std::nullopt},
      {3, 4, true, 4, false},  // WallsAttack; no critical on a facade part
      {3, 2, true, 10, std::nullopt},
  };
  for (const Row& row : rows) {
    Build(HitObject(1, 1, 2, 2, R"(,"x":{"i":7})") + "," + HitMob(2, 10, 3, 2) + "," +
          HitMob(3, 10, 3, 3) + "," + HitObject(4, 30, 4, 3, R"(,"b":{"p":{"hp":50},"f":{}})"));
    data->HeroData->IsSneaking = true;
    auto settings = std::make_shared<BattleSettings>();
    settings->SeparateAttacksEnabled = row.separate;
    serverSettings->Put(settings);
    StatefulRandom random(5);
    const HitDamage hit(*player->Equipment(), random, *Object(row.owner), *Object(row.target));
    const std::string trace = std::to_string(row.owner) + " on " + std::to_string(row.target) +
                              (row.separate ? ", separate" : "");
    EXPECT_FALSE(hit.Missed) << trace;
    EXPECT_EQ(hit.Damage, row.damage) << trace;
    if (row.critical) {
      EXPECT_EQ(hit.Critical, *row.critical) << trace;
    }
    player->Dispose();
    player.reset();
  }
}

}  // namespace
}  // namespace game
