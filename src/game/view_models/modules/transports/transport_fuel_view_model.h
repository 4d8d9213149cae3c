#pragma once

// The fuel panel of the horse screen: how long the transport stays active (a countdown and a bar
// over its longest active time), the fuel cell with the pieces in the transport's fuel slots
// against the pieces required, and the charge button. Its screen hands it the transport, the
// hero's place and itself as the cell's behaviour, and refreshes it from its own refresh. Main
// thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/timer_progres_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

struct SceneObjectPlace;

// The fuel cell's location: the slot and the transport it belongs to.
class TransportFuelParams : public InventoryParams {
 public:
  int32_t TransportId = 0;
};

class TransportFuelSlotViewModel final : public BaseInteractableItemViewModel<TransportFuelParams> {
 public:
  core::StringProperty RequiredCount;
  core::BoolProperty NotEnough;
  core::BoolProperty IsHighlight;
  core::BoolProperty IsSelected;

  VIEW_MODEL(TransportFuelSlotViewModel, BaseInteractableItemViewModel<TransportFuelParams>,
             VM_FIELD(RequiredCount), VM_FIELD(NotEnough), VM_FIELD(IsHighlight),
             VM_FIELD(IsSelected))

  // The base's Set, then a refresh under the same guard.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<TransportFuelParams>& value) override;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

  void OnClick(bool isSelected) override;
  void OnDoubleClick() override;
  // Only fuel, and only while the fuel slots hold fewer pieces than required.
  void OnDrop(std::shared_ptr<IItemLocation> from) override;
  bool CanMoveItem(const std::shared_ptr<IItemLocation>& from);

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  int32_t _inventoryItemTypeId = 0;
  int32_t _requiredCount = 0;
  std::optional<int32_t> _transportId;
};

class TransportFuelViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view TimerKey =
      "l10n:horse-form/horse-tab/equipment-tab/activity-countdown#label";
  static constexpr std::string_view ChargeBtn =
      "l10n:horse-form/horse-tab/equipment-tab/charge#button";

  std::shared_ptr<TransportFuelSlotViewModel> Slot = std::make_shared<TransportFuelSlotViewModel>();
  core::BoolProperty IsActive;
  std::shared_ptr<CountdownTimerViewModel> Countdown = std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<TimerProgresViewModel> Progress = std::make_shared<TimerProgresViewModel>();
  core::BoolProperty CanApplyItem;
  core::StringProperty UseButtonText;

  VIEW_MODEL(TransportFuelViewModel, GameplayRefreshableViewModel, VM_FIELD(Slot),
             VM_FIELD(IsActive), VM_FIELD(Countdown), VM_FIELD(Progress), VM_FIELD(CanApplyItem),
             VM_FIELD(UseButtonText), VM_COMMAND(OnFillUpClicked))

  // Keeps the three and refreshes at once.
  void Set(core::GuardRef<IGameplayModelReadonly> guard,
           std::shared_ptr<SceneObjectPlace> playerPlace,
           const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour, int32_t transportId);
  // Charges the transport; the panel refreshes once the command ends.
  void OnFillUpClicked();
  std::shared_ptr<TransportFuelParams> GetSlotParam(int32_t containerId, int32_t storageId,
                                                    int32_t index) const;

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  int32_t _transportId = 0;
  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
};

}  // namespace game
