#pragma once

// The weekly loyalty program's screen: the steps of the current week or of one of the next two
// (read only) with the countdown of the next step to reach, the claim of a step of the current
// week, and the featured-day panel that points at the next featured step with its bonus lines and
// the strip of days counted towards it. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/main_quest/cells/reward_item_view_model.h"

namespace game {

enum class LoyaltyWeek : int32_t { Current = 0, Next = 1, Third = 2 };

using LoyaltyStep = LoyaltyProgramIterationType::Step;
// Claims the step of the current week with the index (from 0).
using ClaimLoyaltyStep = std::function<void(int32_t)>;

struct FeaturedBonusData {
  std::shared_ptr<const LoyaltyProgramIterationType::Step> LoyaltyStep;
  int32_t BonusIndex = 0;
};

class FeaturedBonusViewModel final : public core::RootSimpleViewModel,
                                     public core::ISettableViewModel<FeaturedBonusData> {
 public:
  using Data = FeaturedBonusData;

  core::StringProperty Description;
  core::IntProperty RewardChestId;
  core::IntProperty BonusIndex;

  VIEW_MODEL(FeaturedBonusViewModel, core::RootSimpleViewModel, VM_FIELD(Description),
             VM_FIELD(RewardChestId), VM_FIELD(BonusIndex))

  void Set(const FeaturedBonusData& data) override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

struct LoginDayData {
  bool LoginDone = false;
  bool AllDone = false;
};

class LoginDayViewModel final : public core::RootSimpleViewModel,
                                public core::ISettableViewModel<LoginDayData> {
 public:
  using Data = LoginDayData;

  core::BoolProperty LoginDone;
  core::BoolProperty AllDone;

  VIEW_MODEL(LoginDayViewModel, core::RootSimpleViewModel, VM_FIELD(LoginDone), VM_FIELD(AllDone))

  void Set(const LoginDayData& data) override {
    LoginDone.Set(data.LoginDone);
    AllDone.Set(data.AllDone);
  }
};

class FeaturedDayViewModel final : public core::SimpleViewModel {
 public:
  static constexpr std::string_view FeaturedDayTitleKey =
      "l10n:main-quest-form/loyalty/featured-day/header#label";

  struct IterationStep {
    int32_t IterationId = 0;                  // the iteration type holding the step
    std::shared_ptr<const LoyaltyStep> Step;  // none when no featured step is found
    int32_t DaysToCurrentStep = 0;            // days still to count; 0 or less once reached
  };

  core::IntProperty ChestTypeId;
  core::StringProperty Title;
  core::Collection<FeaturedBonusViewModel> Bonuses;
  core::Collection<LoginDayViewModel> Logins;
  core::BoolProperty RewardAvailable;

  VIEW_MODEL(FeaturedDayViewModel, core::SimpleViewModel, VM_FIELD(ChestTypeId), VM_FIELD(Title),
             VM_FIELD(Bonuses), VM_FIELD(Logins), VM_FIELD(RewardAvailable), VM_COMMAND(Claim))

  // Without a featured step in this week or the next: no chest, title, bonuses or logins, and
  // Claim does nothing.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, ClaimLoyaltyStep claimReward);
  void Claim();

  // The first featured step of this week not claimed, else the next week's first featured step.
  static IterationStep NextFeaturedStep(const IGameplayModelReadonly& model,
                                        const IStaticDataService& statics);
  // The days counted since the last featured step claimed.
  static int32_t DaysSinceFeaturedClaim(const IGameplayModelReadonly& model,
                                        const IStaticDataService& statics);

 private:
  std::string RewardName(int32_t chestTypeId) const;

  std::shared_ptr<const LoyaltyStep> _step;
  ClaimLoyaltyStep _claimReward;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

struct LoyaltyStepData {
  LoyaltyWeek Week = LoyaltyWeek::Current;
  int32_t IterationId = 0;  // the iteration type of the week shown
  std::shared_ptr<const LoyaltyStep> Step;
  ClaimLoyaltyStep ClaimReward;
};

class LoyaltyStepViewModel final
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           LoyaltyStepData> {
 public:
  using Data = LoyaltyStepData;
  enum class State : int32_t { Unavailable = 0, CanClaim = 1, Claimed = 2 };

  static constexpr std::string_view DayDescriptionKey =
      "l10n:main-quest-form/loyalty/rewards/reward-day#label";

  std::shared_ptr<RewardItemViewModel> Reward = std::make_shared<RewardItemViewModel>();
  core::IntProperty StateId;  // a State
  core::BoolProperty Featured;
  core::StringProperty TimeToClaim;
  core::StringProperty Day;

  VIEW_MODEL(LoyaltyStepViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Reward),
             VM_FIELD(StateId), VM_FIELD(Featured), VM_FIELD(TimeToClaim), VM_FIELD(Day),
             VM_COMMAND(Claim))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const LoyaltyStepData& data) override;
  void Claim();

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  struct Reach {
    bool claimed = false;
    bool available = false;
    bool previousReached = false;
  };
  Reach ReachOf(const IGameplayModelReadonly& model) const;
  int32_t DayOf() const;

  LoyaltyStepData _data;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class WeeklyLoyaltyProgramViewModel final : public RootGameplayRefreshableViewModel {
 public:
  static constexpr std::string_view IterationTitleKey =
      "l10n:main-quest-form/loyalty/week?id={0}#label";
  static constexpr int32_t MaxIterationOffset = 2;

  std::shared_ptr<FeaturedDayViewModel> FeaturedDay = std::make_shared<FeaturedDayViewModel>();
  core::StringProperty IterationTitle;
  core::Collection<LoyaltyStepViewModel> Steps;
  core::BoolProperty CanShowPreviousIteration;
  core::BoolProperty CanShowNextIteration;

  VIEW_MODEL(WeeklyLoyaltyProgramViewModel, RootGameplayRefreshableViewModel, VM_FIELD(FeaturedDay),
             VM_FIELD(IterationTitle), VM_FIELD(Steps), VM_FIELD(CanShowPreviousIteration),
             VM_FIELD(CanShowNextIteration), VM_COMMAND(GoToNextIteration),
             VM_COMMAND(GoToPreviousIteration))

  void GoToNextIteration();
  void GoToPreviousIteration();
  // Claims the step of the current week; nothing while a claim runs, on another week, or for a
  // claimed step.
  void ClaimReward(int32_t step);

  // The next week when every step of the current one is claimed, else the current week.
  static LoyaltyWeek WeekToShow(const IGameplayModelReadonly& model,
                                const IStaticDataService& statics);

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  ClaimLoyaltyStep ClaimAction();

  int32_t _offsetFromCurrentIteration = 0;
  bool _processed = false;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
