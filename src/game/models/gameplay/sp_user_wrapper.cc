/*
 * Builds the player's model without the sign-in services and answers simple questions from its
 * data record, where a missing record gives zero or no action.
 */
#include "game/models/gameplay/sp_user_wrapper.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

// The base is initialized before the members, so it gets its own share of `data` before the move
// empties that parameter; from there on the code must use _data.
SpUserWrapper::SpUserWrapper(IGameplayModel& model, int64_t userId,
                             std::shared_ptr<UserGameData> data, bool buildModules,
                             base::DateTime sessionStartTime)
    : UserWrapper(model, userId, data),
      _data(std::move(data)),
      _sessionStartTime(sessionStartTime) {
  if (!buildModules) return;
  // Only these three modules are built here, so the other module accessors still return nullptr.
  _transactions = Add(std::make_shared<SpTransactionsWrapper>(model, userId, _data));
  _dailyQuests = Add(std::make_shared<DailyQuestsWrapper>(model, userId, _data));
  _reports = Add(std::make_shared<ReportsWrapper>(model, userId, _data));
}

int64_t SpUserWrapper::Revision() const { return _data ? _data->Revision : 0; }

void SpUserWrapper::UpdateLastActivityTime() {
  if (_data && _data->CommonData) _data->CommonData->LastActivityTime = _data->NormalizationTime;
}

int32_t SpUserWrapper::CalcHash() const { return _data ? _data->CalcHash() : 0; }

}  // namespace game
