#pragma once

// The card-based daily challenges: a strip of the player's first three old daily cards, each
// with its state (to activate, openable, opened), the time until it becomes available, its
// opening reward and one row per challenge. A card opens through the server; one tap sends one
// command until it finishes. Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

struct Challenge;
struct DailyChallengeCard;

struct ChallengeDailyTaskItemData {
  std::string Name;
  int32_t Count = 0;
  bool IsCompleted = false;
};

// One challenge of a card.
class ChallengeDailyTaskItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<ChallengeDailyTaskItemData> {
 public:
  using SettableData = ChallengeDailyTaskItemData;

  // The challenge's points.
  core::IntProperty Count;
  core::StringProperty Name;
  core::BoolProperty IsCompleted;

  VIEW_MODEL(ChallengeDailyTaskItemViewModel, core::RootSimpleViewModel, VM_FIELD(Count),
             VM_FIELD(Name), VM_FIELD(IsCompleted))

  void Set(const SettableData& data) override;
};

// One card: its number in the strip and its predecessor's are fixed at construction.
class ChallengeDailytemViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // {0} the count, {1} the creature's name.
  static constexpr const char* KillTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/info#label";
  // {0} the count, {1} the chest's name.
  static constexpr const char* LootTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/loot-info#label";
  // {0} the count, {1} the item's name.
  static constexpr const char* CollectTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/collect-info#label";
  // {0} the card's number.
  static constexpr const char* TitleKey = "l10n:main-form/challenge-chests/daily-card/name#title";
  // {0} the previous card's number.
  static constexpr const char* OpenTextKey =
      "l10n:main-form/challenge-chests/daily-card/open-prev#label";

  core::StringProperty Title;
  core::BoolProperty NeedActivate;
  core::BoolProperty CanOpen;
  core::BoolProperty IsOpened;
  core::StringProperty OpenTimer;
  core::StringProperty OpenText;
  core::IntProperty CrystalCount;
  core::IntProperty PointsCount;
  core::IntProperty OpenPointsCount;
  core::Collection<ChallengeDailyTaskItemViewModel> Tasks;

  VIEW_MODEL(ChallengeDailytemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Title),
             VM_FIELD(NeedActivate), VM_FIELD(CanOpen), VM_FIELD(IsOpened), VM_FIELD(OpenTimer),
             VM_FIELD(OpenText), VM_FIELD(CrystalCount), VM_FIELD(PointsCount),
             VM_FIELD(OpenPointsCount), VM_FIELD(Tasks), VM_COMMAND(Open))

  ChallengeDailytemViewModel(int32_t index, int32_t prevIndex)
      : _index(index), _prevIndex(prevIndex) {}

  // Fills the card of `cardId` under the caller's read guard; a card the model no longer holds
  // shows nothing and stops its timer.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, int32_t cardId);
  // Asks the server to open the card; a tap while the request runs does nothing.
  void Open();

  // The task text of a kill, collect or loot goal; empty for another goal.
  static std::string GetTaskName(const Challenge& challenge, core::ILocalization& localization,
                                 const IStaticDataService& staticData);
  // Not opened; the first card ever or the card before it in the ring opened; and no time, or a
  // time already past by `now`.
  static bool IsOpenable(core::GuardRef<IGameplayModelReadonly> guard,
                         const DailyChallengeCard& card, base::DateTime now);

 protected:
  void OnDisabled() override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The time left until the card is available, as text; empty when none is left.
  std::string TimerText(const DailyChallengeCard& card) const;
  // Writes OpenTimer and keeps the tick on while it is not empty.
  void RefreshTimer(core::GuardRef<IGameplayModelReadonly> guard, const DailyChallengeCard& card);
  std::shared_ptr<DailyChallengeCard> FindCard(core::GuardRef<IGameplayModelReadonly> guard) const;

  const int32_t _index;
  const int32_t _prevIndex;
  int32_t _id = 0;
  bool _opening = false;
  bool _ticking = false;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

// The strip of the three cards, filled at every change of the player's challenges.
class ChallengeDailyViewModel final : public RootGameplayRefreshableViewModel {
 public:
  std::shared_ptr<ChallengeDailytemViewModel> Item1 =
      std::make_shared<ChallengeDailytemViewModel>(1, 3);
  std::shared_ptr<ChallengeDailytemViewModel> Item2 =
      std::make_shared<ChallengeDailytemViewModel>(2, 1);
  std::shared_ptr<ChallengeDailytemViewModel> Item3 =
      std::make_shared<ChallengeDailytemViewModel>(3, 2);
  // Item1, Item2 and Item3, in this order.
  const std::array<std::shared_ptr<ChallengeDailytemViewModel>, 3> Items{Item1, Item2, Item3};

  VIEW_MODEL(ChallengeDailyViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Item1),
             VM_FIELD(Item2), VM_FIELD(Item3))

  ChallengeDailyViewModel() = default;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
