#pragma once

// What readers of the model see of the signed-in player's transports.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"

namespace game {

class IGameplayModelReadonly;
class ISpInventoryWrapperReadonly;
class ISpSceneWrapperReadonly;
class Vec2IntRef;

class ISpTransportsWrapperReadonly : public virtual ITransportsWrapperReadonly {
 public:
  // The transports changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"Transports.OnChanged"};

  // The transports' container: one equipment storage per transport.
  virtual const ISpInventoryWrapperReadonly* Inventory() const = 0;
  // The energy of the active transports, and the sum of their types' maxima; a transport whose
  // type has no row (or no energy rules) counts 0 in the maxima.
  virtual double TotalEnergy() const = 0;
  virtual double TotalMaxEnergy() const = 0;
  // The transports with an activity part, in list order.
  virtual std::vector<std::shared_ptr<Transport>> Active() const = 0;
  // The transports standing at that scene, in list order.
  virtual std::vector<std::shared_ptr<Transport>> At(EntityId owner, int32_t sceneId) const = 0;
  // The transports of a type, in list order.
  virtual std::vector<std::shared_ptr<Transport>> Of(TransportTypeId typeId) const = 0;
  // By id, or null (also for no id).
  virtual std::shared_ptr<Transport> One(int32_t id) const = 0;
  std::shared_ptr<Transport> One(std::optional<int32_t> id) const {
    return id ? One(*id) : nullptr;
  }
  // By id, or LogicException (code 0) "Transport with id '{0}' was not found.".
  virtual Transport& Required(int32_t id) const = 0;
  // The transport for a trip between two map cells from the scene the hero stands at, or null
  // (the hero walks): one standing there that the map lets cover the way, whose stable is not
  // being upgraded, and that is active unless the scene is not the sector. The map's state
  // error outside a scene on the map.
  virtual std::shared_ptr<Transport> Pick(const Vec2IntRef& from, const Vec2IntRef& to) const = 0;
  // Never in the sector; in a group only in its entrance scene; else yes.
  virtual bool CanMountOn(const ISpSceneWrapperReadonly& scene) const = 0;
  // Whether the hero can reach the transport now: it stands where the hero is (inside or on the
  // map), or travels with the hero.
  virtual bool CanReach(const Transport& transport) const = 0;
};

}  // namespace game
