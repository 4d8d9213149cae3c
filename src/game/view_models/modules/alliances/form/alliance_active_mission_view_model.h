#pragma once

// The mission panel of the alliance missions tab: the alliance's mission of one category as the
// player sees it (texts, icon, time left, the player's points against the minimum, the
// alliance's against the reward steps, the player's reward state) with the claim and outro
// actions, and on demand the members who earned points in it, best first. Filled by the tab's
// refresh under its read guard; the contributors list is filled only when opened. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/modules/alliances/form/member_item_view_model.h"
#include "game/view_models/modules/alliances/mission_additional_steps_view_model.h"
#include "game/view_models/modules/alliances/mission_progress_item_view_model.h"

namespace game {

class IStaticDataService;
struct AllianceMission;
struct AllianceMissionType;
struct StaticAllianceMissionsData;
struct UserAllianceMission;

// The player's reward state in a mission.
enum class MissionState : int32_t {
  ActiveAndRewardReached = 0,
  ActiveAndRewardNotReached = 1,
  Completed = 2,
  FailedByAlliance = 3,
  FailedByUser = 4,
};

// One of the player's missions with the alliance's mission of the same id and its static type.
struct ShownAllianceMission {
  std::shared_ptr<const UserAllianceMission> Own;
  std::shared_ptr<const AllianceMission> Mission;
  std::shared_ptr<const AllianceMissionType> Type;
};

// Whether the missions tab shows the player's mission: the alliance's mission runs, or it ended
// with a reward still to take, or it failed after the player joined and its outro is unseen.
bool IsActiveMissionState(const IGameplayModelReadonly& model, const UserAllianceMission& own,
                          const StaticAllianceMissionsData* statics);

// The mission the panel of `category` shows: the player's first mission of the category whose
// reward can be claimed, failing that the first in active state; none when there is neither. A
// mission whose static type is unknown counts nowhere.
std::optional<ShownAllianceMission> FindShownAllianceMission(
    const IGameplayModelReadonly& model, const StaticAllianceMissionsData* statics,
    AllianceMissionCategory category);

class AllianceActiveMissionViewModel final
    : public core::SimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           AllianceMissionCategory> {
 public:
  static constexpr const char* ExperienceMissionNameKey =
      "l10n:alliance-form/mission-tab/experience-mission-name#label";
  static constexpr const char* ResourceMissionNameKey =
      "l10n:alliance-form/mission-tab/resource-name?id={0}#label";
  static constexpr const char* PveMissionNameKey =
      "l10n:alliance-form/mission-tab/pve-name?id={0}#label";
  static constexpr const char* ExperienceShortDescriptionKey =
      "l10n:alliance-form/mission-tab/experience-description-short#label";
  static constexpr const char* ResourceShortDescriptionKey =
      "l10n:alliance-form/mission-tab/resource-description-short?id={0}#label";
  static constexpr const char* PveShortDescriptionKey =
      "l10n:alliance-form/mission-tab/pve-description-short?id={0}#label";
  static constexpr const char* PveDescriptionKey =
      "l10n:alliance-form/mission-tab/pve-description?id={0}#label";
  static constexpr const char* ResourceDescriptionKey =
      "l10n:alliance-form/mission-tab/resource-description?id={0}#label";
  // {0} the minimum.
  static constexpr const char* MinimumEarnedPointsKey =
      "l10n:alliance-form/mission-tab/earn-minimum#label";
  static constexpr const char* TotalMissionPointsKey =
      "l10n:alliance-form/mission-tab/points?id={0}#label";
  // {0} the alliance's points, {1} the last step's.
  static constexpr const char* ProgressKey = "l10n:alliance-form/mission-tab/in-progress#label";
  // {0} of {1}.
  static constexpr const char* PointsProgressKey = "l10n:common/progress#label";
  static constexpr const char* ExperienceMissionDescriptionKey =
      "l10n:alliance-form/mission-tab/experience-description#label";

  core::Collection<MemberItemViewModel> Members;
  core::Collection<MissionProgressItemViewModel> MissionProgressItems;
  std::shared_ptr<CountdownTimerViewModel> Timer = std::make_shared<CountdownTimerViewModel>();
  core::Property<DescriptionTooltipData> TooltipDescription;
  std::shared_ptr<MissionAdditionalStepsViewModel> AdditionalSteps =
      std::make_shared<MissionAdditionalStepsViewModel>();
  core::BoolProperty MinPointsEarned;
  core::BoolProperty NeedMorePoints;
  core::BoolProperty CanClaimReward;
  core::BoolProperty IsActive;
  core::BoolProperty ShowBackButton;
  core::BoolProperty ShowMembers;
  core::BoolProperty ShowOutro;
  core::BoolProperty CanShowMe;
  core::BoolProperty AllRewardsAvailable;
  core::BoolProperty IsZeroPointsEarned;
  core::BoolProperty ShowAdditional;
  core::IntProperty MissionRewardState;
  core::IntProperty MissionCategoryId;
  core::IntProperty MissionIconId;
  core::StringProperty MissionName;
  core::StringProperty MissionDescription;
  core::StringProperty MinimumEarnedPoints;
  core::StringProperty EarnedPoints;
  core::StringProperty TotalMissionPointsText;
  core::StringProperty Progress;
  core::StringProperty DoneStatusPoints;

  VIEW_MODEL(AllianceActiveMissionViewModel, core::SimpleViewModel, VM_FIELD(Members),
             VM_FIELD(MissionProgressItems), VM_FIELD(Timer), VM_FIELD(TooltipDescription),
             VM_FIELD(AdditionalSteps), VM_FIELD(MinPointsEarned), VM_FIELD(NeedMorePoints),
             VM_FIELD(CanClaimReward), VM_FIELD(IsActive), VM_FIELD(ShowBackButton),
             VM_FIELD(ShowMembers), VM_FIELD(ShowOutro), VM_FIELD(CanShowMe),
             VM_FIELD(AllRewardsAvailable), VM_FIELD(IsZeroPointsEarned), VM_FIELD(ShowAdditional),
             VM_FIELD(MissionRewardState), VM_FIELD(MissionCategoryId), VM_FIELD(MissionIconId),
             VM_FIELD(MissionName), VM_FIELD(MissionDescription), VM_FIELD(MinimumEarnedPoints),
             VM_FIELD(EarnedPoints), VM_FIELD(TotalMissionPointsText), VM_FIELD(Progress),
             VM_FIELD(DoneStatusPoints), VM_COMMAND(ViewAllMembers), VM_COMMAND(OnBackButtonClick),
             VM_COMMAND(CloseOutro), VM_COMMAND(ClaimReward), VM_COMMAND(ShowMeInMembers))

  // Fills the panel with the mission FindShownAllianceMission chooses; without one it warns once
  // and changes nothing (the tab shows its locked panel then).
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const AllianceMissionCategory& category) override;

  // The contributors list, best first; asks once for the notes the cache lacks and opens when
  // they come (a contributor the server has no note of shows its points alone).
  void ViewAllMembers();
  void OnBackButtonClick();
  // Marks the mission's outro as seen.
  void CloseOutro();
  void ClaimReward();
  // Scrolls the contributors list to the player's row; nothing without one.
  void ShowMeInMembers();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Fill(core::GuardRef<IGameplayModelReadonly> guard, const ShownAllianceMission& shown);
  void FillTexts(const AllianceMissionType& type);
  void UpdateCanShowMe(const MemberItemViewModel* row);
  void WarnOnce(const std::string& what);

  int32_t _missionId = 0;
  int64_t _currentUserId = 0;
  bool _warned = false;
  bool _askingNotes = false;
  std::set<int64_t> _askedNotes;  // this enabling's
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
