#pragma once

// The view model of one object of the current location, bound by the object's view: the value
// snapshot of the object (SceneObject, current and previous, pushed only when the object
// changed) and the signal that a command the object issued failed. The scene ground makes one per
// object with the default constructor and hands it the object at each of its refreshes (Set);
// the object's view enables it. BaseActorViewModel adds the attack command of the actors (the
// player and the mobs) and the blood setting their views read.
//
// Subscriptions: the object's own changes (the scenes' object-changed event filtered to the
// object's id) and its storage's changes; an actor also its attackers and the game settings. The
// scene-level ones are made only while the player has a current scene (none while a server-kept
// form is open); a refresh that finds a scene after such a subscription subscribes again, once.
//
// Threads: main thread only; Set, Subscribe and Refresh run under the model's read guard.

#include <cstdint>
#include <optional>

#include "core/models/guards/guard.h"
#include "core/models/guards/model_ref.h"
#include "core/view_models/buffered_property.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"
#include "game/view_models/modules/scene_objects/values/scene_object_clone.h"

namespace game {

class ISpSceneWrapperReadonly;

// The key under which the scenes' object events reach an object's view model: the object's id
// (none for a null object), so an object rebuilt by a full update still reaches it.
struct SceneObjectEventKey {
  std::optional<int32_t> operator()(
      const std::shared_ptr<game::SceneObject>& object) const noexcept {
    return object ? std::optional<int32_t>(object->Id) : std::nullopt;
  }
};

class SceneItemViewModel
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           std::shared_ptr<game::SceneObject>> {
 public:
  core::BufferedProperty<IGameplayModelReadonly, SceneObjectClone, game::SceneObject> SceneObject;
  core::Trigger OnCommandError;

  VIEW_MODEL(SceneItemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(SceneObject),
             VM_FIELD(OnCommandError))

  // Keeps a guarded reference to the object; the next refresh takes it (no marking here, but an
  // enabled view model handed an object of another id resubscribes: its object events are keyed
  // by the id). A missing guard is ArgumentNullException "model".
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<game::SceneObject>& sceneObject) override;

  // Whether the player has a current scene (none on the map, travelling, or with a server-kept
  // form open).
  static bool UserInScene(const IGameplayModelReadonly& model);
  // The player's current scene; null without one or without a signed-in player.
  static const ISpSceneWrapperReadonly* CurrentScene(const IGameplayModelReadonly& model);

  // A decoration's view model; the other kinds derive from it.
  SceneItemViewModel() = default;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Clears the kind's own members while the player has no current scene; empty here.
  virtual void Reset(core::GuardRef<IGameplayModelReadonly> guard);

  // The object, or null before the first Set.
  const std::shared_ptr<game::SceneObject>& Object(
      const core::GuardRef<IGameplayModelReadonly>& guard) const {
    return SceneObjectRef.Get(guard);
  }
  // The id of the referenced object; none before the first Set.
  std::optional<int32_t> ReferencedId() const noexcept { return _referencedId; }
  // Resubscribes once when the last subscription found no current scene and there is one now.
  void ResubscribeOnceInScene(const IGameplayModelReadonly& model);

  core::ModelRef<game::SceneObject> SceneObjectRef;
  std::shared_ptr<IStaticDataService> Static = core::PullRequired<IStaticDataService>().Get();
  std::shared_ptr<core::IGuardService<IGameplayModelReadonly>> GuardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>().Get();

 private:
  std::optional<int32_t> _referencedId;
  bool _subscribedWithoutScene = false;
};

// The base of the actors' view models: the player's object and the mobs.
class BaseActorViewModel : public SceneItemViewModel {
 public:
  core::BoolProperty BloodEnabled;

  VIEW_MODEL(BaseActorViewModel, SceneItemViewModel, VM_FIELD(BloodEnabled), VM_COMMAND(OnAttack))

  // The actor's view reports one attack: a scene attack of the owner at its place on the target
  // at its place, under the silent policy; its failure fires OnCommandError.
  void OnAttack(const AttackInteraction& interaction);

 protected:
  BaseActorViewModel() = default;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
