/*
 * Turns a url into a template for the module loader, at once when the bundle is in memory and
 * through a small state machine otherwise. SetPrefabUrl starts the request and tells the idle
 * state, which moves to waiting, either directly or one update later. The waiting state follows
 * the loader's current request, hands over the template and returns to idle. States reach the
 * loader only through the context, and SetState may destroy the state that calls it, so that call
 * comes last in their methods.
 */
#include "game/views/common/bundles/prefab_bundle_loader.h"

#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& PrefabBundleLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PrefabBundleLoader");
  return log;
}

// The asset loading methods are declared on the concrete service and not on the interface, hence
// the cast; a service of another type throws.
BundleService& PrefabLoaderBundleService(const core::Dep<IBundleService>& service) {
  auto* concrete = dynamic_cast<BundleService*>(service.Get().get());
  if (concrete == nullptr) {
    throw base::InvalidOperationException("Couldn't find BundleService service.");
  }
  return *concrete;
}

}  // namespace

PrefabBundleLoaderState::PrefabBundleLoaderState(IPrefabBundleLoaderContext& context)
    : Context(context), BundleService(core::PullRequired<IBundleService>()) {}

// Only the idle state reacts to a new url. The waiting state notices the changed request in its
// own update, and the fade-out state's successor picks it up on entering.
void IdlePrefabBundleLoaderState::OnPrefabUrlChanged() {
  if (Context.EnabledOnThisFrame()) {
    Context.SetState(std::make_shared<WaitForLoadPrefabBundleLoaderState>(Context));
  } else {
    Context.SetState(std::make_shared<FadeOutPrefabLoadingState>(Context));
  }
}

void FadeOutPrefabLoadingState::OnUpdate() {
  Context.SetState(std::make_shared<WaitForLoadPrefabBundleLoaderState>(Context));
}

void WaitForLoadPrefabBundleLoaderState::OnEnter() { Subscribe(); }

void WaitForLoadPrefabBundleLoaderState::Subscribe() {
  _request = Context.GameObjectRequest();
  if (!_request) return;
  // Weak references, so that the handler stored in the request keeps neither the state nor the
  // request alive.
  std::weak_ptr<WaitForLoadPrefabBundleLoaderState> self = weak_from_this();
  std::weak_ptr<PrefabAssetRequest> request = _request;
  _request->AddOnFinished(
      [self, request](const std::shared_ptr<platform::engine::GameObject>& prefab) {
        auto state = self.lock();
        // Drops a late answer: if url B is set while A loads, A finishes with B as the loader's
        // request and is ignored. It also fails after Finish has cleared the state's request, so a
        // template is delivered once.
        if (state && request.lock() == state->_request &&
            state->_request == state->Context.GameObjectRequest()) {
          state->Finish(prefab);
        }
      });
}

void WaitForLoadPrefabBundleLoaderState::OnUpdate() {
  if (Context.GameObjectRequest() != _request) {
    Subscribe();
    return;
  }
  // Without a request the state stays here until the loader has a new one.
  if (!_request || !_request->IsDone()) return;
  // Result may be absent, or present with a null template; both count as a failed load.
  if (_request->Result && *_request->Result) {
    Finish(*_request->Result);
    return;
  }
  PrefabBundleLoaderLog().Error("Prefab wasn't loaded");
  Context.SetState(std::make_shared<IdlePrefabBundleLoaderState>(Context));
}

void WaitForLoadPrefabBundleLoaderState::Finish(
    const std::shared_ptr<platform::engine::GameObject>& prefab) {
  _request = nullptr;
  Context.SetPrefab(prefab);
  Context.SetState(std::make_shared<IdlePrefabBundleLoaderState>(Context));
}

void PrefabBundleLoader::OnCreate() {
  _moduleLoader = Owner().GetComponent<ModuleLoader>();
  SetState(std::make_shared<IdlePrefabBundleLoaderState>(*this));
}

void PrefabBundleLoader::OnEnable() { _enabledOnThisFrame = true; }

void PrefabBundleLoader::OnStart() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(_bundleService); }, false);
  _dependencyObject->Initialize();
  // Passes a copy because SetPrefabUrl assigns to _prefabUrl first; a view into that same string
  // could dangle for the rest of the call.
  if (!_prefabUrl.empty()) SetPrefabUrl(std::string(_prefabUrl));
}

void PrefabBundleLoader::OnUpdate() {
  if (_state) _state->OnUpdate();
}

// The flag lasts from OnEnable to the end of that frame's updates, so a url set in between skips
// the fade-out state.
void PrefabBundleLoader::OnLateUpdate() { _enabledOnThisFrame = false; }

void PrefabBundleLoader::SetState(std::shared_ptr<PrefabBundleLoaderState> state) {
  _state = std::move(state);
  _state->OnEnter();
}

std::shared_ptr<platform::engine::GameObject> PrefabBundleLoader::Prefab() const {
  auto loader = _moduleLoader.Get();
  return loader ? loader->ModuleTemplate.Get() : nullptr;
}

void PrefabBundleLoader::LoadTemplate(const std::shared_ptr<platform::engine::GameObject>& prefab) {
  auto loader = _moduleLoader.Get();
  if (!loader) return;
  if (loader->Instance()) loader->UnLoad();
  loader->SetTemplateAndLoad(prefab);
}

void PrefabBundleLoader::SetPrefabUrl(std::string_view url) {
  _prefabUrl = std::string(url);
  if (url.empty() || url == _lastUrl || !_moduleLoader.Get() || !_bundleService) return;
  // Recorded only once the loader can act, so a url given before the start still counts as new
  // then. After that the same url again does nothing, whether or not its load succeeded.
  _lastUrl = std::string(url);
  BundleService& bundles = PrefabLoaderBundleService(_bundleService);
  if (bundles.IsBundleReadyToLoadSync(url)) {
    LoadTemplate(bundles.LoadAssetSync<platform::engine::GameObject>(url));
    return;
  }
  _prefabRequest = bundles.LoadAsset<platform::engine::GameObject>(url);
  // LoadAsset has already started the routine, which may finish inside the call; then the result
  // is handled here without any state change.
  if (_prefabRequest && !_prefabRequest->IsDone()) {
    _state->OnPrefabUrlChanged();
    return;
  }
  if (!_prefabRequest || !_prefabRequest->Result || !*_prefabRequest->Result) {
    const logging::LogContext context{platform::engine::ObjectPath(Owner())};
    PrefabBundleLoaderLog().Error("Prefab wasn't loaded", nullptr, &context);
    return;
  }
  LoadTemplate(*_prefabRequest->Result);
}

}  // namespace game
