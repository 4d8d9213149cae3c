/*
 * Builds the mask's text by peeling named values off from the largest down, then joining them in
 * reverse.
 */
#include "core/view_models/refreshable_mask.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace core {

std::string ToString(RefreshableMask mask) {
  using Named = std::pair<uint32_t, std::string_view>;
  // From the highest value (as unsigned) down.
  static constexpr std::array<Named, 13> kNames{{
      {0x80000000U, "FirstRefresh"},
      {0x40000000U, "MarkAsDirty"},
      {0x20000000U, "EventDefault"},
      {0x10000000U, "EventOnNormalized"},
      {0x0FFFFFFFU, "CustomEvents"},
      {128U, "EventH"},
      {64U, "EventG"},
      {32U, "EventF"},
      {16U, "EventE"},
      {8U, "EventD"},
      {4U, "EventC"},
      {2U, "EventB"},
      {1U, "EventA"},
  }};
  auto value = static_cast<uint32_t>(mask);
  if (value == 0) return "0";
  uint32_t left = value;
  std::array<std::string_view, kNames.size()> taken;
  size_t count = 0;
  for (const auto& [bits, name] : kNames) {
    // CustomEvents is tried before the single events and takes all 28 low bits at once; 5 lacks
    // most of them, so it falls through to EventC and EventA and reads "EventA, EventC".
    if ((left & bits) == bits) {
      left &= ~bits;
      taken[count++] = name;
    }
  }
  // One uncovered bit discards the names already taken: 257 gives "257", not "EventA". The signed
  // cast makes masks with FirstRefresh print as negative.
  if (left != 0) return std::to_string(static_cast<int32_t>(mask));
  std::string text;
  for (size_t i = count; i-- > 0;) {
    if (!text.empty()) text += ", ";
    text += taken[i];
  }
  return text;
}

}  // namespace core
