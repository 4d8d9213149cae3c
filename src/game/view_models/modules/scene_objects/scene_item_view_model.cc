/*
 * Binds one scene object to its snapshot and decides which events bring a refresh. Set stores the
 * guarded reference, Subscribe picks events by the object's id and the current scene, and Refresh
 * copies the object into the SceneObject property. The referenced id and the flag for a
 * subscription made without a scene link these steps: a change of id, or a scene that has appeared
 * since, leads to a new subscription. The actor part adds attackers, settings and the attack
 * command on top.
 */
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

#include <memory>

#include "core/models/commands/error_handle_policy.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_attack_cmd.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void SceneItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                             const std::shared_ptr<game::SceneObject>& sceneObject) {
  // The reference is replaced even when the id stays the same, so the next refresh reads the new
  // instance of a rebuilt object. The early return below only spares a resubscription, since the
  // event key has not changed.
  SceneObjectRef = core::ModelRef<game::SceneObject>(guard, sceneObject);
  const std::optional<int32_t> id = SceneObjectEventKey{}(sceneObject);
  if (id == _referencedId) return;
  _referencedId = id;
  MarkAsDirtyAndResubscribe();
}

const ISpSceneWrapperReadonly* SceneItemViewModel::CurrentScene(
    const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

bool SceneItemViewModel::UserInScene(const IGameplayModelReadonly& model) {
  return CurrentScene(model) != nullptr;
}

void SceneItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  if (scenes && _referencedId) {
    subscriber.EnableKeyedBy<SceneObjectEventKey>(scenes->OnObjectChanged, _referencedId);
  }
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  // Recorded at each subscription, because the scene-level events below and in the actor class are
  // skipped without a scene; ResubscribeOnceInScene reads it later.
  _subscribedWithoutScene = scene == nullptr;
  if (_subscribedWithoutScene && model.HasUser()) {
    // The scene comes back with the player's scenes or when the server-kept forms close.
    if (const auto* scenes = model.User().Scenes()) subscriber.Enable(scenes->OnChanged);
    if (const auto* forms = model.User().OpenedForms()) subscriber.Enable(forms->OnChanged);
  }
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  // Whether the storage is empty is part of the snapshot but is read from the scene's inventory,
  // so the storage needs a subscription of its own.
  if (scene && object && object->StorageInfo && scene->Inventory()) {
    if (const auto storage = scene->Inventory()->Storage(object->StorageInfo->StorageId)) {
      subscriber.Enable(storage->OnChanged);
    }
  }
}

void SceneItemViewModel::ResubscribeOnceInScene(const IGameplayModelReadonly& model) {
  if (!_subscribedWithoutScene || !UserInScene(model)) return;
  // Cleared before the request, so further refreshes do not ask again unless a new subscription
  // also finds no scene.
  _subscribedWithoutScene = false;
  MarkAsDirtyAndResubscribe();
}

void SceneItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  // Without an object the property keeps its last snapshot.
  if (!object) return;
  ResubscribeOnceInScene(*guard.Model());
  SceneObject.Set(*guard.Model(), object.get());
}

void SceneItemViewModel::Reset(core::GuardRef<IGameplayModelReadonly> guard) { (void)guard; }

void BaseActorViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  // Attackers are kept by the scene, not in the object, so their changes come through a separate
  // event filtered by the same id.
  if (scene && ReferencedId()) {
    subscriber.EnableKeyedBy<SceneObjectEventKey>(scene->OnAttackersChanged(), ReferencedId());
  }
  if (const auto* settings = model.HasUser() ? model.User().Settings() : nullptr) {
    subscriber.Enable(settings->OnChanged);
  }
}

void BaseActorViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* settings = model.HasUser() ? model.User().Settings() : nullptr) {
    BloodEnabled.Set(settings->BloodEnabled());
  }
}

void BaseActorViewModel::OnAttack(const AttackInteraction& interaction) {
  // The command's error handler holds only a weak pointer, so a pending command does not keep the
  // view model alive, and a failure that arrives after its end is dropped. The downcast below
  // holds because the pointer was taken from this same object.
  std::weak_ptr<ViewModel> weak = weak_from_this();
  auto cmd = std::make_shared<SceneAttackCmd>();
  cmd->SetOwner(interaction.OwnerId, interaction.OwnerPlace.Clone())
      .SetTarget(interaction.TargetId, interaction.TargetPlace.Clone())
      .IfError([weak] {
        if (auto self = weak.lock()) static_cast<BaseActorViewModel&>(*self).OnCommandError.Push();
      })
      .SetErrorPolicy(core::ErrorHandlePolicy::Silent)
      .Execute();
}

}  // namespace game
