#pragma once

// Snapshots of the hero's parameters that a change takes before it runs and writes back on undo.
// The undo reaches the hero part through the user's root record, which a full refresh merges
// into but never replaces, and queues the hero's OnChanged through the registered model event
// queue (the hero wrapper may be gone by then).

#include <memory>

#include "core/models/events/event_core.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class ISharedGameData;
class UserHeroWrapper;

// The dead flag, health, hunger, thirst, curse and sneaking flag; the undo writes them back and
// queues the hero's OnChanged. Level, experience, the dying flag and the watchers are not kept.
class HeroParametersUndoState final : public IUndoState<ISharedModel> {
 public:
  // InvalidOperationException as the hero's reads when the hero part is absent.
  explicit HeroParametersUndoState(const UserHeroWrapper& hero);

  // Nothing is written when the hero part is gone by then.
  void Undo(ISharedModel& model) const override;

 private:
  std::shared_ptr<ISharedGameData> _gameData;
  std::shared_ptr<core::IEventNoExcept<core::GuardRef<IGameplayModelReadonly>>> _onChanged;
  bool _isDead;
  double _health;
  double _hunger;
  double _thirst;
  double _curse;
  bool _isSneaking;
};

// The hero's parameters and the map energy; the undo also writes the energy back through the map
// wrapper.
class HeroParametersAndMapUndoState final : public IUndoState<IGameplayModel> {
 public:
  // The energy is read from the model's map; InvalidOperationException without one.
  HeroParametersAndMapUndoState(const UserHeroWrapper& hero, const IGameplayModelReadonly& model);

  void Undo(IGameplayModel& model) const override;

 private:
  HeroParametersUndoState _hero;
  double _energy;
};

}  // namespace game
