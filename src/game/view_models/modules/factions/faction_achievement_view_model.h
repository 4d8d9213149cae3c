#pragma once

// One achievement of a faction on the faction page: its icon kind, name, level text, the mark of
// a claimable reward, the achievement tooltip's data and the claim. A tap while the row's claim
// runs, on an achievement with nothing to claim, does nothing; the reward reaches the player
// through the bank's claimed report. Main thread.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_data.h"

namespace game {

class IGameplayModelReadonly;

// The icon kinds.
enum class AchievementType : int32_t {
  KillEnemy = 0,
  CollectNotes = 1,
  GetGoldMedals = 2,
};

struct FactionAchievementData {
  FactionType FactionTypeId{};
  FactionAchievementTypeId AchievementTypeId{};
};

class FactionAchievementViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<IGameplayModelReadonly, FactionAchievementData> {
 public:
  using AchievementData = FactionAchievementData;
  // {0} the achievement type's name in lower case.
  static constexpr const char* NameKey =
      "l10n:factions-form/faction-info/achievement-item/name?id={0}#label";
  // {0} the level reached, {1} the type's number of levels.
  static constexpr const char* LevelKey =
      "l10n:factions-form/faction-info/achievement-item/level#label";

  core::Property<FactionAchievementTooltipData> Tooltip;
  // An AchievementType's name.
  core::StringProperty IconTypeId;
  core::StringProperty Name;
  core::StringProperty Level;
  core::BoolProperty CanClaimNewLevel;

  VIEW_MODEL(FactionAchievementViewModel, core::RootSimpleViewModel, VM_FIELD(Tooltip),
             VM_FIELD(IconTypeId), VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(CanClaimNewLevel),
             VM_COMMAND(ClaimReward))

  // Under the caller's read guard; an achievement the player's faction lacks changes nothing
  // but the tooltip's data.
  void Set(const IGameplayModelReadonly& guard, const AchievementData& data) override;
  void ClaimReward();

 private:
  FactionType _factionType{};
  FactionAchievementTypeId _achievementTypeId{};
  bool _claiming = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gameplay =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
