#pragma once

// base::SourceLocation is std::source_location where the standard library provides it. libstdc++
// 12 provides it only to compilers with __builtin_source_location, which clang 14 lacks; there the
// same interface is built on the older builtins (function_name() is then the bare name).
//
// Diagnostics print a throw site with the two helpers below, so the text is the same from every
// compiler and checkout and names no folder of the build machine.

#include <cstdint>
#include <string_view>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
namespace base {
using SourceLocation = std::source_location;
}  // namespace base
#else
namespace base {
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          std::uint_least32_t line = __builtin_LINE()) noexcept {
    SourceLocation location;
    location._file = file;
    location._function = function;
    location._line = line;
    return location;
  }
  constexpr SourceLocation() noexcept = default;
  constexpr const char* file_name() const noexcept { return _file; }
  constexpr const char* function_name() const noexcept { return _function; }
  constexpr std::uint_least32_t line() const noexcept { return _line; }
  constexpr std::uint_least32_t column() const noexcept { return 0; }

 private:
  const char* _file = "";
  const char* _function = "";
  std::uint_least32_t _line = 0;
};
}  // namespace base
#endif

namespace base {

// The file's path from the source root ("src/json/json_main.cc"). The build maps the checkout's
// folder away (-fmacro-prefix-map), but a compiler cache does not hash that option and may hand
// back an object compiled without it: its name relative to the build folder ("../../src/...")
// or absolute. The path is cut before its last "src", "tests" or "bench" folder (no folder below
// the root has those names); a name without one is left as it is.
std::string_view SourceRootRelativeName(std::string_view file) noexcept;

// The function's unqualified name, the same from every compiler: "ThrowFormat" from g++'s
// "void json::scalar_text::ThrowFormat()" and from clang's "ThrowFormat"; "operator()" for a
// lambda. For the throw sites that diagnostics print.
std::string_view UnqualifiedFunctionName(std::string_view function) noexcept;

}  // namespace base
