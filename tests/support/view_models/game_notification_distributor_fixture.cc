// The bodies of the in-game notification distributor's fixture, compiled once for its tests.
#include "support/view_models/game_notification_distributor_fixture.h"

#include <memory>

#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

std::shared_ptr<StaticData> DistributorStatics(bool bow) {
  auto data = test::ServedStaticData();
  for (const auto& item : data->Inventory->Items) {
    // The attack type is written through EquipmentInfo and WeaponInfo unchecked, so the served
    // item 11 must have both.
    if (bow && item->Id == InventoryItemTypeId(11)) {
      item->EquipmentInfo->WeaponInfo->AttackType = WeaponAttackType::Shooting;
    }
  }
  // "x" names the next item and "p" the previous one: 902 has "p":901 and "x":903, while the ends
  // leave one out. All three share the name Knife, so only the level can tell their texts apart.
  for (const char* row :
       {R"({"i":901,"x":902,"n":{"c":"Knife"}})", R"({"i":902,"p":901,"x":903,"n":{"c":"Knife"}})",
        R"({"i":903,"p":902,"n":{"c":"Knife"}})"}) {
    data->Inventory->Items.push_back(json::FromJsonStr<std::shared_ptr<InventoryItemType>>(row));
  }
  // Recipe 77 names item 901, the first of the chain just added, and lists blueprint 1 under "u".
  data->Crafting->Recipes->push_back(json::FromJsonStr<std::shared_ptr<ItemRecipe>>(
      R"({"d":77,"r":901,"a":1,"b":50001,"u":{"b":[1]}})"));
  return data;
}

void GameNotificationDistributorTest::SetUp() {
  NotificationsFixture::SetUp();
  // Assignment replaces the whole table, so it follows the base set-up; otherwise texts set there
  // could overwrite these. The placeholders take the arguments in order: "{0} level {1}" with
  // Mining and 3 gives "Mining level 3".
  localization->texts = {
      {"l10n:notification/damage-missed#label", "Miss"},
      {"l10n:notification/item-crafted#label", "Crafted {0}"},
      {"l10n:notification/item-level-crafted#label", "Crafted {0} {1}"},
      {"l10n:notification/blueprint-learnt#message", "Learnt {0} {1}"},
      {"l10n:notification/blueprint-already-learnt#message", "Known {0} {1}"},
      {"l10n:workshop/skill-names?category=armor#label", "Armor repair"},
      {"l10n:notification/skills/level-upped#label", "{0} level {1}"},
      {"l10n:notification/inventory-full#label", "No room for {0}"},
      {"l10n:notification/missing-item#label", "You need {0}"},
      {"l10n:notification/support-answer#label", "Support replied"},
  };
}

void GameNotificationDistributorTest::Start(double health, bool onMap, bool bow) {
  // The statics are in place before the player signs in, and the distributor is made last, over a
  // world that is already complete.
  statics->Set(DistributorStatics(bow));
  SignInWorld([health, onMap](UserGameData& data) {
    data.HeroData->BattleParameters->Health = health;
    // A null InSceneState puts the player on the map; otherwise the state stays as the world data
    // has it.
    if (onMap) data.MapData->InSceneState = nullptr;
  });
  distributor = std::make_unique<GameNotificationDistributor>(toasts, banners);
}

// The guard is held only for this call; the returned pointer keeps the object alive, but not the
// guard.
std::shared_ptr<SceneObject> GameNotificationDistributorTest::Player() {
  auto guard = Read();
  return guard.Model()->User().Scenes()->Current()->Player();
}

std::shared_ptr<DamageCausedNotification> GameNotificationDistributorTest::Hit(int32_t targetId,
                                                                               double damage,
                                                                               bool missed,
                                                                               bool critical) {
  // A bare object with just its id set, never placed in the scene, so the id need not exist there.
  // The attacker is the real player, so Start has to come first.
  SceneObject target;
  target.Id = targetId;
  const auto player = Player();
  return std::make_shared<DamageCausedNotification>(target, *player, damage, missed, critical);
}

}  // namespace game::test
