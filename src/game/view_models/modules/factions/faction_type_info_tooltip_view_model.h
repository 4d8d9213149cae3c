#pragma once

// The view model of the faction type tooltip window: the faction's name, a description and its
// ranks in step order without repeats; filled once when enabled. A faction the static data lacks
// shows empty texts and no ranks.

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/factions/faction_rank_view_model.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_navigation.h"

namespace game {

class FactionTypeInfoTooltipViewModel final
    : public core::WindowSimpleViewModel<FactionTypeInfoTooltipNavigation> {
 public:
  // {0} the faction's name in lower case.
  static constexpr const char* FactionNameKey = "l10n:faction/faction-name?id={0}#label";
  static constexpr const char* FactionDescriptionKey =
      "l10n:factions/faction-info-tooltip/description#label";

  core::Collection<FactionRankViewModel> Ranks;
  core::StringProperty Header;
  core::StringProperty Description;

  VIEW_MODEL(FactionTypeInfoTooltipViewModel,
             core::WindowSimpleViewModel<FactionTypeInfoTooltipNavigation>, VM_FIELD(Ranks),
             VM_FIELD(Header), VM_FIELD(Description))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
