#pragma once

// The report of a raid on the player: the attacker (avatar, name, level, alliance, rating
// places), the objects destroyed and spawners broken in the sector, the items stolen; revenge
// (the map around the attacker's camp, then the card of the attacker) and restore (the bank's
// hospital). The report is marked read when the popup closes, however it closes; a refresh that
// finds no report closes it.
//
// The attacker's note is asked for when the notes cache lacks it, one query at a time. Main
// thread; callbacks hold the view model weakly.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"
#include "game/view_models/modules/raids/raid_report_item.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"

namespace game {

class RaidReportViewModel final
    : public WindowGameplayRefreshableViewModel<RaidReportPopupNavigation> {
 public:
  std::shared_ptr<AvatarItemViewModel> Avatar = std::make_shared<AvatarItemViewModel>();
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();
  core::StringProperty AllianceAbbr;
  core::StringProperty Name;
  core::StringProperty Level;
  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();
  core::Collection<RaidReportItem> Destroyed;
  core::Collection<RaidReportItem> Stolen;
  core::BoolProperty IsNoDestroyed;
  core::BoolProperty IsNoStolen;
  core::BoolProperty IsItemsToRestoreEmpty;
  core::BoolProperty IsOnMap;

  VIEW_MODEL(RaidReportViewModel, WindowGameplayRefreshableViewModel<RaidReportPopupNavigation>,
             VM_FIELD(Avatar), VM_FIELD(UserAllianceLogo), VM_FIELD(AllianceAbbr), VM_FIELD(Name),
             VM_FIELD(Level), VM_FIELD(RatingsPlaces), VM_FIELD(Destroyed), VM_FIELD(Stolen),
             VM_FIELD(IsNoDestroyed), VM_FIELD(IsNoStolen), VM_FIELD(IsItemsToRestoreEmpty),
             VM_FIELD(IsOnMap), VM_COMMAND(OnRaidClick), VM_COMMAND(OnRestoreClick))

  // Revenge: the map around the attacker's camp, the popup closed, the attacker's card opened.
  // Without the attacker's note it asks for the note and does nothing else.
  void OnRaidClick();
  // The bank's hospital tab, then the popup closes.
  void OnRestoreClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  static constexpr std::string_view PlayerLevelKey = "l10n:map/player-lvl#label";

  void FillAttacker(const IGameplayModelReadonly& model, const UserNote& note);
  // One notes query for the attacker; none while one runs.
  void AskForAttacker();
  // The row of a scene object type: its item when it stands for one, else the object itself.
  RaidReportItem::RaidReportItemData SceneObjectRow(SceneObjectTypeId typeId, int32_t count) const;
  RaidReportItem::RaidReportItemData StolenRow(const RaidBattleReport::StolenItem& item) const;

  int64_t _attackerId = 0;
  bool _askingForAttacker = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
