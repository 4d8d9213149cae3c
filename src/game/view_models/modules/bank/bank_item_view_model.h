#pragma once

// The row of one bank good and its count, shared by the bank storage, the offers and the reward
// popups. Filled from a SettableData record through the collection setters. A stored row's Claim
// moves its good into the inventory, one command at a time.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/bank_settings.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/effect_item_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/inventory/item_durability_view_model.h"

namespace game {

class MoveBankItemToInventoryCmd;

struct BankItemViewModelSettableData {
  std::optional<int32_t> Id;  // bank storage entry id; set only for stored entries
  game::BankItemTypeId BankItemTypeId{};
  int32_t Count = 0;
  bool IsPrimary = false;                // the row belongs to the primary part of a prize
  bool IsLearnt = false;                 // a blueprint the player has just learnt from this claim
  std::optional<double> DurabilityCoef;  // durability share of a stored equipment item

  bool operator==(const BankItemViewModelSettableData&) const = default;
};

class BankItemViewModel : public core::RootSimpleViewModel,
                          public core::ISettableViewModel<BankItemViewModelSettableData> {
 public:
  using SettableData = BankItemViewModelSettableData;

  // The row's good: the storage entry id when it has one, and the good's type id.
  class ItemId {
   public:
    ItemId() = default;
    ItemId(std::optional<int32_t> id, game::BankItemTypeId typeId) : _id(id), _typeId(typeId) {}

    const std::optional<int32_t>& Id() const noexcept { return _id; }
    game::BankItemTypeId TypeId() const noexcept { return _typeId; }

    // The good's static row, or null.
    std::shared_ptr<const BankItemType> Type(const IStaticDataService& staticData) const;
    // The storage entry: by entry id when the row has one, else the first of the good; null when
    // there is none.
    std::shared_ptr<BankItem> Item(const IGameplayModelReadonly& model) const;
    // The move into the inventory, by entry id when the row has one, else by good.
    std::shared_ptr<MoveBankItemToInventoryCmd> MoveToInventoryCmd() const;

    bool operator==(const ItemId&) const = default;

   private:
    std::optional<int32_t> _id;
    game::BankItemTypeId _typeId{};
  };

  // The name of a good given two or more times: {0} the name, {1} the count.
  static constexpr const char* CountNameKey = "l10n:reward-popup/reward-item/count#label";

  std::shared_ptr<ItemDurabilityViewModel> Durability = std::make_shared<ItemDurabilityViewModel>();
  core::IntProperty ItemDataTypeId;
  // The inventory item type shown; 0 when the good is not an inventory item.
  std::shared_ptr<InventoryItemViewModel> IconIndex = std::make_shared<InventoryItemViewModel>();
  // Filled only for effect goods.
  std::shared_ptr<inventory::EffectItemViewModel> EffectType =
      std::make_shared<inventory::EffectItemViewModel>();
  core::StringProperty Name;
  core::StringProperty ShortDescription;
  core::IntProperty Count;
  core::BoolProperty IsPrimary;
  core::BoolProperty IsLearned;
  core::BoolProperty ShowDurability;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(BankItemViewModel, core::RootSimpleViewModel, VM_FIELD(Durability),
             VM_FIELD(ItemDataTypeId), VM_FIELD(IconIndex), VM_FIELD(EffectType), VM_FIELD(Name),
             VM_FIELD(ShortDescription), VM_FIELD(Count), VM_FIELD(IsPrimary), VM_FIELD(IsLearned),
             VM_FIELD(ShowDurability), VM_FIELD(Tooltip), VM_COMMAND(Claim))

  // A good the static data lacks, or one without a data part, keeps its count and shows nothing
  // else, with one warning naming it. Another good than before ends the row's claim.
  void Set(const SettableData& data) override;

  // Moves the row's good from the bank storage into the inventory; nothing while a move runs or
  // when the entry is gone or empty.
  void Claim();

  // The storage entry id and the good of the last Set.
  const std::optional<int32_t>& EntryId() const noexcept { return _item.Id(); }
  game::BankItemTypeId TypeId() const noexcept { return _item.TypeId(); }
  // Whether a move of this row is running.
  bool IsClaiming() const noexcept { return _claiming; }

  // The server's bank settings; null when the server sent none.
  std::shared_ptr<const BankSettings> Settings() const;

 protected:
  void OnEnabled() override;

 private:
  ItemId _item;
  bool _claiming = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
