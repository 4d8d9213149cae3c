#pragma once

// The views of the one guarded model that the game's commands work on. The composite model
// implements them; code that only reads takes the read-only view, code that edits (user commands
// and their undo) the gameplay view, and code that edits the player's shared state the shared
// view.

#include "core/models/guards/model.h"

namespace game {

class IGameplayModelReadonly : public core::IModel {};

class IGameplayModel : public IGameplayModelReadonly {};

class ISharedModel : public core::IModel {};

}  // namespace game
