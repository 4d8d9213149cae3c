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
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"
#include "game/view_models/modules/main_activity/main_activity_form_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

std::vector<std::shared_ptr<Challenge>> AllChallenges(const IGameplayModelReadonly& model) {
  const ISpChallengesWrapperReadonly* challenges =
      model.HasUser() ? model.User().Challenges() : nullptr;
  return challenges ? challenges->All() : std::vector<std::shared_ptr<Challenge>>();
}

bool IsCraftGoal(const Challenge& challenge) { return challenge.Craft && challenge.Craft->Goal; }

}  // namespace

std::vector<int32_t> SortedChallengeIds(const std::vector<const Challenge*>& challenges,
                                        const IStaticDataService& statics, bool visitBeforeKill) {
  struct Keyed {
    int32_t id;
    bool completed;
    bool visit;
    bool crystals;
    double ratio;
    std::optional<int32_t> points;
  };
  const auto data = statics.Data();
  const StaticChallengesData* types = data && data->Challenges ? &*data->Challenges : nullptr;
  std::vector<Keyed> keyed;
  keyed.reserve(challenges.size());
  for (const Challenge* challenge : challenges) {
    const auto type = types ? types->Find(challenge->TypeId) : nullptr;
    const auto progress = ChallengeExtension::Progress(*challenge);
    const double ratio =
        progress && progress->second > 0 ? progress->first / progress->second : 0.0;
    keyed.push_back({challenge->Id, challenge->TryIsCompleted().value_or(false),
                     visitBeforeKill && challenge->IsVisit(),
                     type && type->Reward.Crystals.has_value(), ratio,
                     type ? type->Reward.ChallengePoints : std::nullopt});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.completed != b.completed) return a.completed;
    if (a.visit != b.visit) return a.visit;
    if (a.crystals != b.crystals) return a.crystals;
    if (a.ratio != b.ratio) return a.ratio > b.ratio;
    if (a.points.has_value() != b.points.has_value()) return a.points.has_value();
    return a.points.has_value() && *a.points > *b.points;
  });
  std::vector<int32_t> ids;
  ids.reserve(keyed.size());
  for (const Keyed& entry : keyed) ids.push_back(entry.id);
  return ids;
}

double SecondsToNextUtcMidnight(base::DateTime now) {
  return ((now.Date() + base::TimeSpan::FromDays(1)) - now).TotalSeconds();
}

CraftTabDataProvider::CraftTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                                           core::ILocalization& localization)
    : _tabData(NewChallengeTabData(std::move(tabClick), localization, HeaderKey)),
      _description(localization.Localize(DescriptionKey)) {}

bool CraftTabDataProvider::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  return RefreshRewardBadge(_tabData, AnyRewardWaiting(*guard.Model(), [](const Challenge& c) {
                              return IsCraftGoal(c);
                            }));
}

bool ChallengeCraftItemViewModel::RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                                                   const Challenge& challenge) {
  (void)guard;
  try {
    if (!IsCraftGoal(challenge)) throw std::invalid_argument("not a craft challenge");
    const CraftChallengeGoal& goal = *challenge.Craft->Goal;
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
    result.Completed = challenge.TryIsCompleted().value_or(false);
    ResultItem->Set(result);
    std::vector<ChallengeTaskItemData> tasks;
    for (const auto& item : goal.Items) {
      if (!item) throw std::invalid_argument("a craft goal with an empty item");
      ChallengeTaskItemData task;
      task.ItemTypeId = item->TypeId;
      task.CurrentCount = item->CompletedCount;
      task.NeedCount = item->RequiredCount;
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
  std::optional<InventoryItemTypeId> first;
  {
    auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpChallengesWrapperReadonly* challenges =
        model.HasUser() ? model.User().Challenges() : nullptr;
    const auto challenge = challenges ? challenges->One(Id()) : nullptr;
    if (challenge && IsCraftGoal(*challenge) && !challenge->Craft->Goal->Items.empty() &&
        challenge->Craft->Goal->Items.front()) {
      first = challenge->Craft->Goal->Items.front()->TypeId;
    }
  }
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

void ChallengeCraftViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* challenges = model.HasUser() ? model.User().Challenges() : nullptr) {
    subscriber.Enable(challenges->OnChanged);
  }
}

void ChallengeCraftViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto all = AllChallenges(*guard.Model());
  std::vector<const Challenge*> listed;
  for (const auto& challenge : all) {
    if (challenge && IsCraftGoal(*challenge) && !challenge->IsRewardTaken) {
      listed.push_back(challenge.get());
    }
  }
  const std::vector<int32_t> ids = SortedChallengeIds(listed, *_static);
  core::CollectionSetterExtensions::Set(Items, guard, ids);
  Empty.Set(ids.empty());
  if (ids.empty()) NextUpdateIn.Set(SecondsToNextUtcMidnight(_time->UtcNow()));
}

}  // namespace game
