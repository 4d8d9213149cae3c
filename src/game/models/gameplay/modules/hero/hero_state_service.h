#pragma once

// Passes the hero's in-game notifications from the notification delivery on to the scene views
// that subscribe to them. One handler of each kind: a new subscription replaces the previous one.
// Implemented by the views; called on the main thread.

#include <functional>
#include <memory>

namespace game {

class DamageCausedNotification;
class ItemDestroyedNotification;
class ParametersRestoredNotification;

class IHeroStateService {
 public:
  using DamageHandler = std::function<void(const std::shared_ptr<const DamageCausedNotification>&)>;
  using RestoredHandler =
      std::function<void(const std::shared_ptr<const ParametersRestoredNotification>&)>;
  using ItemDestroyedHandler =
      std::function<void(const std::shared_ptr<const ItemDestroyedNotification>&)>;

  virtual ~IHeroStateService() = default;

  virtual void Subscribe(DamageHandler handler) = 0;
  virtual void Subscribe(RestoredHandler handler) = 0;
  virtual void Subscribe(ItemDestroyedHandler handler) = 0;

  // Each calls the handler of its kind, when one is set.
  virtual void OnDamage(const std::shared_ptr<const DamageCausedNotification>& currentState) = 0;
  virtual void OnParamsRestored(
      const std::shared_ptr<const ParametersRestoredNotification>& restoredParams) = 0;
  virtual void OnEquipmentDestroyed(
      const std::shared_ptr<const ItemDestroyedNotification>& destroyedItem) = 0;
};

}  // namespace game
