/*
 * Builds the start scene's object tree and hands its parts to the backend's references. A build
 * first sets the engine-wide names and registers the view components, then creates the "Layers"
 * object with its cameras and roots, and last the "App" object with the service components. The
 * two small helpers create one child object each and return the piece of it that the layers root
 * stores. The result travels two ways: the scene value owns the two top objects and the plugin
 * component, while the caller's refs receive the parts the backend needs.
 */
#include "game/apps/start_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "core/views/view_components.h"
#include "game/views/common/admin_service.h"
#include "game/views/common/view_components.h"
#include "game/views/modules/account_links/account_links_components.h"
#include "game/views/modules/ad_reward_offer/ad_reward_offer_components.h"
#include "game/views/modules/admin/admin_components.h"
#include "game/views/modules/adventure_quests/adventure_quests_components.h"
#include "game/views/modules/alliances/alliances_components.h"
#include "game/views/modules/bank/bank_components.h"
#include "game/views/modules/chat/chat_components.h"
#include "game/views/modules/chest/chest_components.h"
#include "game/views/modules/crafting/crafting_components.h"
#include "game/views/modules/death_menu/death_menu_components.h"
#include "game/views/modules/effects/effects_components.h"
#include "game/views/modules/factions/factions_components.h"
#include "game/views/modules/hero_select/hero_select_components.h"
#include "game/views/modules/loyalty_programs/loyalty_programs_components.h"
#include "game/views/modules/main_activity/main_activity_components.h"
#include "game/views/modules/main_quest/main_quest_components.h"
#include "game/views/modules/map/popups/map_popup_components.h"
#include "game/views/modules/notes/notes_components.h"
#include "game/views/modules/popups/popup_components.h"
#include "game/views/modules/raids/raid_components.h"
#include "game/views/modules/ratings/ratings_components.h"
#include "game/views/modules/recycle/recycle_components.h"
#include "game/views/modules/settings_form/settings_form_components.h"
#include "game/views/modules/support/support_components.h"
#include "game/views/modules/trader/trader_components.h"
#include "game/views/modules/transports/transport_components.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "plugins/android_utils/engine_bridge.h"

namespace game {

namespace {

using platform::engine::GameObject;

// Puts the camera on a child object of its own and returns the component rather than the object.
// Only the object's layer is set here; other camera settings stay as the component creates them.
std::shared_ptr<platform::engine::Camera> StartSceneCamera(GameObject& parent, std::string name,
                                                           int layer) {
  auto object = GameObject::Create(std::move(name), parent);
  object->SetLayer(layer);
  return object->AddComponent<platform::engine::Camera>();
}

core::LayersRoot::RootRef StartSceneRoot(GameObject& parent, const char* name, int layer) {
  auto root = GameObject::Create(name, parent);
  root->SetLayer(layer);
  // The pointer comes from the transform's own shared_from_this, so it joins the ownership that
  // already exists. A new shared_ptr built from the reference would start a second count and
  // delete the transform twice. The cast only restores the Transform type.
  return std::static_pointer_cast<platform::engine::Transform>(
      root->GetTransform().shared_from_this());
}

}  // namespace

void RegisterGameViewComponents(platform::engine::ComponentRegistry& registry) {
  // The qualifier matters: the next call has the same name but resolves to the function of this
  // namespace. Without "core::" the game's registration would run twice and the core components
  // would not be registered here.
  core::RegisterViewComponents(registry);
  RegisterViewComponents(registry);
  RegisterPopupComponents(registry);
  RegisterBankComponents(registry);
  RegisterRaidComponents(registry);
  RegisterMapPopupComponents(registry);
  RegisterDeathMenuComponents(registry);
  RegisterHeroSelectComponents(registry);
  RegisterEffectsComponents(registry);
  RegisterAdRewardOfferComponents(registry);
  RegisterTransportComponents(registry);
  RegisterMainActivityComponents(registry);
  RegisterChestComponents(registry);
  RegisterNotesComponents(registry);
  RegisterFactionsComponents(registry);
  RegisterAlliancesComponents(registry);
  RegisterChatComponents(registry);
  RegisterRatingsComponents(registry);
  RegisterCraftingComponents(registry);
  RegisterRecycleComponents(registry);
  RegisterTraderComponents(registry);
  RegisterAccountLinksComponents(registry);
  RegisterSettingsFormComponents(registry);
  RegisterSupportComponents(registry);
  RegisterAdminComponents(registry);
  RegisterMainQuestComponents(registry);
  RegisterLoyaltyProgramsComponents(registry);
  RegisterAdventureQuestsComponents(registry);
}

// The refs go both ways. The help desk SDK, Facebook SDK and push manager are read from them, so a
// caller who wants its own must set them before this call. The other fields touched here are
// overwritten, the admin service among them.
StartScene BuildStartScene(platform::engine::Host& host, EngineBackend::Refs& refs) {
  plugins::EngineBridge::RunOnRuntimeLoad();
  using platform::engine::LayerNames;
  // Objects below take their layer by number, so these calls only attach names to 8, 9 and 10.
  // Layer 5, used for the UI camera and roots, gets no name here.
  LayerNames::SetLayerName(StartScene::kGroundLayer, "Ground");
  LayerNames::SetLayerName(StartScene::kMapLayer, "Map");
  LayerNames::SetLayerName(StartScene::kMinimapLayer, "Minimap");
  // The position in this list is the sorting order, and it is independent of the order in which
  // the roots are created below. For example, the Adviser root is created after Tooltips but its
  // sorting layer comes before Popups, and LoadingScreen is listed after BlockUI.
  platform::engine::SortingLayers::SetNames({"Default", "Ground", "Minimap", "HUD", "Forms",
                                             "Adviser", "Popups", "Tooltips", "AlertPopups",
                                             "BlockUI", "LoadingScreen", "SupportForm"});
  // This is the shared registry, not one belonging to the host, so building a scene for another
  // host registers into the same one again.
  RegisterGameViewComponents(platform::engine::ComponentRegistry::Shared());

  StartScene scene;
  scene.layers = host.CreateObject("Layers");
  auto& layers = *scene.layers;
  const int ui = StartScene::kUiLayer;
  auto root = std::make_shared<core::LayersRoot>();
  root->_groundCamera = StartSceneCamera(layers, "GroundCamera", StartScene::kGroundLayer);
  // Shares layer 8 with the ground camera, so the layer number cannot tell the two apart; only the
  // field and the object name do.
  root->_buildGroundCamera =
      StartSceneCamera(layers, "BuildGroundCamera", StartScene::kGroundLayer);
  root->_minimapCamera = StartSceneCamera(layers, "MinimapCamera", StartScene::kMinimapLayer);
  root->_uiCamera = StartSceneCamera(layers, "UICamera", ui);
  root->_groundRoot = StartSceneRoot(layers, "Ground", StartScene::kGroundLayer);
  root->_mapRoot = StartSceneRoot(layers, "Map", StartScene::kMapLayer);
  root->_minimapRoot = StartSceneRoot(layers, "Minimap", StartScene::kMinimapLayer);
  root->_hudRoot = StartSceneRoot(layers, "HUD", ui);
  root->_formsRoot = StartSceneRoot(layers, "Forms", ui);
  root->_popupsRoot = StartSceneRoot(layers, "Popups", ui);
  root->_tooltipsRoot = StartSceneRoot(layers, "Tooltips", ui);
  root->_adviserRoot = StartSceneRoot(layers, "Adviser", ui);
  root->_loadingScreenRoot = StartSceneRoot(layers, "LoadingScreen", ui);
  root->_supportFormRoot = StartSceneRoot(layers, "SupportForm", ui);
  root->_alertPopupsRoot = StartSceneRoot(layers, "AlertPopups", ui);
  root->_blockUIRoot = StartSceneRoot(layers, "BlockUI", ui);
  // The root is created on its own and attached only now, with its cameras and roots already
  // filled, so nothing that runs on attaching can see it half set.
  layers.AddComponentObject(root);
  refs.layersRoot = root;

  scene.app = host.CreateObject("App");
  // The three components added next must exist before the plugin component, because it takes them
  // through its constructor. The refs are moved in, so a later change to the caller's SDK fields
  // does not reach the component.
  PluginServices::Refs pluginRefs;
  pluginRefs.bundleManagerSelector = scene.app->AddComponent<BundleManagerSelector>();
  pluginRefs.backButtonService = scene.app->AddComponent<BackButtonService>();
  pluginRefs.soundService = scene.app->AddComponent<SoundService>();
  pluginRefs.helpDeskSdk = refs.helpDeskSdk;
  pluginRefs.facebookSdk = refs.facebookSdk;
  pluginRefs.pushNotificationManager = refs.pushNotificationManager;
  scene.pluginServices = scene.app->AddComponent<PluginServices>(std::move(pluginRefs));
  refs.pluginServices = scene.pluginServices;
  refs.resourceManager = scene.app->AddComponent<core::ResourceManager>();
  refs.resourcesUnloader = scene.app->AddComponent<core::ResourcesUnloader>();
  refs.sceneService = scene.app->AddComponent<core::SceneService>();
  refs.adminService = scene.app->AddComponent<AdminService>();
  return scene;
}

}  // namespace game
