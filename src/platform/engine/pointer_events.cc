#include "platform/engine/pointer_events.h"

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"

namespace platform::engine {
namespace {

// The live click handlers of `object`, in component order.
std::vector<std::shared_ptr<IPointerClickHandler>> LiveClickHandlers(const GameObject& object) {
  std::vector<std::shared_ptr<IPointerClickHandler>> handlers;
  object.GetComponents(handlers);
  std::erase_if(handlers, [](const std::shared_ptr<IPointerClickHandler>& handler) {
    const auto* component = dynamic_cast<const Component*>(handler.get());
    return component == nullptr || !component->IsActiveAndEnabled();
  });
  return handlers;
}

}  // namespace

bool PointerEvents::Click(GameObject& target, const PointerEventData& eventData) {
  std::shared_ptr<GameObject> object = target.shared_from_this();
  while (object) {
    const auto handlers = LiveClickHandlers(*object);
    if (!handlers.empty()) {
      for (const auto& handler : handlers) {
        const auto& component = dynamic_cast<const Component&>(*handler);
        if (!component.IsActiveAndEnabled()) continue;  // an earlier handler turned it off
        try {
          handler->OnPointerClick(eventData);
        } catch (...) {
          const Component& failed = component;
          std::string where = base::TypeName(typeid(failed), true);
          if (failed.HasOwner()) where += " (" + ObjectPath(failed.Owner()) + ")";
          Console::Error(where + ": " + base::DescribeException(std::current_exception()));
        }
      }
      return true;
    }
    object = object->Parent();
  }
  return false;
}

bool PointerEvents::Click(GameObject& target) {
  return Click(target, PointerEventData{static_cast<float>(Time::ScaledTimeSinceStart())});
}

}  // namespace platform::engine
