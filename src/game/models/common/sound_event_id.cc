/*
 * Finds an event name by indexing the header's table with the id minus 1, so a lookup needs no
 * search.
 */
#include "game/models/common/sound_event_id.h"

#include <iterator>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"

namespace game {

std::string_view SoundEventIdExtensions::EventName(SoundEventId id) {
  auto value = static_cast<int32_t>(id);
  // The table is dense from 1: the id is its position.
  static_assert(std::size(kEventNames) == 56);
  if (value >= 1 && value <= static_cast<int32_t>(std::size(kEventNames))) {
    const Entry& entry = kEventNames[value - 1];
    // Compares the stored id, so a misplaced table row throws instead of yielding another event's
    // name.
    if (entry.id == id) return entry.eventName;
  }
  throw base::KeyNotFoundException(
      base::Format("The given key '{0}' was not present in the dictionary.", value));
}

}  // namespace game
