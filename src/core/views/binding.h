#pragma once

// The base of every binding: an engine component that names view-model members by dotted paths
// and keeps its engine state in step with them. It never holds a view model: its pathwalker
// finds the members through the views above it, and its handlers run from the view queue while
// it is bound and enabled. Input goes back only through the twins' Push.
//
// A concrete binding registers each of its BindingPath fields in RegisterPaths, looks its members
// up and subscribes handlers in Bind (the handler reads the twin's value when it runs), and drops
// its member references in UnbindMembers. A binding that overrides Bind(IPathwalker&,
// ISubscriber&) hides IBinding's Bind(): it adds `using Binding::Bind;`.
//
// Every hook runs guarded: what it throws is logged as "Binding error: <hook>()" and the binding
// goes on. Service injection is not guarded: a failing GetServices leaves the creation hook and
// IBinding::Bind. Main thread only.

#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/views/binding_subscriptions.h"
#include "core/views/ignore_master_path.h"
#include "core/views/pathwalker.h"
#include "core/views/view_contracts.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace core {

class Binding : public platform::engine::Component, public IBinding {
 public:
  // Initialises; once per lifetime registers the paths and walks; binds when a path leads to a
  // view with a data context, then pushes the subscriptions. Bound already: nothing more.
  void Bind() override;
  // Clears the subscriptions, then UnbindMembers. Not bound: nothing.
  void Unbind() override;

  bool IsBinded() const { return _binded; }
  // Hands `registrator` the paths a bind registers, without binding (checks of templates).
  void RegisterPathsTo(IPathRegistrator& registrator) { RegisterPaths(registrator); }

 protected:
  // Injection hook; runs at creation and at every IBinding::Bind.
  virtual void GetServices(Services& services);
  virtual void RegisterPaths(IPathRegistrator& registrator) = 0;
  virtual void Bind(IPathwalker& pathwalker, ISubscriber& subscriber);
  // The design's protected Unbind(): it cannot overload IBinding::Unbind() by name.
  virtual void UnbindMembers();

  virtual void OnAwake() {}
  virtual void OnEnabled() {}
  virtual void OnStarting() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  // The engine's hooks, each running the design's own hook guarded.
  void OnCreate() final;
  void OnEnable() final;
  void OnStart() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  void TryInitialize();
  // Runs `step`, logging what it throws as `what` with the component as context.
  template <class F>
  void Guarded(const char* what, F&& step);
  IgnoreMasterPath* IgnoreComponent();

  std::unique_ptr<Pathwalker> _pathwalker;
  std::unique_ptr<ViewDependencyObject> _dependencyObject;
  std::unique_ptr<BindingSubscriptions> _subscriptions;
  bool _pathsRegistered = false;
  bool _binded = false;
  bool _initialized = false;
  platform::engine::GameObject* _cachedGameObject = nullptr;  // the owner, which outlives us
  platform::engine::ObjectRef<IgnoreMasterPath> _cachedIgnoreComponent;
};

}  // namespace core
