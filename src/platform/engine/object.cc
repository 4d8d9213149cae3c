/*
 * Numbers objects as they are made and destroys them, at once or through the live host.
 */
#include "platform/engine/object.h"

#include <atomic>
#include <utility>

#include "platform/engine/host.h"

namespace platform::engine {
namespace {

std::atomic<int32_t> nextObjectInstanceId{0};

}  // namespace

// fetch_add answers the old value, so the first id is 1.
Object::Object() : _instanceId(nextObjectInstanceId.fetch_add(1) + 1) {}

Object::Object(std::string name) : Object() { _name = std::move(name); }

void DestroyImmediate(Object& object) {
  // _destroying turns away a hook that destroys its own object again; keep holds the object until
  // _destroyed is written.
  if (object._destroyed || object._destroying) return;
  const auto keep = object.KeepAlive();
  object._destroying = true;
  object.OnDestroyObject();
  object._destroyed = true;
}

void Destroy(std::shared_ptr<Object> object) {
  if (!object) return;
  if (auto* host = Host::Current()) {
    host->DestroyAtFrameEnd(std::move(object));
  } else {
    DestroyImmediate(*object);
  }
}

}  // namespace platform::engine
