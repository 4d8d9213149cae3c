#pragma once

// One item move (a whole stack or part of it) from a slot to a slot: it stacks units onto a free
// slot or a stack of the same type, or swaps two items, under the game's rules and those of every
// storage kind (the reactors of the player's container set). Built for one move, validated once
// on the read view when the move is made and applied once under the edit guard. It keeps no undo:
// the move travels to the server as a preliminary action and the server's state repairs a
// failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

struct SceneObject;
struct SceneObjectPlace;

class ItemMover {
 public:
  // `count` none moves as many as allowed; `playerPlace` is where the player stands (may be null).
  ItemMover(MoveRoute route, std::optional<int32_t> count,
            std::shared_ptr<SceneObjectPlace> playerPlace);

  // Throws the LogicException of the first rule the move breaks; changes nothing.
  void Validate(const ISharedModelReadonly& model, base::DateTime time) const;
  // Performs the move; assumes Validate passed on the same state. A state that no longer
  // validates may fail part-way (the caller then fetches the whole state).
  void Apply(ISharedModel& model, base::DateTime time) const;

  // A new item of the item's type with `count` units carrying its freshly-crafted mark,
  // durability and backpack link, toolbox power, PvP chest goods and spawner part; null for null.
  static std::shared_ptr<InventoryItem> Copy(const InventoryItem* item, int32_t count,
                                             const IStaticDataService& service);

 private:
  // A refusal of Validate's checks handed back: the source's item missing, the same slot, or a
  // reactor's rule.
  struct Refused {
    enum class Kind : uint8_t { None, MissingItem, SameSlot, Rule };
    Kind What = Kind::None;
    MovementRefusal Rule;
  };

  const IStaticDataService& StaticService() const;
  // Validate's checks, with the refusals above handed back for Validate to throw from its frame,
  // which holds nothing to release; the other failures are thrown. Not inlined into Validate.
  [[gnu::noinline]] Refused Check(const ISharedModelReadonly& model, base::DateTime time) const;
  // The reach rules while the player is in a scene; the owners of the source's and the target's
  // storages there (none outside a scene).
  std::pair<std::shared_ptr<SceneObject>, std::shared_ptr<SceneObject>> ValidateReach(
      const ISharedModelReadonly& model, base::DateTime time) const;

  const MoveRoute _route;
  const std::optional<int32_t> _count;
  const std::shared_ptr<SceneObjectPlace> _playerPlace;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
