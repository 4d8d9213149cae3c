/*
 * Fills the tooltip window from its navigation: the chest id is resolved against the static data,
 * flattened into cells by RewardChestContents, and written to Header and Items.
 */
#include "game/view_models/common/reward_chest_tooltip_view_model.h"

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RewardChestTooltipLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RewardChestTooltipViewModel");
  return log;
}

}  // namespace

void RewardChestTooltipViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  std::shared_ptr<const RewardChestType> chest;
  try {
    // A failed lookup leaves `chest` null, and that null is what selects the empty header and
    // empty cell list below.
    chest = RewardChestTypeIdExtensions::AsType(navigation->Data().RewardChestTypeId, *_staticData);
  } catch (const base::Exception& e) {
    RewardChestTooltipLog().WarnFormat("Reward chest tooltip shows nothing: {0}",
                                       std::string(e.what()));
  }
  const std::vector<RewardSimpleItemData> cells =
      chest ? RewardChestContents(*chest) : std::vector<RewardSimpleItemData>();
  if (chest) {
    Header.SetLocalizedValue(LocalizedText::ToText(chest->Name));
  } else {
    Header.Set(std::string());
  }
  // Runs for a missing chest too, with an empty list, so cells from an earlier opening do not stay
  // beside the new header.
  core::CollectionSetterExtensions::Set(Items, cells);
}

}  // namespace game
