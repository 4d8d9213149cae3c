#pragma once

// The cells of the build HUD's lists: a catalogue entry of the buildings tab (BuildItemViewModel),
// a furniture or spawner item of the furniture storage with its construction progress
// (BuildItemViewModelWithCraftTime). The HUD fills them through the collection setter with the
// refresh's guard; each then refreshes on the player's container, pockets and backpack.
//
// Threads: main thread only. The record's click callback holds its owner weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/inventory/ingredient_price.h"
#include "game/view_models/modules/scene_objects/values/scene_object_graphic_skin_info.h"

namespace game {

class BuildItemViewModel;
class IInventoryWrapperReadonly;
struct CraftingOrder;
struct InventoryItem;

struct BuildItemParams {
  int32_t Type = 0;      // the entry's scene-object type id
  int32_t TargetId = 0;  // the type id for a catalogue entry, the item id for a storage item
  // The owner's selection handler, given the cell; may be none.
  std::function<void(const std::shared_ptr<BuildItemViewModel>&)> OnClick;
};

class BuildItemViewModel
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           BuildItemParams> {
 public:
  core::BoolProperty IsSelected;
  core::BoolProperty CanBuild;
  core::BoolProperty Available;
  core::IntProperty Type;
  core::Collection<IngredientPrice> Price;
  core::Property<SceneObjectGraphicSkinInfo> Skin;

  VIEW_MODEL(BuildItemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(IsSelected),
             VM_FIELD(CanBuild), VM_FIELD(Available), VM_FIELD(Type), VM_FIELD(Price),
             VM_FIELD(Skin), VM_COMMAND(OnClick))

  // Stores the record and refreshes at once under `guard`.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const BuildItemParams& value) override;
  // Selects the cell and hands it to the record's callback; nothing without one.
  void OnClick();

  const BuildItemParams& Params() const noexcept { return _params; }
  int32_t TargetId() const noexcept { return _params.TargetId; }
  int32_t TypeId() const noexcept { return _params.Type; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

  // Walls and floors need the static data's required building standing in the home sector.
  bool IsBuildingAvailable(const IGameplayModelReadonly& model) const;

  core::Dep<IStaticDataService> StaticDataService = core::PullRequired<IStaticDataService>();

 private:
  BuildItemParams _params;
  std::optional<int32_t> _backpackId;
};

class BuildItemViewModelWithCraftTime : public BuildItemViewModel {
 public:
  core::BoolProperty CraftInProgress;
  core::DoubleProperty CurrentCraftTime;
  core::DoubleProperty MaxCraftTime;

  VIEW_MODEL(BuildItemViewModelWithCraftTime, BuildItemViewModel, VM_FIELD(CraftInProgress),
             VM_FIELD(CurrentCraftTime), VM_FIELD(MaxCraftTime))

  // Of the crafting orders the item's reservations name, the one with the most processed
  // seconds (the earlier on ties); reservations of unknown orders are passed over.
  static std::shared_ptr<CraftingOrder> GetCraftingOrder(const IGameplayModelReadonly& model,
                                                         const InventoryItem& item);

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The item of TargetId in the home sector's furniture storage; null when gone.
  std::shared_ptr<InventoryItem> FindItem(const IGameplayModelReadonly& model) const;
  void RefreshCraftTime(core::GuardRef<IGameplayModelReadonly> guard,
                        const std::shared_ptr<InventoryItem>& item);
};

// One ingredient of the build target's price: its icon, how many the pockets and backpack hold,
// and whether that is the count the price asks (set by the HUD).
class RequiredResourcesViewModel
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, int32_t> {
 public:
  std::shared_ptr<InventoryItemViewModel> InventoryItemTypeId =
      std::make_shared<InventoryItemViewModel>();
  core::IntProperty ItemCount;
  core::BoolProperty IsEnoughResource;

  VIEW_MODEL(RequiredResourcesViewModel, RootGameplayRefreshableViewModel,
             VM_FIELD(InventoryItemTypeId), VM_FIELD(ItemCount), VM_FIELD(IsEnoughResource))

  // Shows the item type, counts as enough until the HUD says otherwise, and refreshes at once.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const int32_t& itemTypeId) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::optional<int32_t> _backpackId;
};

}  // namespace game
