#include "core/models/network/exception_text.h"

#include <typeinfo>

#include "core/system/exceptions.h"
#include "core/system/source_location.h"
#include "core/system/type_name.h"

namespace core {

std::string ExceptionTypeName(const std::exception_ptr& e, bool full) {
  if (!e) return {};
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return TypeName(typeid(ex), full);
  } catch (...) {
    return "unknown exception";
  }
}

std::string ExceptionStackTrace(const std::exception_ptr& e) {
  const auto* exception = ExceptionAs<Exception>(e);
  if (!exception) return {};
  const SourceLocation& where = exception->Where();
  return std::string("   at ") + std::string(UnqualifiedFunctionName(where.function_name())) +
         " in " + std::string(SourceRootRelativeName(where.file_name())) + ":line " +
         std::to_string(where.line());
}

}  // namespace core
