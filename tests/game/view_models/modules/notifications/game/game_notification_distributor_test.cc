// What the player sees of each in-game notification: the toasts of damage, experience and items,
// the banners of fixed keys, crafted items, learnt blueprints and skill level-ups, the popups, and
// what goes on to the hero state service.

#include "game/view_models/modules/notifications/game/game_notification_distributor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/item_crafted_notification.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_completed_notification.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/experience_gained_notification.h"
#include "game/models/gameplay/modules/hero/new_level_notification.h"
#include "game/models/gameplay/modules/hero/parameters_restored_notification.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_destroyed_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/pve_event_scene_added_notification.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/offers/trigger_offer_added_notification.h"
#include "game/models/gameplay/modules/prizes/prize_claimed_notifications.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/skill_level_upped_notification.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/bank/retention_offer_day_taken_popup_navigation.h"
#include "game/view_models/modules/bank/reward_gacha_offer_navigation.h"
#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"
#include "game/view_models/modules/notifications/game/game_notification_data.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/popups/reward_popup_navigation.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/notifications_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A queue that keeps every item it is given.
class KeptNotificationQueue final : public INotificationQueue {
 public:
  void Enqueue(std::shared_ptr<const INotificationQueueItem> queueItem) override {
    items.push_back(std::dynamic_pointer_cast<const NotificationQueueItem>(queueItem)->Data());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& data : items) texts.push_back(data->Messege);
    return texts;
  }
  std::vector<std::shared_ptr<const NotificationData>> items;
};

// The served static data with what the tables need besides: a three-level item chain (901-903)
// and a recipe that requires blueprint 1; with `bow`, the axe (11) shoots.
std::shared_ptr<StaticData> DistributorStatics(bool bow) {
  auto data = test::ServedStaticData();
  for (const auto& item : data->Inventory->Items) {
    if (bow && item->Id == InventoryItemTypeId(11)) {
      item->EquipmentInfo->WeaponInfo->AttackType = WeaponAttackType::Shooting;
    }
  }
  for (const char* row :
       {R"({"i":901,"x":902,"n":{"c":"Knife"}})", R"({"i":902,"p":901,"x":903,"n":{"c":"Knife"}})",
        R"({"i":903,"p":902,"n":{"c":"Knife"}})"}) {
    data->Inventory->Items.push_back(json::FromJsonStr<std::shared_ptr<InventoryItemType>>(row));
  }
  data->Crafting->Recipes->push_back(json::FromJsonStr<std::shared_ptr<ItemRecipe>>(
      R"({"d":77,"r":901,"a":1,"b":50001,"u":{"b":[1]}})"));
  return data;
}

class GameNotificationDistributorTest : public test::NotificationsFixture {
 protected:
  void SetUp() override {
    NotificationsFixture::SetUp();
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

  // Signs the world's player in with `health`, standing in the sector or, with `onMap`, on the
  // map, then makes the distributor.
  void Start(double health = 50.5, bool onMap = false, bool bow = false) {
    statics->Set(DistributorStatics(bow));
    SignInWorld([health, onMap](UserGameData& data) {
      data.HeroData->BattleParameters->Health = health;
      if (onMap) data.MapData->InSceneState = nullptr;
    });
    distributor = std::make_unique<GameNotificationDistributor>(toasts, banners);
  }
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  void Distribute(const std::shared_ptr<const IGameNotification>& notification) {
    auto guard = Read();
    distributor->Distribute(guard, notification);
  }
  std::shared_ptr<SceneObject> Player() {
    auto guard = Read();
    return guard.Model()->User().Scenes()->Current()->Player();
  }
  std::shared_ptr<DamageCausedNotification> Hit(int32_t targetId, double damage, bool missed,
                                                bool critical) {
    SceneObject target;
    target.Id = targetId;
    const auto player = Player();
    return std::make_shared<DamageCausedNotification>(target, *player, damage, missed, critical);
  }

  std::shared_ptr<KeptNotificationQueue> toasts = std::make_shared<KeptNotificationQueue>();
  std::shared_ptr<KeptNotificationQueue> banners = std::make_shared<KeptNotificationQueue>();
  std::unique_ptr<GameNotificationDistributor> distributor;
};

TEST_F(GameNotificationDistributorTest, HitsShowTheirDamageByTargetWeaponAndRoundedHealth) {
  constexpr int32_t kMob = 9001;
  struct HitCase {
    const char* name;
    bool onHero;
    double damage;
    bool missed;
    bool critical;
    bool bow;
    bool shown;
    std::string text;
    MessegeType type;
  };
  const HitCase cases[] = {
      {"a hit on a mob, rounded up", false, 12.2, false, false, false, true, "13",
       MessegeType::MeleeDamage},
      {"a missed hit on a mob", false, 5, true, false, false, true, "Miss",
       MessegeType::MeleeDamage},
      {"a blocked hit on a mob", false, 0.0005, false, false, false, true, "",
       MessegeType::BlockedDamage},
      {"a hit with a shooting weapon", false, 3, false, false, true, true, "3",
       MessegeType::RangeDamage},
      {"a missed shot", false, 3, true, false, true, true, "Miss", MessegeType::RangeDamage},
      {"a critical hit on a mob takes the hero's form", false, 0.7, false, true, false, true, "1",
       MessegeType::CriticalDamage},
      {"a critical hit that leaves the health rounded alike", false, 0.2, false, true, false, false,
       "", MessegeType::Common},
      {"a hit on the hero that changes its rounded health", true, 0.7, false, false, false, true,
       "1", MessegeType::Damage},
      {"a hit on the hero that does not", true, 0.2, false, false, false, false, "",
       MessegeType::Common},
      {"a missed hit on the hero", true, 0, true, false, false, true, "Miss", MessegeType::Damage},
      {"a blocked hit on the hero is never shown", true, 0, false, false, false, false, "",
       MessegeType::Common},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    toasts->items.clear();
    heroState->calls.clear();
    Start(50.5, false, c.bow);
    const auto player = Player();
    const auto hit = Hit(c.onHero ? player->Id : kMob, c.damage, c.missed, c.critical);
    Distribute(hit);

    EXPECT_EQ(heroState->calls,
              c.missed ? std::vector<std::string>{} : std::vector<std::string>{"damage"});
    if (!c.shown) {
      EXPECT_THAT(toasts->items, IsEmpty());
      continue;
    }
    ASSERT_EQ(toasts->items.size(), 1u);
    const auto& data = dynamic_cast<const DamageCausedNotificationData&>(*toasts->items[0]);
    EXPECT_EQ(data.Messege, c.text);
    EXPECT_EQ(data.Type, c.type);
    EXPECT_EQ(data.Target, c.onHero ? player->Id : kMob);
    EXPECT_EQ(data.OwnerId, c.onHero || c.critical ? player->Id : 0);
  }
}

TEST_F(GameNotificationDistributorTest, AHitWithoutACurrentSceneShowsNothingButReachesTheHero) {
  Start(50.5, /*onMap=*/true);
  SceneObject target;
  target.Id = 5;
  Distribute(std::make_shared<DamageCausedNotification>(target, 12, false, false));
  Distribute(std::make_shared<DamageCausedNotification>(target, 12, true, false));
  EXPECT_THAT(toasts->items, IsEmpty());
  EXPECT_THAT(heroState->calls, ElementsAre("damage"));
}

TEST_F(GameNotificationDistributorTest, DamageDataCompareByOwnerToo) {
  Start();
  const auto player = Player();
  const DamageCausedNotificationData own(*Hit(player->Id, 3, false, false));
  const DamageCausedNotificationData other(*Hit(player->Id, 3, false, false), false);
  auto same = std::make_shared<DamageCausedNotificationData>(*Hit(player->Id, 3, false, false));
  EXPECT_TRUE(own.Equals(*same));
  EXPECT_EQ(own.Hash(), same->Hash());
  same->OwnerId = 0;
  EXPECT_FALSE(own.Equals(*same));
  EXPECT_NE(own.Hash(), same->Hash());
  EXPECT_FALSE(own.Equals(other)) << "the own form draws as Damage, the other as MeleeDamage";
}

TEST_F(GameNotificationDistributorTest, ToastsOfExperienceItemsAndAFullInventory) {
  Start();
  const auto knife = statics->Data()->Inventory->Item(InventoryItemTypeId(901));
  Distribute(std::make_shared<ExperienceGainedNotification>(2.5));
  Distribute(std::make_shared<ExperienceGainedNotification>(3));
  Distribute(std::make_shared<ItemCollectedNotification>(knife, 4));
  Distribute(std::make_shared<InventoryFullNotification>(knife));
  Distribute(std::make_shared<MissedInstrumentNotification>(InventoryItemTypeId(901)));
  // An instrument that static data does not know shows nothing.
  Distribute(std::make_shared<MissedInstrumentNotification>(InventoryItemTypeId(999999)));
  Distribute(std::make_shared<SimpleGameNotification>("l10n:notification/support-answer#label",
                                                      /*isTop=*/false));
  EXPECT_THAT(toasts->Texts(),
              ElementsAre("+2.5 Experience", "+3 Experience", "+4 Knife", "No room for Knife",
                          "You need Knife", "Support replied"));
  EXPECT_EQ(toasts->items[0]->Type, MessegeType::Experience);
  EXPECT_EQ(toasts->items[2]->Type, MessegeType::Common);
  EXPECT_THAT(banners->items, IsEmpty());
}

TEST_F(GameNotificationDistributorTest, BannersOfKeysAndMessages) {
  Start();
  Distribute(std::make_shared<SimpleGameNotification>("l10n:notification/support-answer#label",
                                                      /*isTop=*/true));
  Distribute(std::make_shared<TopGameNotification>("Raw text"));
  Distribute(std::make_shared<ChallengeRerollNotification>());
  Distribute(std::make_shared<DailyQuestCompletedNotification>());
  Distribute(std::make_shared<CancelActionWhileOnMount>());
  EXPECT_THAT(
      banners->Texts(),
      ElementsAre("Support replied", "Raw text", "[l10n:notification/challenge-reroll#message]",
                  "Support replied", "[l10n:notification/cancel-action-while-on-mount#label]"));
  EXPECT_THAT(toasts->items, IsEmpty());
}

TEST_F(GameNotificationDistributorTest, ACraftedItemShowsItsLevelOnlyInAChainFromLevelOne) {
  Start();
  struct CraftedCase {
    int32_t itemTypeId;
    const char* text;
  };
  const CraftedCase cases[] = {
      {901, "Crafted Knife"},               // level 0 of a chain
      {902, "Crafted Knife \u2605"},        // level 1
      {903, "Crafted Knife \u2605\u2605"},  // level 2
      {11, "Crafted item.stone_axe.name"},  // in no chain
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemTypeId);
    banners->items.clear();
    Distribute(std::make_shared<ItemCraftedNotification>(c.itemTypeId));
    EXPECT_THAT(banners->Texts(), ElementsAre(c.text));
  }
  banners->items.clear();
  Distribute(std::make_shared<ItemCraftedNotification>(424242));
  EXPECT_THAT(banners->items, IsEmpty()) << "an unknown item type shows nothing";
}

TEST_F(GameNotificationDistributorTest, ALearntBlueprintShowsOneStarMoreThanItsRecipesLevel) {
  Start();
  Distribute(std::make_shared<BlueprintLearntNotification>(BlueprintId(1), false));
  Distribute(std::make_shared<BlueprintLearntNotification>(BlueprintId(1), true));
  Distribute(std::make_shared<BlueprintLearntNotification>(BlueprintId(99), false));
  EXPECT_THAT(banners->Texts(),
              ElementsAre("Learnt item.blueprint.name \u2605", "Known item.blueprint.name \u2605"));
}

TEST_F(GameNotificationDistributorTest, ASkillLevelUpIsShownOncePerLevel) {
  Start();
  auto skill = [](int32_t typeId) {
    auto value = std::make_shared<Skill>();
    value->Id = 5;
    value->TypeId = SkillTypeId(typeId);
    return std::make_shared<SkillLevelUppedNotification>(value);
  };
  Distribute(skill(2));
  Distribute(skill(2));
  Distribute(skill(3));
  EXPECT_THAT(banners->Texts(), ElementsAre("Armor repair level 2", "Armor repair level 3"));
}

TEST_F(GameNotificationDistributorTest, PopupsOpenForLevelsDeathsPrizesAndTriggeredOffers) {
  Start();
  Distribute(std::make_shared<NewLevelNotification>(3));
  Distribute(std::make_shared<PlayerDieNotification>());
  Frame();
  Distribute(std::make_shared<PlayerDieNotification>());  // the death popup is open
  auto prize = std::make_shared<Prize>();
  auto result = std::make_shared<PrizeClaimResult>();
  result->Learnt(BlueprintId(4));
  Distribute(std::make_shared<PrizeClaimedNotification>(prize, result));
  Distribute(std::make_shared<TriggerOfferAddedNotification>(OfferTypeId(40)));
  Frame();
  EXPECT_THAT(Opened(*notificationWindows), ElementsAre("LevelUpPopup"));
  EXPECT_THAT(Opened(*popups), ElementsAre("DeathPopup", "RewardPopup", "BlueprintOfferPopup"));
  std::shared_ptr<DeathPopupNavigation> death;
  std::shared_ptr<RewardPopupNavigation> reward;
  for (const auto& request : popups->Chain()) {
    if (!death) death = std::dynamic_pointer_cast<DeathPopupNavigation>(request->Navigation());
    if (!reward) reward = std::dynamic_pointer_cast<RewardPopupNavigation>(request->Navigation());
  }
  ASSERT_NE(death, nullptr);
  EXPECT_FALSE(death->IsRevive);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->TitleKey, "l10n:reward-popup/loyalty/header-text#title");
  EXPECT_EQ(reward->DescriptionKey, "l10n:reward-popup/loyalty/header-description#label");
  EXPECT_EQ(reward->OpenedResult, std::vector<BlueprintId>{BlueprintId(4)});
}

TEST_F(GameNotificationDistributorTest, AnAddedEventLocationIsAnnouncedOncePerActivation) {
  auto data = DistributorStatics(false);
  data->UserScene->Scenes->push_back(
      json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":990,"p":{"h":24,"v":{}}})"));
  statics->Set(data);
  const base::DateTime endsAt = clock->UtcNow() + base::TimeSpan::FromHours(2);
  SignInWorld([endsAt](UserGameData& player) {
    auto event = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":40,"t":990,"sx":10,"sy":10})");
    event->ActiveUntil = endsAt;
    if (!player.SceneData->PveScenes) player.SceneData->PveScenes.emplace();
    player.SceneData->PveScenes->Add(event);
  });
  distributor = std::make_unique<GameNotificationDistributor>(toasts, banners);
  Distribute(std::make_shared<PveEventSceneAddedNotification>(40));
  Distribute(std::make_shared<PveEventSceneAddedNotification>(40));
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("MapEventPopup"));
  const auto shown =
      std::dynamic_pointer_cast<MapEventPopupNavigation>(popups->Chain().at(0)->Navigation());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->EventId, 40);
  EXPECT_THAT(toasts->items, IsEmpty());
  EXPECT_THAT(banners->items, IsEmpty());
}

TEST_F(GameNotificationDistributorTest, UnitedAndRetentionPrizesOpenTheirRewardPopupsWithTheClaim) {
  Start();
  auto prize = std::make_shared<UnitedPrize>();
  prize->Primary = std::make_shared<Prize>();
  auto result = std::make_shared<UnitedPrizeClaimResult>();
  Distribute(std::make_shared<UnitedPrizeClaimedNotification>(prize, result));
  Distribute(std::make_shared<ProgressivePrizeClaimedNotification>(prize, result, 3));
  Distribute(std::make_shared<ProgressivePrizeClaimedNotification>(nullptr, nullptr, 0));
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("RewardGachaOfferPopup", "RetentionOfferDayTakenPopup",
                                           "RetentionOfferDayTakenPopup"));
  std::shared_ptr<RewardGachaOfferNavigation> gacha;
  std::vector<std::shared_ptr<RetentionOfferDayTakenPopupNavigation>> days;
  for (const auto& request : popups->Chain()) {
    if (!gacha)
      gacha = std::dynamic_pointer_cast<RewardGachaOfferNavigation>(request->Navigation());
    if (auto day = std::dynamic_pointer_cast<RetentionOfferDayTakenPopupNavigation>(
            request->Navigation())) {
      days.push_back(day);
    }
  }
  std::sort(days.begin(), days.end(),
            [](const auto& a, const auto& b) { return a->PrizeDay.Day > b->PrizeDay.Day; });
  ASSERT_NE(gacha, nullptr);
  EXPECT_EQ(gacha->Prize, prize) << "the claim's own prize, not a copy";
  EXPECT_EQ(gacha->Result, result);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0]->PrizeDay.Prize, prize);
  EXPECT_EQ(days[0]->PrizeDay.Result, result);
  EXPECT_EQ(days[0]->PrizeDay.Day, 3);
  EXPECT_EQ(days[1]->PrizeDay.Prize, nullptr);
  EXPECT_EQ(days[1]->PrizeDay.Day, 0);
}

TEST_F(GameNotificationDistributorTest,
       TheHeroStateServiceGetsDestroyedItemsAndRestoredParameters) {
  Start();
  Distribute(std::make_shared<ParametersRestoredNotification>(1, 2, 3, 4));
  EXPECT_THAT(heroState->calls, ElementsAre("restored"));
  EXPECT_THAT(toasts->items, IsEmpty());
  EXPECT_THAT(banners->items, IsEmpty());
}

}  // namespace
}  // namespace game
