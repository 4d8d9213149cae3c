#pragma once

// Runs OnInvoke at each delivery of a view-model trigger while enabled, which includes the
// delivery that follows every bind and every enabling: subclasses accept that extra call.

#include <memory>

#include "core/view_models/trigger.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "platform/engine/component_registry.h"

namespace core {

class TriggerBinding : public Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  BindingPath Path;

  ENGINE_COMPONENT(TriggerBinding, Component, EF(Path));

 protected:
  virtual void OnInvoke() = 0;

  void RegisterPaths(IPathRegistrator& registrator) override { registrator.Register(&Path); }
  void Bind(IPathwalker& pathwalker, ISubscriber& subscriber) override {
    _trigger = pathwalker.FindTrigger(&Path);
    subscriber.Subscribe(_trigger, [this] { OnInvoke(); });
  }
  void UnbindMembers() override { _trigger = nullptr; }

 private:
  std::shared_ptr<ViewTrigger> _trigger;
};

}  // namespace core
