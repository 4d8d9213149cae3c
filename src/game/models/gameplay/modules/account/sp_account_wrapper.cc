#include "game/models/gameplay/modules/account/sp_account_wrapper.h"

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/undo.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

namespace game {

namespace {

UserAccountData& AccountOf(const std::shared_ptr<UserGameData>& data) {
  if (!data || !data->AccountData) {
    throw base::InvalidOperationException("The player's data has no account part.");
  }
  return *data->AccountData;
}

// The balance to edit; an absent one becomes an empty balance first.
game::Resources& BalanceOf(const std::shared_ptr<UserGameData>& data) {
  auto& balance = AccountOf(data).Resources;
  if (!balance) balance = std::make_shared<game::Resources>();
  return *balance;
}

}  // namespace

UserAccountData& SpAccountWrapper::Data() const { return AccountOf(GameData()); }

game::Resources SpAccountWrapper::Resources() const {
  const auto& balance = Data().Resources;
  return balance ? balance->Clone() : game::Resources();
}

bool SpAccountWrapper::HasEnough(const game::Resources& resources) const {
  return Resources().IsEnough(resources);
}

void SpAccountWrapper::EnsureHasEnough(const game::Resources& resources) const {
  const game::Resources balance = Resources();
  if (balance.IsEnough(resources)) return;
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_NotEnoughResources),
                             "User doesn't have enough resources.Required [ " +
                                 json::ToJsonStr(resources) + " ] but has [ " +
                                 json::ToJsonStr(balance) + " ].");
}

UndoStatePtr<IGameplayModel> SpAccountWrapper::Add(const game::Resources& resources) {
  BalanceOf(GameData()).Add(resources);
  // As Subtract's undo: through the root record, which a merge never replaces.
  auto restore = UndoState::Gameplay<game::Resources>(
      resources, [data = GameData()](IGameplayModel&, const game::Resources& amount) {
        BalanceOf(data).Subtract(amount);
      });
  return UndoState::With(restore, Undo::Enqueue(OnChanged));
}

UndoStatePtr<IGameplayModel> SpAccountWrapper::Subtract(const game::Resources& resources) {
  BalanceOf(GameData()).Subtract(resources);
  // The undo finds the balance through the root record, which is never replaced: a merge may
  // have replaced the balance object since.
  auto restore = UndoState::Gameplay<game::Resources>(
      resources, [data = GameData()](IGameplayModel&, const game::Resources& amount) {
        BalanceOf(data).Add(amount);
      });
  return UndoState::With(restore, Undo::Enqueue(OnChanged));
}

}  // namespace game
