/*
 * Turns one of the player's factions into the bindable state of a page. Set picks the faction and
 * asks for a new subscription and refresh; Subscribe then follows that faction's events, and
 * Refresh recomputes the page from the model with the help of the static title and progress
 * functions. While the faction number is 0, Subscribe and Refresh stop after the base call. A
 * missing faction or a Meta that throws leaves the properties as they were.
 */
#include "game/view_models/modules/factions/faction_view_model.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/inventory/notes_form_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

using StepPtr = std::shared_ptr<const FactionReputationReward>;

logging::ILog& PageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionViewModel");
  return log;
}

// Every title, ascending.
constexpr std::array<FactionTitle, 30> kTitles = {
    FactionTitle::Wizard1,   FactionTitle::Wizard2,    FactionTitle::Wizard3,
    FactionTitle::Wizard4,   FactionTitle::Wizard5,    FactionTitle::Wizard6,
    FactionTitle::Wizard7,   FactionTitle::Wizard8,    FactionTitle::Wizard9,
    FactionTitle::Wizard10,  FactionTitle::Defender1,  FactionTitle::Defender2,
    FactionTitle::Defender3, FactionTitle::Defender4,  FactionTitle::Defender5,
    FactionTitle::Defender6, FactionTitle::Defender7,  FactionTitle::Defender8,
    FactionTitle::Defender9, FactionTitle::Defender10, FactionTitle::Rogue1,
    FactionTitle::Rogue2,    FactionTitle::Rogue3,     FactionTitle::Rogue4,
    FactionTitle::Rogue5,    FactionTitle::Rogue6,     FactionTitle::Rogue7,
    FactionTitle::Rogue8,    FactionTitle::Rogue9,     FactionTitle::Rogue10};

// Returns the first match in list order, skipping null entries; without `stars` a step of the
// title matches whatever its stars.
StepPtr FirstStepOf(const std::vector<std::shared_ptr<FactionReputationReward>>& steps,
                    FactionTitle title, std::optional<int32_t> stars = std::nullopt) {
  for (const auto& step : steps) {
    if (step && step->Title == title && (!stars || step->Stars == *stars)) return step;
  }
  return nullptr;
}

}  // namespace

// Numbers outside both ranges fall through to Rogues, so a title added beyond 1 to 10 or 101 to
// 110 counts as a rogue title until a range is added here.
FactionType FactionViewModel::FactionOfTitle(FactionTitle title) noexcept {
  const auto number = static_cast<int32_t>(title);
  if (number >= MinDefenderTitle && number <= MaxDefenderTitle) return FactionType::Defenders;
  if (number >= MinWizardTitle && number <= MaxWizardTitle) return FactionType::Wizards;
  return FactionType::Rogues;
}

std::shared_ptr<const FactionReputationReward> FactionViewModel::NextTitleOpening(
    const std::vector<std::shared_ptr<FactionReputationReward>>& steps, FactionTitle title) {
  const auto at = std::find(kTitles.begin(), kTitles.end(), title);
  if (at == kTitles.end() || at + 1 == kTitles.end()) return nullptr;
  const FactionTitle following = *(at + 1);
  // The array runs through the factions one after another, so the neighbour may belong to another
  // one: Wizard3 leads to Wizard4, but Wizard10 is followed by Defender1 and gives null.
  if (FactionOfTitle(following) != FactionOfTitle(title)) return nullptr;
  return FirstStepOf(steps, following);
}

// Needs non-null rows and an index within them. A row already earned is 100, the one being worked
// on gets a share, and later ones are 0.
double FactionViewModel::RowProgress(const std::vector<StepPtr>& rows, size_t index, int32_t earned,
                                     const StepPtr& reached) {
  const FactionReputationReward& step = *rows[index];
  if (earned >= step.Points) return 100;
  double progress = 0;
  // Nothing reached yet, so the first row is measured from zero: 50 earned of 200 points gives 25.
  if (index == 0 && !reached) {
    progress = step.Points > 0 ? 100.0 * earned / step.Points : 100;
  } else {
    const auto reachedAt = std::find(rows.begin(), rows.end(), reached);
    const auto firstUnreached = std::find_if(
        rows.begin(), rows.end(), [earned](const StepPtr& row) { return earned < row->Points; });
    const auto position = rows.begin() + static_cast<std::ptrdiff_t>(index);
    // `reached` may be absent from the rows, for example when it is the step that opened the
    // current title, which Refresh leaves out. The first unearned row is then the partial one;
    // otherwise it is the row right after `reached`.
    const bool partial =
        reachedAt == rows.end() ? position == firstUnreached : position == reachedAt + 1;
    if (!partial) return 0;
    const int32_t from = reached ? reached->Points : 0;
    // Progress counts from the reached step, not from zero: with 100 points reached, 300 asked and
    // 150 earned, it is 100 * 50 / 200 = 25.
    const int32_t span = step.Points - from;
    // Unordered steps: a span not above 0 counts as done.
    progress = span > 0 ? 100.0 * (earned - from) / span : 100;
  }
  // Earned points below the starting point would give a negative share; it is shown as 0.
  return std::clamp(progress, 0.0, 100.0);
}

void FactionViewModel::Set(FactionType factionType) {
  // Stored first, because Subscribe and Refresh both read it to choose the faction.
  _factionType = static_cast<int32_t>(factionType);
  MarkAsDirtyAndResubscribe();
}

void FactionViewModel::ShowNotes() {
  if (_factionType == 0) return;
  std::make_shared<NotesFormNavigation>(_factionType)->Open();
}

void FactionViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  // FindFaction and the Meta failure in Refresh share this flag, so whichever comes first silences
  // the other until it is cleared here.
  _warnedMissing = false;
}

std::shared_ptr<const ISpFactionWrapperReadonly> FactionViewModel::FindFaction(
    const IGameplayModelReadonly& model) {
  // HasUser is checked before User is touched; no user and no such faction both come out as null.
  const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
  auto faction = factions ? factions->One(static_cast<FactionType>(_factionType)) : nullptr;
  if (!faction && !_warnedMissing) {
    _warnedMissing = true;
    PageLog().WarnFormat("The player has no {0} faction",
                         ToString(static_cast<FactionType>(_factionType)));
  }
  return faction;
}

void FactionViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (_factionType == 0) return;
  const auto faction = FindFaction(*guard.Model());
  if (!faction) return;
  subscriber.Enable(faction->OnChanged);
  // Achievements have an event of their own, and Refresh reads them as well as the faction, so
  // both are followed.
  subscriber.Enable(faction->Achievements().OnChanged);
}

void FactionViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  if (_factionType == 0) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto faction = FindFaction(model);
  if (!faction) return;
  const Faction* meta = nullptr;
  // Meta can throw; catching it before the first property is set keeps the page from being half
  // filled.
  try {
    meta = &faction->Meta();
  } catch (const base::Exception& e) {
    if (!_warnedMissing) {
      _warnedMissing = true;
      PageLog().WarnFormat("Faction page not filled: {0}", std::string(e.what()));
    }
    return;
  }
  const auto type = static_cast<FactionType>(_factionType);
  const FactionTitle title = faction->Title();
  const auto& steps = meta->Rewards;
  // The last entry is taken as the highest, which relies on steps in ascending order. With no
  // steps, or a null last one, the limit is 0 and a claimed reputation of 0 already counts as the
  // end.
  const int32_t last = !steps.empty() && steps.back() ? steps.back()->Points : 0;
  const bool lastClaimed = faction->ClaimedReputation() >= last;

  const StepPtr opening = FirstStepOf(steps, title, 1);
  StepPtr nextOpening = NextTitleOpening(steps, title);
  StepPtr next = nextOpening;
  if (!next) {
    // With no next title to aim for, the loop runs on without a break and so ends at the last step
    // of the current title.
    for (const auto& step : steps) {
      if (step && step->Title == title) next = step;
    }
  }
  const int32_t base = opening ? opening->Points : 0;

  // Rows are built while the last step is unclaimed; after that RewardSteps is not written and
  // LastTitleReached is true.
  if (!lastClaimed) {
    std::vector<StepPtr> rows;
    for (const auto& step : steps) {
      // The one-star step is left out: it is the start of the title, used above as the base.
      if (step && step->Title == title && step->Stars > 1) rows.push_back(step);
    }
    if (nextOpening) rows.push_back(nextOpening);
    const int32_t earned = faction->Reputation();
    const StepPtr reached = meta->Reward(earned);
    std::vector<FactionRankRewardItemData> data;
    data.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const FactionReputationReward& step = *rows[i];
      FactionRankRewardItemData row;
      row.Reward = step;
      row.Stars = step.Stars;
      row.Progress = RowProgress(rows, i, earned, reached);
      row.IsNewTitle = step.Title != title;
      row.FactionType = _factionType;
      // Points are shown relative to the title's start. With the opening at 100, steps at 150 and
      // 200 and the next title at 300, the rows read 50, 100 and 200. Without an opening step the
      // plain totals stay.
      row.PointsForStep =
          opening && opening != rows[i] ? step.Points - opening->Points : step.Points;
      data.push_back(std::move(row));
    }
    core::CollectionSetterExtensions::Set(RewardSteps, model, data);
  }

  const std::string factionId = EnumLowerCase(type);
  FactionTypeId.Set(ToString(type));
  Level.Set(faction->Stars());
  LastTitleReached.Set(lastClaimed);
  FactionName.SetLocalizedValue(
      std::optional<std::string>(base::Format(FactionNameKey, factionId)));
  RankName.SetLocalizedValue(
      std::optional<std::string>(base::Format(RankNameKey, EnumLowerCase(title))));
  // Reads RankName back, so RankName must be set before it.
  RankProgressName.SetLocalizedValue(RankProgressNameKey, RankName.Value().value_or(""));
  FactionDescription.SetLocalizedValue(
      std::optional<std::string>(base::Format(FactionDescriptionKey, factionId)));
  // Both numbers are relative to the title's start: reputation 180, base 100 and next step 300
  // read as 80 of 200.
  const int32_t earnedInTitle = faction->Reputation() - base;
  // Without a step of the title the progress reads as complete.
  UserPoints.SetLocalizedValue(UserPointsKey, earnedInTitle,
                               next ? next->Points - base : earnedInTitle);

  std::vector<FactionAchievementData> achievements;
  for (const auto& achievement : faction->Achievements().All()) {
    if (achievement) achievements.push_back({type, achievement->TypeId});
  }
  core::CollectionSetterExtensions::Set(FactionAchievements, model, achievements);

  RankTooltip.Set(FactionTypeInfoTooltipData(type));
  // The tooltip data takes finished texts, so the keys are localised here instead of through
  // SetLocalizedValue.
  DescriptionTooltip.Set(
      DescriptionTooltipData(_localization->Localize(base::Format(FactionNameKey, factionId)),
                             _localization->Localize(base::Format(FullDescriptionKey, factionId))));
}

}  // namespace game
