#pragma once

// The tabs of the workbench form, in the form's tab order; the names are the screens logged to
// analytics.

#include <cstdint>
#include <string_view>

namespace game {

enum class WorkbenchTabs : int32_t {
  BenchUpdate = 0,
  BenchCraft = 1,
};

constexpr std::string_view ToString(WorkbenchTabs tab) noexcept {
  switch (tab) {
    case WorkbenchTabs::BenchUpdate:
      return "BenchUpdate";
    case WorkbenchTabs::BenchCraft:
      return "BenchCraft";
  }
  return "";
}

}  // namespace game
