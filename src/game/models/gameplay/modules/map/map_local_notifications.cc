/*
 * Works out when the map's pushes are due and which loyalty reward they announce. The loyalty
 * constructor settles the step, chest type and good once; GetRewardName later turns those stored
 * ids into text through the static data. Absent rows lead to an unset reward or an empty name
 * instead of an exception.
 */
#include "game/models/gameplay/modules/map/map_local_notifications.h"

#include <memory>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

// Text that cannot be resolved becomes an empty string, which GetRewardName passes on as "no
// name".
std::string LoyaltyRewardText(const std::shared_ptr<LocalizedText>& text) {
  return LocalizedText::ToText(text).value_or(std::string());
}

// U+2605 repeated `count` times.
std::string LoyaltyRewardStars(int32_t count) {
  std::string stars;
  for (int32_t i = 0; i < count; ++i) stars += "\u2605";
  return stars;
}

}  // namespace

// Builds the target as if the device's wall time were UTC, then subtracts the device's offset. At
// 22:00 UTC with an offset of +3 hours, 07:10 is first 9 h 10 min away and, corrected, 6 h 10 min.
base::TimeSpan DelayToNextDayLocalTime(const ITimeService& time, int32_t hours, int32_t minutes) {
  const base::DateTime now = time.UtcNow();
  const base::DateTime target = now.Date() + base::TimeSpan::FromDays(1) +
                                base::TimeSpan::FromHours(hours) +
                                base::TimeSpan::FromMinutes(minutes);
  const base::TimeSpan offset =
      base::TimeSpan::FromTicks(base::LocalUtcOffset(base::UtcNowTicks()).count());
  return (target - now) - offset;
}

// Finds the step in one of two ways: a paid program asks its steps which are completed, another
// program counts days. With currentStep it returns as soon as the step is known, leaving the
// reward fields unset.
LoyaltyRewardBaseNotification::LoyaltyRewardBaseNotification(const LoyaltyProgram& program,
                                                             bool currentStep)
    : _programTypeId(program.TypeId) {
  const auto data = Static->Data();
  const auto type = program.Type(*Static);
  std::shared_ptr<LoyaltyProgramReward> reward;
  if (program.TypeId == LoyaltyProgramTypeId::Paid) {
    // The conditional produces a temporary vector that the reference keeps alive, so a missing
    // type or step list reads as an empty one.
    const auto& steps =
        type && type->Steps ? *type->Steps : std::vector<std::shared_ptr<LoyaltyProgramStep>>{};
    int32_t completed = -1;
    // Runs through to the end, so the highest completed index wins even if an earlier step is
    // incomplete.
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] && steps[i]->Completed(program)) completed = static_cast<int32_t>(i);
    }
    if (currentStep) {
      _step = completed < 0 ? 0 : completed;
      return;
    }
    const auto last = static_cast<int32_t>(steps.size()) - 1;
    // With four steps, none completed picks step 0, index 1 completed picks step 2, and index 3
    // completed wraps to step 0 with its NextReward. An empty list stays at -1 and lands in this
    // first case, so the last one can index steps[0].
    if (completed < 0) {
      _step = 0;
      if (!steps.empty() && steps[0]) reward = steps[0]->Reward(program);
    } else if (completed < last) {
      _step = completed + 1;
      if (const auto& next = steps[static_cast<size_t>(_step)]) reward = next->Reward(program);
    } else {
      _step = 0;
      if (steps[0]) reward = steps[0]->NextReward(program);
    }
  } else {
    const int32_t days =
        program.Iteration && program.Iteration->Days ? program.Iteration->Days->Amount : 0;
    if (currentStep) {
      _step = days;
      return;
    }
    auto iteration = type && program.Iteration ? program.Iteration->Type(*type) : nullptr;
    const size_t count = iteration && iteration->Steps ? iteration->Steps->size() : 0;
    // The day count doubles as the zero-based index of the next step: after 3 days of a 7-step
    // iteration it is step 3. At 7 days the list is used up, so step 0 of the following iteration
    // is taken.
    if (days >= 0 && static_cast<size_t>(days) < count) {
      _step = days;
    } else {
      _step = 0;
      const auto weekly = data && data->LoyaltyPrograms
                              ? data->LoyaltyPrograms->One(LoyaltyProgramTypeId::Weekly)
                              : nullptr;
      // The current iteration's NextId is resolved in the weekly program; if either is missing, no
      // reward is set.
      iteration = weekly && iteration ? weekly->Iteration(iteration->NextId) : nullptr;
    }
    if (const auto step = iteration ? iteration->StepAt(_step) : nullptr) reward = step->Reward;
  }
  if (!reward || !reward->FreeChest) return;
  _rewardChestTypeId = reward->FreeChest->ChestTypeId;
  const auto chest =
      data && data->UserRewardChests ? data->UserRewardChests->Find(*_rewardChestTypeId) : nullptr;
  // Only a static chest's first good is recorded; for other chests the item id stays unset and the
  // chest type alone remains.
  if (!chest || !chest->IsStatic || !chest->Packages || chest->Packages->empty()) return;
  const auto& package = chest->Packages->front();
  if (package && package->Items && !package->Items->empty() && package->Items->front())
    _rewardItemTypeId = package->Items->front()->TypeId;
}

// A paid program depends on the recorded good alone, while another program starts from the chest
// and falls back to the good when the chest holds just one.
std::string LoyaltyRewardBaseNotification::GetRewardName() const {
  const auto data = Static->Data();
  if (_programTypeId == LoyaltyProgramTypeId::Paid) {
    if (!_rewardItemTypeId) return std::string();
    const auto good = BankItemTypeIdExtensions::AsType(*_rewardItemTypeId, *Static);
    if (!good) return std::string();
    const auto item = good->InventoryRepresentation(*Static);
    if (!item) return LoyaltyRewardText(good->Name);
    std::string name = LoyaltyRewardText(item->Name);
    if (item->IsBlueprint()) {
      const auto recipe = data && data->Crafting
                              ? data->Crafting->RecipeThatRequires(item->BlueprintInfo->BlueprintId)
                              : nullptr;
      // A blueprint takes its stars from the recipe that requires it, one more than the recipe's
      // level: level 2 shows three stars, and no recipe shows one. A found recipe implies that
      // data is set, so the dereference holds.
      const int32_t level = recipe ? recipe->Level(*data) : 0;
      return base::Format("{0} ({1})", name, LoyaltyRewardStars(level + 1));
    }
    const int32_t level = item->Level(*Static);
    if (level < 1) return name;
    return base::Format("{0} ({1})", name, LoyaltyRewardStars(level));
  }
  if (!_rewardChestTypeId) return std::string();
  const auto chest =
      data && data->UserRewardChests ? data->UserRewardChests->Find(*_rewardChestTypeId) : nullptr;
  if (!chest) return std::string();
  const auto package =
      chest->Packages && !chest->Packages->empty() ? chest->Packages->front() : nullptr;
  // A static chest goes by its own name only when its first package has several items; with one
  // item or none the code below tries the good.
  const bool isChest =
      !chest->IsStatic || (package && package->Items && package->Items->size() > 1);
  if (isChest) return LoyaltyRewardText(chest->Name);
  if (!_rewardItemTypeId) return std::string();
  const auto good = BankItemTypeIdExtensions::AsType(*_rewardItemTypeId, *Static);
  if (!good) return std::string();
  if (const auto item = good->InventoryRepresentation(*Static))
    return LoyaltyRewardText(item->Name);
  // A good without an inventory form is named only if it carries resources data; otherwise the
  // name is empty.
  if (good->ResourcesData) return LoyaltyRewardText(good->Name);
  return std::string();
}

void UserLocationsRefreshNotification::Schedule(const IGameplayModelReadonly& model) {
  const core::Dep<IDynamicLocalSettingsService> local =
      core::PullRequired<IDynamicLocalSettingsService>();
  const auto planned = local->Get<PlannedLocalNotificationSettings>();
  if (planned && planned->PlannedLocalNotifications) {
    // Counted from midnight, not from now, so a push planned earlier the same day still matches.
    // At 15:00 with a 2-hour delay the limit is 02:00, and one finishing at 16:30 blocks a second.
    const base::DateTime due = Time->UtcNow().Date() + Delay();
    for (const PlannedLocalNotification& entry : *planned->PlannedLocalNotifications) {
      if (entry.Id == Id() && entry.FinishTime >= due) return;
    }
  }
  BaseLocalNotification::Schedule(model);
}

}  // namespace game
