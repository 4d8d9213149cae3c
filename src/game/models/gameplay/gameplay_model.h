#pragma once

// The views of the one guarded model that the game's commands work on. The composite model
// implements them; code that only reads takes the read-only view, code that edits (user commands
// and their undo) the gameplay view, and code that edits the player's shared state the shared
// view. Used only under the model's guards.

#include "core/models/guards/model.h"

namespace game {

class AllianceNotes;
class ISpAllianceWrapperReadonly;
class SpAllianceWrapper;
class SpUserWrapper;

class IGameplayModelReadonly : public core::IModel {
 public:
  // The player's loaded alliance; nullptr when the player has none.
  virtual const ISpAllianceWrapperReadonly* Alliance() const = 0;
  // The cache of public alliance records.
  virtual const game::AllianceNotes& AllianceNotes() const = 0;
};

class IGameplayModel : public IGameplayModelReadonly {
 public:
  using IGameplayModelReadonly::Alliance;

  // The player's model.
  virtual SpUserWrapper& User() = 0;
  // The player's loaded alliance; nullptr when the player has none.
  virtual SpAllianceWrapper* Alliance() = 0;
};

class ISharedModel : public core::IModel {};

}  // namespace game
