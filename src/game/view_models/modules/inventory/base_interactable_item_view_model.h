#pragma once

// The generic draggable item cell: the slot it shows (index, storage and container), the item's
// icon, name, count and tooltip, and the gestures the views send (click, double click, drop). The
// base hands a double click and a drop to the location's moving behaviour; the slot cells, key,
// fuel, ingredient and other cells of the screens derive from it and fill their members from the
// model under the guard their screen gives Set.
//
// Threads: main thread only, as every view model.

#include <memory>
#include <utility>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/inventory/item_location.h"

namespace game {

template <class T>
requires std::derived_from<T, IItemLocation>
class BaseInteractableItemViewModel
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           std::shared_ptr<T>>,
      public IInventoryItem {
 public:
  core::Property<DescriptionTooltipData> TooltipDescription;
  core::IntProperty Index;
  core::IntProperty StorageId;
  core::IntProperty ContainerId;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty ItemName;
  core::IntProperty Count;
  core::BoolProperty IsEmpty{true};

  VIEW_MODEL(BaseInteractableItemViewModel, RootGameplayRefreshableViewModel,
             VM_FIELD(TooltipDescription), VM_FIELD(Index), VM_FIELD(StorageId),
             VM_FIELD(ContainerId), VM_FIELD(ItemTypeId), VM_FIELD(ItemName), VM_FIELD(Count),
             VM_FIELD(IsEmpty), VM_COMMAND(OnClick), VM_COMMAND(OnDoubleClick), VM_COMMAND(OnDrop))

  // The location last given to Set; none before the first and after a Set with none.
  const std::shared_ptr<T>& ItemLocation() const noexcept { return _itemLocation; }

  std::shared_ptr<IItemLocation> Location() const override { return _itemLocation; }
  bool Selected() const override { return _selected; }
  void SetSelected(bool value) override { _selected = value; }

  // Stores the location and, when there is one, shows its index, storage and container.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<T>& value) override {
    (void)guard;
    _itemLocation = value;
    if (!value) return;
    Index.Set(value->Index());
    StorageId.Set(value->StorageId());
    ContainerId.Set(value->ContainerId());
  }

  // Nothing in the base.
  virtual void OnClick(bool isSelected) { (void)isSelected; }
  // Hands the location to its moving behaviour, when both are there.
  virtual void OnDoubleClick() {
    if (!_itemLocation) return;
    if (auto behaviour = _itemLocation->MovingBehaviour()) behaviour->MoveItem(_itemLocation);
  }
  // Hands the drop to the location's moving behaviour, when there is a source and a behaviour.
  virtual void OnDrop(std::shared_ptr<IItemLocation> from) {
    if (!from || !_itemLocation) return;
    if (auto behaviour = _itemLocation->MovingBehaviour()) {
      behaviour->MoveItemTo(from, _itemLocation);
    }
  }

 protected:
  BaseInteractableItemViewModel() = default;

  std::shared_ptr<T> _itemLocation;

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
  // Pulled for the derived cells; the base calls nothing on it.
  core::Dep<core::IFirebaseService> _firebase = core::PullRequired<core::IFirebaseService>();

 private:
  bool _selected = false;
};

}  // namespace game
