#pragma once

// The bundle-backed picture loader that the sprite and texture loaders share: a UI graphic whose
// picture comes from an asset bundle by asset url. A picture whose bundle is in memory is shown
// in the same call; otherwise a small state machine waits for the load while an optional progress
// visualizer runs as long as the bundle still has to be downloaded. The newest url wins: a
// finished load applies only when it is still the current one, and a load that ends without a
// picture logs the kind's text ("Sprite wasn't loaded") and keeps the old picture. Main thread
// only.
//
// A picture kind TPicture tells the loader:
//   Asset, Graphic       the asset type and the UI graphic that shows it
//   kLoggerName          the class logger's name
//   kNotLoadedText       the error of a load that ended without a picture
//   kInjectAtAwake       the bundle service is injected at awake (otherwise at the start)
//   Picture(graphic)     the graphic's reference to its picture
//   SetNativeSize(graphic, picture)
//   EmptyPicture()       the fully transparent picture a graphic without one gets at awake
// The templates are instantiated for the two kinds in bundle_picture_loader.cc.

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
#include "platform/engine/transform.h"

namespace game {

template <class TPicture>
class BundlePictureLoaderState;

template <class TPicture>
using BundlePictureRequest = bundles::ResultingCoroutine<std::shared_ptr<typename TPicture::Asset>>;

// What the loader offers its states.
template <class TPicture>
class IBundlePictureLoaderContext {
 public:
  using Graphic = typename TPicture::Graphic;

  virtual ~IBundlePictureLoaderContext() = default;
  // Stores the state and runs its enter step.
  virtual void SetState(std::shared_ptr<BundlePictureLoaderState<TPicture>> state) = 0;
  virtual Graphic* PictureGraphic() const = 0;
  virtual std::shared_ptr<BundlePictureRequest<TPicture>> PictureRequest() const = 0;
  virtual bool EnabledOnThisFrame() const = 0;
  virtual ProgressVisualizer* GetProgressVisualizer() const = 0;
  virtual float FadeTime() const = 0;
  virtual const std::string& PictureUrl() const = 0;
  virtual bool NeedSetNativeSize() const = 0;
};

// A new state object is made for every transition; each pulls the bundle service.
template <class TPicture>
class BundlePictureLoaderState {
 public:
  explicit BundlePictureLoaderState(IBundlePictureLoaderContext<TPicture>& context);
  virtual ~BundlePictureLoaderState() = default;

  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnSpriteUrlChanged() {}

 protected:
  IBundlePictureLoaderContext<TPicture>& Context;
  core::Dep<IBundleService> BundleService;
};

template <class TPicture>
class IdleBundlePictureLoaderState final : public BundlePictureLoaderState<TPicture> {
 public:
  using BundlePictureLoaderState<TPicture>::BundlePictureLoaderState;
  void OnSpriteUrlChanged() override;
};

template <class TPicture>
class FadeOutBundlePictureLoaderState final : public BundlePictureLoaderState<TPicture> {
 public:
  using BundlePictureLoaderState<TPicture>::BundlePictureLoaderState;
  void OnUpdate() override;
};

template <class TPicture>
class WaitForLoadBundlePictureLoaderState final
    : public BundlePictureLoaderState<TPicture>,
      public std::enable_shared_from_this<WaitForLoadBundlePictureLoaderState<TPicture>> {
 public:
  using BundlePictureLoaderState<TPicture>::BundlePictureLoaderState;
  void OnEnter() override;
  // Follows a newer request, and leaves on a load that ended without a picture.
  void OnUpdate() override;

 private:
  void Subscribe();
  void Finish(const std::shared_ptr<typename TPicture::Asset>& picture);

  std::shared_ptr<BundlePictureRequest<TPicture>> _request;
};

// Raises the graphic's alpha over FadeTime; no transition of the loaders enters it.
template <class TPicture>
class FadeInBundlePictureLoaderState final : public BundlePictureLoaderState<TPicture> {
 public:
  using BundlePictureLoaderState<TPicture>::BundlePictureLoaderState;
  void OnEnter() override;
  void OnUpdate() override;
  void OnSpriteUrlChanged() override;
};

template <class TPicture>
class BundlePictureLoader : public platform::engine::Component,
                            public IBundlePictureLoaderContext<TPicture> {
 public:
  using Asset = typename TPicture::Asset;
  using Graphic = typename TPicture::Graphic;

  bool _needSetNativeSize = false;
  float _fadeTime = 0.2f;
  platform::engine::ObjectRef<ProgressVisualizer> _progressVisualizer;

  // The layout rectangle of the loader's object, looked up once.
  platform::engine::RectTransform* RectTransform();

  void SetState(std::shared_ptr<BundlePictureLoaderState<TPicture>> state) override;
  Graphic* PictureGraphic() const override { return _image.Get().get(); }
  std::shared_ptr<BundlePictureRequest<TPicture>> PictureRequest() const override {
    return _request;
  }
  bool EnabledOnThisFrame() const override { return _enabledOnThisFrame; }
  ProgressVisualizer* GetProgressVisualizer() const override {
    return _progressVisualizer.Get().get();
  }
  float FadeTime() const override { return _fadeTime; }
  bool NeedSetNativeSize() const override { return _needSetNativeSize; }

 protected:
  // The editor's url field of the kind's loader.
  virtual std::string& UrlField() = 0;
  // The url last loaded or being loaded.
  const std::string& LastUrl() const { return _lastUrl; }
  // Stores the url; loads it unless it is empty, the last one, or there is no graphic or no
  // bundle service yet.
  void SetUrl(std::string_view url);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void InjectServices();
  void InstantiateVisualizer();
  void Show(const std::shared_ptr<Asset>& picture);

  platform::engine::ObjectRef<Graphic> _image;
  std::shared_ptr<BundlePictureRequest<TPicture>> _request;
  std::shared_ptr<BundlePictureLoaderState<TPicture>> _state;
  std::string _lastUrl;
  bool _enabledOnThisFrame = false;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<IBundleService> _bundleService;
  platform::engine::ObjectRef<platform::engine::RectTransform> _rectTransform;
};

}  // namespace game
