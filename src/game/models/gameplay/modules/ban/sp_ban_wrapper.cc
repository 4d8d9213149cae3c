/*
 * Edits the ban record held in the player's shared game data. Set and Update queue OnChanged once
 * the new values are in place.
 */
#include "game/models/gameplay/modules/ban/sp_ban_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

UserGameData& Require(const std::shared_ptr<UserGameData>& data) {
  if (!data) throw base::InvalidOperationException("The user has no game data");
  return *data;
}

}  // namespace

void UserBanData::Update(SpUserWrapper& user, UserBanData& other) {
  Status = other.Status;
  // The text is moved, so the incoming record must not be read for its comment afterwards.
  Comment = std::move(other.Comment);
  if (auto* ban = user.Ban()) ban->OnChanged.Enqueue();
}

std::shared_ptr<UserBanData> SpBanWrapper::Ban() const {
  return _gameData ? _gameData->Ban : nullptr;
}

void SpBanWrapper::SetBan(std::shared_ptr<UserBanData> value) {
  Require(_gameData).Ban = std::move(value);
}

void SpBanWrapper::Set(const std::function<void(UserBanData&)>& change) {
  if (!change) throw base::ArgumentNullException("change");
  UserGameData& data = Require(_gameData);
  if (!data.Ban) data.Ban = std::make_shared<UserBanData>();
  change(*data.Ban);
  // Queued last, so a change that throws queues no event.
  OnChanged.Enqueue();
}

}  // namespace game
