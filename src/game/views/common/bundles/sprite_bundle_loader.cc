#include "game/views/common/bundles/sprite_bundle_loader.h"

#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/instantiate.h"

namespace game {
namespace {

logging::ILog& SpriteBundleLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpriteBundleLoader");
  return log;
}

BundleService& SpriteLoaderBundleService(const core::Dep<IBundleService>& service) {
  auto* concrete = dynamic_cast<BundleService*>(service.Get().get());
  if (concrete == nullptr)
    throw base::InvalidOperationException("Couldn't find BundleService service.");
  return *concrete;
}

void ShowSprite(platform::engine::Image& image,
                const std::shared_ptr<platform::engine::Sprite>& sprite, bool nativeSize) {
  image.SpriteRef = sprite;
  if (nativeSize) image.SetNativeSize();
}

}  // namespace

ImageSpriteBundleLoaderState::ImageSpriteBundleLoaderState(IImageSpriteBundleLoaderContext& context)
    : Context(context), BundleService(core::PullRequired<IBundleService>()) {}

void IdleImageSpriteBundleLoaderState::OnSpriteUrlChanged() {
  if (Context.EnabledOnThisFrame()) {
    Context.SetState(std::make_shared<WaitForLoadImageSpriteBundleLoaderState>(Context));
  } else {
    Context.SetState(std::make_shared<FadeOutImageSpriteBundleLoaderState>(Context));
  }
}

void FadeOutImageSpriteBundleLoaderState::OnUpdate() {
  Context.SetState(std::make_shared<WaitForLoadImageSpriteBundleLoaderState>(Context));
}

void WaitForLoadImageSpriteBundleLoaderState::OnEnter() {
  if (auto* visualizer = Context.GetProgressVisualizer();
      visualizer && !BundleService->IsBundleDownloaded(Context.SpriteUrl())) {
    visualizer->SetIsProcessing(true);
  }
  Subscribe();
}

void WaitForLoadImageSpriteBundleLoaderState::Subscribe() {
  _request = Context.SpriteRequest();
  if (!_request) return;
  std::weak_ptr<WaitForLoadImageSpriteBundleLoaderState> self = weak_from_this();
  std::weak_ptr<SpriteAssetRequest> request = _request;
  _request->AddOnFinished([self, request](const std::shared_ptr<platform::engine::Sprite>& sprite) {
    auto state = self.lock();
    // Only the current request's result counts.
    if (state && request.lock() == state->_request &&
        state->_request == state->Context.SpriteRequest()) {
      state->Finish(sprite);
    }
  });
}

void WaitForLoadImageSpriteBundleLoaderState::OnUpdate() {
  if (Context.SpriteRequest() != _request) {
    Subscribe();
    return;
  }
  if (!_request || !_request->IsDone()) return;
  if (_request->Result && *_request->Result) {
    Finish(*_request->Result);  // done before this state subscribed
    return;
  }
  SpriteBundleLoaderLog().Error("Sprite wasn't loaded");
  if (auto* visualizer = Context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
  Context.SetState(std::make_shared<IdleImageSpriteBundleLoaderState>(Context));
}

void WaitForLoadImageSpriteBundleLoaderState::Finish(
    const std::shared_ptr<platform::engine::Sprite>& sprite) {
  if (auto* image = Context.Image()) ShowSprite(*image, sprite, Context.NeedSetNativeSize());
  if (auto* visualizer = Context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
  _request = nullptr;
  Context.SetState(std::make_shared<IdleImageSpriteBundleLoaderState>(Context));
}

void FadeInImageSpriteBundleLoaderState::OnEnter() {
  if (auto* visualizer = Context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
}

void FadeInImageSpriteBundleLoaderState::OnUpdate() {
  auto* image = Context.Image();
  if (!image) return;
  auto* host = platform::engine::Host::Current();
  const float deltaTime = host ? host->DeltaTime() : 0.0f;
  const float fadeTime = Context.FadeTime() > 0.0f ? Context.FadeTime() : 0.2f;
  const float alpha = GraphicExentesions::GetAlpha(*image) + deltaTime / fadeTime;
  if (alpha > 1.0f) {
    GraphicExentesions::SetAlpha(*image, 1.0f);
    Context.SetState(std::make_shared<IdleImageSpriteBundleLoaderState>(Context));
  } else {
    GraphicExentesions::SetAlpha(*image, alpha);
  }
}

void FadeInImageSpriteBundleLoaderState::OnSpriteUrlChanged() {
  Context.SetState(std::make_shared<FadeOutImageSpriteBundleLoaderState>(Context));
}

const std::shared_ptr<platform::engine::Sprite>& SpriteBundleLoader::NullSprite() {
  static const std::shared_ptr<platform::engine::Sprite> sprite = [] {
    auto texture = std::make_shared<platform::engine::Texture>("NullTexture", 1, 1);
    return std::make_shared<platform::engine::Sprite>("NullSprite",
                                                      platform::engine::Rect{0, 0, 1, 1}, texture);
  }();
  return sprite;
}

void SpriteBundleLoader::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(_bundleService); }, false);
  _dependencyObject->Initialize();
  _image = Owner().GetComponent<platform::engine::Image>();
  SetState(std::make_shared<IdleImageSpriteBundleLoaderState>(*this));
  auto image = _image.Get();
  if (image && !image->SpriteRef.Get()) image->SpriteRef = NullSprite();
  auto visualizer = _progressVisualizer.Get();
  if (visualizer && visualizer->HasOwner() && visualizer->Owner().IsPrefab()) {
    auto* rect = RectTransform();
    platform::engine::Transform* parent =
        rect ? static_cast<platform::engine::Transform*>(rect) : &GetTransform();
    auto instance = platform::engine::Instantiate(visualizer->Owner(), parent);
    if (rect) {
      const platform::engine::Rect area = rect->GetRect();
      const platform::engine::Vector3 centre{area.x + area.width / 2, area.y + area.height / 2,
                                             0.0f};
      instance->GetTransform().SetPosition(rect->TransformPoint(centre));
    }
    instance->GetTransform().SetRotation(platform::engine::Quaternion::Identity());
    _progressVisualizer = instance->GetComponent<ProgressVisualizer>();
    SpriteBundleLoaderLog().Debug("Instantiated ProgressVisualizer for \"" + Owner().Name() + "\"");
  }
}

void SpriteBundleLoader::OnEnable() { _enabledOnThisFrame = true; }

void SpriteBundleLoader::OnStart() {
  if (!_spriteUrl.empty()) SetSpriteUrl(_spriteUrl);
}

void SpriteBundleLoader::OnUpdate() {
  if (_state) _state->OnUpdate();
}

void SpriteBundleLoader::OnLateUpdate() { _enabledOnThisFrame = false; }

void SpriteBundleLoader::SetState(std::shared_ptr<ImageSpriteBundleLoaderState> state) {
  _state = std::move(state);
  _state->OnEnter();
}

platform::engine::RectTransform* SpriteBundleLoader::RectTransform() {
  if (auto cached = _rectTransform.Get()) return cached.get();
  auto rect = Owner().GetComponent<platform::engine::RectTransform>();
  _rectTransform = rect;
  return rect.get();
}

void SpriteBundleLoader::Show(const std::shared_ptr<platform::engine::Sprite>& sprite) {
  if (auto image = _image.Get()) ShowSprite(*image, sprite, _needSetNativeSize);
}

void SpriteBundleLoader::SetSpriteUrl(std::string_view url) {
  _spriteUrl = std::string(url);
  if (url.empty() || url == _lastUrl || !_image.Get() || !_bundleService) return;
  _lastUrl = std::string(url);
  BundleService& bundles = SpriteLoaderBundleService(_bundleService);
  if (bundles.IsBundleReadyToLoadSync(url)) {
    Show(bundles.LoadAssetSync<platform::engine::Sprite>(url));
    return;
  }
  _spriteRequest = bundles.LoadAsset<platform::engine::Sprite>(url);
  if (_spriteRequest && !_spriteRequest->IsDone()) {
    _state->OnSpriteUrlChanged();
    return;
  }
  if (!_spriteRequest || !_spriteRequest->Result || !*_spriteRequest->Result) {
    const logging::LogContext context{platform::engine::ObjectPath(Owner())};
    SpriteBundleLoaderLog().Error("Sprite wasn't loaded", nullptr, &context);
    return;
  }
  Show(*_spriteRequest->Result);
}

}  // namespace game
