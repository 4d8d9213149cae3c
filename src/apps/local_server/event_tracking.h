#pragma once

// The game events the local server applies that the player's long-term goals count: one event
// handed to every module that counts it, so each keeps its own matching rules.

#include <cstdint>
#include <optional>

#include "apps/local_server/player_state.h"

namespace local_server {

enum class TrackedEventKind : int32_t {
  Crafted,             // an item made (crafting iteration, bench product)
  Built,               // an object placed or upgraded
  Collected,           // a resource collected or mined
  Looted,              // a treasure opened
  Killed,              // a mob killed by the player
  Visited,             // a location scene entered
  GainedXp,            // experience gained
  LearntBlueprint,     // a blueprint learnt
  OpenedSessionChest,  // a session chest's reward claimed
  UsedMedal,           // a reputation medal used
  ReadNote,            // a faction note read
  Online,              // seconds online in the active window
};

struct TrackedEvent {
  TrackedEventKind Kind{};
  int32_t TypeId = 0;  // the item, object or scene type; none for the amounts
  int32_t Count = 1;
  double Amount = 0;  // experience or seconds
  std::optional<int32_t> WeaponTypeId;
  // A kill's mob prototype: the challenges and the daily quests count it in place of TypeId, the
  // factions count TypeId.
  std::optional<int32_t> PrototypeId;
  // A Built of a freshly crafted piece of furniture placed, which the daily quests count too; an
  // upgrade counts for the challenges only.
  bool FurniturePlaced = false;

  static TrackedEvent Of(TrackedEventKind kind, int32_t typeId, int32_t count = 1,
                         double amount = 0) {
    TrackedEvent event;
    event.Kind = kind;
    event.TypeId = typeId;
    event.Count = count;
    event.Amount = amount;
    return event;
  }
};

// Hands the event to the challenges, the factions, the daily quests of the served rows and the
// alliance missions.
void TrackEvent(PlayerState& state, const TrackedEvent& event);

}  // namespace local_server
