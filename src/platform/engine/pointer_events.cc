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

// The live handlers of kind THandler on `object`, in component order.
template <class THandler>
std::vector<std::shared_ptr<THandler>> LivePointerHandlers(const GameObject& object) {
  std::vector<std::shared_ptr<THandler>> handlers;
  object.GetComponents(handlers);
  std::erase_if(handlers, [](const std::shared_ptr<THandler>& handler) {
    const auto* component = dynamic_cast<const Component*>(handler.get());
    return component == nullptr || !component->IsActiveAndEnabled();
  });
  return handlers;
}

// Delivers to every live handler of the nearest object up from `target` that has one.
template <class THandler, class F>
bool DeliverPointerEvent(GameObject& target, F&& call) {
  std::shared_ptr<GameObject> object = target.shared_from_this();
  while (object) {
    const auto handlers = LivePointerHandlers<THandler>(*object);
    if (!handlers.empty()) {
      for (const auto& handler : handlers) {
        const auto& component = dynamic_cast<const Component&>(*handler);
        if (!component.IsActiveAndEnabled()) continue;  // an earlier handler turned it off
        try {
          call(*handler);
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

}  // namespace

bool PointerEvents::Click(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IPointerClickHandler>(
      target, [&](IPointerClickHandler& handler) { handler.OnPointerClick(eventData); });
}

bool PointerEvents::Press(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IPointerDownHandler>(
      target, [&](IPointerDownHandler& handler) { handler.OnPointerDown(eventData); });
}

bool PointerEvents::Release(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IPointerUpHandler>(
      target, [&](IPointerUpHandler& handler) { handler.OnPointerUp(eventData); });
}

bool PointerEvents::Click(GameObject& target) {
  return Click(target, PointerEventData{static_cast<float>(Time::ScaledTimeSinceStart())});
}

}  // namespace platform::engine
