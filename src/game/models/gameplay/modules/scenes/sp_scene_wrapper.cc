/*
 * Sets up and tears down the wrapper of one of the player's scenes and keeps its two children, the
 * inventory wrapper and the availability record, in step with the scene record. The constructor
 * builds both children, OnCreated fills the availability later, and SetData swaps the record and
 * rewraps the container if it changed. After release, whatever goes through GameplayModel throws.
 */
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_availability_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

SpSceneWrapper::SpSceneWrapper(IGameplayModel& model, int64_t userId,
                               std::shared_ptr<UserGameData> gameData,
                               std::shared_ptr<ISharedGameData> sharedGameData,
                               std::shared_ptr<Scene> scene, SceneKind kind)
    : SceneWrapper(model, userId, std::move(sharedGameData), std::move(scene), kind),
      _onChanged("ScenesWrapper.OnChanged"),
      _onAttackersChanged("ScenesWrapper.OnAttackersChanged"),
      _onBuildTargetChanged("ScenesWrapper.OnTargetsChanged"),
      _gameplayModel(&model),
      _gameData(std::move(gameData)),
      _settings(ServiceHandle(), /*required=*/false) {
  ResetGrid();
  WrapInventory();
  // Takes the _gameData member, because the parameter of similar name has already been moved from.
  // It also receives this wrapper, so it is made last, after the grid and the inventory.
  _availability = Add(std::make_shared<SceneAvailability>(model, userId, _gameData, *this));
}

void SpSceneWrapper::OnCreated() {
  if (_availability) _availability->UpdateAll();
}

const SceneAvailabilityReadonly* SpSceneWrapper::Availability() const {
  return _availability.get();
}

ISceneAvailability* SpSceneWrapper::Availability() { return _availability.get(); }

SceneWrapper::UndoPtr SpSceneWrapper::AddObject(const std::shared_ptr<SceneObject>& sceneObject,
                                                int32_t id) {
  if (_availability) _availability->Update(sceneObject);
  return SceneWrapper::AddObject(sceneObject, id);
}

IGameplayModel& SpSceneWrapper::GameplayModel() const {
  if (!_gameplayModel) throw base::ObjectDisposedException("SpSceneWrapper");
  return *_gameplayModel;
}

void SpSceneWrapper::ReleaseManaged() {
  // Cleared before the base releases, so GameplayModel() already throws during that step.
  _gameplayModel = nullptr;
  SceneWrapper::ReleaseManaged();
}

void SpSceneWrapper::SetData(std::shared_ptr<Scene> scene) {
  SceneWrapper::SetData(std::move(scene));
  // The base must take the new record first, since Data() is read here. A record with the same
  // container keeps the present wrapper.
  if (!_inventory || _inventory->Inventory() != Data()->Inventory) WrapInventory();
}

void SpSceneWrapper::WrapInventory() {
  if (_inventory) {
    // Detached from the parent before disposal; _inventory still holds the wrapper, so it lives
    // until the assignment below.
    Remove(*_inventory);
    _inventory->Dispose();
  }
  _inventory = Add(std::make_shared<SpInventoryWrapper>(GameplayModel(), Data()->Inventory));
}

InventoryWrapper* SpSceneWrapper::InventoryImpl() const { return _inventory.get(); }

void SpSceneWrapper::OnDied() {
  // A death in one scene is announced through the event of the player's scenes as a whole, and is
  // skipped when the player has none.
  if (SpScenesWrapper* scenes = GameplayModel().User().Scenes()) scenes->OnChanged.Enqueue();
}

BattleObjectParameters& SpSceneWrapper::BattleParametersOf(const SceneObject& sceneObject) const {
  return sceneObject.GetBattleParameters(GameplayModel().User());
}

}  // namespace game
