#pragma once

// Small bindings for view tests: a text binding writing a string property into a Text, a command
// binding the test invokes, and a trigger binding counting its invocations. Registered with the
// component registry by RegisterTestBindings, so that templates name them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "core/views/command_binding.h"
#include "core/views/trigger_binding.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"

namespace core::test {

// Writes the property at Path into Receiver (or its own object's Text) at each delivery.
class TestTextBinding final : public Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  BindingPath Path;
  platform::engine::ObjectRef<platform::engine::Text> Receiver;
  std::vector<std::string> shown;  // each text written, in order
  int binds = 0;

  ENGINE_COMPONENT(TestTextBinding, Component, EF(Path), EF(Receiver));

 protected:
  void RegisterPaths(IPathRegistrator& registrator) override { registrator.Register(&Path); }
  void Bind(IPathwalker& pathwalker, ISubscriber& subscriber) override {
    ++binds;
    _property = pathwalker.FindProperty<std::optional<std::string>>(&Path);
    subscriber.Subscribe(_property, [this] { Show(); });
  }
  void UnbindMembers() override { _property = nullptr; }

 private:
  void Show() {
    const std::string text = _property->Value().value_or("");
    shown.push_back(text);
    auto receiver = Receiver.Get();
    if (!receiver) receiver = Owner().GetComponent<platform::engine::Text>();
    if (receiver) receiver->SetText(text);
  }

  std::shared_ptr<ViewProperty<std::optional<std::string>>> _property;
};

class TestCommandBinding final : public CommandBinding<> {
 public:
  ENGINE_COMPONENT(TestCommandBinding, SingleBinding);
};

class TestTriggerBinding final : public TriggerBinding {
 public:
  int invoked = 0;

  ENGINE_COMPONENT(TestTriggerBinding, TriggerBinding);

 protected:
  void OnInvoke() override { ++invoked; }
};

inline void RegisterTestBindings(platform::engine::ComponentRegistry& registry) {
  registry.Register<TestTextBinding>();
  registry.Register<TestCommandBinding>();
  registry.Register<TestTriggerBinding>();
}

}  // namespace core::test
