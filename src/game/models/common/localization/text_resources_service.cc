/*
 * Finds a text by scanning the configured items in order and loading the match's asset on each
 * call.
 */
#include "game/models/common/localization/text_resources_service.h"

#include <algorithm>

#include "game/models/common/localization/text_resources_config.h"
#include "platform/engine/text_asset.h"

namespace game {
namespace {

bool TextResourceNameEquals(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::string> TextResourcesService::TryLoad(std::string_view name) const {
  auto config = TextResourcesConfig::Instance();
  if (!config) return std::nullopt;
  for (const auto& item : config->Items) {
    if (!TextResourceNameEquals(item.Name, name)) continue;
    auto asset = platform::engine::TextAsset::Load(item.Asset);
    // The first matching name decides: if its asset is missing, later items of that name are not
    // tried.
    if (!asset) return std::nullopt;
    return asset->Text();
  }
  return std::nullopt;
}

}  // namespace game
