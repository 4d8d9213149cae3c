#include "game/views/common/bundles/texture_bundle_loader.h"

#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/instantiate.h"

namespace game {
namespace {

logging::ILog& TextureBundleLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("TextureBundleLoader");
  return log;
}

BundleService& TextureLoaderBundleService(const core::Dep<IBundleService>& service) {
  auto* concrete = dynamic_cast<BundleService*>(service.Get().get());
  if (concrete == nullptr)
    throw base::InvalidOperationException("Couldn't find BundleService service.");
  return *concrete;
}

void ShowTexture(platform::engine::RawImage& image,
                 const std::shared_ptr<platform::engine::Texture>& texture, bool nativeSize) {
  image.TextureRef = texture;
  if (!nativeSize || !texture) return;
  if (auto rect = image.Owner().GetComponent<platform::engine::RectTransform>()) {
    rect->SetSizeDelta(
        {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
  }
}

}  // namespace

TextureBundleLoaderState::TextureBundleLoaderState(ITextureBundleLoaderContext& context)
    : Context(context), BundleService(core::PullRequired<IBundleService>()) {}

void IdleTextureBundleLoaderState::OnTextureUrlChanged() {
  if (Context.EnabledOnThisFrame()) {
    Context.SetState(std::make_shared<WaitForLoadTextureBundleLoaderState>(Context));
  } else {
    Context.SetState(std::make_shared<FadeOutTextureBundleLoaderState>(Context));
  }
}

void FadeOutTextureBundleLoaderState::OnUpdate() {
  Context.SetState(std::make_shared<WaitForLoadTextureBundleLoaderState>(Context));
}

void WaitForLoadTextureBundleLoaderState::OnEnter() {
  if (auto* visualizer = Context.GetProgressVisualizer();
      visualizer && !BundleService->IsBundleDownloaded(Context.TextureUrl())) {
    visualizer->SetIsProcessing(true);
  }
  Subscribe();
}

void WaitForLoadTextureBundleLoaderState::Subscribe() {
  _request = Context.TextureRequest();
  if (!_request) return;
  std::weak_ptr<WaitForLoadTextureBundleLoaderState> self = weak_from_this();
  std::weak_ptr<TextureAssetRequest> request = _request;
  _request->AddOnFinished(
      [self, request](const std::shared_ptr<platform::engine::Texture>& texture) {
        auto state = self.lock();
        // Only the current request's result counts.
        if (state && request.lock() == state->_request &&
            state->_request == state->Context.TextureRequest()) {
          state->Finish(texture);
        }
      });
}

void WaitForLoadTextureBundleLoaderState::OnUpdate() {
  if (Context.TextureRequest() != _request) {
    Subscribe();
    return;
  }
  if (!_request || !_request->IsDone()) return;
  if (_request->Result && *_request->Result) {
    Finish(*_request->Result);  // done before this state subscribed
    return;
  }
  TextureBundleLoaderLog().Error("Texture wasn't loaded");
  if (auto* visualizer = Context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
  Context.SetState(std::make_shared<IdleTextureBundleLoaderState>(Context));
}

void WaitForLoadTextureBundleLoaderState::Finish(
    const std::shared_ptr<platform::engine::Texture>& texture) {
  if (auto* image = Context.RawImage()) ShowTexture(*image, texture, Context.NeedSetNativeSize());
  if (auto* visualizer = Context.GetProgressVisualizer()) visualizer->SetIsProcessing(false);
  _request = nullptr;
  Context.SetState(std::make_shared<IdleTextureBundleLoaderState>(Context));
}

void TextureBundleLoader::OnCreate() {
  _image = Owner().GetComponent<platform::engine::RawImage>();
  SetState(std::make_shared<IdleTextureBundleLoaderState>(*this));
  auto image = _image.Get();
  if (image && !image->TextureRef.Get()) {
    image->TextureRef = std::make_shared<platform::engine::Texture>("Transparent", 1, 1);
  }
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
    TextureBundleLoaderLog().Debug("Instantiated ProgressVisualizer for \"" + Owner().Name() +
                                   "\"");
  }
}

void TextureBundleLoader::OnEnable() { _enabledOnThisFrame = true; }

void TextureBundleLoader::OnStart() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(_bundleService); }, false);
  _dependencyObject->Initialize();
  if (!_textureUrl.empty()) SetTextureUrl(std::string(_textureUrl));
}

void TextureBundleLoader::OnUpdate() {
  if (_state) _state->OnUpdate();
}

void TextureBundleLoader::OnLateUpdate() { _enabledOnThisFrame = false; }

void TextureBundleLoader::SetState(std::shared_ptr<TextureBundleLoaderState> state) {
  _state = std::move(state);
  _state->OnEnter();
}

platform::engine::RectTransform* TextureBundleLoader::RectTransform() {
  if (auto cached = _rectTransform.Get()) return cached.get();
  auto rect = Owner().GetComponent<platform::engine::RectTransform>();
  _rectTransform = rect;
  return rect.get();
}

void TextureBundleLoader::Show(const std::shared_ptr<platform::engine::Texture>& texture) {
  if (auto image = _image.Get()) ShowTexture(*image, texture, _needSetNativeSize);
}

void TextureBundleLoader::SetTextureUrl(std::string_view url) {
  _textureUrl = std::string(url);
  if (url.empty() || url == _lastUrl || !_image.Get() || !_bundleService) return;
  _lastUrl = std::string(url);
  BundleService& bundles = TextureLoaderBundleService(_bundleService);
  if (bundles.IsBundleReadyToLoadSync(url)) {
    Show(bundles.LoadAssetSync<platform::engine::Texture>(url));
    return;
  }
  _textureRequest = bundles.LoadAsset<platform::engine::Texture>(url);
  if (_textureRequest && !_textureRequest->IsDone()) {
    _state->OnTextureUrlChanged();
    return;
  }
  if (!_textureRequest || !_textureRequest->Result || !*_textureRequest->Result) {
    const logging::LogContext context{platform::engine::ObjectPath(Owner())};
    TextureBundleLoaderLog().Error("Texture wasn't loaded", nullptr, &context);
    return;
  }
  Show(*_textureRequest->Result);
}

}  // namespace game
