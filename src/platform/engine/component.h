#pragma once

// Components on engine objects. An object keeps its components in creation order; the host calls
// their hooks on the main thread, in that order, and catches whatever a hook throws (written to the
// console with the component's type and its object's path; the other components and the frame go
// on). Creation waits for the first activation in the hierarchy, so nothing runs on a template.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routines.h"

namespace platform::engine {

class GameObject;
class Host;
class Transform;

// The host's frame passes that visit only the components waiting for them: those not started yet,
// and those whose type has an update or a late-update hook.
enum class FramePass { Start, Update, LateUpdate };
inline constexpr std::size_t kFramePassCount = 3;

// Owned by its object through a shared_ptr, so a component can also be handed out as a service.
// A class deriving this and another enable_shared_from_this base gets neither set by
// make_shared: AddComponent refuses it.
class Component : public Object, public std::enable_shared_from_this<Component> {
 public:
  Component() = default;

  // The object the component is on; a NullReferenceException once that object is gone.
  GameObject& Owner() const;
  bool HasOwner() const noexcept { return _owner != nullptr; }
  Transform& GetTransform() const;
  // The object's name.
  const std::string& Name() const override;
  void SetName(std::string name) override;

  bool Enabled() const { return _enabled; }
  // OnEnable/OnDisable when the effective state changes.
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, created and not destroyed.
  bool IsActiveAndEnabled() const noexcept { return _live; }
  bool IsAsset() const noexcept override { return false; }

  // Steps the routine once inside the call, then once per frame (routines.h). The object must be
  // active in the hierarchy: otherwise InvalidOperationException.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  virtual void OnCreate() {}  // once, at the first activation in the hierarchy
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Component's own frame hooks do nothing; each, run once, takes its component out of its pass
  // (an override never reaches them: no override calls Component's).
  virtual void OnStart() { ForgoFrameHook(FramePass::Start); }  // before the first OnUpdate
  // Every frame; Time::DeltaTime() seconds.
  virtual void OnUpdate() { ForgoFrameHook(FramePass::Update); }
  virtual void OnLateUpdate() { ForgoFrameHook(FramePass::LateUpdate); }
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnDestroy() {}
  // The object's layout rectangle changed size (RectTransform).
  virtual void OnRectTransformDimensionsChange() {}

  void OnDestroyObject() override;
  std::shared_ptr<const void> KeepAlive() const override { return weak_from_this().lock(); }

 private:
  friend class GameObject;
  friend class Host;
  friend class RectTransform;

  // The host's runner, when a routine may start here; InvalidOperationException otherwise.
  RoutineRunner& RoutinesToStartOn() const;
  // Runs one hook, catching and logging what it throws.
  void Call(void (Component::*hook)());
  void CallPause(bool paused);
  void LogHookFailure();
  // Creation when the object is active in the hierarchy, then OnEnable/OnDisable to match the
  // effective state.
  void Refresh();
  // Brings the passes it is counted in on its object up to date with its state; a component
  // leaving its object is first uncounted.
  void SyncFramePasses();
  void UncountFramePasses();
  // The passes its state asks for: none unless live; the start pass until started, then those of
  // its hooks.
  std::uint8_t WantedFramePasses() const noexcept;
  static constexpr std::uint8_t FramePassBit(FramePass pass) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(pass));
  }
  // The hook of `pass` is Component's empty one: no later pass calls it.
  void ForgoFrameHook(FramePass pass);

  GameObject* _owner = nullptr;  // the object outlives the pointer: it clears it when it goes
  bool _enabled = true;
  bool _created = false;
  bool _live = false;  // OnEnable ran and OnDisable has not
  bool _started = false;
  // The frame hooks still to be called: all until Component's own empty one has run.
  std::uint8_t _frameHooks = FramePassBit(FramePass::Start) | FramePassBit(FramePass::Update) |
                             FramePassBit(FramePass::LateUpdate);
  std::uint8_t _framePasses = 0;  // the frame passes it waits for, counted on its object
  std::uint64_t _walkPass = 0;    // the host's pass that visited it, or that it joined during
};

}  // namespace platform::engine

#include "platform/engine/game_object.h"  // GameObject completes the component API
