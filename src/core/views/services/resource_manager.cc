/*
 * Keeps the path-keyed cache behind the typed calls of the header, which turn their pointers into
 * plain engine objects before they arrive here. A load asks FindInCache first and, with caching
 * on, ends in CacheObject. Destroying and releasing start from the object instead, so they walk
 * the whole map to find its entry.
 */
#include "core/views/services/resource_manager.h"

#include <exception>
#include <utility>
#include <vector>

#include "logging/log.h"
#include "logging/log_manager.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace core {

namespace {

logging::ILog& ResourceManagerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ResourceManager");
  return log;
}

}  // namespace

void ResourceManager::CheckPath(std::string_view path) {
  if (path.empty()) throw base::ArgumentNullException("path");
}

void ResourceManager::LogMissing(const std::string& path) {
  ResourceManagerLog().ErrorFormat("Cannot load prefab: {0}", path);
}

std::shared_ptr<ResourceInfo> ResourceManager::FindInCache(std::string_view path) const {
  CheckPath(path);
  const auto found = _resourceInfos.find(path);
  return found == _resourceInfos.end() ? nullptr : found->second;
}

void ResourceManager::CacheObject(std::string path, std::shared_ptr<platform::engine::Object> obj) {
  const auto found = _resourceInfos.find(path);
  if (found != _resourceInfos.end()) {
    // Caching the same object again is silent. This can happen when two asynchronous loads of one
    // path both start before either has filled the cache.
    if (found->second->Resource != obj) {
      ResourceManagerLog().ErrorFormat(
          "Attempt to cache different object from the same path! Path: {0}", path);
    }
    return;
  }
  // The info copies the path before the next line moves it into the key; the other way round it
  // would store a moved-from string.
  auto info = std::make_shared<ResourceInfo>(path, std::move(obj));
  _resourceInfos.emplace(std::move(path), std::move(info));
}

bool ResourceManager::DestroyObject(const std::shared_ptr<platform::engine::Object>& obj) {
  for (const auto& [path, info] : _resourceInfos) {
    if (info->Resource == obj) {
      ResourceManagerLog().Error("Attempt to destroy an asset!");
      return false;
    }
  }
  platform::engine::Destroy(obj);
  return true;
}

bool ResourceManager::ReleaseObject(const std::shared_ptr<platform::engine::Object>& obj) {
  for (auto it = _resourceInfos.begin(); it != _resourceInfos.end(); ++it) {
    if (it->second->Resource == obj) {
      // Erasing invalidates the iterator, so the loop must stop here. An object cached under two
      // paths loses one entry per call.
      _resourceInfos.erase(it);
      break;
    }
  }
  return TryUnloadAsset(*obj);
}

bool ResourceManager::TryUnloadAsset(platform::engine::Object& obj) {
  if (dynamic_cast<platform::engine::GameObject*>(&obj) ||
      dynamic_cast<platform::engine::Component*>(&obj) ||
      dynamic_cast<platform::engine::AssetBundle*>(&obj)) {
    return false;
  }
  try {
    platform::engine::Resources::UnloadAsset(obj);
    return true;
  } catch (const std::exception& e) {
    // A failed unload is only a warning, so ReleaseAllResources goes on to the remaining entries.
    ResourceManagerLog().WarnFormat("Unload asset is failed! Exception: {0}", e.what());
    return false;
  }
}

void ResourceManager::ReleaseAllResources() {
  // The paths are copied first because ReleaseObject erases from the map, which would break a loop
  // running over it.
  std::vector<std::string> paths;
  paths.reserve(_resourceInfos.size());
  for (const auto& [path, info] : _resourceInfos) paths.push_back(path);
  for (const auto& path : paths) {
    const auto found = _resourceInfos.find(path);
    if (found == _resourceInfos.end()) continue;
    // This copy keeps the resource alive: ReleaseObject takes a reference, and erasing the entry
    // may destroy the info that holds the original pointer.
    const auto resource = found->second->Resource;
    ReleaseObject(resource);
  }
}

base::Task ResourceManager::OnUninitialize() {
  ReleaseAllResources();
  return base::Task::Completed();
}

}  // namespace core
