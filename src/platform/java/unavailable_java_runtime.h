#pragma once

// The runtime of a build without a Java side (Linux): no class exists, so every lookup fails as
// the Java side's class-not-found does. Stateless and thread-safe.

#include "platform/java/java_runtime.h"

namespace platform::java {

class UnavailableJavaRuntime final : public IJavaRuntime {
 public:
  bool IsAvailable() const override { return false; }
  JavaRef FindClass(std::string_view dottedName) override;
  JavaRef NewObject(JavaRef javaClass, const JavaArgs& args) override;
  JavaRef GetStaticObject(JavaRef javaClass, std::string_view field) override;
  JavaResult CallStatic(JavaRef javaClass, std::string_view method, const JavaArgs& args,
                        JavaType result, std::string_view signature) override;
  JavaResult Call(JavaRef object, std::string_view method, const JavaArgs& args, JavaType result,
                  std::string_view signature) override;
  void Release(JavaRef) noexcept override {}
};

}  // namespace platform::java
