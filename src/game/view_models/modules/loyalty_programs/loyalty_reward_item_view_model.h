#pragma once

// The paid loyalty program's reward cells and its information panel. A cell shows a day's reward
// chest as the chest or as one of its goods, reports a click to the panel and takes its day's
// free reward; the panel shows one day (its rewards, the claim and the time to the next day), one
// selected cell, or the completed program, and takes the shown day's reward. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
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
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/effect_item_view_model.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

enum class LoyaltyRewardType : int32_t {
  ChestReward = 0,
  BankItemReward = 1,
  EffectReward = 2,
  Resource = 3,
};

enum class RewardInfoState : int32_t {
  RewardDayInfo = 0,
  ItemInfo = 1,
  LoyaltyCompleted = 2,
};

class IRewardInfo;

struct LoyaltyRewardData {
  int32_t RewardChestTypeId = 0;
  int32_t LoyaltyDay = 0;  // the step, from 0
  // The chest's good the cell shows when it does not show the chest.
  std::optional<RewardChestItemInfo> ItemInfo;
  bool IsUsual = false;  // the free reward
  // The panel the cell reports to; none for the panel's own cells.
  std::weak_ptr<IRewardInfo> RewardInfo;
};

class ILoyaltyRewardItem {
 public:
  virtual ~ILoyaltyRewardItem() = default;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
  virtual const LoyaltyRewardData& RewardData() const = 0;
};

class IRewardInfo {
 public:
  virtual ~IRewardInfo() = default;
  // Nothing while the panel is disabled.
  virtual void ShowDayRewardInfo(int32_t loyaltyDay) = 0;
  virtual void ShowDayRewardInfo(const core::GuardRef<IGameplayModelReadonly>& guard,
                                 int32_t loyaltyDay) = 0;
  virtual void ShowItemInfo(const std::shared_ptr<ILoyaltyRewardItem>& rewardItem) = 0;
};

class LoyaltyRewardItemViewModel final
    : public core::RootSimpleViewModel,
      public ILoyaltyRewardItem,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           LoyaltyRewardData> {
 public:
  static constexpr std::string_view BlueprintChestKey =
      "l10n:main-quest-form/loyalty/info-panel/static-blueprints-rewards#label";
  static constexpr std::string_view ItemsChestKey =
      "l10n:main-quest-form/loyalty/info-panel/static-items-rewards#label";

  core::BoolProperty IsSelected;
  core::BoolProperty CanClaimeUsual;
  core::BoolProperty UsualClaimed;
  core::BoolProperty IsUsual;
  core::IntProperty RewardType;  // a LoyaltyRewardType
  core::IntProperty RewardCount;
  core::IntProperty ChestTypeId;
  core::StringProperty TimeToClaim;
  core::StringProperty Name;
  core::StringProperty Description;
  core::StringProperty ShortDescription;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  std::shared_ptr<InventoryItemParamsViewModel> ItemParameters =
      std::make_shared<InventoryItemParamsViewModel>();
  std::shared_ptr<inventory::EffectItemViewModel> EffectType =
      std::make_shared<inventory::EffectItemViewModel>();

  VIEW_MODEL(LoyaltyRewardItemViewModel, core::RootSimpleViewModel, VM_FIELD(IsSelected),
             VM_FIELD(CanClaimeUsual), VM_FIELD(UsualClaimed), VM_FIELD(IsUsual),
             VM_FIELD(RewardType), VM_FIELD(RewardCount), VM_FIELD(ChestTypeId),
             VM_FIELD(TimeToClaim), VM_FIELD(Name), VM_FIELD(Description),
             VM_FIELD(ShortDescription), VM_FIELD(ItemTypeId), VM_FIELD(ItemParameters),
             VM_FIELD(EffectType), VM_COMMAND(OnClick), VM_COMMAND(ClaimUsualReward))

  // A chest type the static data lacks shows an empty chest cell (type 0, no texts) with one
  // warning.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const LoyaltyRewardData& data) override;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  const LoyaltyRewardData& RewardData() const override { return _data; }

  // Selects the cell and shows it in its panel.
  void OnClick();
  // Takes the cell's day; taps are ignored while the take runs.
  void ClaimUsualReward();
  void UpdateTimeToClaim(std::string text) { TimeToClaim.Set(std::move(text)); }

 protected:
  void OnDisabled() override { IsSelected.Set(false); }

 private:
  void ShowChest(const RewardChestType& chest);
  void ShowGood(const RewardChestItemInfo& item);
  void ShowClaimState(const IGameplayModelReadonly& model);

  LoyaltyRewardData _data;
  bool _claiming = false;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

class LoyaltyProgramRewardInfo final : public RootGameplayRefreshableViewModel, public IRewardInfo {
 public:
  static constexpr std::string_view HeaderPremiumKey =
      "l10n:main-quest-form/loyalty/info-panel/day-premium#title";
  static constexpr std::string_view HeaderUsualKey =
      "l10n:main-quest-form/loyalty/info-panel/day-usual#title";
  static constexpr std::string_view LoyaltyCompletedKey =
      "l10n:main-activity-form/loyalty/info-panel/completed-header#title";

  // The cell last shown; held weakly, as a refresh of its row may drop it.
  std::weak_ptr<ILoyaltyRewardItem> SelectedReward;
  std::shared_ptr<LoyaltyRewardItemViewModel> UsualReward =
      std::make_shared<LoyaltyRewardItemViewModel>();
  core::Collection<LoyaltyRewardItemViewModel> PremiumRewards;
  std::shared_ptr<LoyaltyRewardItemViewModel> SelectedRewardItem =
      std::make_shared<LoyaltyRewardItemViewModel>();
  core::BoolProperty CanClaimeReward;
  core::BoolProperty ShowPremiumInClaime;
  core::BoolProperty AllStepsCompleted;
  core::StringProperty Header;
  core::IntProperty InfoState;  // a RewardInfoState
  core::StringProperty TimeToClaim;

  VIEW_MODEL(LoyaltyProgramRewardInfo, RootGameplayRefreshableViewModel, VM_FIELD(UsualReward),
             VM_FIELD(PremiumRewards), VM_FIELD(SelectedRewardItem), VM_FIELD(CanClaimeReward),
             VM_FIELD(ShowPremiumInClaime), VM_FIELD(AllStepsCompleted), VM_FIELD(Header),
             VM_FIELD(InfoState), VM_FIELD(TimeToClaim), VM_COMMAND(ClaimReward))

  void ShowDayRewardInfo(int32_t loyaltyDay) override;
  void ShowDayRewardInfo(const core::GuardRef<IGameplayModelReadonly>& guard,
                         int32_t loyaltyDay) override;
  void ShowItemInfo(const std::shared_ptr<ILoyaltyRewardItem>& rewardItem) override;

  // Takes the shown day; taps are ignored while the take runs.
  void ClaimReward();

  // The time from the player's normalization time to its next midnight, in two parts; empty when
  // negative.
  static std::string TimeToNextDay(const IGameplayModelReadonly& model,
                                   core::ILocalization& localization);

 protected:
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void ShowDayRewards(const core::GuardRef<IGameplayModelReadonly>& guard, int32_t loyaltyDay);

  int32_t _shownDay = 0;
  bool _completed = false;
  bool _claiming = false;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

// Takes the paid program's step `day` when it is not taken yet (under a read guard taken here);
// `onOk` runs after the take succeeded, `onFinished` once it has ended either way. False when
// nothing was sent.
bool TakePaidLoyaltyStep(core::IGuardService<IGameplayModelReadonly>& guards, int32_t day,
                         std::function<void()> onOk, std::function<void()> onFinished);

}  // namespace game
