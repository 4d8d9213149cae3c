#pragma once

// Texts of one exception of a chain, as fault records and joined reports show them.

#include <exception>
#include <string>

namespace core {

// The dynamic type name of the exception (full with namespaces, or short); "unknown exception"
// for a thrown value that is no std::exception, "" for none.
std::string ExceptionTypeName(const std::exception_ptr& e, bool full);

// The stand-in for the exception's stack trace: "   at {function} in {file}:line {n}", its throw
// site (the unqualified function name, the file from the source root), for a base::Exception;
// "" for anything else.
std::string ExceptionStackTrace(const std::exception_ptr& e);

}  // namespace core
