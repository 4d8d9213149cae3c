/*
 * Shows the weekly loyalty program as a card for the next featured reward and a page of day cells
 * for the current week or a later one. Steps carry a day counted from 1, while claims use an index
 * from 0, so the code converts with day - 1 wherever the two meet. The cells and the card do not
 * claim by themselves: they call back into the program's view model, which sends one command at a
 * time. That view model keeps an offset from the current week; paging, enabling and a successful
 * claim change it, and a refresh rebuilds the page from it.
 */
#include "game/view_models/modules/loyalty_programs/weekly_loyalty_program_view_model.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/modules/loyalty_programs/loyalty_reward_item_view_model.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& WeeklyLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("WeeklyLoyaltyProgramViewModel");
  return log;
}

// The player's weekly program with its current week and their static rows; parts missing are
// null.
struct WeeklyProgram {
  // The type is looked up by its id and not through the player's program, so it can be present
  // when the player has no program. The week needs both the type and the current iteration, so a
  // set week implies that all the other parts are set.
  WeeklyProgram(const IGameplayModelReadonly& model, const IStaticDataService& statics) {
    const SpLoyaltyProgramsWrapper* programs =
        model.HasUser() ? model.User().LoyaltyPrograms() : nullptr;
    program = programs ? programs->One(LoyaltyProgramTypeId::Weekly) : nullptr;
    iteration = program ? program->Iteration : nullptr;
    type = AsType(LoyaltyProgramTypeId::Weekly, statics);
    week = type && iteration ? type->Iteration(iteration->Id) : nullptr;
  }

  // The day count of the current iteration, against which a step's day is compared: a step of day
  // n is reached once this is at least n.
  int32_t Counted() const { return iteration && iteration->Days ? iteration->Days->Amount : 0; }
  bool IsClaimed(int32_t index) const { return iteration && iteration->IsClaimed(index); }
  static int32_t StepCount(const LoyaltyProgramIterationType* of) {
    return of && of->Steps ? static_cast<int32_t>(of->Steps->size()) : 0;
  }

  std::shared_ptr<LoyaltyProgram> program;
  std::shared_ptr<LoyaltyProgramIteration> iteration;
  std::shared_ptr<const LoyaltyProgramType> type;
  std::shared_ptr<const LoyaltyProgramIterationType> week;  // of the current iteration
};

// The step's day, from 1. A step without Days gives 0, which turns into index -1 where callers
// subtract 1.
int32_t DayOfStep(const LoyaltyStep& step) { return step.Days ? step.Days->Amount : 0; }

// The first featured step of the week; null when it has none.
std::shared_ptr<const LoyaltyStep> FirstFeatured(const LoyaltyProgramIterationType* week) {
  if (!week || !week->Steps) return nullptr;
  for (const auto& step : *week->Steps) {
    if (step && step->Featured) return step;
  }
  return nullptr;
}

// The last index of `claimed`, in its order, whose step of `week` is featured.
std::optional<int32_t> LastFeaturedClaim(const LoyaltyProgramIteration& iteration,
                                         const LoyaltyProgramIterationType* week) {
  std::optional<int32_t> last;
  if (!iteration.Claimed || !week) return last;
  for (const int32_t index : *iteration.Claimed) {
    const auto step = week->StepAt(index);
    if (step && step->Featured) last = index;
  }
  return last;
}

// The views point at string literals, so they stay valid after the return. An offset outside the
// named weeks gives an empty view.
std::string_view WeekName(int32_t offset) {
  switch (static_cast<LoyaltyWeek>(offset)) {
    case LoyaltyWeek::Current:
      return "Current";
    case LoyaltyWeek::Next:
      return "Next";
    case LoyaltyWeek::Third:
      return "Third";
  }
  return {};
}

}  // namespace

void FeaturedBonusViewModel::Set(const FeaturedBonusData& data) {
  BonusIndex.Set(data.BonusIndex);
  const auto& step = data.LoyaltyStep;
  const auto& lines = step ? step->FeaturedLines : std::nullopt;
  // A negative index becomes a huge unsigned value, so the one bound check below rejects it too
  // and the description stays empty.
  const auto index = static_cast<size_t>(data.BonusIndex);
  const auto key =
      lines && index < lines->size() ? LocalizedText::ToText((*lines)[index].get()) : std::nullopt;
  Description.Set(key ? _localization->Localize(*key) : std::string());
  const auto& chest = step && step->Reward ? step->Reward->FreeChest : nullptr;
  RewardChestId.Set(chest ? static_cast<int32_t>(chest->ChestTypeId) : 0);
}

// Looks for the first featured step of the current week that is not claimed, then falls back to
// the first featured step of the following week. DaysToCurrentStep is how many more counted days
// the step needs.
FeaturedDayViewModel::IterationStep FeaturedDayViewModel::NextFeaturedStep(
    const IGameplayModelReadonly& model, const IStaticDataService& statics) {
  const WeeklyProgram weekly(model, statics);
  IterationStep found;
  if (!weekly.week) return found;
  const int32_t counted = weekly.Counted();
  if (weekly.week->Steps) {
    for (const auto& step : *weekly.week->Steps) {
      if (!step || !step->Featured || weekly.IsClaimed(DayOfStep(*step) - 1)) continue;
      found.IterationId = weekly.week->Id;
      found.Step = step;
      // Zero or less means the step is already reached: day 3 with 5 days counted gives -2, and
      // Set then shows the reward as available.
      found.DaysToCurrentStep = DayOfStep(*step) - counted;
      return found;
    }
  }
  // The rest of the current week comes before the next week's days. With 7 steps, 5 days counted
  // and a featured day 3 next week, the distance is 2 + 3 = 5.
  const int32_t daysLeft = WeeklyProgram::StepCount(weekly.week.get()) - counted;
  // The type needs no check here, because a set week was read from it.
  const auto next = weekly.type->Iteration(weekly.week->NextId);
  if (!next) return found;
  found.IterationId = next->Id;
  // The next week may have no featured step; Step is then null and Set clears the card.
  found.Step = FirstFeatured(next.get());
  found.DaysToCurrentStep = daysLeft + (found.Step ? DayOfStep(*found.Step) : 0);
  return found;
}

// Counts the days since the last featured claim, which are the filled part of the card's login
// marks. It looks in the current week first and in the most recent previous iteration after that.
int32_t FeaturedDayViewModel::DaysSinceFeaturedClaim(const IGameplayModelReadonly& model,
                                                     const IStaticDataService& statics) {
  const WeeklyProgram weekly(model, statics);
  if (!weekly.iteration) return 0;
  const int32_t counted = weekly.Counted();
  if (const auto last = LastFeaturedClaim(*weekly.iteration, weekly.week.get())) {
    // The claimed index is one less than its day, hence the extra 1. With index 2 claimed (day 3)
    // and 5 days counted, the result is 5 - 2 - 1 = 2.
    return counted - *last - 1;
  }
  // The program is set here, since the iteration was read from it.
  const auto& previous = weekly.program->PreviousIterations;
  if (!previous || previous->empty() || !previous->back()) return counted;
  const LoyaltyProgramIteration& before = *previous->back();
  // The earlier iteration has its own static week, and its claimed indexes must be matched against
  // that week's steps, not the current one's.
  const auto beforeWeek = weekly.type ? weekly.type->Iteration(before.Id) : nullptr;
  const int32_t beforeCounted = before.Days ? before.Days->Amount : 0;
  return counted + beforeCounted - LastFeaturedClaim(before, beforeWeek.get()).value_or(0) - 1;
}

// A static chest with a single good is named after the good; a chest that is not static, or one
// with several goods in its first package, goes by its own name. An unknown chest or an empty
// static one gives an empty string.
std::string FeaturedDayViewModel::RewardName(int32_t chestTypeId) const {
  const auto chest = FindRewardChest(chestTypeId, *_static);
  if (!chest) return std::string();
  const auto text = [this](const std::shared_ptr<LocalizedText>& name) {
    const auto key = LocalizedText::ToText(name.get());
    return key ? _localization->Localize(*key) : std::string();
  };
  const RewardChestPackageInfo* package =
      chest->Packages && !chest->Packages->empty() ? chest->Packages->front().get() : nullptr;
  const size_t items = package && package->Items ? package->Items->size() : 0;
  if (!chest->IsStatic || items > 1) return text(chest->Name);
  if (items == 0 || !package->Items->front()) return std::string();
  const auto good = BankItemTypeIdExtensions::AsType(package->Items->front()->TypeId, *_static);
  if (!good) return std::string();
  // An inventory good takes the name of the item it represents, a resource good its own name; a
  // good with neither kind of data gets no name.
  if (good->InventoryData) {
    const auto item = good->InventoryRepresentation(*_static);
    return item ? text(item->Name) : std::string();
  }
  return good->ResourcesData ? text(good->Name) : std::string();
}

void FeaturedDayViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                               ClaimLoyaltyStep claimReward) {
  _claimReward = std::move(claimReward);
  const IGameplayModelReadonly& model = *guard.Model();
  const IterationStep next = NextFeaturedStep(model, *_static);
  _step = next.Step;
  // With no step to show, each output is reset, so nothing of a step shown earlier remains on the
  // card.
  if (!_step) {
    ChestTypeId.Set(0);
    Title.Set(std::string());
    core::CollectionSetterExtensions::Set(Bonuses, std::vector<FeaturedBonusData>{});
    core::CollectionSetterExtensions::Set(Logins, std::vector<LoginDayData>{});
    RewardAvailable.Set(false);
    return;
  }
  const auto& chest = _step->Reward ? _step->Reward->FreeChest : nullptr;
  const int32_t chestId = chest ? static_cast<int32_t>(chest->ChestTypeId) : 0;
  ChestTypeId.Set(chestId);
  const int32_t done = DaysSinceFeaturedClaim(model, *_static);
  // The length of the row is the days passed since the last featured claim plus those still to
  // come. With 2 passed and 2 to come there are 4 marks, 2 of them done. Two counted days later it
  // is 4 and 0: still 4 marks, all done, and the reward becomes available.
  const int32_t needed = done + next.DaysToCurrentStep;
  Title.Set(
      _localization->LocalizeFormat(FeaturedDayTitleKey, RewardName(chestId), DayOfStep(*_step)));
  std::vector<LoginDayData> logins;
  // The sum can be negative when the step was reached long ago; unclamped, the cast would ask for
  // an enormous reservation. The loop below simply does not run in that case.
  logins.reserve(static_cast<size_t>(std::max(needed, 0)));
  for (int32_t i = 0; i < needed; ++i) logins.push_back({i < done, done >= needed});
  core::CollectionSetterExtensions::Set(Logins, logins);
  RewardAvailable.Set(done >= needed);
  std::vector<FeaturedBonusData> bonuses;
  const size_t lines = _step->FeaturedLines ? _step->FeaturedLines->size() : 0;
  // The bonuses share the step and differ by index, from which each one finds its own line.
  for (size_t i = 0; i < lines; ++i) bonuses.push_back({_step, static_cast<int32_t>(i)});
  core::CollectionSetterExtensions::Set(Bonuses, bonuses);
}

void FeaturedDayViewModel::Claim() {
  // Does nothing before a step has been set; the callback takes the index from 0, so day 7 is sent
  // as 6.
  if (_claimReward && _step) _claimReward(DayOfStep(*_step) - 1);
}

void LoyaltyStepViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& /*guard*/,
                               const LoyaltyStepData& data) {
  // Only stores the data; the properties are filled in Refresh, which reads the model afresh.
  _data = data;
  MarkAsDirty();
}

int32_t LoyaltyStepViewModel::DayOf() const { return _data.Step ? DayOfStep(*_data.Step) : 0; }

// Works out how the cell's day stands against the counted days. Only steps of the current week can
// be claimed or available; a later week's step can at most be the next one in line.
LoyaltyStepViewModel::Reach LoyaltyStepViewModel::ReachOf(
    const IGameplayModelReadonly& model) const {
  const WeeklyProgram weekly(model, *_static);
  const int32_t n = DayOf();
  const int32_t counted = weekly.Counted();
  const bool current = _data.Week == LoyaltyWeek::Current;
  Reach reach;
  reach.claimed = current && weekly.IsClaimed(n - 1);
  reach.available = current && !reach.claimed && counted >= n;
  // True when the day before this one is reached, so that the next midnight matters to the cell.
  // Day 1 of the current week has no day before it. Day 1 of the next week qualifies once the
  // current week is fully counted, for example 7 days of 7.
  reach.previousReached = (current && (n == 1 || counted >= n - 1)) ||
                          (_data.Week == LoyaltyWeek::Next && n == 1 &&
                           counted == WeeklyProgram::StepCount(weekly.week.get()));
  return reach;
}

void LoyaltyStepViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const WeeklyProgram weekly(model, *_static);
  const int32_t n = DayOf();
  // The step is looked up again by the cell's own iteration, which for a later page is not the
  // player's current one.
  const auto week = weekly.type ? weekly.type->Iteration(_data.IterationId) : nullptr;
  const auto step = week ? week->StepAt(n - 1) : nullptr;
  const auto& chest = step && step->Reward ? step->Reward->FreeChest : nullptr;
  Reward->Set(chest ? static_cast<int32_t>(chest->ChestTypeId) : 0);
  const Reach reach = ReachOf(model);
  if (reach.claimed) {
    StateId.Set(static_cast<int32_t>(State::Claimed));
    TimeToClaim.Set(std::string());
  } else if (!reach.available && reach.previousReached) {
    // The next day in line is the only state with a countdown, and so the only one that subscribes
    // to the normalized updates that keep the text moving.
    StateId.Set(static_cast<int32_t>(State::Unavailable));
    TimeToClaim.Set(LoyaltyProgramRewardInfo::TimeToNextDay(model, *_localization));
    Subscriber.EnableOnNormalized(guard);
  } else {
    // Reached here either when the day can be claimed or when an earlier day is still ahead;
    // neither shows a time.
    StateId.Set(static_cast<int32_t>(reach.available ? State::CanClaim : State::Unavailable));
    TimeToClaim.Set(std::string());
  }
  Day.Set(_localization->LocalizeFormat(DayDescriptionKey, n));
  Featured.Set(_data.Step && _data.Step->Featured);
}

void LoyaltyStepViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const Reach reach = ReachOf(*guard.Model());
  // Same condition as the countdown branch of Refresh, negated. Refresh does not unsubscribe in
  // its other branches, so the subscription ends here, on the first update that finds the cell no
  // longer waiting.
  if (reach.available || reach.claimed || !reach.previousReached) {
    Subscriber.DisableOnNormalized();
    return;
  }
  TimeToClaim.Set(LoyaltyProgramRewardInfo::TimeToNextDay(*guard.Model(), *_localization));
}

void LoyaltyStepViewModel::Claim() {
  if (_data.ClaimReward) _data.ClaimReward(DayOf() - 1);
}

// Moves on to the next week when the current one has as many claims as steps, for example 7 of 7.
// With no static week it stays on the current one.
LoyaltyWeek WeeklyLoyaltyProgramViewModel::WeekToShow(const IGameplayModelReadonly& model,
                                                      const IStaticDataService& statics) {
  const WeeklyProgram weekly(model, statics);
  const auto claimed = weekly.iteration && weekly.iteration->Claimed
                           ? static_cast<int32_t>(weekly.iteration->Claimed->size())
                           : 0;
  return weekly.week && claimed == WeeklyProgram::StepCount(weekly.week.get())
             ? LoyaltyWeek::Next
             : LoyaltyWeek::Current;
}

void WeeklyLoyaltyProgramViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  const auto guard = _guards->ReadOrUseCurrent();
  // The week is chosen anew at each enabling, so a page the player had moved to earlier is not
  // kept.
  _offsetFromCurrentIteration = static_cast<int32_t>(WeekToShow(*guard.Model(), *_static));
}

void WeeklyLoyaltyProgramViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                              core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Without a user there are no programs to listen to, and the view model subscribes to nothing
  // here.
  if (!model.HasUser()) return;
  if (const auto* programs = model.User().LoyaltyPrograms()) {
    subscriber.Enable(programs->OnChanged);
  }
}

ClaimLoyaltyStep WeeklyLoyaltyProgramViewModel::ClaimAction() {
  // The callback is stored in the card and the cells, which this view model owns; a strong pointer
  // would form a cycle and keep all of them alive. Once the view model is gone, the call does
  // nothing.
  return [weak = WeakFrom(this)](int32_t step) {
    if (const auto self = weak.lock()) self->ClaimReward(step);
  };
}

void WeeklyLoyaltyProgramViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const int32_t offset = _offsetFromCurrentIteration;
  // The week's name is part of the localization key, so the key is formatted first and the
  // finished key is localized.
  IterationTitle.Set(_localization->Localize(base::Format(
      base::RuntimeFormat(IterationTitleKey), LowerCase(std::string(WeekName(offset))))));
  // The card ignores the offset: it follows the player's current week whichever page is open.
  FeaturedDay->Set(guard, ClaimAction());
  const WeeklyProgram weekly(*guard.Model(), *_static);
  std::shared_ptr<const LoyaltyProgramIterationType> week = weekly.week;
  // Later weeks are reached by following NextId once per step of the offset. A broken chain leaves
  // the week null, which ends the loop and leads to the warning and an empty page.
  for (int32_t i = 0; i < offset && week; ++i) week = weekly.type->Iteration(week->NextId);
  std::vector<LoyaltyStepData> rows;
  if (week && week->Steps) {
    for (const auto& step : *week->Steps) {
      if (step) rows.push_back({static_cast<LoyaltyWeek>(offset), week->Id, step, ClaimAction()});
    }
  } else {
    WeeklyLog().Warn("The weekly loyalty program's week " + std::to_string(offset) +
                     " is not in the static data.");
  }
  core::CollectionSetterExtensions::Set(Steps, guard, rows);
  CanShowNextIteration.Set(week && offset < MaxIterationOffset);
  CanShowPreviousIteration.Set(offset > 0);
}

void WeeklyLoyaltyProgramViewModel::GoToNextIteration() {
  // Steps forward from 0 or 1 only, so the offset ends at 2.
  if (_offsetFromCurrentIteration > 1) return;
  ++_offsetFromCurrentIteration;
  MarkAsDirty();
}

void WeeklyLoyaltyProgramViewModel::GoToPreviousIteration() {
  if (_offsetFromCurrentIteration <= 0) return;
  --_offsetFromCurrentIteration;
  MarkAsDirty();
}

void WeeklyLoyaltyProgramViewModel::ClaimReward(int32_t step) {
  // The index counts in the current iteration, so a claim is accepted only while the current week
  // is on the page, and only one runs at a time.
  if (_processed || _offsetFromCurrentIteration != 0) return;
  {
    const auto guard = _guards->ReadOrUseCurrent();
    // The read guard taken for this check ends with the block and is not held while the command
    // executes.
    if (WeeklyProgram(*guard.Model(), *_static).IsClaimed(step)) return;
  }
  // Set before Execute, because a command that finished inside the call would clear the flag first
  // and a later assignment would then block further claims.
  _processed = true;
  auto cmd = std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, step);
  const auto weak = WeakFrom(this);
  cmd->IfOk([weak] {
       const auto self = weak.lock();
       // The claim may end after the view model is destroyed or disabled. A disabled one needs no
       // update, as enabling picks the week again.
       if (!self || !self->Enabled()) return;
       const auto guard = self->_guards->ReadOrUseCurrent();
       // Claiming the last open step of the week moves the page on to the next week.
       self->_offsetFromCurrentIteration =
           static_cast<int32_t>(WeekToShow(*guard.Model(), *self->_static));
       self->MarkAsDirty();
     })
      .IfFinished([weak] {
        // Runs on success and failure alike, and also when disabled, so that claims are possible
        // again.
        if (const auto self = weak.lock()) self->_processed = false;
      });
  try {
    cmd->Execute();
  } catch (...) {
    // An exception from Execute may mean the finish callback does not run, so the flag is cleared
    // here before the exception goes on to the caller.
    _processed = false;
    throw;
  }
}

}  // namespace game
