#pragma once

// The split item popup: a slider (SplitCount, written by the view) chooses how many items of the
// stack go to the free slot; the divide button moves them there with one move command. The
// stack is read once, when the popup is enabled.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"

namespace game {

class SplitItemPopupViewModel final : public core::WindowSimpleViewModel<SplitItemPopupNavigation> {
 public:
  core::IntProperty ItemStackCount;
  core::IntProperty LeftItemCount;
  core::IntProperty BeStackCount;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::IntProperty SplitCount{1, [this](const int32_t& oldValue, const int32_t& newValue) {
                                 ChangeFromView(oldValue, newValue);
                               }};

  VIEW_MODEL(SplitItemPopupViewModel, core::WindowSimpleViewModel<SplitItemPopupNavigation>,
             VM_FIELD(ItemStackCount), VM_FIELD(LeftItemCount), VM_FIELD(BeStackCount),
             VM_FIELD(ItemTypeId), VM_FIELD(SplitCount), VM_COMMAND(OnDevideClick))

  // The divide button: closes the popup and moves BeStackCount items, kept within [1, n - 1].
  void OnDevideClick();

 protected:
  void OnEnabled() override;

 private:
  void ChangeFromView(int32_t oldValue, int32_t newValue);

  int32_t _countInStack = 0;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
