/*
 * Turns checked bundle contents into live bundles and makes textures, sprites and text from the
 * bytes they hold. A file goes through AssetBundleFile::Read to LoadFromContents, which enters the
 * bundle in a shared table under its load order and its name. The table owns a loaded bundle,
 * while the bundle holds weak references to the objects it made, so that Unload can destroy them.
 * Asynchronous loads post a callback to the main-thread queue, which finishes the request at a
 * later drain.
 */
#include "platform/engine/asset_bundle.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/files.h"
#include "platform/engine/console.h"
#include "platform/engine/main_thread_queue.h"

namespace platform::engine {
namespace {

// The loaded bundles in load order, and by the lower-case name of their header, so that loading
// and unloading cost the same however many are loaded. Main thread only.
struct LoadedBundleTable {
  // Strong references: a loaded bundle stays alive without outside holders until Unload. The key
  // rises with each load, so iteration gives load order.
  std::map<uint64_t, std::shared_ptr<AssetBundle>> byOrder;
  // Maps a name to its key in byOrder. The two maps must hold the same bundles, or the check for
  // an already loaded name goes wrong.
  std::unordered_map<std::string, uint64_t> orderByName;
  uint64_t nextOrder = 0;
};

// Allocated once and not deleted, so the table is still there for code that runs during static
// destruction.
LoadedBundleTable& LoadedBundles() {
  static auto* table = new LoadedBundleTable();
  return *table;
}

std::string BundleNameLower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

// Little-endian, built from the highest byte down: 01 02 00 00 gives 0x0201, or 513. There is no
// bounds check, so the caller must know that four bytes lie at `at`.
uint32_t BundleU32(std::span<const uint8_t> bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

struct BundleImage {
  uint32_t width = 0;
  uint32_t height = 0;
  float pivotX = 0.5f;
  float pivotY = 0.5f;
};

// Accepts exact sizes only. A 2x2 image has 16 pixel bytes, so a texture payload is 24 bytes; a
// sprite's is 24, or 32 with the pivot floats at 24 and 28. Without them the pivot stays 0.5, 0.5.
std::optional<BundleImage> DecodeBundleImage(std::span<const uint8_t> bytes, bool sprite) {
  if (bytes.size() < 8) return std::nullopt;
  BundleImage image;
  image.width = BundleU32(bytes, 0);
  image.height = BundleU32(bytes, 4);
  // Checked before the multiplication, so the pixel size is at most 8192 * 8192 * 4 = 268435456
  // bytes.
  if (image.width == 0 || image.height == 0 || image.width > AssetBundleFile::kMaxImageSide ||
      image.height > AssetBundleFile::kMaxImageSide) {
    return std::nullopt;
  }
  const std::size_t pixels = std::size_t{image.width} * image.height * 4;
  const std::size_t rest = bytes.size() - 8;
  if (rest == pixels) return image;
  if (sprite && rest == pixels + 8) {
    image.pivotX = std::bit_cast<float>(BundleU32(bytes, 8 + pixels));
    image.pivotY = std::bit_cast<float>(BundleU32(bytes, 12 + pixels));
    return image;
  }
  return std::nullopt;
}

}  // namespace

// The base is initialised before _contents, so the name is read before the contents are moved
// from.
AssetBundle::AssetBundle(BundleFileContents contents)
    : Object(BundleNameLower(contents.Header.Name)), _contents(std::move(contents)) {}

// The name is taken first because the contents are moved into the bundle before the name is
// entered in the table.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromContents(BundleFileContents contents) {
  std::string name = BundleNameLower(contents.Header.Name);
  auto& loaded = LoadedBundles();
  if (loaded.orderByName.contains(name)) {
    Console::Error("Bundle " + name + " is already loaded");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>(std::move(contents));
  const uint64_t order = loaded.nextOrder;
  loaded.byOrder.emplace(order, bundle);
  try {
    // If this second insertion throws, the first is undone, so the maps still agree. The counter
    // and the bundle's loaded flag change only after both have succeeded.
    loaded.orderByName.emplace(std::move(name), order);
  } catch (...) {
    loaded.byOrder.erase(order);
    throw;
  }
  ++loaded.nextOrder;
  bundle->_loadOrder = order;
  bundle->_loaded = true;
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = base::ReadFile(path, kMaxFileBytes);
  } catch (const std::exception&) {
    return nullptr;
  }
  std::string error;
  auto contents = AssetBundleFile::Read(std::move(bytes), &error);
  if (!contents) return nullptr;
  return LoadFromContents(std::move(*contents));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(
    std::filesystem::path path) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  // The callback holds the request weakly: if the caller drops it before the drain, the file is
  // not even read.
  MainThreadQueue::Shared().Post(
      [weak = std::weak_ptr<AssetBundleCreateRequest>(request), path = std::move(path)] {
        auto pending = weak.lock();
        if (!pending) return;
        // The result is set before Finish, so whoever sees the request done finds it in place. A
        // failed load finishes too, with a null bundle.
        pending->_bundle = LoadFromFile(path);
        pending->Finish();
      });
  return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<std::shared_ptr<AssetBundle>> bundles;
  bundles.reserve(LoadedBundles().byOrder.size());
  for (const auto& [order, bundle] : LoadedBundles().byOrder) bundles.push_back(bundle);
  return bundles;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Works on a copy of the list, because Unload erases from the map that would otherwise be
  // iterated.
  const auto bundles = GetAllLoadedAssetBundles();
  for (const auto& bundle : bundles) bundle->Unload(unloadAllObjects);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : _contents.Entries) {
    if (entry.Type != BundleAssetType::Scene) names.push_back(entry.Url);
  }
  return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> paths;
  for (const auto& entry : _contents.Entries) {
    if (entry.Type == BundleAssetType::Scene) paths.push_back(entry.Url);
  }
  return paths;
}

// Does not look at _loaded, and Unload keeps the contents, so this still answers after an unload;
// LoadTexture, LoadSprite and LoadText then give nothing.
bool AssetBundle::Contains(std::string_view name) const { return _contents.Find(name) != nullptr; }

std::optional<BundleAssetType> AssetBundle::TypeOf(std::string_view name) const {
  const auto* entry = _contents.Find(name);
  if (!entry) return std::nullopt;
  return entry->Type;
}

std::shared_ptr<Texture> AssetBundle::LoadTexture(std::string_view name) {
  const auto* entry = _contents.Find(name);
  if (!_loaded || !entry || entry->Type != BundleAssetType::Texture) return nullptr;
  const auto image = DecodeBundleImage(_contents.BytesOf(*entry), false);
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>(entry->Url, static_cast<int>(image->width),
                                           static_cast<int>(image->height));
  _loadedObjects.push_back(texture);
  return texture;
}

// Makes a new texture for the sprite, whose rectangle covers the whole image: a 64x32 image gives
// 0, 0, 64, 32. Both objects are recorded, so Unload can destroy the texture along with the
// sprite.
std::shared_ptr<Sprite> AssetBundle::LoadSprite(std::string_view name) {
  const auto* entry = _contents.Find(name);
  if (!_loaded || !entry || entry->Type != BundleAssetType::Sprite) return nullptr;
  const auto image = DecodeBundleImage(_contents.BytesOf(*entry), true);
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>(entry->Url, static_cast<int>(image->width),
                                           static_cast<int>(image->height));
  auto sprite = std::make_shared<Sprite>(
      entry->Url,
      Rect{0.0f, 0.0f, static_cast<float>(image->width), static_cast<float>(image->height)},
      texture);
  _loadedObjects.push_back(texture);
  _loadedObjects.push_back(sprite);
  return sprite;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name) const {
  const auto* entry = _contents.Find(name);
  if (!_loaded || !entry || entry->Type == BundleAssetType::Texture ||
      entry->Type == BundleAssetType::Sprite) {
    return std::nullopt;
  }
  const auto bytes = _contents.BytesOf(*entry);
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The mark is three bytes long. Template and scene texts keep theirs.
  if (entry->Type == BundleAssetType::Text && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

// Types are compared exactly, so asking for a Texture under a sprite's url gives null. Text,
// template and scene entries give null even when Object is asked for.
std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name, std::type_index type) {
  const auto kind = TypeOf(name);
  if (!kind) return nullptr;
  const bool any = type == typeid(Object);
  if (*kind == BundleAssetType::Texture && (any || type == typeid(Texture))) {
    return LoadTexture(name);
  }
  if (*kind == BundleAssetType::Sprite && (any || type == typeid(Sprite))) return LoadSprite(name);
  return nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name,
                                                                std::type_index type) {
  auto request = std::make_shared<AssetBundleRequest>();
  // The asset is made during this call and only the completion waits for the drain. An Unload in
  // between therefore already finds the object in _loadedObjects.
  request->_asset = LoadAsset(name, type);
  MainThreadQueue::Shared().Post([weak = std::weak_ptr<AssetBundleRequest>(request)] {
    if (auto pending = weak.lock()) pending->Finish();
  });
  return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!_loaded) return;
  // Cleared first: a nested Unload returns at once, and LoadTexture and LoadSprite give null, so
  // _loadedObjects cannot grow while the loop below walks it.
  _loaded = false;
  auto& loaded = LoadedBundles();
  std::shared_ptr<AssetBundle> keep;  // the table may hold the last reference to this bundle
  if (const auto at = loaded.byOrder.find(_loadOrder);
      at != loaded.byOrder.end() && at->second.get() == this) {
    keep = at->second;
    loaded.byOrder.erase(at);
    // Derived in the same way as the key in LoadFromContents, so it matches, and the name is free
    // for a new load.
    loaded.orderByName.erase(BundleNameLower(_contents.Header.Name));
  }
  if (unloadAllLoadedObjects) {
    for (const auto& weak : _loadedObjects) {
      if (auto object = weak.lock()) DestroyImmediate(*object);
    }
  }
  // Without the flag the objects live on with their holders and the bundle merely forgets them.
  _loadedObjects.clear();
}

}  // namespace platform::engine
