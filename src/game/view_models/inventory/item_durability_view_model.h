#pragma once

// The durability bar of an item cell: the durability of a piece of equipment or the power of a
// toolbox, as a value, a maximum, a percentage and a colour band; also filled from a bare
// durability coefficient (goods that carry only that). DurabilityFillingState is the band of two
// whole numbers, shared with the toolbox cell and the workshop. No subscriptions: the owning cell
// calls Set on each of its own refreshes.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

struct InventoryItem;

class DurabilityFillingState {
 public:
  static constexpr int32_t MinDurabilityEdge = 30;
  static constexpr int32_t MiddleDurabilityEdge = 50;

  enum class DurabilityState : int32_t { Full = 0, Middle = 1, Empty = 2 };

  DurabilityFillingState(int32_t currentDurability, int32_t maxDurability) noexcept
      : _currentDurability(currentDurability), _maxDurability(maxDurability) {}

  // Full from 50 %, Middle from 30 %, else Empty; a maximum of 0 is Full for a positive current
  // value and Empty otherwise.
  DurabilityState Value() const noexcept;

 private:
  int32_t _currentDurability;
  int32_t _maxDurability;
};

class ItemDurabilityViewModel : public core::SimpleViewModel,
                                public core::ISettableViewModel<InventoryItem>,
                                public core::ISettableViewModel<std::optional<double>> {
 public:
  static constexpr int32_t MinDurabilityEdge = 30;
  static constexpr int32_t MiddleDurabilityEdge = 50;
  static constexpr int32_t MinDurabilityPercent = 1;

  core::IntProperty DurabilityState;  // a DurabilityState value
  core::DoubleProperty Durability;
  core::DoubleProperty DurabilityMax;
  core::DoubleProperty DurabilityPercent;
  core::DoubleProperty MaxPercent{100.0};  // the scale of a coefficient

  VIEW_MODEL(ItemDurabilityViewModel, core::SimpleViewModel, VM_FIELD(DurabilityState),
             VM_FIELD(Durability), VM_FIELD(DurabilityMax), VM_FIELD(DurabilityPercent),
             VM_FIELD(MaxPercent))

  // From an item of a storage: equipment shows at least 1 %, a toolbox may show 0 %; an item of
  // neither kind sets Durability to 0 and leaves the rest as it was.
  void Set(const InventoryItem& inventoryItem) override;
  // From a coefficient, 1.0 meaning whole; Durability and DurabilityMax do not change.
  void Set(const std::optional<double>& durabilityCoef) override;

  // The band of current / max as a percentage; a maximum of 0 counts as 0 %.
  static DurabilityFillingState::DurabilityState State(double currentDurabilty,
                                                       double maxDurabilty) noexcept;
  // Full for 50-100 %, Middle for 30 % to below 50 %, Empty for anything else and for none.
  static DurabilityFillingState::DurabilityState StateFromCoefficient(
      std::optional<double> percent) noexcept;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
