/*
 * Treats the number of extensions already bought as an index into the configured list, so the
 * answer is the next one on sale.
 */
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"

#include <cstddef>

#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "json/record_define.h"

namespace game {

std::optional<StaticAllianceData::SizeExtension> StaticAllianceData::SizeExtensionFor(
    int32_t extensions) const {
  if (!SizeExtensions || extensions < 0) return std::nullopt;
  // Negative counts are rejected before this cast, since -1 would become a huge position. With
  // three entries, 2 gives the last and 3 gives none.
  const auto position = static_cast<size_t>(extensions);
  if (position >= SizeExtensions->size()) return std::nullopt;
  return (*SizeExtensions)[position];
}

std::optional<StaticAllianceData::SizeExtension> StaticAllianceData::SizeExtensionFor(
    const ISpAllianceWrapperReadonly& alliance) const {
  return SizeExtensionFor(alliance.Membership().Members().LimitExtensions());
}

}  // namespace game

JSON_RECORD_DEFINE(game::StaticAllianceData);
