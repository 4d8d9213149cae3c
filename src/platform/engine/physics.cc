#include "platform/engine/physics.h"

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

namespace platform::engine {
namespace {

template <class F>
bool DeliverTrigger(GameObject& volume, F&& call) {
  if (!volume.ActiveInHierarchy()) return false;
  std::vector<std::shared_ptr<ITriggerHandler>> handlers;
  volume.GetComponents(handlers);
  for (const auto& handler : handlers) {
    try {
      call(*handler);
    } catch (...) {
      const auto& failed = dynamic_cast<const Component&>(*handler);
      std::string where = base::TypeName(typeid(failed), true);
      if (failed.HasOwner()) where += " (" + ObjectPath(failed.Owner()) + ")";
      Console::Error(where + ": " + base::DescribeException(std::current_exception()));
    }
  }
  return !handlers.empty();
}

}  // namespace

bool Physics::TriggerEnter(GameObject& volume, Collider& other) {
  return DeliverTrigger(volume, [&](ITriggerHandler& handler) { handler.OnTriggerEnter(other); });
}

bool Physics::TriggerExit(GameObject& volume, Collider& other) {
  return DeliverTrigger(volume, [&](ITriggerHandler& handler) { handler.OnTriggerExit(other); });
}

}  // namespace platform::engine
