#pragma once

// The timed event at the end of an object's upgrade: the object is replaced by one of its next
// level, which takes over its items and the state of its kind.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;
struct SceneObjectType;

class NEventUpgrade final : public NEventBase<IGameplayModel> {
 public:
  // ArgumentNullException "sceneObject" without an object.
  NEventUpgrade(base::DateTime time, std::shared_ptr<SceneObject> sceneObject,
                SpSceneWrapper& scene);

  std::string ToJson() const override;

 protected:
  // Makes the object of the next level at the old one's place; a chest keeps its items in their
  // slots and its name, a bench its items, recipe and order, a recipient recycler its offers,
  // progress, currency and items, a new stable a new transport at this scene (which takes over
  // the items of the old stable's transport, which goes), a thief's table its items; the old
  // object goes, the new one is placed, the hero gains the new type's experience and the
  // challenges count the building. A type without a next level or row clears the upgrade
  // instead, with an error logged and a full refresh asked for.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  // Gives the new stable a new transport of its type with a new storage in the transports'
  // container, standing at this scene; the old stable's transport hands its items over and goes.
  // Without a container, a row or a free id the new stable keeps the old one's transport, with an
  // error logged and a full refresh asked for.
  void UpgradeStable(IGameplayModel& model, const SceneObject& old, SceneObject& made,
                     const SceneObjectType& newType) const;
  // Moves every item of the old object's storage into the new one's.
  void MoveItems(const SceneObject& from, const SceneObject& to, bool withSameSlots) const;

  const std::shared_ptr<SceneObject> _object;
  SpSceneWrapper& _scene;
};

}  // namespace game
