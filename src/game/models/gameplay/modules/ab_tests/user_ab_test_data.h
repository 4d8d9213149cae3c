#pragma once

// The player's A/B test groups (UserAbTestData, key "ab" of UserGameData), as the server assigned
// them. The client only reads them; a full update replaces the record whole.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/ab_tests/static_ab_test_data.h"
#include "json/record.h"

namespace game {

struct AbTest {
  AbTestId Id = AbTestId::Wizard;
  int32_t GroupId = 0;
  // When the player was assigned.
  base::DateTime Time;

  int32_t CalcHash() const { return core::Hash::Of(Id).With(GroupId).With(Time); }

  JSON_RECORD(AbTest, JF(Id, "i"), JF(GroupId, "g"), JF(Time, "t"));
};

struct UserAbTestData final {
  std::optional<std::vector<AbTest>> Tests;

  int32_t CalcHash() const { return core::Hash::Of(Tests); }

  JSON_RECORD_DECL(UserAbTestData, JF(Tests, "t"));
};

}  // namespace game
