#pragma once

// What readers of the model see of a user's scenes, as the rules shared with the server see them.

#include <cstdint>
#include <vector>

#include "game/models/gameplay/entity_id.h"

namespace game {

class ISceneWrapperReadonly;

class IScenesWrapperReadonly {
 public:
  virtual ~IScenesWrapperReadonly() = default;

  // The user's scenes: the sector, the onboarding scene, the PvP scene and the PvE scenes, in
  // this order, each when present.
  std::vector<const ISceneWrapperReadonly*> All() const { return AllImpl(); }
  // The scene the user is in; null while travelling, outside a scene or with a form open.
  const ISceneWrapperReadonly* Current() const { return CurrentImpl(); }
  // Current(), or LogicException (code 0) "Current scene was not found.".
  const ISceneWrapperReadonly& CurrentRequired() const;
  // The owner's scene with that id; null for another owner than the user or an unknown id. The
  // first form looks among the user's own scenes.
  const ISceneWrapperReadonly* One(int32_t sceneId) const { return OneImpl(OwnerImpl(), sceneId); }
  const ISceneWrapperReadonly* One(EntityId owner, int32_t sceneId) const {
    return OneImpl(owner, sceneId);
  }
  // One, or LogicException (code 0) "Scene [ {0} ] of [ {1} ] was not found." with the id and the
  // owner.
  const ISceneWrapperReadonly& Required(int32_t sceneId) const;
  const ISceneWrapperReadonly& Required(EntityId owner, int32_t sceneId) const;

 protected:
  // The failures of the lookups, for the forms that give the concrete scene wrappers.
  [[noreturn]] static void ThrowNoCurrentScene();
  [[noreturn]] static void ThrowSceneNotFound(EntityId owner, int32_t sceneId);

  virtual std::vector<const ISceneWrapperReadonly*> AllImpl() const = 0;
  virtual const ISceneWrapperReadonly* CurrentImpl() const = 0;
  virtual const ISceneWrapperReadonly* OneImpl(EntityId owner, int32_t sceneId) const = 0;
  // The entity id of the user whose scenes these are.
  virtual EntityId OwnerImpl() const = 0;
};

}  // namespace game
