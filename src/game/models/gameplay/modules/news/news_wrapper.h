#pragma once

// The news and which of them the player has read, a part of the player's model. The player's
// model hands it the pending-changes calls of every request (read news ids travel with the next
// request). The news part carries no read ids yet, so those calls have nothing to do; they are
// virtual so that tests can watch them.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

class NewsWrapper : public UserGameplayWrapper {
 public:
  NewsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData,
              const std::optional<NewsData>& /*newsData*/)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // Puts the locally read news ids into the request's changes.
  virtual void PutChanges(UserChanges& /*changes*/) {}
  // The server's answers to sent changes: nothing to do for news.
  virtual void ChangesSent(const UserChangesDto& /*request*/,
                           const std::optional<UserChangesResponseDto>& /*response*/) {}
  // After a full update: the locally read ids are taken out of the new unread ids again.
  virtual void ApplyChanges(FullRefreshReason /*reason*/) {}
  // The request that carried `changes` failed: its read ids become pending again.
  virtual void UndoPurgeChanges(const std::optional<UserChangesDto>& /*changes*/,
                                const std::exception_ptr& /*e*/) {}
};

}  // namespace game
