#pragma once

// The static data the local server serves, parsed anew at each call, so a test may change it.

#include <memory>

#include "game/models/gameplay/static_data.h"

namespace game::test {

std::shared_ptr<StaticData> ServedStaticData();

}  // namespace game::test
