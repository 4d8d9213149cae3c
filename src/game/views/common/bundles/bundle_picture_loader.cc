/*
 * Loads a picture by url and puts it on a graphic, using replaceable state objects for loads that
 * take time. SetUrl shows a picture at once if it can; otherwise it stores the request and
 * notifies the current state. Idle then moves to the waiting state, directly or through the
 * fade-out state, and the waiting state returns to idle when the request ends. The states share
 * the loader's current request through the context and compare against it to ignore outdated
 * results. OnCreate has to run first, since it sets the graphic and the first state.
 */
#include "game/views/common/bundles/bundle_picture_loader.h"

#include <utility>

#include "base/exceptions.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "game/views/common/bundles/texture_bundle_loader.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/instantiate.h"

namespace game {
namespace {

template <class TPicture>
logging::ILog& BundlePictureLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger(TPicture::kLoggerName);
  return log;
}

BundleService& PictureLoaderBundleService(const core::Dep<IBundleService>& service) {
  // The cast gives null both for an absent service and for another implementation of the
  // interface, so either case throws.
  auto* concrete = dynamic_cast<BundleService*>(service.Get().get());
  if (concrete == nullptr)
    throw base::InvalidOperationException("Couldn't find BundleService service.");
  return *concrete;
}

template <class TPicture>
void ShowPicture(typename TPicture::Graphic& graphic,
                 const std::shared_ptr<typename TPicture::Asset>& picture, bool nativeSize) {
  TPicture::Picture(graphic) = picture;
  if (nativeSize) TPicture::SetNativeSize(graphic, picture);
}

}  // namespace

template <class TPicture>
BundlePictureLoaderState<TPicture>::BundlePictureLoaderState(
    IBundlePictureLoaderContext<TPicture>& context)
    : Context(context), BundleService(core::PullRequired<IBundleService>()) {}

template <class TPicture>
void IdleBundlePictureLoaderState<TPicture>::OnSpriteUrlChanged() {
  auto& context = this->Context;
  if (context.EnabledOnThisFrame()) {
    context.SetState(std::make_shared<WaitForLoadBundlePictureLoaderState<TPicture>>(context));
  } else {
    context.SetState(std::make_shared<FadeOutBundlePictureLoaderState<TPicture>>(context));
  }
}

template <class TPicture>
void FadeOutBundlePictureLoaderState<TPicture>::OnUpdate() {
  // No alpha changes here; the state just delays the wait until the next update. A url that
  // arrives meanwhile needs no handling, because the waiting state reads the current request when
  // it is entered.
  this->Context.SetState(
      std::make_shared<WaitForLoadBundlePictureLoaderState<TPicture>>(this->Context));
}

template <class TPicture>
void WaitForLoadBundlePictureLoaderState<TPicture>::OnEnter() {
  if (auto* visualizer = this->Context.GetProgressVisualizer();
      visualizer && !this->BundleService->IsBundleDownloaded(this->Context.PictureUrl())) {
    visualizer->SetIsProcessing(true);
  }
  Subscribe();
}

template <class TPicture>
void WaitForLoadBundlePictureLoaderState<TPicture>::Subscribe() {
  using Asset = typename TPicture::Asset;
  _request = this->Context.PictureRequest();
  // Without a request the state simply stays; OnUpdate subscribes once the loader has one.
  if (!_request) return;
  // The state owns the request and the request keeps the callback, so strong captures would form a
  // cycle and leak both. weak_from_this also needs a state made by make_shared, and is still empty
  // in a constructor.
  std::weak_ptr<WaitForLoadBundlePictureLoaderState> self = this->weak_from_this();
  std::weak_ptr<BundlePictureRequest<TPicture>> request = _request;
  _request->AddOnFinished([self, request](const std::shared_ptr<Asset>& picture) {
    // If request A is replaced by B, A's late result fails one of these comparisons, whether or
    // not this state has already moved on to B. The locked pointer keeps the state alive while
    // Finish replaces it.
    auto state = self.lock();
    // Only the current request's result counts.
    if (state && request.lock() == state->_request &&
        state->_request == state->Context.PictureRequest()) {
      state->Finish(picture);
    }
  });
}

template <class TPicture>
void WaitForLoadBundlePictureLoaderState<TPicture>::OnUpdate() {
  auto& context = this->Context;
  // The loader has started a newer request: follow it now and look at its result from the next
  // update on.
  if (context.PictureRequest() != _request) {
    Subscribe();
    return;
  }
  if (!_request || !_request->IsDone()) return;
  if (_request->Result && *_request->Result) {
    Finish(*_request->Result);  // done before this state subscribed
    return;
  }
  // The load ended without a picture. The graphic is left untouched, and going back to idle lets
  // the next url start a new wait.
  BundlePictureLoaderLog<TPicture>().Error(TPicture::kNotLoadedText);
  if (auto* visualizer = context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
  context.SetState(std::make_shared<IdleBundlePictureLoaderState<TPicture>>(context));
}

template <class TPicture>
void WaitForLoadBundlePictureLoaderState<TPicture>::Finish(
    const std::shared_ptr<typename TPicture::Asset>& picture) {
  auto& context = this->Context;
  if (auto* graphic = context.PictureGraphic()) {
    ShowPicture<TPicture>(*graphic, picture, context.NeedSetNativeSize());
  }
  if (auto* visualizer = context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
  // Dropped only after the picture is shown, because `picture` can refer to the result stored
  // inside this request.
  _request = nullptr;
  context.SetState(std::make_shared<IdleBundlePictureLoaderState<TPicture>>(context));
}

template <class TPicture>
void FadeInBundlePictureLoaderState<TPicture>::OnEnter() {
  if (auto* visualizer = this->Context.GetProgressVisualizer()) {
    visualizer->SetIsProcessing(false);
  }
}

template <class TPicture>
void FadeInBundlePictureLoaderState<TPicture>::OnUpdate() {
  auto& context = this->Context;
  auto* graphic = context.PictureGraphic();
  if (!graphic) return;
  auto* host = platform::engine::Host::Current();
  const float deltaTime = host ? host->DeltaTime() : 0.0f;
  // The fallback also keeps a zero fade time out of the division below. With a frame of 0.05 s and
  // 0.2 s of fading, each update adds 0.25; from 0, the fourth reaches 1 and the fifth exceeds it
  // and ends the state.
  const float fadeTime = context.FadeTime() > 0.0f ? context.FadeTime() : 0.2f;
  const float alpha = GraphicExentesions::GetAlpha(*graphic) + deltaTime / fadeTime;
  if (alpha > 1.0f) {
    GraphicExentesions::SetAlpha(*graphic, 1.0f);
    context.SetState(std::make_shared<IdleBundlePictureLoaderState<TPicture>>(context));
  } else {
    GraphicExentesions::SetAlpha(*graphic, alpha);
  }
}

template <class TPicture>
void FadeInBundlePictureLoaderState<TPicture>::OnSpriteUrlChanged() {
  this->Context.SetState(
      std::make_shared<FadeOutBundlePictureLoaderState<TPicture>>(this->Context));
}

template <class TPicture>
void BundlePictureLoader<TPicture>::InjectServices() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(_bundleService); }, false);
  _dependencyObject->Initialize();
}

template <class TPicture>
void BundlePictureLoader<TPicture>::OnCreate() {
  if constexpr (TPicture::kInjectAtAwake) InjectServices();
  _image = Owner().template GetComponent<Graphic>();
  // SetUrl calls _state without a null check and relies on this assignment.
  SetState(std::make_shared<IdleBundlePictureLoaderState<TPicture>>(*this));
  auto image = _image.Get();
  if (image && !TPicture::Picture(*image).Get())
    TPicture::Picture(*image) = TPicture::EmptyPicture();
  InstantiateVisualizer();
}

// A visualizer that names a template asset is replaced by an instance at the centre of the
// graphic's layout rectangle.
template <class TPicture>
void BundlePictureLoader<TPicture>::InstantiateVisualizer() {
  auto visualizer = _progressVisualizer.Get();
  if (!visualizer || !visualizer->HasOwner() || !visualizer->Owner().IsPrefab()) return;
  auto* rect = RectTransform();
  platform::engine::Transform* parent =
      rect ? static_cast<platform::engine::Transform*>(rect) : &GetTransform();
  auto instance = platform::engine::Instantiate(visualizer->Owner(), parent);
  if (rect) {
    const platform::engine::Rect area = rect->GetRect();
    // The rectangle is in local coordinates, so its centre goes through TransformPoint: x = -50
    // and width = 100 give a local centre of 0.
    const platform::engine::Vector3 centre{area.x + area.width / 2, area.y + area.height / 2, 0.0f};
    instance->GetTransform().SetPosition(rect->TransformPoint(centre));
  }
  instance->GetTransform().SetRotation(platform::engine::Quaternion::Identity());
  // From here on the states switch the instance, not the template.
  _progressVisualizer = instance->template GetComponent<ProgressVisualizer>();
  BundlePictureLoaderLog<TPicture>().Debug("Instantiated ProgressVisualizer for \"" +
                                           Owner().Name() + "\"");
}

template <class TPicture>
void BundlePictureLoader<TPicture>::OnEnable() {
  // Stays true until the next OnLateUpdate; a load begun in between makes the idle state skip the
  // fade-out state.
  _enabledOnThisFrame = true;
}

template <class TPicture>
void BundlePictureLoader<TPicture>::OnStart() {
  if constexpr (!TPicture::kInjectAtAwake) InjectServices();
  // Picks up a url that was stored before the service was there. One that has already been loaded
  // equals _lastUrl and is not loaded again.
  if (!UrlField().empty()) SetUrl(std::string(UrlField()));
}

template <class TPicture>
void BundlePictureLoader<TPicture>::OnUpdate() {
  if (_state) _state->OnUpdate();
}

template <class TPicture>
void BundlePictureLoader<TPicture>::OnLateUpdate() {
  _enabledOnThisFrame = false;
}

template <class TPicture>
void BundlePictureLoader<TPicture>::SetState(
    std::shared_ptr<BundlePictureLoaderState<TPicture>> state) {
  // This can release the last reference to the state whose method is still running, so a state
  // must not touch its members after calling SetState.
  _state = std::move(state);
  _state->OnEnter();
}

template <class TPicture>
platform::engine::RectTransform* BundlePictureLoader<TPicture>::RectTransform() {
  // Only a found rectangle is cached; an object without one is searched again on each call.
  if (auto cached = _rectTransform.Get()) return cached.get();
  auto rect = Owner().template GetComponent<platform::engine::RectTransform>();
  _rectTransform = rect;
  return rect.get();
}

template <class TPicture>
void BundlePictureLoader<TPicture>::Show(const std::shared_ptr<Asset>& picture) {
  if (auto image = _image.Get()) ShowPicture<TPicture>(*image, picture, _needSetNativeSize);
}

template <class TPicture>
void BundlePictureLoader<TPicture>::SetUrl(std::string_view url) {
  std::string value(url);  // `url` may view the field it replaces
  UrlField() = value;
  // An empty url leaves both the picture and _lastUrl alone, so setting "a", then "", then "a"
  // again loads once.
  if (value.empty() || value == _lastUrl || !_image.Get() || !_bundleService) return;
  _lastUrl = value;
  BundleService& bundles = PictureLoaderBundleService(_bundleService);
  if (bundles.IsBundleReadyToLoadSync(value)) {
    Show(bundles.LoadAssetSync<Asset>(value));
    return;
  }
  _request = bundles.LoadAsset<Asset>(value);
  if (_request && !_request->IsDone()) {
    // Acts when the state is idle. A waiting state ignores the call and notices the new request in
    // its own OnUpdate.
    _state->OnSpriteUrlChanged();
    return;
  }
  if (!_request || !_request->Result || !*_request->Result) {
    const logging::LogContext context{platform::engine::ObjectPath(Owner())};
    BundlePictureLoaderLog<TPicture>().Error(TPicture::kNotLoadedText, nullptr, &context);
    return;
  }
  Show(*_request->Result);
}

// The template bodies live in this file, so a new picture kind needs its own list of
// instantiations here.
template class BundlePictureLoaderState<SpriteBundlePicture>;
template class IdleBundlePictureLoaderState<SpriteBundlePicture>;
template class FadeOutBundlePictureLoaderState<SpriteBundlePicture>;
template class WaitForLoadBundlePictureLoaderState<SpriteBundlePicture>;
template class FadeInBundlePictureLoaderState<SpriteBundlePicture>;
template class BundlePictureLoader<SpriteBundlePicture>;

template class BundlePictureLoaderState<TextureBundlePicture>;
template class IdleBundlePictureLoaderState<TextureBundlePicture>;
template class FadeOutBundlePictureLoaderState<TextureBundlePicture>;
template class WaitForLoadBundlePictureLoaderState<TextureBundlePicture>;
template class BundlePictureLoader<TextureBundlePicture>;

}  // namespace game
