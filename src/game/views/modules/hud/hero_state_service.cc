/*
 * Relays three kinds of hero event, each to at most one handler: Subscribe fills the slot that the
 * handler's type selects, and the matching On method calls whatever that slot holds when the event
 * arrives.
 */
#include "game/views/modules/hud/hero_state_service.h"

#include <utility>

namespace game {

void HeroStateService::Subscribe(DamageHandler handler) { _handler = std::move(handler); }

void HeroStateService::Subscribe(RestoredHandler handler) {
  _restoreParamsHandler = std::move(handler);
}

void HeroStateService::Subscribe(ItemDestroyedHandler handler) {
  _itemDestroyedHandler = std::move(handler);
}

// Each handler is copied before the call: a handler may subscribe another in its place.
void HeroStateService::OnDamage(
    const std::shared_ptr<const DamageCausedNotification>& currentState) {
  // With no subscriber yet, the event is dropped, not queued for a later one.
  if (DamageHandler handler = _handler) handler(currentState);
}

void HeroStateService::OnParamsRestored(
    const std::shared_ptr<const ParametersRestoredNotification>& restoredParams) {
  if (RestoredHandler handler = _restoreParamsHandler) handler(restoredParams);
}

void HeroStateService::OnEquipmentDestroyed(
    const std::shared_ptr<const ItemDestroyedNotification>& destroyedItem) {
  if (ItemDestroyedHandler handler = _itemDestroyedHandler) handler(destroyedItem);
}

}  // namespace game
