#pragma once

// Why a refreshable view model is dirty: a 32-bit flag set whose sign bit asks for the first
// refresh (subscribe, refresh, ready).

#include <cstdint>
#include <limits>
#include <string>

namespace core {

enum class RefreshableMask : int32_t {
  EventA = 1,
  EventB = 2,
  EventC = 4,
  EventD = 8,
  EventE = 16,
  EventF = 32,
  EventG = 64,
  EventH = 128,
  CustomEvents = 0x0FFFFFFF,
  EventOnNormalized = 0x10000000,
  EventDefault = 0x20000000,
  MarkAsDirty = 0x40000000,
  FirstRefresh = std::numeric_limits<int32_t>::min(),
};

constexpr RefreshableMask operator|(RefreshableMask a, RefreshableMask b) noexcept {
  return static_cast<RefreshableMask>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RefreshableMask operator&(RefreshableMask a, RefreshableMask b) noexcept {
  return static_cast<RefreshableMask>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RefreshableMask& operator|=(RefreshableMask& a, RefreshableMask b) noexcept {
  return a = a | b;
}
// True when every bit of `flag` is set in `mask`.
constexpr bool HasFlag(RefreshableMask mask, RefreshableMask flag) noexcept {
  return (mask & flag) == flag;
}

// The flags text: the names of the largest named values whose bits are all present, ascending,
// joined by ", "; the decimal value when bits no name covers are left; "0" for none.
std::string ToString(RefreshableMask mask);

}  // namespace core
