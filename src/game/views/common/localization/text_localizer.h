#pragma once

// Localizes the UI text of its object by key each time it is enabled: the shown text becomes
// Format with the key's text as {0}. Without a key the text shown first is taken as the key.
// Main thread, like every component.

#include <memory>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"

namespace game {

class TextLocalizer final : public platform::engine::Component {
 public:
  std::string Key;
  std::string Format = "{0}";

  ENGINE_COMPONENT(TextLocalizer, Component, EF(Key), EF(Format));

 protected:
  // Pulls ILocalization (required) and finds the object's UI text.
  void OnCreate() override;
  void OnEnable() override;

 private:
  void GetServices(core::Services& services);

  platform::engine::ObjectRef<platform::engine::Text> _text;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<core::ILocalization> _localization;
};

}  // namespace game
