/*
 * Carries sound requests from game code to the audio engine and owns the listener object and the
 * package loader. Event posts and parameter values pass through the main-thread queue, and the
 * queued steps hold the service weakly, so those left over after its end do nothing. Requests by
 * scene object or item are first resolved to a target or an event id and then take the same post
 * path. Load prepares the packages, runs their routine and loads the banks at its end;
 * OnUninitialize takes the banks out before the packages.
 */
#include "game/views/common/sound/sound_service.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "logging/log_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/host.h"
#include "platform/engine/transform.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::ObjectRef;

logging::ILog& SoundServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SoundService");
  return log;
}

// The engine is looked up on each call and not cached here. SoundPackages, in contrast, keeps the
// reference it gets in the constructor, so that engine must outlive it.
platform::engine::IAudioEngine& SoundServiceAudioEngine() {
  platform::engine::IAudioEngine* engine = platform::engine::CurrentAudioEngine();
  if (engine == nullptr) throw base::InvalidOperationException("No engine host is alive.");
  return *engine;
}

}  // namespace

const std::vector<std::string>& SoundService::SoundBanks() {
  static const std::vector<std::string> banks{"Common"};
  return banks;
}

const std::map<int32_t, ListenerLayerConfig>& SoundService::ListenerConfigByLayer() {
  static const std::map<int32_t, ListenerLayerConfig> configs{
      {0, ListenerLayerConfig{platform::engine::Vector3{0.0f, -1.4f, 13.0f}}}};
  return configs;
}

// Throws when no engine is alive, so the host has to exist before the service is created.
SoundService::SoundService()
    : _soundPackages(std::make_unique<SoundPackages>(SoundServiceAudioEngine())) {}

platform::engine::IAudioEngine& SoundService::AudioEngine() const {
  return SoundServiceAudioEngine();
}

// Call it before Load, which passes the handler on to the packages.
SoundService& SoundService::WithCertificateHandler(
    std::shared_ptr<platform::engine::CertificateHandler> handler) {
  _certificateHandler = std::move(handler);
  return *this;
}

// Services taken with Pull may be absent; the methods that use them test for null and then play
// nothing.
void SoundService::GetServices(core::Services& services) {
  ComponentService::GetServices(services);
  services.PullRequired(_loginModelGuard);
  services.PullRequired(_layerService);
  // The scene objects' views and the item graphics come with later subsystems.
  services.Pull(_sceneMapPosService);
  services.PullRequired(_mainThreadEvents);
  services.PullRequired(_backendStateService);
  services.PullRequired(_serverSettings);
  services.Pull(_inventoryItemsMapper);
}

void SoundService::PostEvent(std::string_view eventName, std::shared_ptr<GameObject> eventTarget) {
  auto events = _mainThreadEvents.Get();
  if (!events) return;
  // Remembered apart from the reference: once the target is gone, an empty reference would look
  // like a post without a target, and the event would wrongly play on the listener.
  const bool targeted = eventTarget != nullptr;
  ObjectRef<GameObject> target = eventTarget;
  std::weak_ptr<platform::engine::Component> self = weak_from_this();
  // The name is copied into the step because the caller's string_view may no longer be valid when
  // the queue runs it.
  events->DispatchOrEnqueue(
      "SoundService.PostEvent", [self, name = std::string(eventName), targeted, target] {
        auto component = self.lock();
        if (!component) return;
        auto& service = static_cast<SoundService&>(*component);
        // The listener is resolved when the step runs, so one created after the call is still
        // used. Before the first placement this is null.
        std::shared_ptr<GameObject> on = targeted ? target.Get() : service._listener.Get();
        if (targeted && !on) return;  // the target went while the post was queued
        service.AudioEngine().PostEvent(name, on.get());
      });
}

void SoundService::PostEvent(SoundEventId eventId, std::shared_ptr<GameObject> eventTarget) {
  PostEvent(SoundEventIdExtensions::EventName(eventId), std::move(eventTarget));
}

void SoundService::PostEvent(SoundEventId eventId, std::optional<int32_t> sceneObjectId) {
  if (!sceneObjectId) {
    // The typed empty pointer selects the GameObject overload; passing std::nullopt would call
    // this method again without end.
    PostEvent(eventId, std::shared_ptr<GameObject>());
    return;
  }
  auto sceneMapPos = _sceneMapPosService.Get();
  // Without the service or the view the event is dropped; it does not fall back to the listener.
  if (!sceneMapPos) {
    SoundServiceLog().DebugFormat("No ISceneMapPosService for eventId: {0}, sceneObjectId {1}",
                                  static_cast<int32_t>(eventId), *sceneObjectId);
    return;
  }
  auto view = sceneMapPos->Get(*sceneObjectId);
  if (!view) {
    SoundServiceLog().WarnFormat("No sound event target for eventId: {0}, sceneObjectId {1}",
                                 static_cast<int32_t>(eventId), *sceneObjectId);
    return;
  }
  // The view may name a special object for its sounds; otherwise its own object is the target.
  std::shared_ptr<GameObject> target = view->SoundEventTarget();
  if (!target) target = view->Transform().Owner().shared_from_this();
  PostEvent(eventId, std::move(target));
}

void SoundService::SetRTPCValue(std::string_view parameterName, float value) {
  auto events = _mainThreadEvents.Get();
  if (!events) return;
  std::weak_ptr<platform::engine::Component> self = weak_from_this();
  events->DispatchOrEnqueue(
      "SoundService.SetRTPCValue", [self, name = std::string(parameterName), value] {
        auto component = self.lock();
        if (!component) return;
        static_cast<SoundService&>(*component).AudioEngine().SetRtpcValue(name, value);
      });
}

void SoundService::SetRTPCValue(SoundRTPC rtpcId, float value) {
  SetRTPCValue(std::string_view(ToString(rtpcId)), value);
}

void SoundService::ApplySoundSettings() {
  bool music = false;
  bool sound = false;
  {
    // The inner scope releases the guard before the values are sent, because DispatchOrEnqueue may
    // run the engine call straight away.
    auto guard = _loginModelGuard->ReadOrUseCurrent();
    const auto& settings = guard.Model()->LocalGameSettings();
    music = settings.MusicEnabled();
    sound = settings.SoundEnabled();
  }
  SetRTPCValue("MusicVolume", music ? MaxVolume : MinVolume);
  SetRTPCValue("SoundEffectsVolume", sound ? MaxVolume : MinVolume);
}

void SoundService::PostEventInventoryItems(int32_t itemTypeId) {
  auto mapper = _inventoryItemsMapper.Get();
  if (!mapper) {
    SoundServiceLog().DebugFormat("No InventoryItemsMapper for the item sound of {0}", itemTypeId);
    return;
  }
  auto map = mapper->GetInventoryItemMapByType(itemTypeId);
  // None marks an item without a sound, which is left silent without a log line.
  if (map && map->SoundOnUse != SoundEventId::None) {
    PostEvent(map->SoundOnUse, std::shared_ptr<GameObject>());
  }
}

void SoundService::MoveListenerToLayer(int32_t layerId) {
  // The null parent makes PlaceListener use the layer's default camera.
  PlaceListener(core::GetLayer(_layerService.Get().get(), layerId), nullptr);
}

void SoundService::SetListenerParent(platform::engine::Transform& parent) {
  PlaceListener(core::GetLayer(_layerService.Get().get(), core::LayerMask{parent.Owner().Layer()}),
                &parent);
}

// Creates the listener if there is none and then attaches it. Runs the creation again whenever
// _listener no longer yields an object.
void SoundService::PlaceListener(const core::Layer& layer, platform::engine::Transform* parent) {
  auto listener = _listener.Get();
  if (!listener) {
    auto root = layer.RootGameObject.Get();
    SoundServiceLog().Warn("SetListenerParent: Layer = " + (root ? root->Name() : std::string()) +
                           ", NewParent = " + (parent ? parent->Owner().Name() : "null") +
                           " Listener cannot be null, try create one.");
    auto* host = platform::engine::Host::Current();
    if (host == nullptr) throw base::InvalidOperationException("No engine host is alive.");
    listener = host->CreateObject("AudioListener");
    listener->AddComponent<AudioListener>();
    AudioEngine().SetDefaultListener(listener.get());
    _listener = listener;
  }
  // If the layer has no default camera either, parent stays null and the listener is left without
  // a parent.
  if (parent == nullptr) {
    auto camera = layer.DefaultCamera();
    if (camera) parent = &camera->GetTransform();
  }
  const auto config = ListenerConfigByLayer().find(layer.Id);
  // Layer 0 gives (0, -1.4, 13); a layer without an entry puts the listener exactly on its parent.
  const platform::engine::Vector3 offset = config == ListenerConfigByLayer().end()
                                               ? platform::engine::Vector3{0.0f, 0.0f, 0.0f}
                                               : config->second.LocalPosition;
  auto& transform = listener->GetTransform();
  // Position and rotation are set after the new parent, because they are relative to it and would
  // otherwise carry over from the last placement.
  transform.SetParent(parent, false);
  transform.SetLocalPosition(offset);
  transform.SetLocalRotation(platform::engine::Quaternion::Identity());
}

void SoundService::Mute() {
  auto& engine = AudioEngine();
  SoundServiceLog().InfoFormat("ActivateAudio - initialized - {0}", engine.IsInitialized());
  if (!engine.IsInitialized()) return;
  engine.Suspend();
  // Rendering directly after the state change, here and in Unmute, keeps it from waiting for a
  // later render call.
  engine.RenderAudio();
}

void SoundService::Unmute() {
  auto& engine = AudioEngine();
  SoundServiceLog().InfoFormat("ActivateAudio - initialized - {0}", engine.IsInitialized());
  if (!engine.IsInitialized()) return;
  engine.WakeupFromSuspend();
  engine.RenderAudio();
}

void SoundService::Load(std::shared_ptr<IAssetBundleLoadingProgressHandler> progressHandler) {
  std::shared_ptr<const SoundPackageSettings> stored = _serverSettings->Get<SoundPackageSettings>();
  // Stays empty when the server sent no package settings. The package routine then only warns, and
  // the banks are still loaded through its callback.
  std::optional<SoundPackageSettings> settings;
  if (stored) settings = *stored;
  _soundPackages->Initialize(settings, _certificateHandler);
  if (progressHandler) progressHandler->OnStart();
  // The callback holds a plain this, so the routine must not outlive the service.
  StartRoutine(_soundPackages->Load(std::move(progressHandler), [this] { LoadSoundBanks(); }));
}

void SoundService::LoadSoundBanks() {
  for (const auto& bank : SoundBanks()) AudioEngine().LoadBank(bank, false);
}

void SoundService::UnloadSoundBanks() {
  for (const auto& bank : SoundBanks()) AudioEngine().UnloadBank(bank);
}

base::Task SoundService::OnUninitialize() {
  UnloadSoundBanks();
  _soundPackages->Unload();
  // Term comes after both unloads, which still need the engine. When only the service stops, the
  // engine is left running.
  if (auto backend = _backendStateService.Get(); backend && backend->Closing()) {
    AudioEngine().Term();
  }
  return ComponentService::OnUninitialize();
}

}  // namespace game
