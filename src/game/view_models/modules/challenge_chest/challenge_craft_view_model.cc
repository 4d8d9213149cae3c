/*
 * Turns the player's craft challenges into a tab badge, a list filter and cells, all resting on
 * one test: a challenge counts as craft when it has a craft part with a goal. A cell's refresh
 * works on the challenge handed to it and reports bad data as a logged false, so a malformed goal
 * costs one cell and not the whole list. The button handler runs outside a refresh, so it looks
 * the challenge up again by id under a guard of its own.
 */
#include "game/view_models/modules/challenge_chest/challenge_craft_view_model.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/navigation/view_manager_extensions.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"
#include "logging/log_manager.h"

namespace game {
namespace {

bool IsCraftGoal(const Challenge& challenge) { return challenge.Craft && challenge.Craft->Goal; }

}  // namespace

CraftTabDataProvider::CraftTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                                           core::ILocalization& localization)
    : _tabData(NewChallengeTabData(std::move(tabClick), localization, HeaderKey)),
      _description(localization.Localize(DescriptionKey)) {}

bool CraftTabDataProvider::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  return RefreshRewardBadge(_tabData, AnyRewardWaiting(*guard.Model(), [](const Challenge& c) {
                              return IsCraftGoal(c);
                            }));
}

// The checks throw and the catch turns each throw into false, so the failure cases share one exit
// and one log line. Members set before a throw keep their new values.
bool ChallengeCraftItemViewModel::RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                                                   const Challenge& challenge) {
  (void)guard;
  try {
    if (!IsCraftGoal(challenge)) throw std::invalid_argument("not a craft challenge");
    const CraftChallengeGoal& goal = *challenge.Craft->Goal;
    // The first item stands for the whole goal here and in CanCraftWithoutBench and Build, so a
    // goal without one can't be shown.
    if (goal.Items.empty() || !goal.Items.front()) {
      throw std::invalid_argument("a craft goal without items");
    }
    const auto [done, required] = ChallengeExtension::Progress(goal);
    ProgressCurrent.Set(done);
    ProgressMax.Set(required);
    ProgressText.Set(Localization->LocalizeFormat(TaskProgressKey, done, required));
    Title.Set(ChallengeExtension::LocalizedName(challenge, *Static, *Localization));
    const InventoryItemTypeId first = goal.Items.front()->TypeId;
    ChallengeTaskItemData result;
    result.ItemTypeId = first;
    result.TooltipData = ChallengeItemTooltip(first, *Static, *Localization);
    // An unknown completion counts as not completed. The result's two counts are not filled and
    // stay 0.
    result.Completed = challenge.TryIsCompleted().value_or(false);
    ResultItem->Set(result);
    // Rows are gathered first and set in one go: if the second of three items is null, the throw
    // comes before the set and Tasks keeps its former rows.
    std::vector<ChallengeTaskItemData> tasks;
    for (const auto& item : goal.Items) {
      if (!item) throw std::invalid_argument("a craft goal with an empty item");
      ChallengeTaskItemData task;
      task.ItemTypeId = item->TypeId;
      task.CurrentCount = item->CompletedCount;
      task.NeedCount = item->RequiredCount;
      // Reaching the count is enough: 3 of 3 is completed, 2 of 3 is not.
      task.Completed = item->CompletedCount >= item->RequiredCount;
      task.TooltipData = ChallengeItemTooltip(item->TypeId, *Static, *Localization);
      tasks.push_back(std::move(task));
    }
    core::CollectionSetterExtensions::Set(Tasks, tasks);
    CanBuild.Set(CanCraftWithoutBench(challenge));
    ShowResultItem.Set(false);
    return true;
  } catch (const std::exception&) {
    Log().Error("Can't refresh craft challenge", std::current_exception());
    return false;
  }
}

// Answers for the goal's first item alone, and the first recipe making it decides: if that one
// needs a bench the answer is false, even when a later recipe for the same product needs none.
// Missing data or no matching recipe also gives false.
bool ChallengeCraftItemViewModel::CanCraftWithoutBench(const Challenge& challenge) const {
  if (!NewDailyChallengesOn(*_serverSettings) || !IsCraftGoal(challenge)) return false;
  const auto& items = challenge.Craft->Goal->Items;
  if (items.empty() || !items.front()) return false;
  const auto data = Static->Data();
  if (!data || !data->Crafting || !data->Crafting->Recipes) return false;
  const int32_t product = static_cast<int32_t>(items.front()->TypeId);
  for (const auto& recipe : *data->Crafting->Recipes) {
    if (recipe && recipe->ProductId == product) return !recipe->Bench.has_value();
  }
  return false;
}

void ChallengeCraftItemViewModel::Build() {
  // Copied out by value, so nothing points into the model once the block below ends its guard; the
  // navigation then runs without it.
  std::optional<InventoryItemTypeId> first;
  {
    auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpChallengesWrapperReadonly* challenges = PlayerChallenges(model);
    const auto challenge = challenges ? challenges->One(Id()) : nullptr;
    if (challenge && IsCraftGoal(*challenge) && !challenge->Craft->Goal->Items.empty() &&
        challenge->Craft->Goal->Items.front()) {
      first = challenge->Craft->Goal->Items.front()->TypeId;
    }
  }
  // Leaves before anything is closed, so the player stays on the current screen.
  if (!first) {
    Log().Warn(base::Format("Craft challenge {0} is gone; its button does nothing.", Id()));
    return;
  }
  core::CloseAll(*_forms);
  core::CloseAll(*_popups);
  if (_tooltips->Current()) _tooltips->Close();
  std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab,
                                               static_cast<int32_t>(*first))
      ->Open();
}

// A completed challenge stays listed until its reward is taken, since its cell holds the claim
// button.
bool ChallengeCraftViewModel::Lists(const Challenge& challenge) const {
  return IsCraftGoal(challenge) && !challenge.IsRewardTaken;
}

}  // namespace game
