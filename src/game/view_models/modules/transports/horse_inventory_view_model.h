#pragma once

// The horse's equipment panel: the cells of the horse's storage (two bags, saddle, horseshoes,
// two pockets, the PvP-chest cell) and the cells of the two bags' contents. The layout is read
// from the horse storage's static type: a cell whose range the type lacks keeps its last location,
// and a second cell exists only where its range has a second slot. Each bag list holds as many
// cells as the largest horse bag of the static data; a smaller bag and an empty bag slot show
// cells without location after its own.
//
// Ownership: the horse screen owns the panel and hands it the screen as the cells' behaviour
// (held weakly). Threads: main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

namespace game {

class IInventoryWrapperReadonly;
class ISpUserWrapperReadonly;
class InventoryStorageWrapperReadonly;
struct SceneObjectPlace;
struct Transport;

class HorseInventoryViewModel final : public GameplayRefreshableViewModel {
  using Cell = std::shared_ptr<IntractableInventoryItemViewModel>;

 public:
  static constexpr int32_t BagsCount = 2;

  Cell Backpack1 = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Backpack2 = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Horseshoes = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Saddle = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Pocket1 = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Pocket2 = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Chest1 = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Chest2 = std::make_shared<IntractableInventoryItemViewModel>();
  core::Collection<IntractableInventoryItemViewModel> Bags1Slots;
  core::Collection<IntractableInventoryItemViewModel> Bags2Slots;
  core::BoolProperty IsBags1Empty{true};
  core::BoolProperty IsBags2Empty{true};

  VIEW_MODEL(HorseInventoryViewModel, GameplayRefreshableViewModel, VM_FIELD(Backpack1),
             VM_FIELD(Backpack2), VM_FIELD(Horseshoes), VM_FIELD(Saddle), VM_FIELD(Pocket1),
             VM_FIELD(Pocket2), VM_FIELD(Chest1), VM_FIELD(Chest2), VM_FIELD(Bags1Slots),
             VM_FIELD(Bags2Slots), VM_FIELD(IsBags1Empty), VM_FIELD(IsBags2Empty))

  HorseInventoryViewModel() = default;

  // Keeps both; the panel refreshes and subscribes again.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace,
           const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour);

  // Highlights the cells that can take the item at `item`'s location; none clears the slot cells.
  void HiglightCorrectItem(const std::shared_ptr<IInventoryItem>& item);

  // The location given to a cell of the panel.
  std::shared_ptr<InventoryParams> GetInventoryParam(int32_t containerId, int32_t storageId,
                                                     int32_t index);

  // The first of the player's horses; null without one.
  static std::shared_ptr<Transport> HorseOf(const ISpUserWrapperReadonly& user);

  // The largest content storage of a horse bag among the static item types; 0 without one. An
  // item type with equipment info but no slot list is skipped with a warning.
  int32_t GetBackpackStorageMaxSize() const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The cells of the bag in `slot` of the horse storage (`position` within the bag range): `max`
  // entries, those beyond the bag's own slots without location. Notes a new bag in the slot.
  std::vector<std::shared_ptr<InventoryParams>> GetBackpackSlots(
      const IInventoryWrapperReadonly& inventory,
      const InventoryStorageWrapperReadonly& horseStorage, int32_t slot, int32_t position,
      int32_t max);
  // Gives every cell its location for the horse storage's layout.
  void RefreshCells(core::GuardRef<IGameplayModelReadonly> guard,
                    const IInventoryWrapperReadonly& inventory,
                    const InventoryStorageWrapperReadonly& storage);

  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  // The bag item last seen at each position of the bag range.
  std::array<std::optional<int32_t>, BagsCount> _bagIds{};
  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
