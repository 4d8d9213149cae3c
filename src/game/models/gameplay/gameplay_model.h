#pragma once

// The views of the one guarded model that the game's commands work on. The composite model
// implements them; code that only reads takes the read-only view, code that edits (user commands
// and their undo) the gameplay view, and code that edits the player's shared state the shared
// view. Used only under the model's guards.
//
// The views inherit core::IModel and each other virtually, so the one object that implements them
// all has one IModel. A const member is the read-only face of a part, the non-const one of the
// same name its writable face; the returns are covariant down the lattice.

#include "core/models/guards/model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

class ChatWrapper;
class ChatWrapperReadonly;
class IAllianceNoteWrapper;
class IAllianceNoteWrapperReadonly;
class ILocationNoteWrapper;
class ILocationNoteWrapperReadonly;
class IMovingUserNoteWrapper;
class IMovingUserNoteWrapperReadonly;
class ISpAllianceWrapperReadonly;
class IUserNoteWrapper;
class IUserNoteWrapperReadonly;
class RatingWrapper;
class RatingWrapperReadonly;
class SpAllianceWrapper;
class TrackedMapWrapper;
class TrackedMapWrapperReadonly;

class ISharedModelReadonly : public virtual core::IModel {
 public:
  // The player; InvalidOperationException while no player has signed in (see HasUser).
  virtual const IUserWrapperReadonly& User() const = 0;
};

class ISharedModel : public virtual ISharedModelReadonly {
 public:
  using ISharedModelReadonly::User;
  virtual UserWrapper& User() = 0;
};

class IGameplayModelReadonly : public virtual ISharedModelReadonly {
 public:
  // Whether a player has signed in, so that User() answers.
  virtual bool HasUser() const = 0;
  const ISpUserWrapperReadonly& User() const override = 0;
  // The player's loaded alliance; nullptr when the player has none.
  virtual const ISpAllianceWrapperReadonly* Alliance() const = 0;
  // The always-present parts; InvalidOperationException outside the model's initialisation.
  // The caches of public records of players, alliances, locations and moving players.
  virtual const IUserNoteWrapperReadonly& UserNotes() const = 0;
  virtual const IAllianceNoteWrapperReadonly& AllianceNotes() const = 0;
  virtual const ILocationNoteWrapperReadonly& LocationNotes() const = 0;
  virtual const IMovingUserNoteWrapperReadonly& MovingUserNotes() const = 0;
  virtual const TrackedMapWrapperReadonly& TrackedMap() const = 0;
  virtual const ChatWrapperReadonly& Chat() const = 0;
  virtual const RatingWrapperReadonly& Rating() const = 0;

  // Raised (queued) whenever User or Alliance is set, also to nothing. Handlers subscribe
  // through the read-only view, hence mutable.
  mutable core::Event<IGameplayModelReadonly> UserWrapperChanged{
      "CompositeModel.UserWrapperChanged"};
  mutable core::Event<IGameplayModelReadonly> AllianceWrapperChanged{
      "CompositeModel.AllianceWrapperChanged"};
};

class IGameplayModel : public virtual ISharedModel, public virtual IGameplayModelReadonly {
 public:
  using IGameplayModelReadonly::Alliance;
  using IGameplayModelReadonly::AllianceNotes;
  using IGameplayModelReadonly::Chat;
  using IGameplayModelReadonly::LocationNotes;
  using IGameplayModelReadonly::MovingUserNotes;
  using IGameplayModelReadonly::Rating;
  using IGameplayModelReadonly::TrackedMap;
  using IGameplayModelReadonly::User;
  using IGameplayModelReadonly::UserNotes;

  // The player's model.
  SpUserWrapper& User() override = 0;
  // The player's loaded alliance; nullptr when the player has none.
  virtual SpAllianceWrapper* Alliance() = 0;
  // The writable faces of the always-present parts.
  virtual IUserNoteWrapper& UserNotes() = 0;
  virtual IAllianceNoteWrapper& AllianceNotes() = 0;
  virtual ILocationNoteWrapper& LocationNotes() = 0;
  virtual IMovingUserNoteWrapper& MovingUserNotes() = 0;
  virtual TrackedMapWrapper& TrackedMap() = 0;
  virtual ChatWrapper& Chat() = 0;
  virtual RatingWrapper& Rating() = 0;
};

}  // namespace game
