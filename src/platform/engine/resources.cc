#include "platform/engine/resources.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "base/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/resource_folder.h"

namespace platform::engine {

Resources::Registry& Resources::Instance() {
  static base::NoDestructor<Registry> registry;
  return registry.Get();
}

void Resources::Put(std::string path, Entry entry) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  std::swap(registry.entries[std::move(path)], entry);  // `entry` releases the old one unlocked
}

Resources::Entry Resources::Find(std::string_view path) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  auto found = registry.entries.find(path);
  return found == registry.entries.end() ? Entry{} : found->second;
}

bool Resources::Remove(std::string_view path) {
  auto& registry = Instance();
  Entry removed;  // released outside the lock
  std::lock_guard lock(registry.mutex);
  auto found = registry.entries.find(path);
  if (found == registry.entries.end()) return false;
  removed = std::move(found->second);
  registry.entries.erase(found);
  return true;
}

void Resources::Clear() {
  auto& registry = Instance();
  std::map<std::string, Entry, std::less<>> entries;  // released outside the lock
  std::map<std::string, TemplateBuilder, std::less<>> builders;
  std::vector<Provider> providers;
  std::vector<std::shared_ptr<ResourceRequest>> requests;
  std::vector<std::shared_ptr<UnloadAssetsOperation>> unloads;
  std::lock_guard lock(registry.mutex);
  entries.swap(registry.entries);
  builders.swap(registry.builders);
  providers.swap(registry.providers);
  requests.swap(registry.requests);
  unloads.swap(registry.unloads);
  registry.collections = 0;
}

std::shared_ptr<ResourceRequest> Resources::QueueLoad(std::string path, std::type_index type) {
  auto request = std::make_shared<ResourceRequest>(std::move(path), type);
  request->_askedFrame = Time::FrameCount();
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  registry.requests.push_back(request);
  return request;
}

void Resources::UnloadAsset(Object& asset) {
  if (!asset.IsAsset()) {
    throw base::InvalidOperationException(
        "Only assets can be unloaded one by one; scene objects and components go with their "
        "objects.");
  }
  if (auto* dataAsset = dynamic_cast<DataAsset*>(&asset)) {
    dataAsset->DestroyImmediate();  // forgets its paths
    return;
  }
  auto& registry = Instance();
  std::vector<Entry> removed;  // released outside the lock
  std::lock_guard lock(registry.mutex);
  for (auto it = registry.entries.begin(); it != registry.entries.end();) {
    auto next = std::next(it);
    if (it->second.asset.get() == static_cast<const void*>(&asset)) {
      removed.push_back(std::move(it->second));
      registry.entries.erase(it);
    }
    it = next;
  }
}

std::shared_ptr<UnloadAssetsOperation> Resources::UnloadUnusedAssets() {
  auto operation = std::make_shared<UnloadAssetsOperation>();
  operation->_askedFrame = Time::FrameCount();
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  registry.unloads.push_back(operation);
  return operation;
}

void Resources::CollectGarbage() {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  ++registry.collections;
}

int Resources::CollectionCount() {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  return registry.collections;
}

void Resources::StepPending(uint64_t frame) {
  auto& registry = Instance();
  std::vector<std::shared_ptr<ResourceRequest>> due;
  std::vector<std::shared_ptr<UnloadAssetsOperation>> unloads;
  {
    std::lock_guard lock(registry.mutex);
    auto waiting = std::stable_partition(
        registry.requests.begin(), registry.requests.end(),
        [frame](const std::shared_ptr<ResourceRequest>& r) { return r->_askedFrame == frame; });
    due.assign(waiting, registry.requests.end());
    registry.requests.erase(waiting, registry.requests.end());
    auto waitingUnloads =
        std::stable_partition(registry.unloads.begin(), registry.unloads.end(),
                              [frame](const std::shared_ptr<UnloadAssetsOperation>& u) {
                                return u->_askedFrame == frame;
                              });
    unloads.assign(waitingUnloads, registry.unloads.end());
    registry.unloads.erase(waitingUnloads, registry.unloads.end());
  }
  for (const auto& request : due) {
    try {
      request->_asset = LoadUntyped(request->_path, request->_type);
    } catch (...) {  // a faulty template file: the request ends with none, the frame goes on
      Console::Error("Resource " + request->_path +
                     " could not be loaded: " + base::DescribeException(std::current_exception()));
    }
    request->Finish();
  }
  for (const auto& unload : unloads) {
    std::vector<Entry> removed;  // released outside the lock
    {
      std::lock_guard lock(registry.mutex);
      for (auto it = registry.entries.begin(); it != registry.entries.end();) {
        auto next = std::next(it);
        if (it->second.type != typeid(GameObject) && it->second.asset.use_count() == 1) {
          unload->_unloaded.push_back(it->first);
          removed.push_back(std::move(it->second));
          registry.entries.erase(it);
        }
        it = next;
      }
    }
    for (auto& entry : removed) {
      if (entry.dataAsset) entry.dataAsset->DestroyImmediate();  // its hooks, outside the lock
    }
    unload->Finish();
  }
}

void Resources::AddTemplateBuilder(std::string path, TemplateBuilder builder) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  std::swap(registry.builders[std::move(path)], builder);
}

void Resources::AddProvider(Provider provider) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  registry.providers.push_back(std::move(provider));
}

Resources::Entry Resources::Provide(std::string_view path, std::type_index type) {
  auto& registry = Instance();
  TemplateBuilder builder;
  std::vector<Provider> providers;
  {
    std::lock_guard lock(registry.mutex);
    if (type == typeid(GameObject)) {
      auto found = registry.builders.find(path);
      if (found != registry.builders.end()) builder = found->second;
    }
    providers = registry.providers;
  }
  Entry entry;
  if (builder) {
    if (auto built = builder()) entry = Entry{typeid(GameObject), std::move(built), nullptr};
  }
  if (!entry.asset && type == typeid(GameObject)) {
    if (auto read = ResourceFolder::LoadTemplate(path)) {
      entry = Entry{typeid(GameObject), std::move(read), nullptr};
    }
  }
  for (std::size_t i = 0; !entry.asset && i < providers.size(); ++i) {
    if (auto provided = providers[i](path, type)) entry = Entry{type, std::move(provided), nullptr};
  }
  if (entry.asset) Put(std::string(path), entry);
  return entry;
}

void Resources::Forget(const DataAsset& asset) {
  auto& registry = Instance();
  std::map<std::string, Entry, std::less<>> removed;  // released outside the lock
  std::lock_guard lock(registry.mutex);
  for (auto it = registry.entries.begin(); it != registry.entries.end();) {
    auto next = std::next(it);
    if (it->second.dataAsset == &asset) removed.insert(registry.entries.extract(it));
    it = next;
  }
}

}  // namespace platform::engine
