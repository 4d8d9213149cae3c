#pragma once

// The one gate between the game and the audio middleware, as the models and view models see it,
// and the loading side of the downloadable sound packages. The view layer implements both.

#include <cstdint>
#include <memory>
#include <optional>

#include "bundles/bundle_manifest.h"
#include "game/models/common/sound_event_id.h"

namespace game {

// The middleware's global real-time parameters; the middleware is given the member's name.
enum class SoundRTPC : int32_t {
  GlobalVolume = 0,
  MusicVolume = 1,
  SoundEffectsVolume = 2,
  Time = 3,
};

// "GlobalVolume", "MusicVolume", …; empty for a value that is no member.
const char* ToString(SoundRTPC rtpc) noexcept;

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  // Reads the local game settings under the login model's guard and sets the music and
  // sound-effect volumes from the two switches (100 on, 0 off).
  virtual void ApplySoundSettings() = 0;
  // The view layer of that id (a LayerId value).
  virtual void MoveListenerToLayer(int32_t layerId) = 0;
  // Without a scene object the event is posted without target. Any thread.
  virtual void PostEvent(SoundEventId eventId, std::optional<int32_t> sceneObjectId) = 0;
  // Any thread.
  virtual void SetRTPCValue(SoundRTPC rtpcId, float value) = 0;
  // Plays the item type's configured use sound, when it has one.
  virtual void PostEventInventoryItems(int32_t itemTypeId) = 0;
  virtual void Mute() = 0;
  virtual void Unmute() = 0;
};

// Progress of a loading step that downloads (the loading screen implements it).
class IAssetBundleLoadingProgressHandler {
 public:
  virtual ~IAssetBundleLoadingProgressHandler() = default;
  virtual void OnStart() = 0;
  virtual void OnProgressChanged(int32_t progress, int32_t maxValue) = 0;
  // 0 to 1 within the current download.
  virtual void OnLoadingProgressChanged(float progress) = 0;
  virtual void OnOk() = 0;
  virtual void OnError(const bundles::LoadingFailedError& error) = 0;
};

class ISoundPackageService {
 public:
  virtual ~ISoundPackageService() = default;
  // Brings the server's sound packages onto the disk and into the middleware; the handler may
  // be none.
  virtual void Load(std::shared_ptr<IAssetBundleLoadingProgressHandler> progressHandler) = 0;
};

}  // namespace game
