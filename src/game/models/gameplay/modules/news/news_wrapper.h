#pragma once

// The news of the session and which of them the player has read, a part of the player's model.
// An item marked read here leaves the player's unread ids at once and waits in LocalReaded until
// the player's model hands it to the next request's changes (read news ids); a failed request
// gives the ids back. Used under the gameplay model's edit guard.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

class NewsWrapperReadonly : public UserGameplayWrapper {
 public:
  using NewsList = std::vector<std::shared_ptr<NewsDto>>;

  // The news or the read marks changed. Handlers subscribe through the read-only face, hence
  // mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"NewsWrapper.OnChanged"};

  // The list of the sign-in reply; none when the reply had no news.
  const std::optional<NewsList>& News() const noexcept { return _news; }
  // The ids marked read on this device and not yet handed to a request, in marking order.
  const std::vector<int32_t>& LocalReaded() const noexcept { return _localReaded; }

  // The items of type News, in list order.
  NewsList GetNews() const;
  // The announcement shown now (by the time service's UTC time): of those whose From and To are
  // both present with From <= now <= To, the one ending first, then the one starting first, then
  // the first in the list. None without one or without a time service.
  std::shared_ptr<NewsDto> GetAnnouncement() const;
  // Marked here; otherwise, with the player's news part, not among its unread ids; otherwise false.
  bool IsRead(int32_t id) const;

 protected:
  NewsWrapperReadonly(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData,
                      const std::optional<NewsData>& newsData);

  bool IsLocalReaded(int32_t id) const;

  std::optional<NewsList> _news;
  std::vector<int32_t> _localReaded;
};

class NewsWrapper : public NewsWrapperReadonly {
 public:
  NewsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData,
              const std::optional<NewsData>& newsData)
      : NewsWrapperReadonly(model, userId, std::move(gameData), newsData) {}

  // Marks the id read: into LocalReaded, out of the player's unread ids, OnChanged queued. An id
  // already marked changes nothing.
  void MarkAsRead(int32_t id);

  // The pending-changes calls of the player's model; virtual so that tests can watch them.
  //
  // Puts LocalReaded as the read news ids into the request's changes and empties it.
  virtual void PutChanges(UserChanges& changes);
  // The server's answers to sent changes: nothing to do for news.
  virtual void ChangesSent(const UserChangesDto& /*request*/,
                           const std::optional<UserChangesResponseDto>& /*response*/) {}
  // After a full update: the ids of LocalReaded are taken out of the new unread ids again.
  virtual void ApplyChanges(FullRefreshReason reason);
  // The request that carried `changes` failed: its read news ids are marked here again, so the
  // next request sends them.
  virtual void UndoPurgeChanges(const std::optional<UserChangesDto>& changes,
                                const std::exception_ptr& e);

 private:
  void RemoveFromUnread(int32_t id);
};

}  // namespace game
