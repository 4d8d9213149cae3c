#pragma once

// A UI raw image whose texture comes from an asset bundle by asset url, as the sprite loader does
// for images: a texture whose bundle is in memory is shown in the same call, otherwise the states
// wait for the load with the optional progress visualizer running while the bundle downloads. The
// newest url wins, and a load that ends without a texture logs "Texture wasn't loaded" and keeps
// the old picture. A url given before the start is applied at the start. Main thread only.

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

class TextureBundleLoaderState;

using TextureAssetRequest = bundles::ResultingCoroutine<std::shared_ptr<platform::engine::Texture>>;

class ITextureBundleLoaderContext {
 public:
  virtual ~ITextureBundleLoaderContext() = default;
  // Stores the state and runs its enter step.
  virtual void SetState(std::shared_ptr<TextureBundleLoaderState> state) = 0;
  virtual platform::engine::RawImage* RawImage() const = 0;
  virtual std::shared_ptr<TextureAssetRequest> TextureRequest() const = 0;
  virtual bool EnabledOnThisFrame() const = 0;
  virtual ProgressVisualizer* GetProgressVisualizer() const = 0;
  virtual float FadeTime() const = 0;
  virtual const std::string& TextureUrl() const = 0;
  virtual bool NeedSetNativeSize() const = 0;
};

class TextureBundleLoaderState {
 public:
  explicit TextureBundleLoaderState(ITextureBundleLoaderContext& context);
  virtual ~TextureBundleLoaderState() = default;

  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnTextureUrlChanged() {}

 protected:
  ITextureBundleLoaderContext& Context;
  core::Dep<IBundleService> BundleService;
};

class IdleTextureBundleLoaderState final : public TextureBundleLoaderState {
 public:
  using TextureBundleLoaderState::TextureBundleLoaderState;
  void OnTextureUrlChanged() override;
};

class FadeOutTextureBundleLoaderState final : public TextureBundleLoaderState {
 public:
  using TextureBundleLoaderState::TextureBundleLoaderState;
  void OnUpdate() override;
};

class WaitForLoadTextureBundleLoaderState final
    : public TextureBundleLoaderState,
      public std::enable_shared_from_this<WaitForLoadTextureBundleLoaderState> {
 public:
  using TextureBundleLoaderState::TextureBundleLoaderState;
  void OnEnter() override;
  // Follows a newer request, and leaves on a load that ended without a texture.
  void OnUpdate() override;

 private:
  void Subscribe();
  void Finish(const std::shared_ptr<platform::engine::Texture>& texture);

  std::shared_ptr<TextureAssetRequest> _request;
};

class TextureBundleLoader final : public platform::engine::Component,
                                  public ITextureBundleLoaderContext {
 public:
  bool _needSetNativeSize = false;
  float _fadeTime = 0.2f;
  platform::engine::ObjectRef<ProgressVisualizer> _progressVisualizer;
  std::string _textureUrl;

  void SetTextureUrl(std::string_view url);
  platform::engine::RectTransform* RectTransform();

  void SetState(std::shared_ptr<TextureBundleLoaderState> state) override;
  platform::engine::RawImage* RawImage() const override { return _image.Get().get(); }
  std::shared_ptr<TextureAssetRequest> TextureRequest() const override { return _textureRequest; }
  bool EnabledOnThisFrame() const override { return _enabledOnThisFrame; }
  ProgressVisualizer* GetProgressVisualizer() const override {
    return _progressVisualizer.Get().get();
  }
  float FadeTime() const override { return _fadeTime; }
  const std::string& TextureUrl() const override { return _textureUrl; }
  bool NeedSetNativeSize() const override { return _needSetNativeSize; }

  ENGINE_COMPONENT(TextureBundleLoader, Component, EF(_needSetNativeSize), EF(_fadeTime),
                   EF(_progressVisualizer), EF(_textureUrl));

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void Show(const std::shared_ptr<platform::engine::Texture>& texture);

  platform::engine::ObjectRef<platform::engine::RawImage> _image;
  std::shared_ptr<TextureAssetRequest> _textureRequest;
  std::shared_ptr<TextureBundleLoaderState> _state;
  std::string _lastUrl;
  bool _enabledOnThisFrame = false;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<IBundleService> _bundleService;
  platform::engine::ObjectRef<platform::engine::RectTransform> _rectTransform;
};

}  // namespace game
