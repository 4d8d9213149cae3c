#pragma once

// The cell of the stack in the recycler: its item, "count/most" and whether it can be dragged;
// selecting it re-reads where the stack lies, a double tap sends it back to the pockets and
// backpack, and a drop of the same type (or onto an empty cell) goes to the moving behaviour.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

class RecycleItemParams : public InventoryParams {
 public:
  std::optional<InventoryItemTypeId> ItemTypeId;  // none for an empty recycler
  int32_t Count = 0;
};

class RecycleItemViewModel : public BaseInteractableItemViewModel<RecycleItemParams> {
 public:
  using Params = RecycleItemParams;

  core::StringProperty DragCountText;
  core::StringProperty StackCount;
  core::BoolProperty IsHighlight;
  core::BoolProperty IsSelected;
  core::BoolProperty Interactable;

  VIEW_MODEL(RecycleItemViewModel, BaseInteractableItemViewModel<RecycleItemParams>,
             VM_FIELD(DragCountText), VM_FIELD(StackCount), VM_FIELD(IsHighlight),
             VM_FIELD(IsSelected), VM_FIELD(Interactable))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<RecycleItemParams>& value) override;
  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  void OnClick(bool isSelected) override;
  void OnDoubleClick() override;
  void OnDrop(std::shared_ptr<IItemLocation> from) override;

 protected:
  void OnDisabled() override;

 private:
  // Points the location at the slot of the storage's first Regular stack of the cell's type.
  void ReReadLocation();
  bool CanPut(const std::shared_ptr<IItemLocation>& from) const;
};

}  // namespace game
