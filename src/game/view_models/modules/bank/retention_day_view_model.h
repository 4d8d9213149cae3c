#pragma once

// One day of a retention offer: its label and the rows of its guaranteed prize.

#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"

namespace game {

class RetentionDayViewModel : public core::RootSimpleViewModel,
                              public core::ISettableViewModel<ProgressivePrizeStep> {
 public:
  static constexpr const char* DayNameLocalizationKey = "l10n:bank-from/retention-offer/day#label";

  core::StringProperty Name;
  core::Collection<BankItemViewModel> Items;

  VIEW_MODEL(RetentionDayViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(Items))

  // The day's label by its index and the rows of its prize merged into one, by the step's order.
  void Set(const ProgressivePrizeStep& step) override;
};

}  // namespace game
