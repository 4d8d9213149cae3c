#pragma once

// The factions form's screens over a signed-in player with all three factions, on static data of
// their own (SocialScreensFixture's commands, popups and errors, and a recording form service):
//
//   Defenders: 10 (Defender1), 20 (two stars), 30 (opens Defender2 with chest 12).
//   Wizards: 1000 (Wizard2), 1500 (two stars), 2000 (three stars), 3000 (opens Wizard3),
//     5000 (Wizard10), 5500 (Wizard10, two stars).
//   Rogues: 10 (Rogue1).
//   The Defenders' achievement 1001 collects notes over three levels.
//   Adventure quest types: kFactionQuestType (a Rogues' event quest), kPlainQuestType (none).
//
// The player starts at Defender1, Wizard2 with two stars and 1700 reputation (1500 claimed) and
// Rogue1, before its first faction event, which is an hour away; it holds no adventure quest.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "support/view_models/social_screens_fixture.h"

namespace game::test {

inline constexpr int32_t kFactionQuestType = 9901;
inline constexpr int32_t kPlainQuestType = 9902;

class FactionsScreenFixture : public SocialScreensFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The faction's standing; its OnChanged is queued and a frame runs.
  void Stand(FactionType type, FactionTitle title, int32_t stars, int32_t reputation,
             int32_t claimed);
  // The next faction event `seconds` from the normalization time, the first one or not; the
  // factions' OnChanged is queued and a frame runs.
  void NextEventIn(int64_t seconds, bool first);
  // Adds the player's quest `id` of the type, closing `closesIn` seconds from the normalization
  // time when given; the quests' OnChanged is queued and a frame runs.
  void AddQuest(int32_t id, int32_t type, std::optional<int64_t> closesIn);
  // Takes every adventure quest away, as above.
  void DropQuests();
  base::DateTime Now();

  // The giver object every added quest names, in the home sector.
  static constexpr int32_t kGiverId = 77;
  int32_t sectorId = 0;

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);

 private:
  core::test::ScopedService<core::IFormService> _formsSlot{forms};
};

}  // namespace game::test
