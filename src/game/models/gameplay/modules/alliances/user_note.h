#pragma once

// The public record of another player, as the user notes cache holds it. Its module adds the
// record's other members; until then a reply's other members are skipped when read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/ids/map/map_state_id.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "json/record.h"

namespace game {

struct UserNote final {
  int64_t Id = 0;        // the player's user id, the cache key
  std::string SocialId;  // the player's account id
  // The world-map cell of the player's home sector (camp); null when unknown.
  std::shared_ptr<Vec2IntRef> SectorPosition;
  MapStateId MapState = MapStateId::Active;
  std::string Name;  // hero name
  UserHeroAvatarTypeId AvatarTypeId = UserHeroAvatarTypeId::None;
  int32_t Level = 0;                  // hero level
  double SectorProtectionLevel = 0;   // of the home sector
  double SectorTechnologyLevel = 0;   // of the home sector
  std::optional<int64_t> AllianceId;  // none when the player has no alliance

  JSON_RECORD(UserNote, JF(Id, "i"), JF(SocialId, "s"), JF(SectorPosition, "m"), JF(MapState, "p"),
              JF(Name, "a"), JF(AvatarTypeId, "x"), JF(Level, "l"), JF(SectorProtectionLevel, "d"),
              JF(SectorTechnologyLevel, "t"), JF(AllianceId, "c"));
};

}  // namespace game
