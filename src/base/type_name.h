#pragma once

// Readable type names from the C++ runtime's type information, demangled once per type.
// The short form drops the namespaces of every component and keeps template arguments:
// "game::IGuardService<game::IGameplayModel>" is "IGuardService<IGameplayModel>".

#include <exception>
#include <string>
#include <typeinfo>

namespace base {

// Thread-safe; each type is demangled once and then served from a cache.
std::string TypeName(const std::type_info& type, bool full);

template <class T>
const std::string& ShortTypeName() {
  static const std::string name = TypeName(typeid(T), false);
  return name;
}

template <class T>
const std::string& FullTypeName() {
  static const std::string name = TypeName(typeid(T), true);
  return name;
}

// The full text of a failure as logs show it: the exception's full dynamic type name, ": " and
// its message; a base::Exception adds its inner exceptions (" ---> ...") and its throw site.
// Anything thrown that is not a std::exception is "unknown exception"; none gives "".
std::string DescribeException(const std::exception_ptr& e);

}  // namespace base
