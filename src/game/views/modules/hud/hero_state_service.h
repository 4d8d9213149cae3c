#pragma once

// The hero's one-off events (hit, parameters restored, equipment destroyed) from the notification
// delivery to the one view of each kind that subscribed: a new subscription replaces the last,
// and a subscriber stays for the application's life. No start-up work. Main thread only.

#include <memory>

#include "core/app/service.h"
#include "game/models/gameplay/modules/hero/hero_state_service.h"

namespace game {

class HeroStateService final : public core::Service, public IHeroStateService {
 public:
  void Subscribe(DamageHandler handler) override;
  void Subscribe(RestoredHandler handler) override;
  void Subscribe(ItemDestroyedHandler handler) override;

  void OnDamage(const std::shared_ptr<const DamageCausedNotification>& currentState) override;
  void OnParamsRestored(
      const std::shared_ptr<const ParametersRestoredNotification>& restoredParams) override;
  void OnEquipmentDestroyed(
      const std::shared_ptr<const ItemDestroyedNotification>& destroyedItem) override;

 private:
  DamageHandler _handler;
  RestoredHandler _restoreParamsHandler;
  ItemDestroyedHandler _itemDestroyedHandler;
};

}  // namespace game
