#pragma once

// The view-model bases without a refresh from the model. OnEnabled runs on the transition to
// enabled, before the members are read (fields set there are found); OnReady at the end of every
// Enable, also when already enabled; OnDisabled on the transition to disabled.

#include "base/event_handlers.h"
#include "core/view_models/view_model.h"

namespace core {

class SimpleViewModel : public ViewModel {
 public:
  VIEW_MODEL(SimpleViewModel, ViewModel)

  bool Enabled() const override { return _enabled; }

 protected:
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnReady() {}

  void PreEnableImpl() override {
    if (_enabled) return;
    _enabled = true;
    OnEnabled();
    BuildMembers();
  }
  void PostEnableImpl() override { OnReady(); }
  void DisableImpl() override {
    if (!_enabled) return;
    _enabled = false;
    OnDisabled();
  }

 private:
  bool _enabled = false;
};

class RootSimpleViewModel : public SimpleViewModel, public virtual IRootViewModel {
 public:
  VIEW_MODEL(RootSimpleViewModel, SimpleViewModel)

  base::MulticastEvent<>& Ready() override { return _ready; }

 protected:
  // Raises Ready; an override calls it.
  void OnReady() override { _ready.Raise(); }

 private:
  base::MulticastEvent<> _ready;
};

}  // namespace core
