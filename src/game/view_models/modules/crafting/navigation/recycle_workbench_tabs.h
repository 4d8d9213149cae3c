#pragma once

// The tabs of the recycler form; the names are the screens logged to analytics.

#include <cstdint>
#include <string_view>

namespace game {

enum class RecycleWorkbenchTabs : int32_t {
  Upgrade = 0,
  Recycler = 1,
  Equipment = 2,
};

constexpr std::string_view ToString(RecycleWorkbenchTabs tab) noexcept {
  switch (tab) {
    case RecycleWorkbenchTabs::Upgrade:
      return "Upgrade";
    case RecycleWorkbenchTabs::Recycler:
      return "Recycler";
    case RecycleWorkbenchTabs::Equipment:
      return "Equipment";
  }
  return "";
}

}  // namespace game
