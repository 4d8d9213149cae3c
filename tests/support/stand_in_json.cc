#include "support/stand_in_json.h"

#include <optional>
#include <string>
#include <string_view>

#include "apps/local_server/scene_records.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"

namespace local_server::test {

std::string WorldJson(const World& world) { return json::ToJsonStr(world); }

std::optional<World> ReadWorld(std::string_view text) { return json::FromJsonStr<World>(text); }

std::string SceneJson(const Scene& scene) { return json::ToJsonStr(scene); }

std::string SceneObjectJson(const SceneObject& object) { return json::ToJsonStr(object); }

std::string StatePartJson(const StatePart& state) { return json::ToJsonStr(state); }

}  // namespace local_server::test
