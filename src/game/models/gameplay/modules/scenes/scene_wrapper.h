#pragma once

// One scene of a user over its record, as the rules shared with the server see it. The record
// belongs to the user's data; the wrapper only refers to it, and is pointed at a new record when
// a full update brings one.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id.h"

namespace game {

class ISceneWrapperReadonly {
 public:
  virtual ~ISceneWrapperReadonly() = default;

  virtual int32_t Id() const = 0;
  virtual SceneTypeId TypeId() const = 0;
  // The scene's objects by id; null when the record has none.
  virtual const Scene::Objects* Objects() const = 0;
  // Whether the scene holds an object of exactly that type.
  virtual bool Contains(SceneObjectTypeId typeId) const = 0;
  // Whether the scene holds an object of one of the type's higher levels (the walk up its level
  // chain in the current static data); false without the scene section.
  virtual bool ContainsHigherLevelOf(SceneObjectTypeId typeId) const = 0;
  // The object with that id, or null.
  virtual std::shared_ptr<SceneObject> Object(int32_t id) const = 0;
  // The signed-in player's object in this scene, or null.
  virtual std::shared_ptr<SceneObject> Player() const = 0;
};

class SceneWrapper : public virtual ISceneWrapperReadonly {
 public:
  // ArgumentNullException for a missing record.
  SceneWrapper(std::shared_ptr<Scene> scene, int64_t userId);

  const std::shared_ptr<Scene>& Data() const noexcept { return _scene; }
  // Points the wrapper at a new record of the same scene.
  void SetData(std::shared_ptr<Scene> scene);

  int32_t Id() const override { return _scene->Id; }
  SceneTypeId TypeId() const override { return _scene->TypeId; }
  const Scene::Objects* Objects() const override;
  bool Contains(SceneObjectTypeId typeId) const override;
  bool ContainsHigherLevelOf(SceneObjectTypeId typeId) const override;
  std::shared_ptr<SceneObject> Object(int32_t id) const override { return _scene->Object(id); }
  std::shared_ptr<SceneObject> Player() const override;
  int64_t UserId() const noexcept { return _userId; }

 private:
  std::shared_ptr<Scene> _scene;
  const int64_t _userId;
};

}  // namespace game
