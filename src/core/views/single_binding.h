/*
 * Hands the address of its one Path field to the registrator, so that a subclass need not override
 * RegisterPaths for it.
 */
#pragma once

// A binding with one path.

#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "platform/engine/component_registry.h"

namespace core {

class SingleBinding : public Binding {
 public:
  BindingPath Path;

  ENGINE_COMPONENT(SingleBinding, Component, EF(Path));

 protected:
  void RegisterPaths(IPathRegistrator& registrator) override { registrator.Register(&Path); }
};

}  // namespace core
