/*
 * Brings a bench's two local pushes in line with its current order. It keeps no state, so callers
 * run it after they have changed or restored the order. Both pushes are built from the bench type
 * and product and get the same delay.
 */
#include "game/models/gameplay/modules/crafting/commands/bench_crafting_notifications.h"

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

void PlanBenchCraftingNotifications(const IGameplayModelReadonly& model,
                                    const CraftingWrapperReadonly& crafting,
                                    const SceneObject& bench) {
  const auto benchType = static_cast<int32_t>(bench.TypeId);
  const std::shared_ptr<CraftingOrder> order = crafting.Order(bench);
  if (!order || order->IsFinished()) {
    // No recipe is looked up on this path, so -1 takes the product's place, as it does below when
    // the recipe is not found.
    std::make_shared<CraftingFinishedLocalNotification>(benchType, -1)->Cancel();
    std::make_shared<CraftingFinishedReminderLocalNotification>(benchType, -1)->Cancel();
    return;
  }
  const core::Dep<IStaticDataService> statics = core::Pull<IStaticDataService>();
  const std::shared_ptr<const StaticData> data = statics ? statics->Data() : nullptr;
  // Each link may be absent; the pushes are then still scheduled, only without a product.
  const auto recipe = data && bench.BuildingInfo && bench.BuildingInfo->BenchInfo
                          ? bench.BuildingInfo->BenchInfo->Recipe(*data)
                          : nullptr;
  const int32_t product = recipe ? recipe->ProductId : -1;
  const double seconds = crafting.CraftingSeconds(*order);
  // With 60 seconds per iteration, 20 processed and 2 pending, this is 60 - 20 + 2 * 60 = 160
  // seconds, passed as 160000 milliseconds.
  const base::TimeSpan remaining = CheckedMilliseconds(
      (seconds - order->ProcessedSeconds + crafting.PendingIterationsCount(bench) * seconds) * 1000,
      "seconds");
  auto finished = std::make_shared<CraftingFinishedLocalNotification>(benchType, product);
  finished->Delta(remaining);
  finished->Schedule(model);
  auto reminder = std::make_shared<CraftingFinishedReminderLocalNotification>(benchType, product);
  // The same delay as the finish push; the hour between them is not added here.
  reminder->Delta(remaining);
  reminder->Schedule(model);
}

}  // namespace game
