/*
 * Merges a received account part into the held one and notifies the account's listeners.
 */
#include "game/models/gameplay/modules/account/user_account_data.h"

#include <utility>

#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAccountData);

namespace game {

void UserAccountData::Update(SpUserWrapper& user, UserAccountData& other) {
  // Moves the pointer, so `other` ends up without a balance.
  if (other.Resources) Resources = std::move(other.Resources);
  if (auto* account = user.Account()) account->OnChanged.Enqueue();
}

}  // namespace game
