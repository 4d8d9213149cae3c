#pragma once

// Places a furniture item into the player's sector or the onboarding scene: the item leaves its
// storage and a scene object of its scene representation appears at the place, keeping a
// spawner's remaining charges; freshly crafted furniture counts for the built-furniture goals.

#include <memory>

#include "game/models/gameplay/modules/inventory/placers/item_placer.h"

namespace game {

struct InventoryItem;
struct SceneObjectType;

class FurniturePlacer final : public ItemPlacer {
 public:
  // The item's scene representation exists and is furniture.
  bool CanPlace(const IGameplayModelReadonly& model, const ItemStorageState& state) const override;
  // In the sector or the wizard scene the current scene's placement check; elsewhere 161 "Can
  // place furniture only in sector or wizard".
  std::optional<core::LogicException> Validate(const IGameplayModelReadonly& model,
                                               const ItemStorageState& state,
                                               const SceneObjectPlace& place) const override;
  // All or nothing: a failing step undoes the steps before it, then propagates.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Place(IGameplayModel& model,
                                                   const ItemStorageState& state,
                                                   const SceneObjectPlace& place) override;

 private:
  // The item at the address (null when any lookup finds nothing) and its scene representation
  // (null without one).
  std::shared_ptr<InventoryItem> ItemAt(const IGameplayModelReadonly& model,
                                        const ItemStorageState& state) const;
  std::shared_ptr<const SceneObjectType> RepresentationOf(const InventoryItem& item) const;
};

}  // namespace game
