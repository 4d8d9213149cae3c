#pragma once

// One user as logic shared with the server's rules sees it: the id, the typed id and the data
// record. Its one concrete form is the signed-in player's SpUserWrapper.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/shared_game_data.h"

namespace game {

class ISharedModel;
struct UserGameData;

class IUserWrapperReadonly {
 public:
  virtual ~IUserWrapperReadonly() = default;

  virtual int64_t Id() const = 0;
  virtual game::EntityId EntityId() const = 0;
};

class UserWrapper : public GameplayWrapper<ISharedModel>, public virtual IUserWrapperReadonly {
 public:
  int64_t Id() const override { return _id; }
  game::EntityId EntityId() const override { return _entityId; }

  // The record as shared logic sees it; InvalidOperationException for a user built without one.
  ISharedGameData& GameData() const;

 protected:
  // `gameData` may be absent (a stand-in of the user).
  UserWrapper(ISharedModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData);

 private:
  const int64_t _id;
  const game::EntityId _entityId;
  std::unique_ptr<ISharedGameData> _gameData;
};

}  // namespace game
