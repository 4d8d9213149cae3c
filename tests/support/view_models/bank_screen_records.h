#pragma once

// Records the bank screens' tests share: an offer type placed once in the shop, and the count of
// the commands of one kind that reached the recording network factory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/recording_network_cmd_factory.h"

namespace game::test {

// Offer type `id` ("Offer <id>", a guaranteed good 1) placed in one tab, sub-tab, line and
// template, with one price option of 5 crystals; `discount` gives it an old price and 20 %.
inline std::string PlacedOfferTypeJson(int32_t id, int32_t tab, int32_t subTab, int32_t line,
                                       int32_t templateId, bool discount = false) {
  return R"({"i":)" + std::to_string(id) + R"(,"t":0,"r":{"p":{"p":{"p":{"i":{"1":1}}}}},)" +
         R"("v":{"n":{"c":"Offer )" + std::to_string(id) + R"("},"t":[{"t":)" +
         std::to_string(tab) + R"(,"s":)" + std::to_string(subTab) + R"(,"l":)" +
         std::to_string(line) + R"(,"i":)" + std::to_string(templateId) + R"(}]},)" +
         R"("p":[{"p":{"r":{"g":5}},"c":1)" + (discount ? R"(,"o":{"r":{"g":9}},"d":20)" : "") +
         "}]}";
}

// The orders whose command tag holds `tag`.
inline size_t OrdersTagged(const RecordingNetworkCmdFactory& factory, std::string_view tag) {
  size_t count = 0;
  for (const auto& order : factory.Orders()) count += order.tag.find(tag) != std::string::npos;
  return count;
}

}  // namespace game::test
