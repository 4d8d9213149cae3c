/*
 * Fills the tooltip in one pass of OnEnabled: the navigation names the faction, the static data
 * supplies its reward steps, and the steps are reduced to a numbered list of titles. Nothing here
 * follows later changes, so texts and ranks stay as computed until OnEnabled runs again.
 */
#include "game/view_models/modules/factions/faction_type_info_tooltip_view_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& FactionTypeTooltipLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionTypeInfoTooltipViewModel");
  return log;
}

}  // namespace

void FactionTypeInfoTooltipViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  const FactionType type = navigation->Data().FactionType;
  const auto data = _staticData->Data();
  // Missing data, missing Factions and a null result of One all end as a null faction, so one
  // branch handles the three.
  const auto faction = data && data->Factions ? data->Factions->One(type) : nullptr;
  if (!faction) {
    FactionTypeTooltipLog().WarnFormat("Faction {0} not in the static data: the tooltip is empty",
                                       static_cast<int32_t>(type));
    core::CollectionSetterExtensions::Set(Ranks, std::vector<FactionRankData>());
    Header.Set(std::string());
    Description.Set(std::string());
    return;
  }
  std::vector<FactionRankData> ranks;
  for (const auto& step : faction->Rewards) {
    if (!step) continue;
    // Steps sharing a title differ in other fields such as stars; the first one stands for the
    // title. Titles A, A, B give rank 1 for A and rank 2 for B, because Index comes from the list
    // built so far and skipped steps leave no gap.
    const bool seen = std::any_of(ranks.begin(), ranks.end(), [&step](const FactionRankData& r) {
      return r.Title == step->Title;
    });
    if (seen) continue;
    ranks.push_back(
        FactionRankData{.Index = static_cast<int32_t>(ranks.size()) + 1, .Title = step->Title});
  }
  core::CollectionSetterExtensions::Set(Ranks, ranks);
  Header.SetLocalizedValue(
      std::optional<std::string>(base::Format(FactionNameKey, EnumLowerCase(type))));
  Description.SetLocalizedValue(std::optional<std::string>(FactionDescriptionKey));
}

}  // namespace game
