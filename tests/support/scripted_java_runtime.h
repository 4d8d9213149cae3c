#pragma once

// A Java side scripted by the test, in the style of ScriptedPurchaseHelper: classes registered by
// dotted name, every call recorded in order with its target, method and arguments written with
// their Java kinds ("String:key", "Integer:5", "Float:1.5", "Boolean:true", "int:5", "Object:
// currentActivity", "Proxy:com.velmora.JavaHandler.CallbackJsonHandler"), answers and Java
// failures scripted per method, every live reference counted and every release noted.
//
// Objects are named: the activity is "currentActivity" (the player class's static field, the
// player class and java.util.ArrayList are always registered), an object an unscripted call
// returns is named by its method ("getApplicationContext"), an object made by NewObject by its
// class ("java.util.ArrayList"). An unscripted call answers false, 0 (int or long), 0.0 or "".
//
// Threads: every operation is thread-safe; a call of the runtime records it under the lock and
// raises the scripted failure after it. Install it with platform::java::ScopedJavaRuntime.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/java_runtime.h"

namespace test_support {

struct RecordedJavaCall {
  std::string target;  // the class name of a static call, the object's name of an instance call
  std::string method;
  std::vector<std::string> arguments;
  std::string signature;
  bool isStatic = false;

  bool operator==(const RecordedJavaCall&) const = default;
};

class ScriptedJavaRuntime final : public platform::java::IJavaRuntime {
 public:
  ScriptedJavaRuntime();

  void RegisterClass(const std::string& dottedName);
  // The answer of every later call of `method` (of any target): a value of the call's type, or
  // an object named `objectName` when the call returns an object.
  void Answer(const std::string& method, platform::java::JavaResult result);
  void AnswerObject(const std::string& method, const std::string& objectName);
  // Every later call of `method` raises this Java failure.
  void Fail(const std::string& method, const std::string& className, const std::string& message);

  std::vector<RecordedJavaCall> Calls() const;
  // The calls of one method, in order.
  std::vector<RecordedJavaCall> CallsOf(const std::string& method) const;
  // The references made and not yet released.
  int LiveHandles() const;
  // The names of the released references, in release order.
  std::vector<std::string> Released() const;
  // The proxies the calls passed, in order.
  std::vector<std::shared_ptr<platform::java::JavaProxy>> Proxies() const;
  // Calls a proxy's method as the Java side does, on the calling thread; a failure of the proxy
  // comes back as the exception the Java side would see.
  static std::exception_ptr InvokeProxy(platform::java::JavaProxy& proxy, const std::string& method,
                                        const platform::java::JavaArgs& args);
  // An argument written as the calls record it.
  std::string Describe(const platform::java::JavaArg& argument) const;

  bool IsAvailable() const override { return true; }
  platform::java::JavaRef FindClass(std::string_view dottedName) override;
  platform::java::JavaRef NewObject(platform::java::JavaRef javaClass,
                                    const platform::java::JavaArgs& args) override;
  platform::java::JavaRef GetStaticObject(platform::java::JavaRef javaClass,
                                          std::string_view field) override;
  platform::java::JavaResult CallStatic(platform::java::JavaRef javaClass, std::string_view method,
                                        const platform::java::JavaArgs& args,
                                        platform::java::JavaType result,
                                        std::string_view signature) override;
  platform::java::JavaResult Call(platform::java::JavaRef object, std::string_view method,
                                  const platform::java::JavaArgs& args,
                                  platform::java::JavaType result,
                                  std::string_view signature) override;
  void Release(platform::java::JavaRef ref) noexcept override;

 private:
  struct Failure {
    std::string className;
    std::string message;
  };

  platform::java::JavaRef MakeRefLocked(const std::string& name);
  std::string DescribeLocked(const platform::java::JavaArg& argument) const;
  platform::java::JavaResult RecordCall(platform::java::JavaRef target, std::string_view method,
                                        const platform::java::JavaArgs& args,
                                        platform::java::JavaType result, std::string_view signature,
                                        bool isStatic);

  mutable std::mutex _lock;  // guards every field below
  std::vector<std::string> _classes;
  std::map<std::string, platform::java::JavaResult, std::less<>> _answers;
  std::map<std::string, std::string, std::less<>> _objectAnswers;
  std::map<std::string, Failure, std::less<>> _failures;
  std::map<platform::java::JavaRef, std::string> _live;  // reference → its name
  platform::java::JavaRef _nextRef = 1;
  std::vector<RecordedJavaCall> _calls;
  std::vector<std::string> _released;
  std::vector<std::shared_ptr<platform::java::JavaProxy>> _proxies;
};

}  // namespace test_support
