#pragma once

// A UI image whose sprite comes from an asset bundle by asset url. A sprite whose bundle is in
// memory is shown in the same call; otherwise a small state machine waits for the load while an
// optional progress visualizer runs as long as the bundle still has to be downloaded. The newest
// url wins: a finished load applies only when it is still the current one, and a load that ends
// without a sprite logs "Sprite wasn't loaded" and keeps the old picture. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "bundles/resulting_coroutine.h"
#include "core/app/services.h"
#include "core/views/view_dependency_object.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/bundles/progress_visualizer.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/transform.h"

namespace game {

class ImageSpriteBundleLoaderState;

using SpriteAssetRequest = bundles::ResultingCoroutine<std::shared_ptr<platform::engine::Sprite>>;

class IImageSpriteBundleLoaderContext {
 public:
  virtual ~IImageSpriteBundleLoaderContext() = default;
  // Stores the state and runs its enter step.
  virtual void SetState(std::shared_ptr<ImageSpriteBundleLoaderState> state) = 0;
  virtual platform::engine::Image* Image() const = 0;
  virtual std::shared_ptr<SpriteAssetRequest> SpriteRequest() const = 0;
  virtual bool EnabledOnThisFrame() const = 0;
  virtual ProgressVisualizer* GetProgressVisualizer() const = 0;
  virtual float FadeTime() const = 0;
  virtual const std::string& SpriteUrl() const = 0;
  virtual bool NeedSetNativeSize() const = 0;
};

class ImageSpriteBundleLoaderState {
 public:
  explicit ImageSpriteBundleLoaderState(IImageSpriteBundleLoaderContext& context);
  virtual ~ImageSpriteBundleLoaderState() = default;

  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnSpriteUrlChanged() {}

 protected:
  IImageSpriteBundleLoaderContext& Context;
  core::Dep<IBundleService> BundleService;
};

class IdleImageSpriteBundleLoaderState final : public ImageSpriteBundleLoaderState {
 public:
  using ImageSpriteBundleLoaderState::ImageSpriteBundleLoaderState;
  void OnSpriteUrlChanged() override;
};

class FadeOutImageSpriteBundleLoaderState final : public ImageSpriteBundleLoaderState {
 public:
  using ImageSpriteBundleLoaderState::ImageSpriteBundleLoaderState;
  void OnUpdate() override;
};

class WaitForLoadImageSpriteBundleLoaderState final
    : public ImageSpriteBundleLoaderState,
      public std::enable_shared_from_this<WaitForLoadImageSpriteBundleLoaderState> {
 public:
  using ImageSpriteBundleLoaderState::ImageSpriteBundleLoaderState;
  void OnEnter() override;
  // Follows a newer request, and leaves on a load that ended without a sprite.
  void OnUpdate() override;

 private:
  void Subscribe();
  void Finish(const std::shared_ptr<platform::engine::Sprite>& sprite);

  std::shared_ptr<SpriteAssetRequest> _request;
};

class FadeInImageSpriteBundleLoaderState final : public ImageSpriteBundleLoaderState {
 public:
  using ImageSpriteBundleLoaderState::ImageSpriteBundleLoaderState;
  void OnEnter() override;
  void OnUpdate() override;
  void OnSpriteUrlChanged() override;
};

class SpriteBundleLoader final : public platform::engine::Component,
                                 public IImageSpriteBundleLoaderContext {
 public:
  bool _needSetNativeSize = false;
  float _fadeTime = 0.2f;
  platform::engine::ObjectRef<ProgressVisualizer> _progressVisualizer;
  std::string _spriteUrl;

  // The 1×1 fully transparent sprite shown by an image that has none.
  static const std::shared_ptr<platform::engine::Sprite>& NullSprite();

  void SetSpriteUrl(std::string_view url);
  platform::engine::RectTransform* RectTransform();

  void SetState(std::shared_ptr<ImageSpriteBundleLoaderState> state) override;
  platform::engine::Image* Image() const override { return _image.Get().get(); }
  std::shared_ptr<SpriteAssetRequest> SpriteRequest() const override { return _spriteRequest; }
  bool EnabledOnThisFrame() const override { return _enabledOnThisFrame; }
  ProgressVisualizer* GetProgressVisualizer() const override {
    return _progressVisualizer.Get().get();
  }
  float FadeTime() const override { return _fadeTime; }
  const std::string& SpriteUrl() const override { return _lastUrl; }
  bool NeedSetNativeSize() const override { return _needSetNativeSize; }

  ENGINE_COMPONENT(SpriteBundleLoader, Component, EF(_needSetNativeSize), EF(_fadeTime),
                   EF(_progressVisualizer), EF(_spriteUrl));

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void Show(const std::shared_ptr<platform::engine::Sprite>& sprite);

  platform::engine::ObjectRef<platform::engine::Image> _image;
  std::shared_ptr<SpriteAssetRequest> _spriteRequest;
  std::shared_ptr<ImageSpriteBundleLoaderState> _state;
  std::string _lastUrl;
  bool _enabledOnThisFrame = false;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<IBundleService> _bundleService;
  platform::engine::ObjectRef<platform::engine::RectTransform> _rectTransform;
};

}  // namespace game
