#pragma once

// The common part of the signed-in player's data: the sign-in times and the client description.

#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"
#include "game/models/login/client_info.h"

namespace game {

struct UserCommonData;

class ISpCommonWrapperReadonly {
 public:
  virtual ~ISpCommonWrapperReadonly() = default;

  // The time of this sign-in.
  virtual base::DateTime LastSignInTime() const = 0;
  // The time of the sign-in before it, or none.
  virtual std::optional<base::DateTime> LastSignInTimePrev() const = 0;
  // The client description sent at sign-in, or none.
  virtual const std::optional<game::ClientInfo>& ClientInfo() const = 0;
};

class SpCommonWrapper final : public UserGameplayWrapper, public virtual ISpCommonWrapperReadonly {
 public:
  // The player's model does not hand this wrapper the user id: UserId() is 0.
  SpCommonWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, /*userId=*/0, std::move(gameData)) {}

  // The record's common part; InvalidOperationException when the record or the part is absent.
  UserCommonData& Data() const;

  base::DateTime LastSignInTime() const override;
  std::optional<base::DateTime> LastSignInTimePrev() const override;
  const std::optional<game::ClientInfo>& ClientInfo() const override;
};

}  // namespace game
