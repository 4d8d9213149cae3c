#pragma once

// Lookups of blueprint ids through the current static data's crafting section.

#include <memory>

#include "game/models/gameplay/ids/crafting/blueprint_id.h"

namespace game {

class IStaticDataService;
struct Blueprint;

// The row of the id, or null (also without a crafting section).
std::shared_ptr<const Blueprint> AsType(BlueprintId id, const IStaticDataService& service);

}  // namespace game
