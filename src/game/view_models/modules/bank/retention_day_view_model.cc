/*
 * Turns one progressive prize step into a day label and the item rows of its guaranteed prize.
 */
#include "game/view_models/modules/bank/retention_day_view_model.h"

#include <vector>

#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {

void RetentionDayViewModel::Set(const ProgressivePrizeStep& step) {
  Name.SetLocalizedValue(DayNameLocalizationKey, step.Index);
  std::vector<BankItemViewModel::SettableData> rows;
  const GuaranteedPrize* guaranteed = step.Guaranteed.get();
  if (guaranteed && guaranteed->Prize) {
    if (const auto prize = guaranteed->Prize->AsSingle()) {
      rows = BankItemSettableDataExtensions::AsSettableData(*prize, guaranteed->Order.get(),
                                                            nullptr, false);
    }
  }
  // Reached also when the step has no guaranteed prize: the empty list then replaces the rows of
  // the day shown before.
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
