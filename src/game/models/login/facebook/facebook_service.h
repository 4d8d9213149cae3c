#pragma once

// The Facebook account service as sign-in uses it: the player's social data of the sign-in
// reply. Optional for its callers until it is registered.

#include "game/models/login/authenticate_dto.h"

namespace game {

class IFacebookService {
 public:
  virtual ~IFacebookService() = default;

  // Updates the Facebook account from the data on the main thread. Any thread.
  virtual void UpdateFacebookSocialData(const UserSocialData& data) = 0;
};

}  // namespace game
