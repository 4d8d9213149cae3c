#pragma once

// The editor's menu groups of the framework's components; no run-time use.

#include <string_view>

namespace core {

struct AddComponentMenuPaths {
  static constexpr std::string_view Base = "Velmora/";
  static constexpr std::string_view UI = "Velmora/UI/";
  static constexpr std::string_view Bindings = "Velmora/Bindings/";
  static constexpr std::string_view BindingPaths = "Velmora/Bindings/Path/";
  static constexpr std::string_view CustomBindings = "Velmora/Bindings/Custom/";
};

}  // namespace core
