#pragma once

// The pieces of a challenge cell: the reward badge (challenge points, or crystals without points),
// the required-item rows of the build and craft cells, and BaseChallengeItemViewModel, the base of
// every challenge cell. A cell knows only its challenge's player-side id and reads the challenge
// from the model at each refresh; it refreshes when that challenge alone changes. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace logging {
class ILog;
}

namespace game {

struct Challenge;

struct ChallengeRewardItemData {
  bool CrystalReward = false;
  int32_t Count = 0;
};

class ChallengeRewardItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<ChallengeRewardItemData> {
 public:
  using SettableData = ChallengeRewardItemData;

  core::BoolProperty CrystalReward;
  core::IntProperty Count;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(ChallengeRewardItemViewModel, core::RootSimpleViewModel, VM_FIELD(CrystalReward),
             VM_FIELD(Count), VM_FIELD(Tooltip))

  // The record's values, with the crystal tooltip for crystals and the challenge points' tooltip
  // otherwise. Static data without the crystals good shows an empty tooltip, with a warning.
  void Set(const SettableData& data) override;

 private:
  std::shared_ptr<core::ILocalization> _localization =
      core::PullRequired<core::ILocalization>().Get();
  std::shared_ptr<IStaticDataService> _static = core::PullRequired<IStaticDataService>().Get();
};

// One required item of a build or craft challenge.
struct ChallengeTaskItemData {
  InventoryItemTypeId ItemTypeId{};
  int32_t CurrentCount = 0;
  int32_t NeedCount = 0;
  DescriptionTooltipData TooltipData;
  bool Completed = false;
};

// The members both task rows show; Set copies the record, the item type into IconIndex.
class ChallengeTaskItemViewModel : public core::RootSimpleViewModel,
                                   public core::ISettableViewModel<ChallengeTaskItemData> {
 public:
  using SettableData = ChallengeTaskItemData;

  core::IntProperty IconIndex;
  core::IntProperty CurrentCount;
  core::IntProperty NeedCount;
  core::BoolProperty Completed;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(ChallengeTaskItemViewModel, core::RootSimpleViewModel, VM_FIELD(IconIndex),
             VM_FIELD(CurrentCount), VM_FIELD(NeedCount), VM_FIELD(Completed), VM_FIELD(Tooltip))

  void Set(const SettableData& data) override;
};

class ChallengeBuildTaskItemViewModel final : public ChallengeTaskItemViewModel {
 public:
  VIEW_MODEL(ChallengeBuildTaskItemViewModel, ChallengeTaskItemViewModel)
};

class ChallengeCraftTaskItemViewModel final : public ChallengeTaskItemViewModel {
 public:
  VIEW_MODEL(ChallengeCraftTaskItemViewModel, ChallengeTaskItemViewModel)
};

// The item tooltip of the cells: the item type, its name as header and its description as the
// one line; empty texts for a type the static data lacks.
DescriptionTooltipData ChallengeItemTooltip(InventoryItemTypeId typeId,
                                            const IStaticDataService& statics,
                                            core::ILocalization& localization);

class BaseChallengeItemViewModel
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, int32_t> {
 public:
  core::StringProperty Title;
  core::BoolProperty IsEnabled{true};
  core::BoolProperty IsCompleted;
  core::BoolProperty CanReroll;
  core::StringProperty ProgressText;
  core::DoubleProperty ProgressCurrent;
  core::DoubleProperty ProgressMax;
  std::shared_ptr<ChallengeRewardItemViewModel> Reward =
      std::make_shared<ChallengeRewardItemViewModel>();

  VIEW_MODEL(BaseChallengeItemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Title),
             VM_FIELD(IsEnabled), VM_FIELD(IsCompleted), VM_FIELD(CanReroll),
             VM_FIELD(ProgressText), VM_FIELD(ProgressCurrent), VM_FIELD(ProgressMax),
             VM_FIELD(Reward), VM_COMMAND(OnReroll), VM_COMMAND(OnTakeReward))

  // Shows the challenge of the player-side id and refreshes at once.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const int32_t& id) override;

  // The reroll button: one RerollChallengeCmd, taps ignored until it finishes.
  void OnReroll();
  // The claim button: one GetChallengeRewardCmd, taps ignored until it finishes.
  void OnTakeReward();

  int32_t Id() const noexcept { return _id; }
  bool Processed() const noexcept { return _processed; }

 protected:
  BaseChallengeItemViewModel() = default;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Fills the subclass's members; false disables the cell.
  virtual bool RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                                const Challenge& challenge) = 0;

  // The refresh errors' log of every challenge cell.
  static logging::ILog& Log();

  std::shared_ptr<IStaticDataService> Static = core::PullRequired<IStaticDataService>().Get();
  std::shared_ptr<core::ILocalization> Localization =
      core::PullRequired<core::ILocalization>().Get();

 private:
  void RefreshReward(const Challenge& challenge);
  // Sends the cell's command for its challenge; a tap while one runs does nothing.
  template <class TCmd>
  void RunOnce();

  int32_t _id = 0;
  bool _processed = false;  // a reroll or claim of this cell is under way
};

}  // namespace game
