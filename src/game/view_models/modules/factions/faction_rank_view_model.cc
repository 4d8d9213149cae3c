/*
 * Builds the rank line in two localization steps: the title's text first, then the position and
 * that text together.
 */
#include "game/view_models/modules/factions/faction_rank_view_model.h"

#include <string>

#include "base/format.h"
#include "game/view_models/common/enum_lower_case.h"

namespace game {

void FactionRankViewModel::Set(const Data& data) {
  const std::string title =
      _localization->Localize(base::Format(TitleKey, EnumLowerCase(data.Title)));
  Rank.SetLocalizedValue(RankItemKey, data.Index, title);
}

}  // namespace game
