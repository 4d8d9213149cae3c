#include "game/models/gameplay/modules/raids/user_raids_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserRaidsData);

namespace game {

int32_t OutcomeRaid::CalcHash() const { return core::Hash::Of(Id).With(DefenderId); }

void UserRaidsData::Update(SpUserWrapper& /*user*/, UserRaidsData& other) {
  Outcome = std::move(other.Outcome);
  Report = std::move(other.Report);
}

int32_t UserRaidsData::CalcHash() const { return core::Hash::Of(Outcome); }

}  // namespace game
