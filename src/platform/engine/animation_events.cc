/*
 * Looks up each component's registered type at run time, calls the named method where that type
 * lists it, and turns failures into console messages instead of passing them on.
 */
#include "platform/engine/animation_events.h"

#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/type_name.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/console.h"

namespace platform::engine {

int AnimationEvents::Fire(GameObject& target, std::string_view method) {
  // Holds the object for the whole loop, as a called method may release the last other reference
  // to it.
  auto keep = target.shared_from_this();
  int called = 0;
  for (const auto& component : target.Components()) {
    if (component->IsDestroyed()) continue;  // an earlier call destroyed it
    const Component& typed = *component;
    const auto type = ComponentRegistry::Shared().Find(std::type_index(typeid(typed)));
    const ComponentMethodInfo* info = type ? type->FindMethod(method) : nullptr;
    if (!info) continue;
    // Counted before the call, so a method that throws still counts as a receiver and brings no
    // warning about a missing one.
    ++called;
    try {
      info->call(*component);
    } catch (...) {
      std::string where = base::TypeName(typeid(typed), true);
      if (component->HasOwner()) where += " (" + ObjectPath(component->Owner()) + ")";
      Console::Error(where + "." + std::string(method) + ": " +
                     base::DescribeException(std::current_exception()));
    }
  }
  if (called == 0) {
    Console::Warning("AnimationEvent '" + std::string(method) + "' on " + ObjectPath(target) +
                     " has no receiver");
  }
  return called;
}

}  // namespace platform::engine
