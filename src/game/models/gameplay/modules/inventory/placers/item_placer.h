#pragma once

// A placeable item kind's rule for putting an item into the scene. The player's container set
// holds one placer per kind.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
struct SceneObjectPlace;

// The address of the item to place.
struct ItemStorageState {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
};

class IItemPlacer {
 public:
  virtual ~IItemPlacer() = default;

  virtual bool CanPlace(const IGameplayModelReadonly& model,
                        const ItemStorageState& state) const = 0;
  // The exception to raise, or none; returned, not thrown.
  virtual std::optional<core::LogicException> Validate(const IGameplayModelReadonly& model,
                                                       const ItemStorageState& state,
                                                       const SceneObjectPlace& place) const = 0;
  [[nodiscard]] virtual UndoStatePtr<IGameplayModel> Place(IGameplayModel& model,
                                                           const ItemStorageState& state,
                                                           const SceneObjectPlace& place) = 0;
};

// The placers' base: the static data service, pulled at construction; no place error of its own.
class ItemPlacer : public IItemPlacer {
 public:
  std::optional<core::LogicException> Validate(const IGameplayModelReadonly& /*model*/,
                                               const ItemStorageState& /*state*/,
                                               const SceneObjectPlace& /*place*/) const override {
    return std::nullopt;
  }

 protected:
  ItemPlacer() = default;

  // InvalidOperationException when no static data service is registered.
  const IStaticDataService& StaticService() const;

  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
};

}  // namespace game
