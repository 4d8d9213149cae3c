#pragma once

// The JSON text of the stand-in's records that tests compare whole: the world with its accounts,
// a scene, a scene object and an object's state, written as json::ToJsonStr writes them (and the
// world read back as json::FromJsonStr reads it). Their contracts are compiled once, here, rather
// than in each test that writes one.

#include <optional>
#include <string>
#include <string_view>

namespace local_server {
struct Scene;
struct SceneObject;
struct StatePart;
struct World;
}  // namespace local_server

namespace local_server::test {

std::string WorldJson(const World& world);
std::optional<World> ReadWorld(std::string_view text);
std::string SceneJson(const Scene& scene);
std::string SceneObjectJson(const SceneObject& object);
std::string StatePartJson(const StatePart& state);

}  // namespace local_server::test
