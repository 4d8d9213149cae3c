#pragma once

// The sound service: the one gate between the game and the audio middleware. Models post events
// by id (optionally on a scene object's view), set the middleware's real-time parameters, apply
// the player's music and sound switches, move the listener between view layers and mute the
// audio; views post events by name on their own objects. While the game loads it brings the
// sound packages in and then loads the sound banks; at its stop both are unloaded, and the
// middleware is terminated only when the application closes.
//
// Threads: PostEvent and SetRTPCValue may come from any thread and reach the middleware on the
// main thread (a queued post whose target object is gone is dropped); ApplySoundSettings reads
// the login model under a read-or-current guard; everything else runs on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/backend_state_service.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/views/component_service.h"
#include "core/views/layer.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/login_model.h"
#include "game/views/common/sound/sound_packages.h"
#include "game/views/gameplay/inventory_items_mapper.h"
#include "game/views/gameplay/scene_map_pos_service.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector.h"

namespace game {

// The view side of the sound service.
class ISoundViewService {
 public:
  virtual ~ISoundViewService() = default;
  // On `eventTarget`, or on the listener's object without one. Any thread.
  virtual void PostEvent(std::string_view eventName,
                         std::shared_ptr<platform::engine::GameObject> eventTarget) = 0;
  virtual void PostEvent(SoundEventId eventId,
                         std::shared_ptr<platform::engine::GameObject> eventTarget) = 0;
  // Puts the listener under `parent`, at the offset of the view layer of its engine layer.
  virtual void SetListenerParent(platform::engine::Transform& parent) = 0;
};

// The listener's offset on a view layer.
struct ListenerLayerConfig {
  const platform::engine::Vector3 LocalPosition;
};

class SoundService final : public core::ComponentService,
                           public ISoundService,
                           public ISoundViewService,
                           public ISoundPackageService {
 public:
  static const std::vector<std::string>& SoundBanks();  // "Common"
  static constexpr float MinVolume = 0.0f;
  static constexpr float MaxVolume = 100.0f;
  // Only Ground (0): (0, -1.4, 13).
  static const std::map<int32_t, ListenerLayerConfig>& ListenerConfigByLayer();

  SoundService();

  // Attached to every package download; none by default. Fluent.
  SoundService& WithCertificateHandler(
      std::shared_ptr<platform::engine::CertificateHandler> handler);

  void ApplySoundSettings() override;
  void MoveListenerToLayer(int32_t layerId) override;
  void PostEvent(SoundEventId eventId, std::optional<int32_t> sceneObjectId) override;
  void SetRTPCValue(SoundRTPC rtpcId, float value) override;
  void PostEventInventoryItems(int32_t itemTypeId) override;
  void Mute() override;
  void Unmute() override;

  void PostEvent(std::string_view eventName,
                 std::shared_ptr<platform::engine::GameObject> eventTarget) override;
  void PostEvent(SoundEventId eventId,
                 std::shared_ptr<platform::engine::GameObject> eventTarget) override;
  void SetListenerParent(platform::engine::Transform& parent) override;

  // Any thread.
  void SetRTPCValue(std::string_view parameterName, float value);

  void Load(std::shared_ptr<IAssetBundleLoadingProgressHandler> progressHandler) override;

  // The listener's object; none before the first placement.
  std::shared_ptr<platform::engine::GameObject> Listener() const { return _listener.Get(); }
  SoundPackages& Packages() { return *_soundPackages; }

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnUninitialize() override;

 private:
  platform::engine::IAudioEngine& AudioEngine() const;
  void PlaceListener(const core::Layer& layer, platform::engine::Transform* parent);
  void LoadSoundBanks();
  void UnloadSoundBanks();

  platform::engine::ObjectRef<platform::engine::GameObject> _listener;
  std::unique_ptr<SoundPackages> _soundPackages;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _loginModelGuard;
  core::Dep<core::ILayerService> _layerService;
  core::Dep<ISceneMapPosService> _sceneMapPosService;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<core::IBackendStateService> _backendStateService;
  core::Dep<ServerSettingsService> _serverSettings;
  core::Dep<InventoryItemsMapper> _inventoryItemsMapper;
  std::shared_ptr<platform::engine::CertificateHandler> _certificateHandler;
};

// The middleware's listener component.
class AudioListener final : public platform::engine::Component {};

}  // namespace game
