// What the player sees of each in-game notification: the toasts of damage, experience and items,
// the banners of fixed keys, crafted items and learnt blueprints.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "base/exceptions.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "support/view_models/game_notification_distributor_fixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The table is run through a fresh Start for each row, as the weapon is part of the setup. Three
// results are checked: the call to the hero state service, whether a toast appears, and the
// toast's text, type, target and owner.
TEST_F(GameNotificationDistributorTest, HitsShowTheirDamageByTargetWeaponAndRoundedHealth) {
  constexpr int32_t kMob = 9001;
  // The flag onHero picks the target and bow the equipped weapon. Where shown is false the test
  // stops before reading text and type, so those rows carry just an empty text and Common as
  // fillers.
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
  // Starting from 50.5, a step of 0.7 crosses a whole number and a step of 0.2 does not, which is
  // why the 0.7 rows show a toast and the 0.2 rows none. The blocked row has a damage of 0.0005,
  // which rounded up would read "1", yet it expects an empty text. A miss replaces the number
  // whatever the damage is: 5 still reads "Miss".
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
    // Both recorders are emptied for each row, so that the single toast and the single call
    // expected below belong to this hit and not to an earlier one.
    toasts->items.clear();
    heroState->calls.clear();
    Start(50.5, false, c.bow);
    const auto player = Player();
    const auto hit = Hit(c.onHero ? player->Id : kMob, c.damage, c.missed, c.critical);
    Distribute(hit);

    // The hero state service hears of every hit that was not missed, also of those that show no
    // toast and those on a mob. A miss reaches the player as text at most.
    EXPECT_EQ(heroState->calls,
              c.missed ? std::vector<std::string>{} : std::vector<std::string>{"damage"});
    if (!c.shown) {
      EXPECT_THAT(toasts->items, IsEmpty());
      continue;
    }
    ASSERT_EQ(toasts->items.size(), 1u);
    // Casting to a reference throws std::bad_cast if the toast is of another kind, so a wrong data
    // class fails the row instead of being read through.
    const auto& data = dynamic_cast<const DamageCausedNotificationData&>(*toasts->items[0]);
    EXPECT_EQ(data.Messege, c.text);
    EXPECT_EQ(data.Type, c.type);
    EXPECT_EQ(data.Target, c.onHero ? player->Id : kMob);
    // Toasts in the hero's form, a hit on the hero or a critical one, carry the player's id as
    // owner; the others carry 0. A critical hit on the mob thus has the mob as target and the
    // player as owner.
    EXPECT_EQ(data.OwnerId, c.onHero || c.critical ? player->Id : 0);
  }
}

// The storage type's first weapon slot decides, not the first occupied one: with a weapon range
// listed before the one that holds the bow, that first slot is empty and the hit is a melee one.
TEST_F(GameNotificationDistributorTest,
       AnEmptyFirstWeaponSlotMakesAHitMeleeWhateverLaterSlotsHold) {
  auto data = DistributorStatics(/*bow=*/true);
  for (const auto& storage : data->Inventory->Storages) {
    if (storage->Id != StorageTypeId::Equipment) continue;
    SlotRange front;
    front.Type = SlotTypeId::Weapon;
    // The new range begins at the storage's size, read before the insertion, so it lies behind the
    // slots that were there and no item occupies it.
    front.Start = storage->Size();
    front.End = front.Start + 1;
    // Inserting at the front makes this the first weapon range in the list although its slot
    // numbers are the highest, so the test tells list order from slot contents.
    storage->Slots.insert(storage->Slots.begin(), front);
  }
  // The changed static data must be set before the sign-in and before the distributor is built, so
  // that the hit is judged with the extra range in place.
  statics->Set(data);
  SignInWorld();
  distributor = std::make_unique<GameNotificationDistributor>(toasts, banners);
  Distribute(Hit(9001, 3, false, false));
  ASSERT_EQ(toasts->items.size(), 1u);
  EXPECT_EQ(toasts->items[0]->Type, MessegeType::MeleeDamage);
}

TEST_F(GameNotificationDistributorTest, AHitWithoutACurrentSceneShowsNothingButReachesTheHero) {
  Start(50.5, /*onMap=*/true);
  SceneObject target;
  target.Id = 5;
  // Of the two hits the first lands and the second is missed. Neither gives a toast here, and the
  // landed one accounts for the single "damage" call.
  Distribute(std::make_shared<DamageCausedNotification>(target, 12, false, false));
  Distribute(std::make_shared<DamageCausedNotification>(target, 12, true, false));
  EXPECT_THAT(toasts->items, IsEmpty());
  EXPECT_THAT(heroState->calls, ElementsAre("damage"));
}

// The damage's text is its whole number rounded up; a damage without one (not finite, or beyond
// 64 bits) has no text and is refused rather than converted by chance.
TEST_F(GameNotificationDistributorTest, ADamageTextIsTheWholeNumberAboveAndOneWithoutIsRefused) {
  Start();
  struct Case {
    double damage;
    const char* text;  // or null: refused
  };
  // The limits lie on either side of 2^63, about 9.223e18: 9.2e18 still fits a signed 64-bit
  // number and 9.3e18 does not. Rounding goes up and not away from zero, so -1.5 gives "-1", and
  // -0.4 gives "0" without a minus sign.
  const Case cases[] = {
      {-0.4, "0"},
      {-1.5, "-1"},
      {9.2e18, "9200000000000000000"},
      {9.3e18, nullptr},
      {-9.3e18, nullptr},
      {1e300, nullptr},
      {std::numeric_limits<double>::infinity(), nullptr},
      {-std::numeric_limits<double>::infinity(), nullptr},
      {std::numeric_limits<double>::quiet_NaN(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    const auto hit = Hit(9001, c.damage, false, false);
    if (c.text) {
      EXPECT_EQ(DamageCausedNotificationData(*hit, false).Messege, c.text);
      continue;
    }
    // The exception is caught by hand because the name of the refused parameter is checked as
    // well. An exception of another type leaves the test body and fails it.
    try {
      (void)DamageCausedNotificationData(*hit, false);
      ADD_FAILURE() << "converted";
    } catch (const base::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "damage");
    }
  }
}

TEST_F(GameNotificationDistributorTest, DamageDataCompareByOwnerToo) {
  Start();
  const auto player = Player();
  // Without the second argument the data takes the own form, with an owner; passing false, as for
  // the next one, gives the plain form of the same hit.
  const DamageCausedNotificationData own(*Hit(player->Id, 3, false, false));
  const DamageCausedNotificationData other(*Hit(player->Id, 3, false, false), false);
  auto same = std::make_shared<DamageCausedNotificationData>(*Hit(player->Id, 3, false, false));
  EXPECT_TRUE(own.Equals(*same));
  EXPECT_EQ(own.Hash(), same->Hash());
  // The owner is the one member changed, so the inequality and the different hash that follow can
  // come from nothing else.
  same->OwnerId = 0;
  EXPECT_FALSE(own.Equals(*same));
  EXPECT_NE(own.Hash(), same->Hash());
  EXPECT_FALSE(own.Equals(other)) << "the own form draws as Damage, the other as MeleeDamage";
}

TEST_F(GameNotificationDistributorTest, ToastsOfExperienceItemsAndAFullInventory) {
  Start();
  const auto knife = statics->Data()->Inventory->Item(InventoryItemTypeId(901));
  // Experience keeps its fraction, unlike damage: 2.5 reads "+2.5" and 3 reads "+3" with no
  // decimals.
  Distribute(std::make_shared<ExperienceGainedNotification>(2.5));
  Distribute(std::make_shared<ExperienceGainedNotification>(3));
  Distribute(std::make_shared<ItemCollectedNotification>(knife, 4));
  Distribute(std::make_shared<InventoryFullNotification>(knife));
  Distribute(std::make_shared<MissedInstrumentNotification>(InventoryItemTypeId(901)));
  // An instrument that static data does not know shows nothing.
  Distribute(std::make_shared<MissedInstrumentNotification>(InventoryItemTypeId(999999)));
  // With isTop false the key becomes a toast; the banner test sends the same key with isTop true
  // and finds it among the banners.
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
  // A TopGameNotification carries finished text and is shown as it stands, while the other
  // notifications go by a key. A key without a text in the test's localisation appears as the key
  // itself in square brackets.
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
  // The number of stars equals the level within the chain, so level 0 has none and level 2 has
  // two. An item outside any chain has no star either, which makes it look like level 0.
  const CraftedCase cases[] = {
      {901, "Crafted Knife"},               // level 0 of a chain
      {902, "Crafted Knife \u2605"},        // level 1
      {903, "Crafted Knife \u2605\u2605"},  // level 2
      {11, "Crafted item.stone_axe.name"},  // in no chain
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemTypeId);
    // The banners of the previous row are removed, as the expectation names exactly one text.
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
  // The flag chooses the wording for the same blueprint: false gives "Learnt" and true gives
  // "Known", both with one star for a recipe of level 0. The unknown blueprint 99 adds no banner,
  // hence two texts for three notifications.
  Distribute(std::make_shared<BlueprintLearntNotification>(BlueprintId(1), false));
  Distribute(std::make_shared<BlueprintLearntNotification>(BlueprintId(1), true));
  Distribute(std::make_shared<BlueprintLearntNotification>(BlueprintId(99), false));
  EXPECT_THAT(banners->Texts(),
              ElementsAre("Learnt item.blueprint.name \u2605", "Known item.blueprint.name \u2605"));
}

}  // namespace
}  // namespace game::test
