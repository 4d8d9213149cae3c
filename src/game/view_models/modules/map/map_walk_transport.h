#pragma once

// The transport that goes along when the hero walks off the map cell it stands at, as the map's
// travel times count it.

#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

struct Transport;

// The first active transport; without one, while the hero stands outside a location other than
// the home sector, the first transport parked at that location; null when the hero walks alone.
const Transport* WalkingTransport(const ISpUserWrapperReadonly& user);

}  // namespace game
