#pragma once

// TEMPORARY: stands in for core/system/type_name.h (ShortTypeName<T>()) until that lands; then
// replace every use of detail::FallbackShortTypeName with ShortTypeName and delete this file.

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace core::detail {

// The demangled name of T without namespaces in any component: "Dep<IMainThread>".
template <class T>
const std::string& FallbackShortTypeName() {
  static const std::string name = [] {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string_view full = status == 0 ? demangled.get() : typeid(T).name();
    constexpr std::string_view kAnonymous = "(anonymous namespace)";
    std::string out;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (full.compare(i, 2, "::") != 0) {
        out += full[i];
        continue;
      }
      // Drop the qualifier just written: an identifier or the anonymous namespace.
      if (std::string_view(out).ends_with(kAnonymous)) {
        out.resize(out.size() - kAnonymous.size());
      } else {
        while (!out.empty() &&
               (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_')) {
          out.pop_back();
        }
      }
      ++i;
    }
    return out;
  }();
  return name;
}

}  // namespace core::detail
