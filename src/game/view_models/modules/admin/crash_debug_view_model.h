#pragma once

// The admin form's crash tests: developer buttons that call a Java class that may not exist,
// start a routine that never ends, and raise the system's index-out-of-range and null-reference
// failures, each after a breadcrumb (its label between blanks, logged, so the crash reports
// carry it). The failures leave the button's operation and reach the view input's dispatch,
// which logs them.
//
// The never-ending routine runs on a launcher component of a long-lived engine object named
// "CrashDebugViewModel"; a second panel finds the object of the first, logs an Error and reuses
// its launcher. Main thread.

#include <cstdint>
#include <memory>

#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/view_models/modules/admin/dev_button.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/routines.h"

namespace game {

class CrashDebugViewModel final : public core::SimpleViewModel {
 public:
  static constexpr const char* kLauncherName = "CrashDebugViewModel";

  // The owner the never-ending routine runs on; no behaviour of its own.
  class RoutineLauncherComponent final : public platform::engine::Component {
   public:
    ENGINE_COMPONENT(RoutineLauncherComponent, Component);
  };

  // A routine that hands over to a fresh instance of itself at each step, up to kMaxDepth
  // nested, the innermost then waiting a frame at a time for ever. Reset is
  // NotSupportedException; disposing does nothing.
  class UnstoppableRoutine final : public platform::engine::IRoutine {
   public:
    static constexpr int32_t kMaxDepth = 1000;

    explicit UnstoppableRoutine(int32_t depth = 1) : _depth(depth) {}
    bool MoveNext() override;
    const platform::engine::RoutineValue& Current() const override { return _current; }
    void Reset() override;

   private:
    int32_t _depth;
    platform::engine::RoutineValue _current;
  };

  core::Collection<DevButton> Buttons;
  core::BoolProperty ShowTestCases;

  VIEW_MODEL(CrashDebugViewModel, core::SimpleViewModel, VM_FIELD(Buttons), VM_FIELD(ShowTestCases),
             VM_COMMAND(MakeEngineNullRefException))

  // Finds or makes the launcher object of the running engine host.
  CrashDebugViewModel();

  // NullReferenceException, without breadcrumb.
  void MakeEngineNullRefException();

  const std::shared_ptr<RoutineLauncherComponent>& Launcher() const noexcept { return _component; }

  void TestJavaClass();
  void DoCallToUnrealJavaClass();
  void DoUnstoppableRoutine();
  void DoIndexOutOfRange();
  void DoProduceNullRef();

  DEV_BUTTONS(CrashDebugViewModel, DEV_BUTTON(TestJavaClass, "Test Java Class"),
              DEV_BUTTON(DoCallToUnrealJavaClass, "DoCallToUnrealJavaClass"),
              DEV_BUTTON(DoUnstoppableRoutine, "DoUnstoppableRoutine"),
              DEV_BUTTON(DoIndexOutOfRange, "DoIndexOutOfRange"),
              DEV_BUTTON(DoProduceNullRef, "DoProduceNullRef"))

 protected:
  void OnEnabled() override;

 private:
  std::shared_ptr<RoutineLauncherComponent> _component;
};

}  // namespace game
