/*
 * Fetches the junior tops of one period with a command, then reads them back from the gameplay
 * model as one flat list. The two halves are separate: Load reports success through its action and
 * hands over no rows, while GetRatingsItems reads whatever the model holds under the caller's
 * guard.
 */
#include "game/view_models/modules/ratings/rating_loader_top_juniors.h"

#include <utility>

#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"

namespace game {

void RatingLoaderTopJuniors::Load(int64_t /*currrentUserId*/, std::function<void()> onLoaded) {
  _onLoaded = std::make_shared<std::function<void()>>(std::move(onLoaded));
  auto cmd = std::make_shared<GetRatingTopJuniorsCmd>(_period);
  // The command holds the action weakly, so a success that comes after this loader is gone calls
  // nothing.
  cmd->IfOk([weak = std::weak_ptr<std::function<void()>>(_onLoaded)](auto&) {
    if (const auto action = weak.lock(); action && *action) (*action)();
  });
  cmd->Execute();
}

std::vector<RatingItemSettableData> RatingLoaderTopJuniors::GetRatingsItems(
    const core::GuardRef<IGameplayModelReadonly>& guard, const IStaticDataService& /*staticData*/,
    base::DateTime /*curTime*/, int32_t count) const {
  std::vector<RatingItemSettableData> rows;
  const auto* juniors = guard.Model()->Rating().GetTopJuniors(_period);
  if (!juniors) return rows;
  for (const auto& [type, items] : *juniors) {
    if (items.empty()) continue;
    for (const RatingItem& item : items) {
      // The limit spans the activities together: with a count of 5 and tops of 3 and 4 rows, the
      // second top gives its first two.
      if (static_cast<int32_t>(rows.size()) >= count) return rows;
      RatingItemSettableData row;
      row.UserId = item.EntityId;
      row.PointCount = item.Points;
      row.Number = 0;
      row.Prize = InventoryItemTypeId::Empty;
      row.IsNewbie = true;
      row.RatingType = type;
      rows.push_back(row);
    }
    if (static_cast<int32_t>(rows.size()) >= count) break;
  }
  return rows;
}

}  // namespace game
