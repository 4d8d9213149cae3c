#pragma once

// The sound service as the login code uses it. Implemented by the sound subsystem; optional for
// its callers until it is registered.

namespace plugins {

class ISoundService {
 public:
  virtual ~ISoundService() = default;

  // Sets the sound engine's "MusicVolume" and "SoundEffectsVolume" from the local game
  // settings' switches (100 on, 0 off).
  virtual void ApplySoundSettings() = 0;
};

}  // namespace plugins
