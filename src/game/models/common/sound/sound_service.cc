/*
 * Spells out the names under which the audio middleware receives its parameters; a changed string
 * here reaches the middleware unchecked.
 */
#include "game/models/common/sound/sound_service.h"

namespace game {

const char* ToString(SoundRTPC rtpc) noexcept {
  switch (rtpc) {
    case SoundRTPC::GlobalVolume:
      return "GlobalVolume";
    case SoundRTPC::MusicVolume:
      return "MusicVolume";
    case SoundRTPC::SoundEffectsVolume:
      return "SoundEffectsVolume";
    case SoundRTPC::Time:
      return "Time";
  }
  return "";
}

}  // namespace game
