/*
 * Copies and hashes the common player record and supplies its one timed event. That event does not
 * come from the record's own fields: GetNextEvent reads the current normalization time and the
 * bound from the user's normalization module.
 */
#include "game/models/gameplay/user_common_data.h"

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserCommonData);

namespace game {

void UserCommonData::Update(SpUserWrapper& /*user*/, UserCommonData& other) {
  // Plain copies that leave `other` unchanged; an empty optional in it clears the held value.
  RegistrationTime = other.RegistrationTime;
  LastActivityTime = other.LastActivityTime;
  LastSignInTime = other.LastSignInTime;
  LastSignInTimePrev = other.LastSignInTimePrev;
  AppRateId = other.AppRateId;
  AppRateShownTime = other.AppRateShownTime;
  ClientInfo = other.ClientInfo;
}

int32_t UserCommonData::CalcHash() const {
  return core::Hash::Of(RegistrationTime)
      .With(LastActivityTime)
      .With(LastSignInTime)
      .With(LastSignInTimePrev)
      .With(AppRateId)
      .With(AppRateShownTime)
      .With(ClientInfo);
}

std::unique_ptr<INEvent<IGameplayModel>> UserCommonData::GetNextEvent(IGameplayModel& model,
                                                                      base::DateTime time) {
  const SpUserNormalizationWrapper* normalization = model.User().Normalization();
  if (!normalization) {
    throw base::InvalidOperationException("The player's model has no normalization module.");
  }
  const base::DateTime bound = normalization->StatsNormalizationBoundTime();
  // With normalization at 10:00 and the bound at 10:30, a `time` of 10:30 or later gives an event
  // at 10:30, and 10:29 gives null. Once normalization stands at 10:30 the first test fails, so
  // the same bound is not returned again.
  if (normalization->Time() < bound && bound <= time) return std::make_unique<NEventEmpty>(bound);
  return nullptr;
}

}  // namespace game
