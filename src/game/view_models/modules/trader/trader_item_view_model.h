#pragma once

// A product position of the personal trader: its item, pack size, price, packs left and whether
// it is on sale, sold out or beyond the player's tokens.
//
// Threads: main thread only. The record's click callback holds its owner weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

enum class TraderItemStateType : int32_t { Normal = 0, TokensNotEnough = 1, SoldOut = 2 };

std::string_view ToString(TraderItemStateType value) noexcept;

// What the personal trader needs of a product cell.
class ITraderItem {
 public:
  virtual ~ITraderItem() = default;
  virtual int32_t Index() const = 0;
  virtual int32_t Price() const = 0;
  virtual bool SoldOut() const = 0;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
  virtual std::optional<base::DateTime> Expiration() const = 0;
};

struct TraderItemParams {
  int32_t Index = 0;   // the position
  int32_t TypeId = 0;  // the item type
  int32_t Count = 0;   // items per pack
  int32_t Price = 0;   // tokens per pack
  int32_t RemainingSize = 0;
  std::optional<base::DateTime> ExpirationTime;  // UTC
  std::function<void(const std::shared_ptr<ITraderItem>&)> OnClick;
};

class TraderItemViewModel
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           TraderItemParams>,
      public ITraderItem {
 public:
  static constexpr std::string_view StorableInfoKey =
      "l10n:base-crafting/item-info/storable-info#label";

  core::Property<DescriptionTooltipData> TooltipDescription;
  core::IntProperty State;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::IntProperty Count;
  core::IntProperty ItemPrice;
  core::IntProperty RemainingSize;
  core::BoolProperty IsSelected;
  core::BoolProperty IsSoldOut;

  VIEW_MODEL(TraderItemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(TooltipDescription),
             VM_FIELD(State), VM_FIELD(ItemTypeId), VM_FIELD(Count), VM_FIELD(ItemPrice),
             VM_FIELD(RemainingSize), VM_FIELD(IsSelected), VM_FIELD(IsSoldOut),
             VM_COMMAND(OnClick))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const TraderItemParams& value) override;
  // Selects the cell and hands it to the record's callback; nothing when it is selected already.
  void OnClick();

  int32_t Index() const override { return _params.Index; }
  int32_t Price() const override { return _params.Price; }
  bool SoldOut() const override { return IsSoldOut.Value(); }
  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  std::optional<base::DateTime> Expiration() const override { return _params.ExpirationTime; }

 private:
  TraderItemStateType StateOf(const IGameplayModelReadonly& model) const;

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();

  TraderItemParams _params;
};

}  // namespace game
