#pragma once

// A collectable object kind's rule for taking a scene object into the inventory. The player's
// container set holds one collector per kind.

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
class ISpSceneWrapperReadonly;
class SceneWrapper;
struct SceneObject;
struct SceneObjectPlace;

class IItemCollector {
 public:
  virtual ~IItemCollector() = default;

  // This collector handles the object.
  virtual bool CanCollect(const SceneObject& obj) const = 0;
  // Throws a LogicException when the collect is not allowed.
  virtual void Validate(const IGameplayModelReadonly& model, const ISpSceneWrapperReadonly& scene,
                        const SceneObject& sceneObject,
                        const SceneObjectPlace* playerPlace) const = 0;
  virtual void Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
                       base::DateTime now) = 0;
};

// The collectors' base: the static data service, pulled at construction.
class ItemCollector : public IItemCollector {
 protected:
  ItemCollector() = default;

  // InvalidOperationException when no static data service is registered.
  const IStaticDataService& StaticService() const;

  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
};

}  // namespace game
