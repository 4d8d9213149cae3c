/*
 * Turns runtime type information into readable names and describes exceptions with them.
 * TypeName() demangles a name, shortens it and keeps both forms in a process-wide cache behind a
 * mutex. DescribeException() rethrows the pointer to learn the dynamic type and, for a
 * base::Exception, recurses into the inner exception before it adds the throw site.
 */
#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/immortal.h"
#include "base/source_location.h"

namespace base {
namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. A name it
  // rejects is returned still mangled.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Drops every namespace (and enclosing class) qualifier of every name in `full`.
std::string Shorten(std::string_view full) {
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  std::string out;
  size_t componentStart = 0;  // where the current qualified name began in `out`
  for (size_t i = 0; i < full.size();) {
    // Skipped as a whole: its parentheses and space count as separators below, so the "::" rule
    // alone would leave the marker in the output.
    if (full.substr(i, kAnonymous.size()) == kAnonymous) {
      i += kAnonymous.size();
      continue;
    }
    if (full.substr(i, 2) == "::") {
      // In "ns::Box<ns::Item>" the first "::" cuts `out` back to 0. "Box<" then moves
      // componentStart to 4, so the second "::" removes only the inner "ns", giving "Box<Item>".
      out.resize(componentStart);
      i += 2;
      continue;
    }
    char c = full[i++];
    out += c;
    if (std::string_view("<>,() *&[]").find(c) != std::string_view::npos) {
      componentStart = out.size();
    }
  }
  return out;
}

struct NameCache {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::pair<std::string, std::string>> names;  // full, short
};

// `e` must not be null, as rethrowing a null pointer is undefined; both callers test first.
void AppendDescription(std::string& out, const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const Exception& ex) {
    out += TypeName(typeid(ex), true) + ": " + ex.Message();
    if (ex.InnerException()) {
      out += " ---> ";
      AppendDescription(out, ex.InnerException());
      out += "\n   --- End of inner exception stack trace ---";
    }
    const SourceLocation& where = ex.Where();
    out += "\n   at ";
    out += UnqualifiedFunctionName(where.function_name());
    out += " in ";
    out += SourceRootRelativeName(where.file_name());
    out += ":line ";
    AppendText(out, where.line(), {});
  } catch (const std::exception& ex) {
    out += TypeName(typeid(ex), true) + ": " + ex.what();
  } catch (...) {
    out += "unknown exception";
  }
}

}  // namespace

std::string TypeName(const std::type_info& type, bool full) {
  // Never destroyed: type names are asked for from any thread, also during exit.
  static NoDestructor<NameCache> instance;
  NameCache& cache = instance.Get();
  {
    std::lock_guard lock(cache.mutex);
    auto found = cache.names.find(type);
    if (found != cache.names.end()) return full ? found->second.first : found->second.second;
  }
  // Demangling runs without the lock, so two threads may both work out a new type's names;
  // try_emplace then keeps the first entry, and the texts are equal.
  std::string fullName = Demangle(type.name());
  std::string shortName = Shorten(fullName);
  std::lock_guard lock(cache.mutex);
  cache.names.try_emplace(type, fullName, shortName);
  return full ? fullName : shortName;
}

std::string DescribeException(const std::exception_ptr& e) {
  std::string out;
  if (e) AppendDescription(out, e);
  return out;
}

}  // namespace base
