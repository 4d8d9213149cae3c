#include "core/models/threads/main_thread_extensions.h"

#include <vector>

#include "base/exceptions.h"
#include "base/format.h"

namespace core {

namespace {

// The "::"-separated components of the function's qualified name: what comes before its parameter
// list, without the return type. Nothing inside template arguments splits the name
// ("std::map<int, int> ns::C<int>::M()" gives {"ns", "C<int>", "M"}), nor inside clang's
// "(anonymous namespace)"; in a lambda's name ("ns::C::M()::<lambda()>") the enclosing function
// is found.
std::vector<std::string_view> QualifiedName(std::string_view functionName) {
  std::vector<std::string_view> components;
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < functionName.size(); ++i) {
    const char c = functionName[i];
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      --depth;
    } else if (depth != 0) {
      continue;
    } else if (c == ' ') {  // what came before was the return type or a specifier
      components.clear();
      start = i + 1;
    } else if (c == ':' && i + 1 < functionName.size() && functionName[i + 1] == ':') {
      components.push_back(functionName.substr(start, i - start));
      start = ++i + 1;
    } else if (c == '(' && i == start) {  // "(anonymous namespace)"
      i = functionName.find(')', i);
      if (i == std::string_view::npos) break;
    } else if (c == '(') {
      components.push_back(functionName.substr(start, i - start));
      return components;
    }
  }
  return {};
}

}  // namespace

namespace detail {

std::string DescribeCaller(std::string_view functionName, unsigned line) {
  const auto components = QualifiedName(functionName);
  if (components.size() < 2) return "<stack trace failed>";
  const std::string_view type = components[components.size() - 2];
  const std::string_view method = components.back();
  if (type.empty() || method.empty()) return "<stack trace failed>";
  return base::Format("{0}.{1}(), line {2}", type, method, line);
}

}  // namespace detail

void CheckCurrent(const IMainThread& mainThread, base::SourceLocation caller) {
  if (mainThread.IsCurrent()) return;
  throw base::InvalidOperationException(
      "Method must be called on Main Thread\r\n" +
      detail::DescribeCaller(caller.function_name(), caller.line()));
}

}  // namespace core
