/*
 * Searches the configured items in order on each call and loads the matching item's text asset;
 * this code keeps no copy of either between calls.
 */
#include "game/views/common/privacy_police_service.h"

#include <algorithm>

#include "game/views/common/privacy_police_config.h"
#include "platform/engine/text_asset.h"

namespace game {
namespace {

// Folds A to Z only, by adding 32: "EN" matches "en", while other bytes must be identical.
bool PrivacyPoliceNameEquals(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::string> PrivacyPoliceService::TryLoad(std::string_view name) const {
  auto config = PrivacyPoliceConfig::Instance();
  if (!config) return std::nullopt;
  for (const auto& item : config->Items) {
    if (!PrivacyPoliceNameEquals(item.Name, name)) continue;
    auto asset = platform::engine::TextAsset::Load(item.Asset);
    // A later item of the same name is not tried.
    if (!asset) return std::nullopt;
    return asset->Text();
  }
  return std::nullopt;
}

}  // namespace game
