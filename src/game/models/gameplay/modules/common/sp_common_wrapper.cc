/*
 * Serves the getters from the common part through Data(), so an absent record or part surfaces as
 * one exception.
 */
#include "game/models/gameplay/modules/common/sp_common_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/user_common_data.h"

namespace game {

// Const covers the wrapper only: the reference is mutable, and edits through it change the shared
// record.
UserCommonData& SpCommonWrapper::Data() const {
  if (!GameData() || !GameData()->CommonData) {
    throw base::InvalidOperationException("The player's data has no common part.");
  }
  return *GameData()->CommonData;
}

base::DateTime SpCommonWrapper::LastSignInTime() const { return Data().LastSignInTime; }

std::optional<base::DateTime> SpCommonWrapper::LastSignInTimePrev() const {
  return Data().LastSignInTimePrev;
}

const std::optional<game::ClientInfo>& SpCommonWrapper::ClientInfo() const {
  return Data().ClientInfo;
}

}  // namespace game
