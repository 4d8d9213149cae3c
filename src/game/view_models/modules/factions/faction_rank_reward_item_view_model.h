#pragma once

// One reputation step on the faction page: its progress, status (claimed, claimable, in
// progress), its first reward item with icon, count and tooltip, and the claim, whose prizes the
// reward popup shows. A tap while the row's claim runs, or on a claimed step, does nothing.
// Main thread.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/reward_chest_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class IGameplayModelReadonly;

enum class RewardStatus : int32_t {
  Claimed = 0,
  CanClaim = 1,
  InProgress = 2,
};

struct FactionRankRewardItemData {
  FactionReputationReward Reward;
  // 0 to 100.
  double Progress = 0;
  int32_t Stars = 0;
  bool IsNewTitle = false;
  // A FactionType.
  int32_t FactionType = 0;
  // The step's points counted from the title's opening step.
  int32_t PointsForStep = 0;
};

class FactionRankRewardItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<IGameplayModelReadonly, FactionRankRewardItemData> {
 public:
  using Data = FactionRankRewardItemData;
  // {0} the step's title in lower case.
  static constexpr const char* RankNameKey = "l10n:factions/factions-achievement?id={0}#label";
  static constexpr const char* PopupTitleKey = "l10n:reward-popup/loyalty/header-text#title";
  static constexpr const char* PopupDescriptionKey =
      "l10n:reward-popup/loyalty/header-description#label";

  std::shared_ptr<InventoryItemViewModel> IconIndex = std::make_shared<InventoryItemViewModel>();
  core::Property<DescriptionTooltipData> Tooltip;
  core::Property<RewardChestTooltipData> RewardChestTooltip;
  core::BoolProperty IsRewardChest;
  core::BoolProperty IsNewTitle;
  core::DoubleProperty MaxProgress{100.0};
  core::DoubleProperty Progress;
  // A RewardStatus.
  core::IntProperty Status;
  core::IntProperty Points;
  core::IntProperty Count;
  core::IntProperty Stars;
  core::IntProperty BankItemTypeId;
  core::IntProperty RewardChestTypeId;
  core::StringProperty RankName;

  VIEW_MODEL(FactionRankRewardItemViewModel, core::RootSimpleViewModel, VM_FIELD(IconIndex),
             VM_FIELD(Tooltip), VM_FIELD(RewardChestTooltip), VM_FIELD(IsRewardChest),
             VM_FIELD(IsNewTitle), VM_FIELD(MaxProgress), VM_FIELD(Progress), VM_FIELD(Status),
             VM_FIELD(Points), VM_FIELD(Count), VM_FIELD(Stars), VM_FIELD(BankItemTypeId),
             VM_FIELD(RewardChestTypeId), VM_FIELD(RankName), VM_COMMAND(ClaimRankReward))

  void Set(const IGameplayModelReadonly& guard, const Data& data) override;
  void ClaimRankReward();

 private:
  // The faction's claimed reputation reaches the step; false for a faction the player lacks.
  bool IsClaimed(const IGameplayModelReadonly& model) const;

  ::game::FactionType _factionType{};
  FactionTitle _title{};
  int32_t _stars = 0;
  int32_t _points = 0;
  bool _claiming = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gameplay =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
