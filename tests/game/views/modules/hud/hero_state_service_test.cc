/*
 * Checks a service that passes hero notifications on to subscribers and keeps one subscriber for
 * each kind of notification. A new subscription replaces the earlier one of the same kind and
 * leaves the other kinds alone, and a kind without a subscriber is silently dropped. The handlers
 * append to a list, so the tests see both who was called and in which order.
 */
#include "game/views/modules/hud/hero_state_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/parameters_restored_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_destroyed_notification.h"

namespace game {
namespace {

using ::testing::ElementsAre;

TEST(HeroStateServiceTest, EachKindReachesOnlyTheLastSubscriberOfThatKind) {
  HeroStateService service;
  const auto restored = std::make_shared<ParametersRestoredNotification>(5.0, 0.0, 0.0, 0.0);
  const auto destroyed = std::make_shared<ItemDestroyedNotification>(InventoryItemTypeId{});
  // Nothing subscribed: nothing happens.
  service.OnDamage(nullptr);
  service.OnParamsRestored(restored);
  service.OnEquipmentDestroyed(destroyed);

  std::vector<std::string> calls;
  // Naming the handler type selects the Subscribe overload and thereby the kind of notification.
  service.Subscribe(IHeroStateService::RestoredHandler(
      [&calls](const std::shared_ptr<const ParametersRestoredNotification>&) {
        calls.emplace_back("first restored");
      }));
  service.Subscribe(IHeroStateService::RestoredHandler(
      [&calls, &restored](const std::shared_ptr<const ParametersRestoredNotification>& n) {
        // Compares pointers, so it also checks that the very same notification object arrives and
        // not a copy.
        calls.emplace_back(n == restored ? "restored" : "restored, another");
      }));
  service.Subscribe(IHeroStateService::ItemDestroyedHandler(
      [&calls, &destroyed](const std::shared_ptr<const ItemDestroyedNotification>& n) {
        calls.emplace_back(n == destroyed ? "destroyed" : "destroyed, another");
      }));
  service.OnDamage(nullptr);  // no damage subscriber
  service.OnParamsRestored(restored);
  service.OnEquipmentDestroyed(destroyed);
  // "first restored" is missing because the second subscription took its place.
  EXPECT_THAT(calls, ElementsAre("restored", "destroyed"));
}

// A subscriber that puts another in its place during its call finishes that call; the next
// notification reaches the new one.
TEST(HeroStateServiceTest, ASubscriberReplacedDuringItsCallFinishesIt) {
  HeroStateService service;
  std::vector<std::string> calls;
  service.Subscribe(
      IHeroStateService::DamageHandler([&](const std::shared_ptr<const DamageCausedNotification>&) {
        service.Subscribe(IHeroStateService::DamageHandler(
            [&calls](const std::shared_ptr<const DamageCausedNotification>&) {
              calls.emplace_back("second");
            }));
        // Uses a capture after the handler has been replaced. The service must therefore keep the
        // running handler alive until it returns, or this would read a destroyed closure.
        calls.emplace_back("first, after replacing itself");
      }));
  // The null notification is handed on as it is; the handlers here never look into it.
  service.OnDamage(nullptr);
  service.OnDamage(nullptr);
  EXPECT_THAT(calls, ElementsAre("first, after replacing itself", "second"));
}

}  // namespace
}  // namespace game
