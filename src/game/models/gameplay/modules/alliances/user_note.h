#pragma once

// The public record of another player, as the user notes cache holds it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"

#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/ids/map/map_state_id.h"
#include "game/models/gameplay/modules/alliances/rating_place.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "json/record.h"

namespace game {

struct UserNote final {
  int64_t Id = 0;         // the player's user id, the cache key
  int32_t SegmentId = 0;  // the game-server segment that holds the player
  int32_t Hash = 0;       // the server's digest of the record, kept as received
  int64_t Revision = 0;   // the record's revision on the server
  std::string SocialId;   // the player's account id
  // The world-map cell of the player's home sector (camp); null when unknown.
  std::shared_ptr<Vec2IntRef> SectorPosition;
  MapStateId MapState = MapStateId::Active;
  std::string Name;  // hero name
  UserHeroGender GenderId = UserHeroGender::Male;
  UserHeroAvatarTypeId AvatarTypeId = UserHeroAvatarTypeId::None;
  int32_t Level = 0;                 // hero level
  double SectorProtectionLevel = 0;  // of the home sector
  double SectorTechnologyLevel = 0;  // of the home sector
  // Places taken in the ratings and in the junior ratings, by rating type.
  base::Dictionary<int64_t, std::vector<RatingPlace>> RatingPlaces;
  base::Dictionary<int64_t, std::vector<RatingPlace>> JuniorRatingPlaces;
  std::optional<int64_t> AllianceId;  // none when the player has no alliance
  bool IsChatModerator = false;
  bool IsUnderRaid = false;  // the player's sector is being raided now
  // When the player's raid protection ends; none when unprotected.
  std::optional<base::DateTime> CanBeAttackedAt;
  bool IsPvpEnabled = false;
  bool HasThiefsTable = false;  // one is built in the player's sector

  JSON_RECORD(UserNote, JF(Id, "i"), JF(SegmentId, "g"), JF(Hash, "h"), JF(Revision, "v"),
              JF(SocialId, "s"), JF(SectorPosition, "m"), JF(MapState, "p"), JF(Name, "a"),
              JF(GenderId, "n"), JF(AvatarTypeId, "x"), JF(Level, "l"),
              JF(SectorProtectionLevel, "d"), JF(SectorTechnologyLevel, "t"), JF(RatingPlaces, "r"),
              JF(JuniorRatingPlaces, "j"), JF(AllianceId, "c"), JF(IsChatModerator, "z"),
              JF(IsUnderRaid, "b"), JF(CanBeAttackedAt, "w"), JF(IsPvpEnabled, "vp"),
              JF(HasThiefsTable, "tf"));
};

}  // namespace game
