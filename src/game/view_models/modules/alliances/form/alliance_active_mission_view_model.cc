/*
 * Finds the mission to show for a category and turns it into the texts, flags, timer and step rows
 * of the form. Set asks FindShownAllianceMission for the player's record, the alliance's mission
 * and its type, and Fill writes the properties from these three. Fill also remembers the mission
 * and player ids, on which the member list, outro and claim commands act, so they mean something
 * only after a successful Set. ViewAllMembers may send a query for missing notes first and is then
 * run again by the reply.
 */
#include "game/view_models/modules/alliances/form/alliance_active_mission_view_model.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& ActiveMissionLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceActiveMissionViewModel");
  return log;
}

// Points into `data`; the caller keeps the static data alive while using the result.
const StaticAllianceMissionsData* ActiveMissionStatics(const StaticData* data) {
  return data && data->Alliance && data->Alliance->Missions ? &*data->Alliance->Missions : nullptr;
}

const ISpUserAllianceWrapperReadonly* PlayerMembership(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Alliance() : nullptr;
}

// The progress of ordinary step `k` (the k-th non-extra item, at `index` in the full list):
// 100 once reached, 0 while an earlier step is still open, else the share of the span from the
// previous item's points; a span not above 0 counts as reached.
double StepProgress(const std::vector<AllianceMissionReward::Item>& items, size_t index,
                    int32_t points) {
  // With items at 100, 300 and 600 and 200 points, the first step gives 100, the second (200 -
  // 100) / 200 * 100 = 50, and the third 0 because 300 is still open.
  if (items[index].Points <= points) return 100;
  for (size_t i = 0; i < index; ++i) {
    if (items[i].Points > points) return 0;
  }
  const double previous = index == 0 ? 0 : items[index - 1].Points;
  const double span = items[index].Points - previous;
  // Also keeps the division below from meeting a zero span.
  if (span <= 0) return 100;
  return std::clamp((points - previous) / span * 100, 0.0, 100.0);
}

// A finished mission with nothing to claim counts as failed, and the last test decides by whom.
// With steps at 100 and 300, TotalPoints of 150 has reached a step, so the failure is the user's;
// 50 has reached none, so it is the alliance's. A type without reward items also ends as the
// alliance's failure.
MissionState RewardState(const AllianceMission& mission, const UserAllianceMission& own,
                         const AllianceMissionType& type, bool canClaim) {
  if (mission.Finished && canClaim) return MissionState::Completed;
  if (!mission.Finished) {
    return canClaim ? MissionState::ActiveAndRewardReached
                    : MissionState::ActiveAndRewardNotReached;
  }
  const auto& items = type.Reward.Items;
  const bool stepReached = std::any_of(items.begin(), items.end(), [&own](const auto& item) {
    return own.TotalPoints >= item.Points;
  });
  return stepReached ? MissionState::FailedByUser : MissionState::FailedByAlliance;
}

}  // namespace

// Tells whether the mission still deserves the form: while it runs, while its reward waits, or
// until the player has seen the outro of one that ended after they joined. The order matters,
// since a claimable reward keeps the mission active even when its outro was already shown.
bool IsActiveMissionState(const IGameplayModelReadonly& model, const UserAllianceMission& own,
                          const StaticAllianceMissionsData* statics) {
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  const auto mission = alliance ? alliance->Missions().One(own.Id) : nullptr;
  if (!mission) return false;
  const bool canClaim = own.CanClaimReward(statics);
  if (!mission->Finished) return true;
  if (!own.RewardClaimed && canClaim) return true;
  if (own.RewardClaimed || own.OutroShown) return false;
  const ISpUserAllianceWrapperReadonly* membership = PlayerMembership(model);
  const auto joined = membership ? membership->JoinDate() : std::nullopt;
  // A mission that ended before the player joined is not theirs to be told about: one ending on
  // the 10th is dropped for a player who joined on the 12th. No join date gives false as well.
  return joined && mission->WillBeFinishedAt > *joined;
}

// A claimable reward wins over everything and ends the search; otherwise the first active mission
// of the category is returned. All three pointers of a result are set, which is why Fill
// dereferences them unchecked.
std::optional<ShownAllianceMission> FindShownAllianceMission(
    const IGameplayModelReadonly& model, const StaticAllianceMissionsData* statics,
    AllianceMissionCategory category) {
  const ISpUserAllianceWrapperReadonly* membership = PlayerMembership(model);
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  if (!membership || !alliance) return std::nullopt;
  std::optional<ShownAllianceMission> active;
  for (const auto& own : membership->Missions().All()) {
    if (!own) continue;
    auto type = own->Type(statics);
    if (!type || type->Category != category) continue;
    auto mission = alliance->Missions().One(own->Id);
    if (!mission) continue;
    if (own->CanClaimReward(statics)) {
      return ShownAllianceMission{own, std::move(mission), std::move(type)};
    }
    // Only remembered, not returned, because a later record may still hold a claimable reward.
    if (!active && IsActiveMissionState(model, *own, statics)) {
      active = ShownAllianceMission{own, std::move(mission), std::move(type)};
    }
  }
  return active;
}

void AllianceActiveMissionViewModel::OnEnabled() {
  _warned = false;
  // Forgetting who was asked lets a new enabling request the missing notes again.
  _askedNotes.clear();
}

void AllianceActiveMissionViewModel::OnDisabled() {
  ShowMembers.Set(false);
  ShowBackButton.Set(false);
}

void AllianceActiveMissionViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                         const AllianceMissionCategory& category) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto statics = _static->Data();
  const auto shown = FindShownAllianceMission(model, ActiveMissionStatics(statics.get()), category);
  // With nothing to show, the properties keep the values of the last fill.
  if (!shown) {
    WarnOnce("no alliance mission of category " + EnumLowerCase(category) + " to show");
    return;
  }
  MissionCategoryId.Set(static_cast<int32_t>(category));
  Fill(guard, *shown);
}

void AllianceActiveMissionViewModel::Fill(core::GuardRef<IGameplayModelReadonly> guard,
                                          const ShownAllianceMission& shown) {
  const IGameplayModelReadonly& model = *guard.Model();
  const UserAllianceMission& own = *shown.Own;
  const AllianceMission& mission = *shown.Mission;
  const AllianceMissionType& type = *shown.Type;
  const auto statics = _static->Data();
  const auto& items = type.Reward.Items;

  _currentUserId = model.User().Id();
  _missionId = mission.Id;
  const int32_t ownPoints = own.Points;
  // Two scores are in play: `ownPoints`, from the player's record, is measured against the minimum
  // threshold, while `points` is measured against the reward steps.
  const int32_t points = AllianceMissionPoints(own, mission, _currentUserId);
  const int32_t lastPoints = items.empty() ? 0 : items.back().Points;
  // True as well when there are no ordinary items. With ordinary items at 100 and 300, an extra
  // last one at 500 and 350 points, this is true while AllRewardsAvailable is false, as that
  // compares with the last item of any kind.
  const bool ordinaryReached = std::all_of(items.begin(), items.end(), [points](const auto& item) {
    return item.IsExtra || item.Points <= points;
  });

  const auto* normalization = model.User().Normalization();
  const base::DateTime now = normalization ? normalization->Time() : base::DateTime();
  Timer->Start((mission.WillBeFinishedAt - now).TotalSeconds(), core::DateFormatSize::Two,
               std::nullopt);
  // Written on each fill, so a timer paused for a finished mission runs again when an unfinished
  // one is shown.
  Timer->Paused = own.Finished;

  IsActive.Set(!own.Finished);
  AllRewardsAvailable.Set(points >= lastPoints);
  DoneStatusPoints.Set(std::to_string(lastPoints));

  const int32_t threshold = type.MinRewardThreshold;
  MinPointsEarned.Set(ownPoints >= threshold);
  // The shown score is capped at the threshold: with a threshold of 50, 80 points read as 50 of 50
  // and 20 points as 20 of 50.
  EarnedPoints.SetLocalizedValue(PointsProgressKey, std::min(threshold, ownPoints), threshold);
  MinimumEarnedPoints.SetLocalizedValue(MinimumEarnedPointsKey, threshold);
  NeedMorePoints.Set(ownPoints < threshold && !own.Finished);

  const bool canClaim = own.CanClaimReward(ActiveMissionStatics(statics.get()));
  // The reward can be reached while the mission still runs, so the button also waits for the
  // player's record to finish.
  CanClaimReward.Set(canClaim && own.Finished);
  FillTexts(type);
  TotalMissionPointsText.SetLocalizedValue(
      base::Format(base::RuntimeFormat(TotalMissionPointsKey), EnumLowerCase(type.Category)));
  Progress.SetLocalizedValue(ProgressKey, points, lastPoints);
  MissionRewardState.Set(static_cast<int32_t>(RewardState(mission, own, type, canClaim)));
  // A claimable reward takes precedence; the outro shows only when there is none left to claim.
  ShowOutro.Set(own.Finished && !canClaim && !own.OutroShown);
  IsZeroPointsEarned.Set(points == 0);
  ShowAdditional.Set(ordinaryReached);

  // The extra steps take over from here, and MissionProgressItems keeps its earlier rows.
  if (ordinaryReached) {
    AdditionalSteps->Set(guard, mission.Id);
    return;
  }
  std::vector<MissionProgressItemState> rows;
  for (size_t index = 0; index < items.size(); ++index) {
    // Levels count only the rows kept, while StepProgress needs the position in the full list: for
    // ordinary, extra, ordinary the levels are 1 and 2 but the indices 0 and 2.
    if (items[index].IsExtra) continue;
    rows.push_back({.Reward = items[index],
                    .TotalPoints = points,
                    .Level = static_cast<int32_t>(rows.size()) + 1,
                    .Progress = StepProgress(items, index, points)});
  }
  core::CollectionSetterExtensions::Set(MissionProgressItems, rows);
}

void AllianceActiveMissionViewModel::FillTexts(const AllianceMissionType& type) {
  // Stays empty for an experience mission, whose keys take no subcategory.
  std::string sub;
  if (type.IsPve()) sub = EnumLowerCase(type.Pve->Category);
  if (type.IsResources()) sub = EnumLowerCase(type.Resources->Category);
  const auto withSub = [&sub](const char* key) {
    return base::Format(base::RuntimeFormat(key), sub);
  };
  std::string description;
  if (type.IsExperience()) {
    MissionName.SetLocalizedValue(ExperienceMissionNameKey);
    MissionDescription.SetLocalizedValue(ExperienceShortDescriptionKey);
    // The tooltip takes finished text, so its description is localized here, unlike the two
    // properties above, which are given keys.
    description = _localization->Localize(ExperienceMissionDescriptionKey);
  } else if (type.IsPve()) {
    MissionName.SetLocalizedValue(withSub(PveMissionNameKey));
    MissionDescription.SetLocalizedValue(withSub(PveShortDescriptionKey));
    description = _localization->Localize(withSub(PveDescriptionKey));
  } else {
    MissionName.SetLocalizedValue(withSub(ResourceMissionNameKey));
    MissionDescription.SetLocalizedValue(withSub(ResourceShortDescriptionKey));
    description = _localization->Localize(withSub(ResourceDescriptionKey));
  }
  TooltipDescription.Set(DescriptionTooltipData(std::string(), std::move(description)));
  // The id comes from a different field for each kind of mission, so equal numbers of two kinds
  // need not mean the same icon.
  if (type.IsExperience()) {
    MissionIconId.Set(static_cast<int32_t>(type.Category));
  } else if (type.IsResources()) {
    MissionIconId.Set(static_cast<int32_t>(type.Resources->Category));
  } else if (type.IsPve()) {
    MissionIconId.Set(static_cast<int32_t>(type.Pve->Category));
  }
}

// Lists the contributors with their notes, highest score first. If notes are missing it only sends
// the query and returns; the successful reply calls this method again, and that pass fills the
// list.
void AllianceActiveMissionViewModel::ViewAllMembers() {
  const MemberItemViewModel* ownRow = nullptr;
  {
    auto guard = _model->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpAllianceWrapperReadonly* alliance = model.Alliance();
    const ISpUserAllianceWrapperReadonly* membership = PlayerMembership(model);
    const auto mission = alliance ? alliance->Missions().One(_missionId) : nullptr;
    const auto own = membership ? membership->Missions().One(_missionId) : nullptr;
    // The model is read afresh, so the mission may have vanished since the form was filled.
    if (!mission || !own) {
      ActiveMissionLog().WarnFormat("No contributors of alliance mission {0}: it is gone",
                                    _missionId);
      return;
    }
    std::vector<MemberItemState> states;
    std::vector<int64_t> missing;
    for (const auto& member : alliance->Membership().Members().All()) {
      if (!member) continue;
      int32_t points = 0;
      // The player's own score comes from their own record, the others' from the alliance's
      // mission.
      if (member->UserId == _currentUserId) {
        points = own->Points;
      } else {
        mission->PointsByMember.TryGetValue(member->UserId, points);
      }
      // Members without points are left out before the note check, so no note is requested for
      // them.
      if (points <= 0) continue;
      auto note = model.UserNotes().Get(member->UserId);
      // Each member is asked about once per enabling, which keeps the reply from starting the same
      // query forever. If notes of members 7 and 9 are requested and only 7's arrives, the second
      // pass finds 9 already asked and lists that member without a note.
      if (!note && !_askedNotes.contains(member->UserId)) missing.push_back(member->UserId);
      states.push_back({.Member = member, .Note = std::move(note), .MissionPoints = points});
    }
    if (!missing.empty()) {
      // A query is already on its way, and its successful reply will run this method again.
      if (_askingNotes) return;
      _askedNotes.insert(missing.begin(), missing.end());
      auto cmd = std::make_shared<GetUserNotesCmd>(true);
      cmd->Of(missing);
      auto weak = WeakFrom(this);
      cmd->IfOk([weak] {
           auto self = weak.lock();
           // A reply that arrives after the form was disabled must not open the member list.
           if (self && self->Enabled()) self->ViewAllMembers();
         })
          .IfFinished([weak] {
            if (auto self = weak.lock()) self->_askingNotes = false;
          });
      // Raised before Execute, because a command finishing within that call would clear the flag
      // first and leave it stuck.
      _askingNotes = true;
      cmd->Execute();
      return;
    }
    // The stable sort leaves members with equal points in membership order.
    std::stable_sort(states.begin(), states.end(), [](const auto& a, const auto& b) {
      return a.MissionPoints > b.MissionPoints;
    });
    const core::GuardRef<IGameplayModelReadonly> ref = guard;
    core::CollectionSetterExtensions::Set(Members, ref, states);
    ShowMembers.Set(true);
    ShowBackButton.Set(true);
  }
  for (const auto& row : Members) {
    if (row->UserId() != _currentUserId) continue;
    auto weak = WeakFrom(this);
    // Watching the player's row keeps CanShowMe current while the list scrolls.
    row->IfVisibilityChanged([weak](MemberItemViewModel& changed) {
      if (auto self = weak.lock()) self->UpdateCanShowMe(&changed);
    });
    ownRow = row.get();
    break;
  }
  // A player without points has no row, so null is passed and CanShowMe becomes false.
  UpdateCanShowMe(ownRow);
}

void AllianceActiveMissionViewModel::UpdateCanShowMe(const MemberItemViewModel* row) {
  // The id is checked again so that a callback from a row now holding another member gives false.
  CanShowMe.Set(row && row->UserId() == _currentUserId && !row->IsVisible.Value());
}

void AllianceActiveMissionViewModel::OnBackButtonClick() {
  ShowMembers.Set(false);
  ShowBackButton.Set(false);
}

void AllianceActiveMissionViewModel::CloseOutro() {
  // Acts on the mission last filled; the outcome is not handled here.
  std::make_shared<AllianceMissionWatchOutroCmd>(_missionId)->Execute();
}

void AllianceActiveMissionViewModel::ClaimReward() {
  std::make_shared<AllianceMissionClaimRewardCmd>(_missionId)->Execute();
}

// Does nothing when the player has no row in the list.
void AllianceActiveMissionViewModel::ShowMeInMembers() {
  for (const auto& row : Members) {
    if (row->UserId() == _currentUserId) {
      row->ShowItAsFirst();
      return;
    }
  }
}

void AllianceActiveMissionViewModel::WarnOnce(const std::string& what) {
  // The exchange tests and raises the flag in one step; OnEnabled lowers it.
  if (std::exchange(_warned, true)) return;
  ActiveMissionLog().Warn(what);
}

}  // namespace game
