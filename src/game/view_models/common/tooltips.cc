/*
 * Builds the crystals tooltip from the static bank data. A missing bank section or crystals row
 * throws, while a missing name or description only leaves that text empty.
 */
#include "game/view_models/common/tooltips.h"

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

DescriptionTooltipData Tooltips::CrystalData(const IStaticDataService& staticData) {
  const std::shared_ptr<const StaticData> data = staticData.Data();
  if (!data || !data->Bank) {
    throw base::InvalidOperationException("The static data has no bank section.");
  }
  const auto crystals = data->Bank->Item(BankItemTypeId::Crystals);
  if (!crystals) {
    throw base::InvalidOperationException(
        "The static bank data has no row for bank item 'Crystals'.");
  }
  // The ToText results are passed on without being localized here, unlike the texts
  // RewardTooltipOf puts in the same type.
  return DescriptionTooltipData(
      LocalizedText::ToText(crystals->Name).value_or(std::string()),
      LocalizedText::ToText(crystals->Description).value_or(std::string()));
}

}  // namespace game
