#pragma once

// One key cell of a locked treasure's key panel: a required key's icon, name and tooltip, how many
// keys sit in its keyhole, whether it is selected and whether it lights up. Its gestures go to the
// container sector named in its record: a click selects the key of this type that sits in the
// treasure's keyholes, a double click takes that key out, and a drop of a key of the cell's type
// puts the dropped key in. Clicks and double clicks act on the first keyhole holding a key of the
// cell's type, whichever cell of that type was clicked; with none, a click deselects and hands no
// cell on, and a double click does nothing.
//
// Threads: main thread only, as every view model. Gestures read the model under a read guard (the
// one the thread holds, if any) for the length of the check.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

struct InventoryItem;

// The location of a key cell: a keyhole of the treasure's storage and the key type it takes.
class KeyParams : public InventoryParams {
 public:
  // The key's item type.
  int32_t ItemTypeId = 0;
  // The cell selected elsewhere whose item the key cell lights up for; none when unset or gone.
  std::weak_ptr<IInventoryItem> SelectedItem;
  // The slot type a key goes into (Keyhole on the key panel).
  std::optional<game::SlotTypeId> ItemPlacingSlotTypeId;
};

class ChestKeyViewModel : public BaseInteractableItemViewModel<KeyParams> {
  using Base = BaseInteractableItemViewModel<KeyParams>;

 public:
  core::BoolProperty IsHighlight;
  core::BoolProperty IsSelected;

  VIEW_MODEL(ChestKeyViewModel, Base, VM_FIELD(IsHighlight), VM_FIELD(IsSelected))

  ChestKeyViewModel() = default;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

  // Shows the key type of the record and the count in its keyhole; none shows an empty,
  // unselected, unlit cell.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<KeyParams>& value) override;

  // Toggles the selection (false always deselects) and tells the sector, with the cell's location
  // moved to the keyhole holding a key of its type.
  void OnClick(bool isSelected) override;
  // The sector takes the key of the cell's type out of its keyhole, then the cell deselects.
  void OnDoubleClick() override;
  // The sector puts the dropped key in, for a key of the cell's type only.
  void OnDrop(std::shared_ptr<IItemLocation> from) override;

 protected:
  void OnDisabled() override;

 private:
  // Whether the selected cell's item is a key of this cell's type.
  bool HighligthIngredient(const core::GuardRef<IGameplayModelReadonly>& guard,
                           const std::shared_ptr<IInventoryItem>& item) const;
  // The count of the item in the record's keyhole; 0 when it is empty or absent.
  int32_t GetItemCount(const core::GuardRef<IGameplayModelReadonly>& guard,
                       const IItemLocation& item) const;
  bool CanPutItem(const std::shared_ptr<IItemLocation>& from) const;
  // The record, its index moved to the first keyhole holding a key of the cell's type; none when
  // no keyhole holds one (the record is then left as it was).
  std::shared_ptr<KeyParams> GetItemLocation() const;
  // The item at the location, when its container and storage exist.
  static std::shared_ptr<InventoryItem> ItemAt(const IGameplayModelReadonly& model,
                                               const IItemLocation& at);
};

}  // namespace game
