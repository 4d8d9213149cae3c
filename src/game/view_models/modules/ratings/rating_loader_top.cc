/*
 * Loads one activity's top for one period and turns the stored result into row records. Load sends
 * two commands, the top list and the player's own ratings, and a shared LoadState counts them down
 * so that onLoaded runs once, after both succeed. GetRatingsItems reads the model afresh on each
 * call: it sorts the taken items by position, adds prizes, record and streak marks, and appends
 * the player's own row when the top does not hold them. Without a stored top it returns no rows.
 */
#include "game/view_models/modules/ratings/rating_loader_top.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_user_ratings_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/view_models/modules/ratings/rating_extensions.h"

namespace game {
namespace {

// Serves both as the age limit of a new record and as the widest gap between two first places of
// one streak.
constexpr double kStreakDays = 7;

// The pointer leads into the dictionary itself and holds only while that entry stays there.
template <class TDictionary, class TKey>
const typename TDictionary::mapped_type* Lookup(const TDictionary& dictionary, const TKey& key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? nullptr : &found->second;
}

struct PlacePrize {
  InventoryItemTypeId type = InventoryItemTypeId::Empty;
  int32_t count = 0;
};

// The first item of the first package of place i's chest; none past the list, for a chest the
// static data lacks and for a chest without items.
PlacePrize PlacePrizeOf(const std::vector<int32_t>* rewards, const StaticData* data, size_t place) {
  if (!rewards || place >= rewards->size() || !data || !data->UserRewardChests) return {};
  const auto chest =
      data->UserRewardChests->Find(static_cast<RewardChestTypeId>((*rewards)[place]));
  if (!chest || !chest->Packages || chest->Packages->empty()) return {};
  const auto& package = chest->Packages->front();
  if (!package || !package->Items || package->Items->empty() || !package->Items->front()) return {};
  const RewardChestItemInfo& item = *package->Items->front();
  return {static_cast<InventoryItemTypeId>(item.TypeId), item.Count};
}

bool IsNewRecord(const RatingsRecords* records, RatingType type, int64_t userId,
                 base::DateTime curTime) {
  if (!records || !records->RecordsByType) return false;
  const auto* byPlace = Lookup(*records->RecordsByType, static_cast<int32_t>(type));
  const RecordInfo* first = byPlace ? Lookup(*byPlace, 1) : nullptr;
  return first && first->UserId == userId && (curTime - first->Date).TotalDays() <= kStreakDays;
}

}  // namespace

// Must be called before Execute, so the handler is in place for an immediate reply. The handler
// holds the state weakly: once a newer Load replaces _load, the old state is gone and a late reply
// does nothing. Locking it also keeps the state alive while onLoaded runs, even if that action
// starts another Load. A command that does not succeed leaves the count above 0, so onLoaded stays
// silent.
void RatingLoaderTop::Run(const std::shared_ptr<LoadState>& load, auto& cmd) {
  cmd.IfOk([weak = std::weak_ptr<LoadState>(load)](auto&) {
    const auto state = weak.lock();
    if (!state || state->commandsInProgress <= 0) return;
    if (--state->commandsInProgress == 0 && state->onLoaded) state->onLoaded();
  });
}

void RatingLoaderTop::Load(int64_t currrentUserId, std::function<void()> onLoaded) {
  // A new load counts its own commands: an earlier one's completions reach its state only.
  _load = std::make_shared<LoadState>();
  _load->onLoaded = std::move(onLoaded);
  auto top = std::make_shared<GetRatingTopCmd>(
      _ratingType, _period, 0, std::numeric_limits<int64_t>::min(), 0, LoadItemsCount);
  auto user = std::make_shared<GetUserRatingsCmd>(currrentUserId);
  Run(_load, *top);
  Run(_load, *user);
  // Both counted before either runs, so a reply from the cache cannot finish the load early.
  _load->commandsInProgress = 2;
  try {
    top->Execute();
  } catch (...) {
    // Zero makes the handler ignore any reply that still arrives for this load. The second command
    // is not sent.
    _load->commandsInProgress = 0;
    throw;
  }
  try {
    user->Execute();
  } catch (...) {
    _load->commandsInProgress = 0;
    throw;
  }
}

// Counts the run of first places that ends at the last stored entry, taking the entries in stored
// order. First places on days 0, 7 and 14 give 2, then 3; on days 0, 7 and 20 the 13-day gap
// resets the count to 0.
int32_t RatingLoaderTop::FirstPlacesInRow(const UserNote* note, RatingType ratingType) {
  if (!note) return 0;
  const auto* places = Lookup(note->RatingPlaces, static_cast<int64_t>(ratingType));
  if (!places || places->empty()) return 0;
  if (places->size() == 1) return places->front().Place == 1 ? 1 : 0;
  int32_t counter = 0;
  for (size_t i = 1; i < places->size(); ++i) {
    const RatingPlace& previous = (*places)[i - 1];
    const RatingPlace& current = (*places)[i];
    if (previous.Place == 1 && current.Place == 1 &&
        (current.Date - previous.Date).TotalDays() <= kStreakDays) {
      // The first matching pair covers two places at once, hence the jump from 0 to 2.
      counter = counter == 0 ? 2 : counter + 1;
    } else {
      counter = 0;
    }
  }
  return counter;
}

std::vector<RatingItemSettableData> RatingLoaderTop::GetRatingsItems(
    const core::GuardRef<IGameplayModelReadonly>& guard, const IStaticDataService& staticData,
    base::DateTime curTime, int32_t count) const {
  std::vector<RatingItemSettableData> rows;
  const IGameplayModelReadonly& model = *guard.Model();
  const RatingWrapperReadonly& rating = model.Rating();
  const RatingTop* top = rating.GetRatingTop(_period, _ratingType);
  if (!top || top->Items.empty()) return rows;

  const RatingsRecords* records = rating.GetRecords();
  const auto data = staticData.Data();
  const std::vector<int32_t>* rewards = nullptr;
  if (data && data->Ratings) {
    if (const auto* list = Lookup(data->Ratings->Rewards, _ratingType)) rewards = list;
  }

  // The inner clamp to 0 matters: a negative count cast straight to size_t would become huge and
  // take the whole list.
  const size_t taken = std::min(top->Items.size(),
                                static_cast<size_t>(std::max(0, std::min(LoadItemsCount, count))));
  std::vector<const RatingItem*> items;
  items.reserve(taken);
  for (size_t i = 0; i < taken; ++i) items.push_back(&top->Items[i]);
  // Items without a position go last, in their stored order: positions none, 1, 0 become 0, 1,
  // none.
  std::stable_sort(items.begin(), items.end(), [](const RatingItem* a, const RatingItem* b) {
    if (!a->Position || !b->Position) return a->Position.has_value() && !b->Position.has_value();
    return *a->Position < *b->Position;
  });

  const auto& notes = model.UserNotes();
  for (size_t i = 0; i < items.size(); ++i) {
    const RatingItem& item = *items[i];
    RatingItemSettableData row;
    // The number comes from the sorted index, not from Position, so the rows count 1, 2, 3 without
    // gaps, and the same index picks the prize.
    row.Number = static_cast<int32_t>(i) + 1;
    const PlacePrize prize = PlacePrizeOf(rewards, data.get(), i);
    row.Prize = prize.type;
    row.PrizeCount = prize.count;
    row.UserId = item.EntityId;
    row.PointCount = item.Points;
    row.IsNewbie = false;
    row.IsNewRecord = i == 0 && IsNewRecord(records, _ratingType, item.EntityId, curTime);
    // A streak is worked out for the first row alone, and only if its item has a position below 3.
    // The other rows keep 0, which shows no streak text.
    if (i == 0 && RatingExtensions::IsWinnerOnPlace(item)) {
      row.TakePlaceCount = FirstPlacesInRow(notes.Get(item.EntityId).get(), _ratingType);
    }
    row.RatingType = _ratingType;
    rows.push_back(row);
  }

  const int64_t userId = model.User().Id();
  // Searches the whole stored top, not just the rows taken, so a player listed further down than
  // `count` gets no extra row.
  const bool listed =
      std::any_of(top->Items.begin(), top->Items.end(),
                  [userId](const RatingItem& item) { return item.EntityId == userId; });
  if (!listed) {
    RatingItemSettableData own;
    own.UserId = userId;
    const UserRatingEntity* entity =
        RatingExtensions::GetRating(rating.GetUserRating(userId, _period), _ratingType);
    own.PointCount = entity ? entity->Points : 0;
    // With no entry the largest int32 stands for "no place"; the row view model shows any number
    // above 1000 as outside the rating.
    own.Number = entity ? entity->Place : std::numeric_limits<int32_t>::max();
    own.Prize = InventoryItemTypeId::Empty;
    own.RatingType = _ratingType;
    rows.push_back(own);
  }
  return rows;
}

}  // namespace game
