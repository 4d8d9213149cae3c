#pragma once

// A small scene section for the grid's tests: a tree, two floors, a wall that stands on the
// wooden floor, a 2 x 1 table on the wooden floor, a 3 x 2 bed, a 2 x 2 throne, a 1 x 2 rack, a
// campfire chain of furniture limited to one per scene, a mob and a piece whose size came in
// absurd. The fixture puts it into the static data service's slot and builds scene objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/dictionary.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/scoped_service.h"

namespace game::test {

using Id = SceneObjectTypeId;
using Tile = SceneGridTile;

// PineTreeBig: neither facade nor furniture. WoodenFloor, StoneFloor: floors. WoodenWalls: a wall
// on WoodenFloor. StoneTable: 2 x 1 furniture on WoodenFloor. Bed: 3 x 2 furniture. Throne:
// 2 x 2, Rack: 1 x 2, HugeBarrels: 2e9 x 1 furniture. Campfire -> Campfire2: furniture, one per
// scene. Hog: a mob.
inline constexpr const char* kGridStatic = R"({"s":{"s":[
    {"i":250002,"py":{"w":1,"h":1}},
    {"i":200002,"b":{"b":{"f":{}}}},
    {"i":200003,"b":{"b":{"f":{}}}},
    {"i":200006,"b":{"b":{"w":{}}},"pr":{"r":[200002]}},
    {"i":150004,"f":{},"py":{"w":2,"h":1},"pr":{"r":[200002]}},
    {"i":150007,"f":{},"py":{"w":3,"h":2}},
    {"i":150006,"f":{},"py":{"w":2,"h":2}},
    {"i":150005,"f":{},"py":{"w":1,"h":2}},
    {"i":150013,"f":{},"py":{"w":2000000000,"h":1}},
    {"i":50027,"nl":50031,"f":{},"pr":{"c":1}},
    {"i":50031,"pl":50027,"f":{},"pr":{"c":1}},
    {"i":2,"m":{}}],
  "t":[{"i":700}],"r":[{"i":500}],"v":[],"b":[]}})";

class SceneGridFixture : public ::testing::Test {
 protected:
  SceneGridFixture() {
    auto data = json::FromJsonStr<StaticData>(kGridStatic);
    service->Set(std::make_shared<StaticData>(std::move(*data)));
  }

  const SceneObjectType& Type(Id id) const {
    const auto row = AsType(id, *service);
    if (!row) throw std::logic_error("no row " + ToString(id));
    return *row;
  }

  // Adds an object of the type at (x, y) with the angle to `objects`, and returns it.
  std::shared_ptr<SceneObject> Add(Id typeId, double x, double y, double angle = 0) {
    auto sceneObject = std::make_shared<SceneObject>();
    sceneObject->Id = _nextId++;
    sceneObject->TypeId = typeId;
    sceneObject->Place = SceneObjectPlace::Create(x, y, angle);
    if (typeId == Id::Hog) sceneObject->MobInfo = std::make_shared<MobObjectInfo>();
    objects.Add(sceneObject->Id, sceneObject);
    return sceneObject;
  }

  // A scene of the size holding `objects`.
  Scene MakeScene(int32_t sizeX, int32_t sizeY, int32_t exitOffset) const {
    Scene scene;
    scene.Id = 7;
    scene.SizeX = sizeX;
    scene.SizeY = sizeY;
    scene.ExitOffset = exitOffset;
    scene.SceneObjects = objects;
    return scene;
  }

  std::shared_ptr<StaticDataService> service = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> slot{service};
  SceneGridObjects objects;

 private:
  int32_t _nextId = 1;
};

// The failure's code and text, or "allowed".
inline std::string Describe(const std::optional<core::LogicException>& failure) {
  if (!failure) return "allowed";
  return std::to_string(failure->Code()) + " " + failure->what();
}

}  // namespace game::test
