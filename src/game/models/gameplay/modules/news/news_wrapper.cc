/*
 * Keeps the session's news list beside two views of what was read: the local marks here and the
 * unread ids in the player's data. Marking updates both; handing marks to a request empties the
 * local list, a failed request refills it, and a full update makes the remaining marks apply
 * again.
 */
#include "game/models/gameplay/modules/news/news_wrapper.h"

#include <algorithm>
#include <utility>

#include "game/models/gameplay/modules/news/user_news_data.h"

namespace game {

NewsWrapperReadonly::NewsWrapperReadonly(IGameplayModel& model, int64_t userId,
                                         std::shared_ptr<UserGameData> gameData,
                                         const std::optional<NewsData>& newsData)
    : UserGameplayWrapper(model, userId, std::move(gameData)) {
  if (newsData) _news = newsData->News;
}

NewsWrapperReadonly::NewsList NewsWrapperReadonly::GetNews() const {
  NewsList news;
  if (!_news) return news;
  for (const auto& item : *_news) {
    if (item && item->Type == NewsType::News) news.push_back(item);
  }
  return news;
}

std::shared_ptr<NewsDto> NewsWrapperReadonly::GetAnnouncement() const {
  if (!_news || !Time) return nullptr;
  const base::DateTime now = Time->UtcNow();
  std::shared_ptr<NewsDto> best;
  for (const auto& item : *_news) {
    if (!item || item->Type != NewsType::Announcement || !item->Details) continue;
    const auto& from = item->Details->From;
    const auto& to = item->Details->To;
    // Both bounds are inclusive. With now = 10, the windows 5..20, 8..20 and 1..30 are all
    // current; 5..20 wins, ending before the third and starting before the second.
    if (!from || !to || *from > now || now > *to) continue;
    // Strictly earlier only: among equal bounds the first in the list stays.
    if (!best || *to < *best->Details->To ||
        (*to == *best->Details->To && *from < *best->Details->From)) {
      best = item;
    }
  }
  return best;
}

bool NewsWrapperReadonly::IsLocalReaded(int32_t id) const {
  return std::find(_localReaded.begin(), _localReaded.end(), id) != _localReaded.end();
}

bool NewsWrapperReadonly::IsRead(int32_t id) const {
  // Local marks come first, so they count even without the player's news data. Past that data
  // check, an id the server never listed as unread also counts as read.
  if (IsLocalReaded(id)) return true;
  const auto& data = GameData();
  if (!data || !data->NewsData) return false;
  const auto& unread = data->NewsData->UnreadIds;
  return std::find(unread.begin(), unread.end(), id) == unread.end();
}

void NewsWrapper::RemoveFromUnread(int32_t id) {
  const auto& data = GameData();
  if (!data || !data->NewsData) return;
  auto& unread = data->NewsData->UnreadIds;
  unread.erase(std::remove(unread.begin(), unread.end(), id), unread.end());
}

void NewsWrapper::MarkAsRead(int32_t id) {
  if (IsLocalReaded(id)) return;
  _localReaded.push_back(id);
  RemoveFromUnread(id);
  OnChanged.Enqueue();
}

void NewsWrapper::PutChanges(UserChanges& changes) {
  if (_localReaded.empty()) return;
  // From here on only the request's changes hold these ids, which is why UndoPurgeChanges must
  // restore them on failure.
  changes.Put(_localReaded);
  _localReaded.clear();
}

void NewsWrapper::ApplyChanges(FullRefreshReason /*reason*/) {
  for (int32_t id : _localReaded) RemoveFromUnread(id);
}

void NewsWrapper::UndoPurgeChanges(const std::optional<UserChangesDto>& changes,
                                   const std::exception_ptr& /*e*/) {
  if (!changes || !changes->ReadNewsIds) return;
  for (int32_t id : *changes->ReadNewsIds) {
    // An id marked again meanwhile is not doubled: local [3] with failed [3, 5] gives [3, 5].
    if (!IsLocalReaded(id)) _localReaded.push_back(id);
  }
}

}  // namespace game
