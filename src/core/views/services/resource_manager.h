#pragma once

// The resources that ship inside the application (window templates, sprites, small assets) by
// path, with a cache: loaded once with caching on, a resource stays until it is released, and the
// manager releases everything it cached when it uninitializes. Listeners hear when a load from
// the engine starts and ends. Cached assets are never destroyed through it. Main thread, except
// the events' subscriptions (any thread).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "base/task.h"
#include "core/views/component_service.h"
#include "core/views/services/async_resource_request.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace core {

class ResourceInfo {
 public:
  ResourceInfo(std::string path, std::shared_ptr<platform::engine::Object> resource)
      : Path(std::move(path)), Resource(std::move(resource)) {}
  const std::string Path;
  const std::shared_ptr<platform::engine::Object> Resource;
};

class ResourceManager final : public ComponentService {
 public:
  // Raised with the path when a load from the engine starts, and when it has finished.
  base::MulticastEvent<const std::string&> LoadingStarted;
  base::MulticastEvent<const std::string&> LoadingFinished;

  // A cached resource of another type is none, with no events. A path with nothing of type T is
  // InvalidOperationException "Cannot load prefab: {0}" (LoadingFinished is then not raised).
  template <class T>
  std::shared_ptr<T> GetResource(std::string_view path, bool toCache) {
    CheckPath(path);
    const std::string key(path);
    return Load<T>(key, [this, toCache, key](const std::shared_ptr<T>& result) {
      if (toCache) Cache<T>(key, result);
    });
  }

  // The request's result goes to `callback` (at once when it is at hand).
  template <class T>
  void GetResourceAsync(std::string_view path, typename IAsyncRequest<T>::Callback callback,
                        bool toCache) {
    GetResourceAsync<T>(path, toCache)->GetResultAsync(std::move(callback));
  }
  // A cached path gives a request finished already (a cached resource of another type is
  // ArgumentNullException "obj"). A load that finds nothing finishes with none, logs "Cannot load
  // prefab: {0}" and caches nothing.
  template <class T>
  std::shared_ptr<IAsyncRequest<T>> GetResourceAsync(std::string_view path, bool toCache) {
    CheckPath(path);
    const std::string key(path);
    return LoadAsync<T>(key, [this, toCache, key](const std::shared_ptr<T>& result) {
      if (!result) {
        LogMissing(key);
        return;
      }
      if (toCache) Cache<T>(key, result);
    });
  }

  // Destroys an instance at the end of the frame; a cached asset logs "Attempt to destroy an
  // asset!" and gives false.
  template <class T>
  bool Destroy(const std::shared_ptr<T>& obj) {
    if (!obj) throw base::ArgumentNullException("obj");
    return DestroyObject(AsObject(obj));
  }
  // Drops `obj` from the cache, then unloads it when it is a plain asset (templates, components
  // and bundles never are: false).
  template <class T>
  bool ReleaseResource(const std::shared_ptr<T>& obj) {
    if (!obj) throw base::ArgumentNullException("obj");
    return ReleaseObject(AsObject(obj));
  }
  void ReleaseAllResources();
  // Keeps the first object of a path; a different one logs "Attempt to cache different object
  // from the same path! Path: {0}".
  template <class T>
  void Cache(std::string_view path, const std::shared_ptr<T>& obj) {
    CheckPath(path);
    if (!obj) throw base::ArgumentNullException("obj");
    CacheObject(std::string(path), AsObject(obj));
  }
  std::shared_ptr<ResourceInfo> FindInCache(std::string_view path) const;

 protected:
  base::Task OnUninitialize() override;

 private:
  template <class T>
  static std::shared_ptr<platform::engine::Object> AsObject(const std::shared_ptr<T>& obj) {
    static_assert(std::is_base_of_v<platform::engine::Object, T>, "an engine resource type");
    return obj;
  }

  template <class T, class F>
  std::shared_ptr<T> Load(const std::string& path, F afterLoadingAction) {
    if (auto info = FindInCache(path)) return std::dynamic_pointer_cast<T>(info->Resource);
    LoadingStarted.Raise(path);
    auto result = platform::engine::Resources::Load<T>(path);
    if (!result) {
      throw base::InvalidOperationException(base::Format("Cannot load prefab: {0}", path));
    }
    afterLoadingAction(result);
    LoadingFinished.Raise(path);
    return result;
  }

  template <class T, class F>
  std::shared_ptr<AsyncResourceRequest<T>> LoadAsync(const std::string& path,
                                                     F afterLoadingAction) {
    auto context = std::static_pointer_cast<platform::engine::Component>(shared_from_this());
    std::shared_ptr<AsyncResourceRequest<T>> request;
    if (auto info = FindInCache(path)) {
      request = std::make_shared<AsyncResourceRequest<T>>(
          context, std::dynamic_pointer_cast<T>(info->Resource));
    } else {
      request = std::make_shared<AsyncResourceRequest<T>>(
          context, platform::engine::Resources::LoadAsync<T>(path));
    }
    std::weak_ptr<ResourceManager> weak = SelfRef();
    request->LoadStarted.Subscribe([weak, path] {
      if (auto self = weak.lock()) self->LoadingStarted.Raise(path);
    });
    request->LoadFinished.Subscribe([weak, path, afterLoadingAction](const std::shared_ptr<T>& r) {
      auto self = weak.lock();
      if (!self) return;
      self->LoadingFinished.Raise(path);
      afterLoadingAction(r);
    });
    request->Start();
    return request;
  }

  std::shared_ptr<ResourceManager> SelfRef() {
    return std::static_pointer_cast<ResourceManager>(shared_from_this());
  }
  static void CheckPath(std::string_view path);
  static void LogMissing(const std::string& path);
  bool DestroyObject(const std::shared_ptr<platform::engine::Object>& obj);
  bool ReleaseObject(const std::shared_ptr<platform::engine::Object>& obj);
  void CacheObject(std::string path, std::shared_ptr<platform::engine::Object> obj);
  // Templates, components and bundles are never unloaded one by one.
  static bool TryUnloadAsset(platform::engine::Object& obj);

  std::map<std::string, std::shared_ptr<ResourceInfo>, std::less<>> _resourceInfos;  // the cache
};

}  // namespace core
