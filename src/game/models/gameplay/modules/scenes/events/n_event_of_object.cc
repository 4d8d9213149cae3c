/*
 * Keeps the owner and the event name for the derived events and describes them as JSON, for
 * example {"Event":"Open","ObjectId":7}.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"

namespace game {

NEventOfObject::NEventOfObject(base::DateTime time, const char* eventName,
                               std::shared_ptr<SceneObject> owner)
    : NEventBase(time), _owner(std::move(owner)), _eventName(eventName) {
  // Tests the member, since the parameter has been moved from by now.
  if (!_owner) throw base::ArgumentNullException("owner");
}

std::string NEventOfObject::ToJson() const {
  return base::Format(R"({{"Event":"{0}","ObjectId":{1}}})", _eventName, _owner->Id);
}

}  // namespace game
