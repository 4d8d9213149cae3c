#include "game/view_models/modules/admin/crash_debug_view_model.h"

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/collection_setters.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/java/java_runtime.h"

namespace game {
namespace {

constexpr const char* kTestJavaClassName = "com.velmora.clipboard.TestJavaClass";

logging::ILog& CrashDebugLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("CrashDebugViewModel");
  return log;
}

void Breadcrumb(const char* label) { CrashDebugLog().Info(std::string(" ") + label + " "); }

}  // namespace

bool CrashDebugViewModel::UnstoppableRoutine::MoveNext() {
  if (_depth < kMaxDepth) {
    _current = platform::engine::RoutineValue(std::make_shared<UnstoppableRoutine>(_depth + 1));
  } else {
    _current = nullptr;  // the innermost waits a frame, every frame
  }
  return true;
}

void CrashDebugViewModel::UnstoppableRoutine::Reset() {
  throw base::NotSupportedException("UnstoppableRoutine cannot start over");
}

CrashDebugViewModel::CrashDebugViewModel() {
  platform::engine::Host* host = platform::engine::Host::Current();
  if (!host) throw base::InvalidOperationException("No engine host runs the crash tests");
  std::shared_ptr<platform::engine::GameObject> object = host->FindObject(kLauncherName);
  if (object) {
    CrashDebugLog().ErrorFormat("Receiver {0} already created! You must remove receiver from scene",
                                kLauncherName);
    _component = object->GetComponent<RoutineLauncherComponent>();
  } else {
    object = host->CreateObject(kLauncherName);
  }
  if (!_component) _component = object->AddComponent<RoutineLauncherComponent>();
  ShowTestCases.Set(true);
}

void CrashDebugViewModel::OnEnabled() {
  SimpleViewModel::OnEnabled();
  core::CollectionSetterExtensions::Set(Buttons, DevButtonsOf(WeakFrom(this)));
}

void CrashDebugViewModel::TestJavaClass() {
  const platform::java::CurrentActivity activity;
  const platform::java::JavaClass javaClass(kTestJavaClassName);
  javaClass.CallStatic(
      "CopyLink", platform::java::ArgsOf(std::string(), std::string(), activity.Object().Arg()));
}

void CrashDebugViewModel::DoCallToUnrealJavaClass() {
  Breadcrumb("DoCallToUnrealJavaClass");
  TestJavaClass();
}

void CrashDebugViewModel::DoUnstoppableRoutine() {
  Breadcrumb("DoUnstoppableRoutine");
  _component->StartRoutine(std::make_shared<UnstoppableRoutine>());
}

void CrashDebugViewModel::DoIndexOutOfRange() {
  Breadcrumb("DoIndexOutOfRange");
  std::vector<std::string> list{"a", "b"};
  for (size_t i = 0; i < 5; ++i) {
    if (i >= list.size()) {
      throw base::IndexOutOfRangeException();
    }
    list[i] = list[i];
  }
}

void CrashDebugViewModel::DoProduceNullRef() {
  Breadcrumb("DoProduceNullRef");
  throw base::NullReferenceException();
}

void CrashDebugViewModel::MakeEngineNullRefException() { throw base::NullReferenceException(); }

}  // namespace game
