#pragma once

// One line of a faction's rank list: "<position>. <title>". Main thread.

#include <cstdint>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/modules/factions/faction_title.h"

namespace game {

struct FactionRankData {
  // The title's 1-based position among the faction's distinct titles.
  int32_t Index = 0;
  FactionTitle Title{};
};

class FactionRankViewModel final : public core::RootSimpleViewModel,
                                   public core::ISettableViewModel<FactionRankData> {
 public:
  using Data = FactionRankData;
  // {0} the title's name in lower case.
  static constexpr const char* TitleKey = "l10n:factions/factions-achievement?id={0}#label";
  // {0} the position, {1} the title's text.
  static constexpr const char* RankItemKey = "l10n:factions/faction-info-tooltip/rank-item#label";

  core::StringProperty Rank;

  VIEW_MODEL(FactionRankViewModel, core::RootSimpleViewModel, VM_FIELD(Rank))

  void Set(const Data& data) override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
