#include "platform/java/unavailable_java_runtime.h"

#include <string>

namespace platform::java {
namespace {

[[noreturn]] void ThrowNoJavaSide(std::string_view name) {
  throw JavaException("java.lang.ClassNotFoundException", std::string(name));
}

}  // namespace

JavaRef UnavailableJavaRuntime::FindClass(std::string_view dottedName) {
  ThrowNoJavaSide(dottedName);
}

// No class can be found, so no reference reaches the operations below; they fail the same way.
JavaRef UnavailableJavaRuntime::NewObject(JavaRef, const JavaArgs&) { ThrowNoJavaSide(""); }

JavaRef UnavailableJavaRuntime::GetStaticObject(JavaRef, std::string_view field) {
  ThrowNoJavaSide(field);
}

JavaResult UnavailableJavaRuntime::CallStatic(JavaRef, std::string_view method, const JavaArgs&,
                                              JavaType, std::string_view) {
  ThrowNoJavaSide(method);
}

JavaResult UnavailableJavaRuntime::Call(JavaRef, std::string_view method, const JavaArgs&, JavaType,
                                        std::string_view) {
  ThrowNoJavaSide(method);
}

}  // namespace platform::java
