/*
 * Extracts a type name and a throw site from an exception pointer for textual reports.
 */
#include "core/models/network/exception_text.h"

#include <typeinfo>

#include "base/exceptions.h"
#include "base/source_location.h"
#include "base/type_name.h"

namespace core {

std::string ExceptionTypeName(const std::exception_ptr& e, bool full) {
  if (!e) return {};
  try {
    // An exception_ptr can't be inspected directly, so it is rethrown and caught by reference,
    // which lets typeid see the dynamic type.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return base::TypeName(typeid(ex), full);
  } catch (...) {
    return "unknown exception";
  }
}

std::string ExceptionStackTrace(const std::exception_ptr& e) {
  // Null here covers both an empty pointer and exceptions of other types.
  const auto* exception = base::ExceptionAs<base::Exception>(e);
  if (!exception) return {};
  const base::SourceLocation& where = exception->Where();
  return std::string("   at ") + std::string(base::UnqualifiedFunctionName(where.function_name())) +
         " in " + std::string(base::SourceRootRelativeName(where.file_name())) + ":line " +
         std::to_string(where.line());
}

}  // namespace core
