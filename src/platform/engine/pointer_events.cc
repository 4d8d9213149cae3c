#include "platform/engine/pointer_events.h"

#include <algorithm>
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

bool PointerEvents::BeginDrag(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IBeginDragHandler>(
      target, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(eventData); });
}

bool PointerEvents::Drag(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IDragHandler>(
      target, [&](IDragHandler& handler) { handler.OnDrag(eventData); });
}

bool PointerEvents::EndDrag(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IEndDragHandler>(
      target, [&](IEndDragHandler& handler) { handler.OnEndDrag(eventData); });
}

bool PointerEvents::DragAlong(GameObject& target, Vector2 from, Vector2 to, int steps) {
  steps = std::max(steps, 1);
  const auto time = static_cast<float>(Time::ScaledTimeSinceStart());
  auto keep = target.shared_from_this();
  const bool taken = BeginDrag(target, PointerEventData{time, from, Vector2{}});
  Vector2 position = from;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vector2 next =
        i == steps ? to : Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    PointerEventData step{time, next, next - position};
    step.dragging = true;
    Drag(target, step);
    position = next;
  }
  PointerEventData end{time, to, Vector2{}};
  end.dragging = true;
  EndDrag(target, end);
  return taken;
}

bool PointerEvents::Click(GameObject& target) {
  return Click(target, PointerEventData{static_cast<float>(Time::ScaledTimeSinceStart())});
}

bool PointerEvents::Enter(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IPointerEnterHandler>(
      target, [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(eventData); });
}

bool PointerEvents::Exit(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IPointerExitHandler>(
      target, [&](IPointerExitHandler& handler) { handler.OnPointerExit(eventData); });
}

bool PointerEvents::Drop(GameObject& target, const PointerEventData& eventData) {
  return DeliverPointerEvent<IDropHandler>(
      target, [&](IDropHandler& handler) { handler.OnDrop(eventData); });
}

std::shared_ptr<GameObject> PointerEvents::DragObjectFor(GameObject& target) {
  for (auto object = target.shared_from_this(); object; object = object->Parent()) {
    if (!LivePointerHandlers<IBeginDragHandler>(*object).empty()) return object;
  }
  return nullptr;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint) {
  if (camera) return false;
  worldPoint = {screenPoint.x, screenPoint.y, rect.Position().z};
  return true;
}

}  // namespace platform::engine
