#pragma once

// One of the signed-in player's scenes: the shared scene rules over the player's model, with the
// scene's events, its item container's wrapper and its availability record.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/modules/scenes/scene_availability.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

namespace game {

class IGameplayModel;
class SpInventoryWrapper;
struct UserGameData;

class ISpSceneWrapperReadonly : public virtual ISceneWrapperReadonly {};

// The player's model is reached as IGameplayModel; the record (`gameData`) is the player's.
class SpSceneWrapper final : public SceneWrapper, public virtual ISpSceneWrapperReadonly {
 public:
  // `sharedGameData` is the player's record as the shared rules see it (its normalization time
  // stamps new objects). The grid is built at once when the static data service is there.
  SpSceneWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData,
                 std::shared_ptr<ISharedGameData> sharedGameData, std::shared_ptr<Scene> scene,
                 SceneKind kind);

  // Points the wrapper at a new record of the same scene: the indexes and the container's
  // wrapper follow it.
  void SetData(std::shared_ptr<Scene> scene);

  // ObjectDisposedException once released.
  IGameplayModel& GameplayModel() const;

  // The scene's availability record; null until the scene model gives the scene one.
  ISceneAvailability* Availability() const noexcept { return _availability.get(); }
  void SetAvailability(std::shared_ptr<ISceneAvailability> availability) {
    _availability = std::move(availability);
  }

 protected:
  void ReleaseManaged() override;
  core::Event<IGameplayModelReadonly>& OnChangedImpl() const override { return _onChanged; }
  core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>& OnAttackersChangedImpl()
      const override {
    return _onAttackersChanged;
  }
  InventoryWrapper* InventoryImpl() const override;
  void OnDied() override;
  BattleObjectParameters& BattleParametersOf(const SceneObject& sceneObject) const override;

 private:
  // A wrapper over the record's container, a child of this one; the former one is disposed.
  void WrapInventory();

  // Made by the constructor, where the model's types are complete.
  mutable core::Event<IGameplayModelReadonly> _onChanged;
  mutable core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>> _onAttackersChanged;
  IGameplayModel* _gameplayModel;
  const std::shared_ptr<UserGameData> _gameData;
  std::shared_ptr<SpInventoryWrapper> _inventory;
  std::shared_ptr<ISceneAvailability> _availability;
};

}  // namespace game
