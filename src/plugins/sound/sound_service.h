#pragma once

// The one gate between the game and the audio middleware. The sound subsystem owns the
// implementation; the models use what is declared here.

#include <cstdint>

namespace plugins {

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  // Reads the local game settings under the login model's read guard and sets the music and
  // sound-effect volumes from the two switches (100 on, 0 off).
  virtual void ApplySoundSettings() = 0;
  // Plays the item type's configured use sound, when it has one.
  virtual void PostEventInventoryItems(int32_t itemTypeId) = 0;
};

}  // namespace plugins
