#include "game/models/gameplay/user_common_data.h"

#include "core/models/guards/hash.h"

namespace game {

void UserCommonData::Update(SpUserWrapper& /*user*/, UserCommonData& other) {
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

}  // namespace game
