#include "base/source_location.h"

namespace base {

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The part before the trailing parameter list ("ns::C::M() const" gives "ns::C::M"); an
// operator's own parentheses ("operator()") are not a parameter list.
std::string_view WithoutParameters(std::string_view name) {
  const size_t close = name.rfind(')');
  if (close == std::string_view::npos) return name;
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (name[i] == ')') {
      ++depth;
    } else if (name[i] == '(' && --depth == 0) {
      const std::string_view before = name.substr(0, i);
      return before.ends_with("operator") ? name : before;
    }
  }
  return name;
}

}  // namespace

std::string_view SourceRootRelativeName(std::string_view file) noexcept {
  size_t start = std::string_view::npos;
  for (std::string_view top : {"src/", "tests/", "bench/"}) {
    if (file.starts_with(top) && start == std::string_view::npos) start = 0;
    for (size_t at = file.find(top, 1); at != std::string_view::npos; at = file.find(top, at + 1)) {
      if (file[at - 1] == '/' && (start == std::string_view::npos || at > start)) start = at;
    }
  }
  return start == std::string_view::npos ? file : file.substr(start);
}

std::string_view UnqualifiedFunctionName(std::string_view function) noexcept {
  // g++ spells a template's arguments after the name: "T ns::F(T) [with T = int]".
  if (const size_t with = function.find(" [with "); with != std::string_view::npos) {
    function = function.substr(0, with);
  }
  // g++ names a lambda after its enclosing function: "ns::C::M()::<lambda()>".
  if (function.starts_with("<lambda(") || function.find("::<lambda(") != std::string_view::npos) {
    return "operator()";
  }
  const std::string_view name = WithoutParameters(function);
  // An operator's name runs to the end and may hold spaces or angle brackets ("operator bool",
  // "operator<<").
  for (size_t at = name.rfind("operator"); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : name.rfind("operator", at - 1)) {
    const size_t end = at + 8;
    const bool starts = at == 0 || name[at - 1] == ':' || name[at - 1] == ' ';
    if (starts && (end == name.size() || !IsIdentifierChar(name[end]))) return name.substr(at);
  }
  // Otherwise the last component: after the last "::" or space outside template arguments, the
  // arguments of a function template's own name dropped.
  size_t start = 0;
  int depth = 0;
  for (size_t i = name.size(); i-- > 0;) {
    const char c = name[i];
    if (c == '>') {
      ++depth;
    } else if (c == '<') {
      --depth;
    } else if (depth == 0 && (c == ' ' || (c == ':' && i > 0 && name[i - 1] == ':'))) {
      start = i + 1;
      break;
    }
  }
  std::string_view last = name.substr(start);
  if (last.ends_with('>')) last = last.substr(0, last.find('<'));
  return last;
}

}  // namespace base
