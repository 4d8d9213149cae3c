#pragma once

// The whole client model in one object: the login side, the signed-in player, the loaded alliance,
// the caches of public records, the tracked map, chat and ratings. It implements every view of
// the model and has no lock of its own: every reader and writer comes through a guard of
// CompositeModelService, so this object is the single lock of all model state.
//
// Ownership: the parts are held by shared_ptr (model references and callbacks may keep a dropped
// part alive); the views hand out references valid under the guard. Uninitialize disposes them.

#include <cstdint>
#include <exception>
#include <memory>

#include "base/task.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/login/login_model.h"

namespace game {

class AllianceNoteWrapper;
class ChatWrapper;
class LocalGameSettingsWrapper;
class LocationNoteWrapper;
class LoginWrapper;
class MovingUserNoteWrapper;
class RatingWrapper;
class SpAllianceWrapper;
class SupportWrapper;
class TrackedMapWrapper;
class UserNoteWrapper;

class CompositeModel final : public virtual IGameplayModel,
                             public virtual ILoginModel,
                             public core::ICompositeModel {
 public:
  CompositeModel() = default;
  CompositeModel(const CompositeModel&) = delete;
  CompositeModel& operator=(const CompositeModel&) = delete;

  // Builds the always-present parts: Login, Support, LocalGameSettings, the four note caches,
  // TrackedMap, Chat and Rating, in this order.
  void Initialize() override;
  // User and Alliance when present, then Login, Support, LocalGameSettings, UserNotes,
  // LocationNotes, AllianceNotes, MovingUserNotes, TrackedMap, Chat, Rating.
  void Pause() override;
  void Resume() override;
  // Disposes every part in the order of Pause and empties it.
  void Uninitialize() override;
  // The user's hash * 397 (0 without a user), XOR the alliance's hash when one is loaded.
  int32_t CalcHash() const override;

  bool HasUser() const override { return _user != nullptr; }
  // InvalidOperationException while no player has signed in.
  SpUserWrapper& User() override;
  const ISpUserWrapperReadonly& User() const override;
  // Stores the player's model; a replaced, different one is disposed first. A new model's
  // OnCreated runs; UserWrapperChanged is raised in every case.
  void SetUser(std::shared_ptr<SpUserWrapper> value);

  SpAllianceWrapper* Alliance() override { return _alliance.get(); }
  const ISpAllianceWrapperReadonly* Alliance() const override;
  // As SetUser, with OnCreate and AllianceWrapperChanged.
  void SetAlliance(std::shared_ptr<SpAllianceWrapper> value);

  const LoginWrapperReadonly& Login() const override;
  LoginWrapper& Login() override;
  const SupportWrapperReadonly& Support() const override;
  SupportWrapper& Support() override;
  const LocalGameSettingsWrapperReadonly& LocalGameSettings() const override;
  LocalGameSettingsWrapper& LocalGameSettings() override;

  // The always-present parts; InvalidOperationException outside Initialize..Uninitialize.
  const IUserNoteWrapperReadonly& UserNotes() const override;
  IUserNoteWrapper& UserNotes() override;
  const IAllianceNoteWrapperReadonly& AllianceNotes() const override;
  IAllianceNoteWrapper& AllianceNotes() override;
  const ILocationNoteWrapperReadonly& LocationNotes() const override;
  ILocationNoteWrapper& LocationNotes() override;
  const IMovingUserNoteWrapperReadonly& MovingUserNotes() const override;
  IMovingUserNoteWrapper& MovingUserNotes() override;
  const TrackedMapWrapperReadonly& TrackedMap() const override;
  TrackedMapWrapper& TrackedMap() override;
  const ChatWrapperReadonly& Chat() const override;
  ChatWrapper& Chat() override;
  const RatingWrapperReadonly& Rating() const override;
  RatingWrapper& Rating() override;

 private:
  void InitializeParts();
  template <class TVisit>
  void ForEachPart(TVisit visit) const;
  // The part; without it an InvalidOperationException that carries why Initialize failed.
  template <class T>
  T& Required(const std::shared_ptr<T>& part) const;

  std::exception_ptr _initializeFailure;  // of the last Initialize
  std::shared_ptr<LoginWrapper> _login;
  std::shared_ptr<SupportWrapper> _support;
  std::shared_ptr<LocalGameSettingsWrapper> _localGameSettings;
  std::shared_ptr<SpUserWrapper> _user;
  std::shared_ptr<SpAllianceWrapper> _alliance;
  std::shared_ptr<UserNoteWrapper> _userNotes;
  std::shared_ptr<AllianceNoteWrapper> _allianceNotes;
  std::shared_ptr<LocationNoteWrapper> _locationNotes;
  std::shared_ptr<MovingUserNoteWrapper> _movingUserNotes;
  std::shared_ptr<TrackedMapWrapper> _trackedMap;
  std::shared_ptr<ChatWrapper> _chat;
  std::shared_ptr<RatingWrapper> _rating;
};

// The registered guard service of the one CompositeModel, under each of its views.
class CompositeModelService final
    : public core::GuardService<CompositeModel, IGameplayModel, IGameplayModelReadonly, ILoginModel,
                                ILoginModelReadonly> {
 protected:
  // A fresh model, then the base's initialisation (which initialises it).
  base::Task OnInitialize() override;
};

}  // namespace game
