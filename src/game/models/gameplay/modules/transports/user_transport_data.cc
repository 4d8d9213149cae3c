#include "game/models/gameplay/modules/transports/user_transport_data.h"

#include <utility>

#include "game/models/common/updatable.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserTransportData);

namespace game {

void UserTransportData::Update(SpUserWrapper& user, UserTransportData& other) {
  Transports = std::move(other.Transports);
  MountedTransportId = other.MountedTransportId;
  UpdatableExtensions::Update(user, Inventory, std::move(other.Inventory));
}

}  // namespace game
