#pragma once

// The base of the timed events that one scene object's state brings about: the object the event
// belongs to, and its description by the event's name and the object's id.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct SceneObject;

class NEventOfObject : public NEventBase<IGameplayModel> {
 public:
  // {"Event":<name>,"ObjectId":<the owner's id>}.
  std::string ToJson() const final;

 protected:
  // ArgumentNullException "owner" without an object. `eventName` is a literal.
  NEventOfObject(base::DateTime time, const char* eventName, std::shared_ptr<SceneObject> owner);

  const std::shared_ptr<SceneObject> _owner;

 private:
  const char* const _eventName;
};

}  // namespace game
