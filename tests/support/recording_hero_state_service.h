#pragma once

// A hero state service that records the notifications handed to it, in order, by kind ("damage",
// "restored", "destroyed"), and passes each on to the handler of its kind when one is set.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/hero/hero_state_service.h"

namespace game::test {

class RecordingHeroStateService final : public IHeroStateService {
 public:
  void Subscribe(DamageHandler handler) override { _damage = std::move(handler); }
  void Subscribe(RestoredHandler handler) override { _restored = std::move(handler); }
  void Subscribe(ItemDestroyedHandler handler) override { _destroyed = std::move(handler); }

  void OnDamage(const std::shared_ptr<const DamageCausedNotification>& currentState) override {
    calls.emplace_back("damage");
    if (_damage) _damage(currentState);
  }
  void OnParamsRestored(
      const std::shared_ptr<const ParametersRestoredNotification>& restoredParams) override {
    calls.emplace_back("restored");
    if (_restored) _restored(restoredParams);
  }
  void OnEquipmentDestroyed(
      const std::shared_ptr<const ItemDestroyedNotification>& destroyedItem) override {
    calls.emplace_back("destroyed");
    if (_destroyed) _destroyed(destroyedItem);
  }

  std::vector<std::string> calls;

 private:
  DamageHandler _damage;
  RestoredHandler _restored;
  ItemDestroyedHandler _destroyed;
};

}  // namespace game::test
