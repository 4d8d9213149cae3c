/*
 * Stands in for a Java runtime: it records constructors, field reads and method calls with their
 * arguments as text, and answers method calls from tables the test fills. Classes and objects are
 * numbered handles mapped to names in _live, which gives each recorded call a readable target and
 * shows what is still unreleased. Static and instance calls both end in RecordCall, which picks
 * the outcome. One lock guards the tables, and the helpers ending in Locked expect the caller to
 * hold it.
 */
#include "support/scripted_java_runtime.h"

#include <algorithm>
#include <sstream>
#include <type_traits>
#include <utility>

namespace test_support {

using platform::java::JavaArg;
using platform::java::JavaArgs;
using platform::java::JavaException;
using platform::java::JavaRef;
using platform::java::JavaResult;
using platform::java::JavaType;

// These two classes can be looked up without setup; another class has to be registered before
// FindClass accepts it.
ScriptedJavaRuntime::ScriptedJavaRuntime() {
  RegisterClass(platform::java::CurrentActivity::kPlayerClassName);
  RegisterClass("java.util.ArrayList");
}

void ScriptedJavaRuntime::RegisterClass(const std::string& dottedName) {
  std::lock_guard lock(_lock);
  _classes.push_back(dottedName);
}

// Keyed by method name alone, so the answer serves that method on every target, and a later one
// replaces it. Calls that expect an object ignore this table and use the names from AnswerObject.
void ScriptedJavaRuntime::Answer(const std::string& method, JavaResult result) {
  std::lock_guard lock(_lock);
  _answers.insert_or_assign(method, std::move(result));
}

// Stores a name, not a handle: each matching call makes a fresh handle carrying that name.
void ScriptedJavaRuntime::AnswerObject(const std::string& method, const std::string& objectName) {
  std::lock_guard lock(_lock);
  _objectAnswers.insert_or_assign(method, objectName);
}

// Outranks both kinds of answer for the method and applies to each later call, not just the next.
// Constructors and field reads do not consult it.
void ScriptedJavaRuntime::Fail(const std::string& method, const std::string& className,
                               const std::string& message) {
  std::lock_guard lock(_lock);
  _failures.insert_or_assign(method, Failure{className, message});
}

std::vector<RecordedJavaCall> ScriptedJavaRuntime::Calls() const {
  std::lock_guard lock(_lock);
  return _calls;
}

std::vector<RecordedJavaCall> ScriptedJavaRuntime::CallsOf(const std::string& method) const {
  std::lock_guard lock(_lock);
  std::vector<RecordedJavaCall> calls;
  std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(calls),
               [&](const RecordedJavaCall& call) { return call.method == method; });
  return calls;
}

// Class handles count too, since FindClass creates them the same way as objects.
int ScriptedJavaRuntime::LiveHandles() const {
  std::lock_guard lock(_lock);
  return static_cast<int>(_live.size());
}

std::vector<std::string> ScriptedJavaRuntime::Released() const {
  std::lock_guard lock(_lock);
  return _released;
}

std::vector<std::shared_ptr<platform::java::JavaProxy>> ScriptedJavaRuntime::Proxies() const {
  std::lock_guard lock(_lock);
  return _proxies;
}

// Hands back what the proxy threw instead of letting it escape, or null when it returned normally.
// The lock is not taken here, so the proxy may call into this runtime.
std::exception_ptr ScriptedJavaRuntime::InvokeProxy(platform::java::JavaProxy& proxy,
                                                    const std::string& method,
                                                    const JavaArgs& args) {
  try {
    proxy.Invoke(method, args);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

std::string ScriptedJavaRuntime::Describe(const JavaArg& argument) const {
  std::lock_guard lock(_lock);
  return DescribeLocked(argument);
}

// The prefix keeps primitives and boxed values apart: a plain 5 gives "int:5", a BoxedInt of 5
// gives "Integer:5".
std::string ScriptedJavaRuntime::DescribeLocked(const JavaArg& argument) const {
  std::ostringstream out;
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          out << "String:" << value;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          out << "int:" << value;
        } else if constexpr (std::is_same_v<T, float>) {
          out << "float:" << value;
        } else if constexpr (std::is_same_v<T, bool>) {
          out << "boolean:" << (value ? "true" : "false");
        } else if constexpr (std::is_same_v<T, platform::java::BoxedInt>) {
          out << "Integer:" << value.value;
        } else if constexpr (std::is_same_v<T, platform::java::BoxedFloat>) {
          out << "Float:" << value.value;
        } else if constexpr (std::is_same_v<T, platform::java::BoxedBool>) {
          out << "Boolean:" << (value.value ? "true" : "false");
        } else if constexpr (std::is_same_v<T, platform::java::ObjectArg>) {
          // A handle that is no longer live is described as released rather than throwing, so the
          // call is still recorded.
          const auto found = _live.find(value.ref);
          out << "Object:" << (found != _live.end() ? found->second : std::string("<released>"));
        } else {
          out << "Proxy:" << (value ? value->InterfaceName() : std::string("null"));
        }
      },
      argument);
  return out.str();
}

// Each handle takes the next number, even for a repeated name, so two handles to one class are
// tracked and released separately.
JavaRef ScriptedJavaRuntime::MakeRefLocked(const std::string& name) {
  const JavaRef ref = _nextRef++;
  _live.emplace(ref, name);
  return ref;
}

JavaRef ScriptedJavaRuntime::FindClass(std::string_view dottedName) {
  std::lock_guard lock(_lock);
  if (std::find(_classes.begin(), _classes.end(), dottedName) == _classes.end()) {
    throw JavaException("java.lang.ClassNotFoundException", std::string(dottedName));
  }
  return MakeRefLocked(std::string(dottedName));
}

JavaRef ScriptedJavaRuntime::NewObject(JavaRef javaClass, const JavaArgs& args) {
  std::lock_guard lock(_lock);
  // An unknown or released class handle makes at() throw std::out_of_range before anything is
  // recorded. The new object takes the class name, so calls on it are recorded under that name.
  const std::string className = _live.at(javaClass);
  RecordedJavaCall call{className, "<init>", {}, {}, true};
  for (const JavaArg& argument : args) call.arguments.push_back(DescribeLocked(argument));
  _calls.push_back(std::move(call));
  return MakeRefLocked(className);
}

JavaRef ScriptedJavaRuntime::GetStaticObject(JavaRef javaClass, std::string_view field) {
  std::lock_guard lock(_lock);
  // The word "field" fills the signature slot, which tells a field read from a method call in the
  // record.
  _calls.push_back(RecordedJavaCall{_live.at(javaClass), std::string(field), {}, "field", true});
  return MakeRefLocked(std::string(field));
}

JavaResult ScriptedJavaRuntime::RecordCall(JavaRef target, std::string_view method,
                                           const JavaArgs& args, JavaType result,
                                           std::string_view signature, bool isStatic) {
  // Outcomes are copied out of the locked block so that the exception is thrown after the lock is
  // released.
  std::optional<Failure> failure;
  JavaResult answer;
  {
    std::lock_guard lock(_lock);
    RecordedJavaCall call{
        _live.at(target), std::string(method), {}, std::string(signature), isStatic};
    for (const JavaArg& argument : args) {
      call.arguments.push_back(DescribeLocked(argument));
      if (const auto* proxy = std::get_if<std::shared_ptr<platform::java::JavaProxy>>(&argument)) {
        // Shares ownership, so the test can still invoke the callback after the caller has dropped
        // its own pointer.
        _proxies.push_back(*proxy);
      }
    }
    // Recorded before the outcome is chosen, so a call scripted to fail still appears in Calls().
    _calls.push_back(std::move(call));
    if (const auto found = _failures.find(method); found != _failures.end()) {
      failure = found->second;
    } else if (result == JavaType::Object) {
      // Without a scripted name the object is named after the method that returned it, which then
      // shows up as the target of calls made on it.
      const auto named = _objectAnswers.find(method);
      answer = MakeRefLocked(named != _objectAnswers.end() ? named->second : std::string(method));
    } else if (const auto scripted = _answers.find(method); scripted != _answers.end()) {
      // Returned as scripted, with no check that its type matches the requested one.
      answer = scripted->second;
    } else {
      // An unscripted call gets false, zero or an empty string of the requested type; the
      // remaining types keep the default-constructed result.
      switch (result) {
        case JavaType::Boolean:
          answer = false;
          break;
        case JavaType::Int:
          answer = std::int32_t{0};
          break;
        case JavaType::Long:
          answer = std::int64_t{0};
          break;
        case JavaType::Float:
          answer = 0.0f;
          break;
        case JavaType::String:
          answer = std::string();
          break;
        default:
          break;
      }
    }
  }
  if (failure) throw JavaException(failure->className, failure->message);
  return answer;
}

JavaResult ScriptedJavaRuntime::CallStatic(JavaRef javaClass, std::string_view method,
                                           const JavaArgs& args, JavaType result,
                                           std::string_view signature) {
  return RecordCall(javaClass, method, args, result, signature, true);
}

JavaResult ScriptedJavaRuntime::Call(JavaRef object, std::string_view method, const JavaArgs& args,
                                     JavaType result, std::string_view signature) {
  return RecordCall(object, method, args, result, signature, false);
}

void ScriptedJavaRuntime::Release(JavaRef ref) noexcept {
  std::lock_guard lock(_lock);
  const auto found = _live.find(ref);
  // A second release of the same handle is ignored and not listed again. Using at() here would end
  // the process, because an exception may not leave a noexcept function.
  if (found == _live.end()) return;
  // The name has to be saved before the erase, which destroys it.
  _released.push_back(found->second);
  _live.erase(found);
}

}  // namespace test_support
