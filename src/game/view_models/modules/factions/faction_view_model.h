#pragma once

// The faction page of the factions form, shared by its three faction tabs and switched by Set: the
// faction's name and description, its rank title with stars, the reputation progress within the
// title, the title's reward steps with the step that opens the next title, and the faction's
// achievements. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/factions/faction_achievement_view_model.h"
#include "game/view_models/modules/factions/faction_rank_reward_item_view_model.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_data.h"

namespace game {

class ISpFactionWrapperReadonly;

class FactionViewModel final : public GameplayRefreshableViewModel {
 public:
  // {0} in every key: the faction type's or the title's name in lower case.
  static constexpr const char* FactionNameKey = "l10n:faction/faction-name?id={0}#label";
  static constexpr const char* RankNameKey = "l10n:factions/factions-achievement?id={0}#label";
  // {0} the rank's text.
  static constexpr const char* RankProgressNameKey =
      "l10n:factions-form/faction-info/statistics-rank#label";
  static constexpr const char* FactionDescriptionKey =
      "l10n:faction/faction-description?id={0}#label";
  static constexpr const char* FullDescriptionKey =
      "l10n:faction/faction-tooltip-description?id={0}#label";
  // {0} the reputation earned in the title, {1} the points the next title asks for.
  static constexpr const char* UserPointsKey =
      "l10n:factions-form/faction-info/progress/points-progress#label";

  static constexpr int32_t MinWizardTitle = 1;
  static constexpr int32_t MaxWizardTitle = 10;
  static constexpr int32_t MinDefenderTitle = 101;
  static constexpr int32_t MaxDefenderTitle = 110;

  core::Collection<FactionAchievementViewModel> FactionAchievements;
  core::Collection<FactionRankRewardItemViewModel> RewardSteps;
  core::Property<FactionTypeInfoTooltipData> RankTooltip;
  core::Property<DescriptionTooltipData> DescriptionTooltip;
  core::BoolProperty LastTitleReached;
  core::IntProperty Level;
  core::StringProperty FactionTypeId;
  core::StringProperty FactionName;
  core::StringProperty RankName;
  core::StringProperty RankProgressName;
  core::StringProperty FactionDescription;
  core::StringProperty UserPoints;

  VIEW_MODEL(FactionViewModel, GameplayRefreshableViewModel, VM_FIELD(FactionAchievements),
             VM_FIELD(RewardSteps), VM_FIELD(RankTooltip), VM_FIELD(DescriptionTooltip),
             VM_FIELD(LastTitleReached), VM_FIELD(Level), VM_FIELD(FactionTypeId),
             VM_FIELD(FactionName), VM_FIELD(RankName), VM_FIELD(RankProgressName),
             VM_FIELD(FactionDescription), VM_FIELD(UserPoints), VM_COMMAND(ShowNotes))

  FactionViewModel() = default;

  // Shows the faction from the next refresh on, following its events.
  void Set(FactionType factionType);
  // Opens the faction's notes window; nothing while no faction is set.
  void ShowNotes();

  // The faction a title belongs to, by the title ranges.
  static FactionType FactionOfTitle(FactionTitle title) noexcept;
  // The step that opens the title after `title` within its faction; null after the faction's last
  // title or without such a step.
  static std::shared_ptr<const FactionReputationReward> NextTitleOpening(
      const std::vector<std::shared_ptr<FactionReputationReward>>& steps, FactionTitle title);
  // The progress (0 to 100) of the row at `index` among `rows` at `earned` reputation, with
  // `reached` the last step reached (null for none).
  static double RowProgress(const std::vector<std::shared_ptr<const FactionReputationReward>>& rows,
                            size_t index, int32_t earned,
                            const std::shared_ptr<const FactionReputationReward>& reached);

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The faction of the player, or null (logged once per enabling).
  std::shared_ptr<const ISpFactionWrapperReadonly> FindFaction(const IGameplayModelReadonly& model);

  // 0 while none is set.
  int32_t _factionType = 0;
  bool _warnedMissing = false;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
