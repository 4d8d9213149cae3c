/*
 * Copies the hero's values at construction and writes them back on undo, keeping the shared game
 * data and the event core instead of the hero wrapper. The second state nests the first and adds
 * the map energy, restored after the hero.
 */
#include "game/models/gameplay/modules/hero/hero_parameters_undo_state.h"

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/events/event_queue.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

HeroParametersUndoState::HeroParametersUndoState(const UserHeroWrapper& hero)
    : _gameData(hero.SharedGameData()),
      _onChanged(hero.OnChanged().Core()),
      _isDead(hero.BattleParameters().IsDead),
      _health(hero.BattleParameters().Health),
      _hunger(hero.Hunger()),
      _thirst(hero.Thirst()),
      _curse(hero.Curse()),
      _isSneaking(hero.IsSneaking()) {}

void HeroParametersUndoState::Undo(ISharedModel& /*model*/) const {
  // Looked up again at undo time, so the values land in the hero part that is current then.
  const auto hero = _gameData ? _gameData->HeroData() : nullptr;
  if (hero) {
    // The battle parameters may have become null since the snapshot; a new object then receives
    // the two saved values.
    if (!hero->BattleParameters)
      hero->BattleParameters = std::make_shared<BattleObjectParameters>();
    hero->BattleParameters->IsDead = _isDead;
    hero->BattleParameters->Health = _health;
    hero->Hunger = _hunger;
    hero->Thirst = _thirst;
    hero->Curse = _curse;
    hero->IsSneaking = _isSneaking;
  }
  // Queued even when no hero part was found; without a registered queue the values are still
  // restored, but no event follows.
  if (auto queue = core::Pull<core::IEventQueue<IGameplayModelReadonly>>()) {
    queue->Enqueue(_onChanged);
  }
}

HeroParametersAndMapUndoState::HeroParametersAndMapUndoState(const UserHeroWrapper& hero,
                                                             const IGameplayModelReadonly& model)
    : _hero(hero), _energy(0) {
  // Read in the body rather than the initializer list, so that the map is checked before it is
  // dereferenced.
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map) throw base::InvalidOperationException("The player's model has no map module.");
  _energy = map->Energy();
}

void HeroParametersAndMapUndoState::Undo(IGameplayModel& model) const {
  _hero.Undo(model);
  SpMapWrapper* map = model.User().Map();
  if (!map) throw base::InvalidOperationException("The player's model has no map module.");
  map->SetEnergy(_energy);
}

}  // namespace game
