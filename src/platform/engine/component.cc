/*
 * Drives a component's life from its owner's activity and its own enabled flag: Refresh creates it
 * once, then enables or disables it as the effective state changes. Each such change also updates
 * the frame passes the owner counts it in, so the host can skip components that wait for none.
 * Hooks run through wrappers that log exceptions, and routines go to the current host's runner.
 */
#include "platform/engine/component.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"
#include "platform/engine/transform.h"

namespace platform::engine {
void Component::ForgoFrameHook(FramePass pass) {
  // The bits are 1, 2 and 4 for Start, Update and LateUpdate, so forgoing Update turns 7 into 5.
  _frameHooks = static_cast<std::uint8_t>(_frameHooks & ~FramePassBit(pass));
  SyncFramePasses();
}

std::uint8_t Component::WantedFramePasses() const noexcept {
  if (!_owner || !_live) return 0;
  // Not started: the start pass, whatever the hooks, as that pass marks it started.
  return _started ? static_cast<std::uint8_t>(_frameHooks & ~FramePassBit(FramePass::Start))
                  : FramePassBit(FramePass::Start);
}

void Component::SyncFramePasses() {
  if (!_owner) return;
  const std::uint8_t passes = WantedFramePasses();
  if (passes == _framePasses) return;
  // The owner receives the old and the new mask; the new one is stored before the call.
  _owner->CountFramePasses(std::exchange(_framePasses, passes), passes);
}

void Component::UncountFramePasses() {
  // Needs the owner still set: once the pointer is cleared, the owner's counts can no longer be
  // corrected from here.
  if (_owner && _framePasses != 0) _owner->CountFramePasses(std::exchange(_framePasses, 0), 0);
}

GameObject& Component::Owner() const {
  if (!_owner) throw base::NullReferenceException();
  return *_owner;
}

Transform& Component::GetTransform() const { return Owner().GetTransform(); }

const std::string& Component::Name() const {
  static const std::string kNoOwnerName;
  return _owner ? _owner->Name() : kNoOwnerName;
}

void Component::SetName(std::string name) {
  if (_owner) _owner->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  Refresh();
}

void Component::Refresh() {
  if (IsDestroyed() || !_owner) return;
  if (!_created && _owner->ActiveInHierarchy()) {
    // Set before the hook, so a Refresh made from inside OnCreate doesn't create it again.
    _created = true;
    Call(&Component::OnCreate);
  }
  // Read after OnCreate, which may itself have disabled, deactivated or destroyed the component.
  const bool live = _created && _enabled && !IsDestroyed() && _owner->ActiveInHierarchy();
  if (live == _live) return;
  // State and passes change before the hook runs. An OnEnable that calls SetEnabled(false) thus
  // re-enters Refresh, sees a live component and gets its OnDisable.
  _live = live;
  SyncFramePasses();
  Call(live ? &Component::OnEnable : &Component::OnDisable);
}

void Component::OnDestroyObject() {
  // Hooks run while the owner is still attached, so they can use it; Forget comes last. A
  // component never created gets neither OnDisable nor OnDestroy.
  if (_live) {
    _live = false;
    SyncFramePasses();
    Call(&Component::OnDisable);
  }
  StopAllRoutines();
  if (_created) Call(&Component::OnDestroy);
  if (_owner) _owner->Forget(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return RoutinesToStartOn().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::shared_ptr<IRoutine> routine) {
  return RoutinesToStartOn().Start(*this, std::move(routine));
}

RoutineRunner& Component::RoutinesToStartOn() const {
  auto* host = Host::Current();
  if (!host) throw base::InvalidOperationException("No engine host runs routines.");
  // The component's own enabled flag isn't asked: a disabled component on an active object may
  // start routines.
  if (IsDestroyed() || !_owner || !_owner->ActiveInHierarchy()) {
    throw base::InvalidOperationException("A routine cannot start on the inactive object " +
                                          Name() + ".");
  }
  return host->Routines();
}

void Component::StopRoutine(RoutineHandle handle) {
  if (auto* host = Host::Current()) host->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (auto* host = Host::Current()) host->Routines().StopAll(*this);
}

// Call only from a catch block, as it describes the exception being handled.
void Component::LogHookFailure() {
  std::string where = base::TypeName(typeid(*this), true);
  if (_owner) where += " (" + ObjectPath(*_owner) + ")";
  Console::Error(where + ": " + base::DescribeException(std::current_exception()));
}

// A throwing hook still counts as run: the flags set before it stay, so Refresh doesn't repeat it.
void Component::Call(void (Component::*hook)()) {
  try {
    (this->*hook)();
  } catch (...) {
    LogHookFailure();
  }
}

void Component::CallPause(bool paused) {
  try {
    OnAppPause(paused);
  } catch (...) {
    LogHookFailure();
  }
}

}  // namespace platform::engine
