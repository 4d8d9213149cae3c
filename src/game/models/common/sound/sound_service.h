#pragma once

// The one gate between the game and the audio middleware. The sound subsystem owns the
// implementation; the models and views use what is declared here.

#include <cstdint>
#include <optional>

#include "game/models/common/sound_event_id.h"

namespace game {

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  // Reads the local game settings under the login model's read guard and sets the music and
  // sound-effect volumes from the two switches (100 on, 0 off).
  virtual void ApplySoundSettings() = 0;
  // Posts the event on the scene object's view, or without a target when none is given. Any
  // thread.
  virtual void PostEvent(SoundEventId eventId, std::optional<int32_t> sceneObjectId) = 0;
  // Plays the item type's configured use sound, when it has one.
  virtual void PostEventInventoryItems(int32_t itemTypeId) = 0;
};

}  // namespace game
