/*
 * Reads a stack, lets the view choose how to divide it and sends one move command for the chosen
 * part. OnEnabled takes the count and sets the starting halves; ChangeFromView recomputes both
 * parts from that count as the slider moves. OnDevideClick uses the same count as its limit, so
 * the numbers follow the stack as it was at enabling, not later changes to it.
 */
#include "game/view_models/modules/popups/split_item_popup_view_model.h"

#include <algorithm>

#include "base/format.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SplitItemPopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SplitItemPopupViewModel");
  return log;
}

}  // namespace

void SplitItemPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to read
  int32_t count = 0;
  int32_t typeId = 0;
  {
    core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
    const IInventoryWrapperReadonly& inventory =
        guard.Model()->User().Inventories()->Required(navigation->ContainerId);
    const auto storage = inventory.RequiredStorage(navigation->StorageId);
    if (const auto item = storage->Items().OneAt(navigation->Index)) {
      count = item->Count();
      const auto type = item->Type(*_staticData);
      // The raw id stands in when the static data has no such type, so the cell still gets an id.
      typeId = static_cast<int32_t>(type ? type->Id : item->TypeId);
    } else {
      SplitItemPopupLog().Warn(base::Format("No item at {0}.{1}.{2} to split",
                                            navigation->ContainerId, navigation->StorageId,
                                            navigation->Index));
    }
  }
  // Assigned before SplitCount, whose callback ChangeFromView subtracts from it.
  _countInStack = count;
  ItemTypeId->Set(typeId);
  // The odd item stays in the old stack: for 7 items the slider starts at 3 with a maximum of 6, 4
  // stay and 3 go. With no item found the count is 0 and the maximum -1.
  SplitCount.Set(count / 2);
  ItemStackCount.Set(count - 1);
  LeftItemCount.Set(count - count / 2);
  BeStackCount.Set(count / 2);
}

void SplitItemPopupViewModel::ChangeFromView(int32_t /*oldValue*/, int32_t newValue) {
  BeStackCount.Set(newValue);
  LeftItemCount.Set(_countInStack - newValue);
}

void SplitItemPopupViewModel::OnDevideClick() {
  Close();
  const auto& navigation = Navigation();
  // Also protects the clamp below: a stack of 1 would give the bounds [1, 0], and std::clamp is
  // undefined when the lower bound exceeds the upper.
  if (_countInStack < 2) {
    SplitItemPopupLog().Warn(base::Format("A stack of {0} cannot be divided", _countInStack));
    return;
  }
  // At least one item moves and one stays: for a stack of 7, a choice of 0 becomes 1 and a choice
  // of 7 becomes 6.
  const int32_t count = std::clamp(BeStackCount.Value(), 1, _countInStack - 1);
  if (count != BeStackCount.Value()) {
    SplitItemPopupLog().Warn(base::Format("Split count {0} kept within [1, {1}]",
                                          BeStackCount.Value(), _countInStack - 1));
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(navigation->ContainerId, navigation->StorageId, navigation->Index)
      .To(navigation->FreeContainerId, navigation->FreeStorageId, navigation->FreeIndex)
      .Count(count);
  if (navigation->PlayerPlace) cmd->SetPlayerPlace(navigation->PlayerPlace);
  cmd->Execute();
}

}  // namespace game
