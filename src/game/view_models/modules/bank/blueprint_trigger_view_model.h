#pragma once

// The popup of a triggered blueprint offer ("BlueprintOfferPopup"): the offer's name, the goods
// of its personal reward, its personal store price and the purchase through the store.

#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/bank/navigation/blueprint_trigger_popup_navigation.h"

namespace game {

struct BlueprintItemData {
  game::BankItemTypeId BankItemTypeId{};
  bool IsFirstItem = false;
};

// One good of the offer: its kind, its item icon and its tooltip.
class BlueprintItemViewModel final : public core::RootSimpleViewModel,
                                     public core::ISettableViewModel<BlueprintItemData> {
 public:
  using SettableData = BlueprintItemData;

  core::IntProperty ItemDataTypeId;  // a BankItemDataType
  std::shared_ptr<InventoryItemViewModel> Item = std::make_shared<InventoryItemViewModel>();
  core::BoolProperty IsFirstItem;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(BlueprintItemViewModel, core::RootSimpleViewModel, VM_FIELD(ItemDataTypeId),
             VM_FIELD(Item), VM_FIELD(IsFirstItem), VM_FIELD(Tooltip))

  // A good the static data lacks, or one without any data part, shows no icon and no tooltip,
  // with one warning.
  void Set(const BlueprintItemData& data) override;

 private:
  BankItemTypeId _typeId{};
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class BlueprintTriggerViewModel final
    : public core::WindowSimpleViewModel<BlueprintTriggerPopupNavigation> {
  using Base = core::WindowSimpleViewModel<BlueprintTriggerPopupNavigation>;

 public:
  core::StringProperty OfferName;
  core::StringProperty Price;
  core::Collection<BlueprintItemViewModel> Items;

  VIEW_MODEL(BlueprintTriggerViewModel, Base, VM_FIELD(OfferName), VM_FIELD(Price), VM_FIELD(Items),
             VM_COMMAND(Buy))

  // Buys the offer through the store, the popup closed on success; without a store price logs
  // "Invalid price." and buys nothing.
  void Buy();

 protected:
  void OnEnabled() override;

 private:
  std::optional<ClientPrice> _currentPrice;
  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
