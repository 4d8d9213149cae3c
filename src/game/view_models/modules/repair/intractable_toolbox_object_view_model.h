#pragma once

// The workshop's toolbox slot: the toolbox with its remaining power as a durability bar. Only
// toolboxes may be dropped on it, and every gesture goes to the workshop screen (the location's
// moving behaviour), which decides where a dropped toolbox goes.
//
// Threads: main thread only, as every view model. A drop reads the model under a read guard (the
// one the thread holds, if any) for the length of the check.

#include <memory>

#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

class IntractableToolboxObjectViewModel : public BaseInteractableItemViewModel<ItemLocationParams> {
  using Base = BaseInteractableItemViewModel<ItemLocationParams>;

 public:
  core::BoolProperty IsHighlight;
  core::BoolProperty IsSelected;
  core::DoubleProperty Durability;
  core::DoubleProperty DurabilityMax;
  core::IntProperty Power;
  // A DurabilityFillingState band.
  core::IntProperty DurabilityState;

  VIEW_MODEL(IntractableToolboxObjectViewModel, Base, VM_FIELD(IsHighlight), VM_FIELD(IsSelected),
             VM_FIELD(Durability), VM_FIELD(DurabilityMax), VM_FIELD(Power),
             VM_FIELD(DurabilityState), VM_COMMAND(OnHighlight))

  IntractableToolboxObjectViewModel() = default;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

  // Shows the toolbox at the location; none, or an empty slot, shows an empty unselected cell.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<ItemLocationParams>& value) override;

  // A click with true toggles the selection, one with false deselects; the screen is told.
  void OnClick(bool isSelected) override;
  // The screen's MoveItem with the dragged item's location, for a toolbox only.
  void OnDrop(std::shared_ptr<IItemLocation> from) override;
  // The screen's MoveItem with this cell's location, then deselects.
  void OnDoubleClick() override;
  // A drag of this cell's toolbox starts (true) or ends (false): the location's highlight hook
  // gets the cell, or none.
  void OnHighlight(bool isNeedHighlight);
  // The screen marks the cell as a target of a dragged item.
  void SetHighlighted(bool needHighlight) { IsHighlight.Set(needHighlight); }

  // Whether the item at `from` is a toolbox.
  bool CanPutItem(const std::shared_ptr<IItemLocation>& from);

 protected:
  void OnDisabled() override;
};

}  // namespace game
