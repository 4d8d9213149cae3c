/*
 * Registers scenes by name and loads and unloads them over frames. LoadSceneAsync and
 * UnloadSceneAsync only queue an operation; Step advances the queue, and Complete does the work:
 * it runs the scene's factory, which fills the scene with root objects, or hands the scene to
 * Unload. Names are looked up again at completion, so what is registered or loaded at that moment
 * decides the result. Exceptions from factories and scene events go to the console, so the
 * operation still finishes.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "json/json_main.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/template_reader.h"
#include "platform/engine/transform.h"

namespace platform::engine {

void Scene::AddRootObject(const std::shared_ptr<GameObject>& object) {
  if (!object) throw base::ArgumentNullException("object");
  if (object->IsDestroyed()) {
    throw base::InvalidOperationException("The object " + object->Name() + " is destroyed.");
  }
  if (object->Parent()) object->GetTransform().SetParent(nullptr, true);
  if (object->_inWorld) object->DetachFromWorld();
  _roots.push_back(object);
  object->PlaceInWorld(this);
}

void Scene::ForgetRoot(const GameObject& object) {
  std::erase_if(_roots,
                [&](const std::shared_ptr<GameObject>& root) { return root.get() == &object; });
}

SceneManager& SceneManager::Current() {
  auto* host = Host::Current();
  if (!host) throw base::InvalidOperationException("No engine host is alive.");
  return host->Scenes();
}

// Names are compared exactly, and a known name gets the new factory in place of its old one. The
// factory is looked up when a load completes, so a load already pending uses the new one.
void SceneManager::RegisterScene(std::string name, SceneFactory factory) {
  if (!factory) throw base::ArgumentNullException("factory");
  for (auto& [known, made] : _factories) {
    if (known == name) {
      made = std::move(factory);
      return;
    }
  }
  _factories.emplace_back(std::move(name), std::move(factory));
}

void SceneManager::RegisterSceneDescription(std::string name, std::string_view text,
                                            const std::string& file) {
  // The text is read here, once, so malformed text throws now and leaves an earlier registration
  // as it was. Each load then instantiates the kept templates anew.
  RegisterScene(std::move(name), [roots = ReadSceneDescription(text, file)](Scene& scene) {
    for (const auto& root : roots) scene.AddRootObject(Instantiate(*root));
  });
}

std::vector<std::shared_ptr<GameObject>> SceneManager::ReadSceneDescription(
    std::string_view text, const std::string& file) {
  json::Value tree;
  try {
    tree = json::Parse(text);
  } catch (const std::exception& e) {
    throw base::FormatException(file + ": " + e.what());
  }
  const FieldReadContext context(file, "");
  // The AsObject call below relies on Fail not returning. An object with no keys is accepted and
  // gives a scene without roots.
  if (tree.GetKind() != json::Value::Kind::Object) context.Fail("an object is expected");
  std::vector<std::shared_ptr<GameObject>> roots;
  for (const auto& [key, value] : tree.AsObject()) {
    const auto inner = context.At(key);
    if (key != "roots") inner.Fail("unknown key " + key);
    if (value.GetKind() != json::Value::Kind::Array) inner.Fail("a list is expected");
    for (std::size_t i = 0; i < value.AsArray().size(); ++i) {
      // Each root is read alone: its references stay inside its own tree.
      roots.push_back(ReadTemplateValue(value.AsArray()[i], inner.At(std::to_string(i))));
    }
  }
  return roots;
}

// A load already pending is not cancelled: Complete then finds no factory and adds the scene
// without roots.
void SceneManager::UnregisterScene(std::string_view name) {
  std::erase_if(_factories, [&](const auto& entry) { return entry.first == name; });
}

bool SceneManager::HasScene(std::string_view name) const {
  return std::any_of(_factories.begin(), _factories.end(),
                     [&](const auto& entry) { return entry.first == name; });
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                                 LoadSceneMode mode) {
  // Bundles come first, so a bundle's scene replaces a factory registered under the same name.
  RegisterFromLoadedBundles(name);
  if (!HasScene(name)) return nullptr;
  auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
  _pending.push_back({operation, mode, false, _host.FrameCount()});
  return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  const auto found =
      std::find_if(_scenes.begin(), _scenes.end(),
                   [&](const std::shared_ptr<Scene>& s) { return s->Name() == name; });
  if (found == _scenes.end()) return nullptr;
  auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
  _pending.push_back({operation, LoadSceneMode::Additive, true, _host.FrameCount()});
  return operation;
}

// Compares the file name without its folder and last extension, ignoring ASCII case:
// "scenes/Level1.json" becomes "Level1" and matches "level1". The first matching path whose text
// can be read ends the search, even when that text is malformed.
void SceneManager::RegisterFromLoadedBundles(std::string_view name) {
  const auto sameName = [name](std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    file = file.substr(0, file.rfind('.'));
    return std::equal(file.begin(), file.end(), name.begin(), name.end(), [](char a, char b) {
      const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
      };
      return lower(a) == lower(b);
    });
  };
  for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
    for (const std::string& path : bundle->GetAllScenePaths()) {
      if (!sameName(path)) continue;
      if (std::optional<std::string> text = bundle->LoadText(path)) {
        try {
          // Registered under the name as asked, not as the path spells it, since HasScene compares
          // exactly.
          RegisterSceneDescription(std::string(name), *text, path);
        } catch (...) {
          // A malformed scene of a bundle does not load.
          Console::Error("Scene " + path + ": " +
                         base::DescribeException(std::current_exception()));
        }
        return;
      }
    }
  }
}

SceneHandle SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& scene : _scenes) {
    if (scene->Name() == name) return {scene->Name(), true, scene->IsLoaded()};
  }
  return {std::string(name), false, false};
}

// Without a pacer, a load asked for in frame 7 is held in step 7 and completes in step 8. With
// one, each step asks for the next progress: 0.5 is stored and the load waits on, 1 or more
// completes it. Unloads skip the pacer, and a load still in progress does not hold up those behind
// it.
void SceneManager::Step(uint64_t frame) {
  // Operations asked for during this step wait for the next one.
  auto pending = std::move(_pending);
  _pending.clear();
  std::vector<Pending> waiting;
  for (auto& entry : pending) {
    if (entry.askedFrame == frame) {  // asked in this frame: its first step is the next frame's
      waiting.push_back(std::move(entry));
      continue;
    }
    auto& operation = *entry.operation;
    if (entry.unload) {
      Complete(entry);
      continue;
    }
    float next = 1.0f;
    if (_pacer) next = _pacer->NextProgress(operation.SceneName(), operation.Progress());
    if (next < 1.0f) {
      operation.SetProgress(next);
      waiting.push_back(std::move(entry));
      continue;
    }
    Complete(entry);
  }
  // Older operations stay ahead of those asked for during this step.
  waiting.insert(waiting.end(), std::make_move_iterator(_pending.begin()),
                 std::make_move_iterator(_pending.end()));
  _pending = std::move(waiting);
}

void SceneManager::Complete(const Pending& pending) {
  auto& operation = *pending.operation;
  if (pending.unload) {
    const auto found = std::find_if(
        _scenes.begin(), _scenes.end(),
        [&](const std::shared_ptr<Scene>& s) { return s->Name() == operation.SceneName(); });
    if (found != _scenes.end()) Unload(*found);
    operation.Finish();
    return;
  }
  if (pending.mode == LoadSceneMode::Single) {
    const auto scenes = _scenes;
    for (const auto& scene : scenes) Unload(scene);
  }
  auto scene = std::make_shared<Scene>(operation.SceneName());
  const auto factory = std::find_if(_factories.begin(), _factories.end(), [&](const auto& entry) {
    return entry.first == scene->Name();
  });
  // Listed before its factory runs, so code called from there can find the scene by name, not yet
  // loaded. If the factory throws, the scene stays with the roots added so far and is still marked
  // loaded.
  _scenes.push_back(scene);
  if (factory != _factories.end()) {
    try {
      factory->second(*scene);
    } catch (...) {
      Console::Error("Scene " + scene->Name() + ": " +
                     base::DescribeException(std::current_exception()));
    }
  }
  scene->_loaded = true;
  try {
    SceneLoaded.Raise(*scene, pending.mode);
  } catch (...) {
    Console::Error("SceneManager.SceneLoaded: " +
                   base::DescribeException(std::current_exception()));
  }
  // Comes last, so the SceneLoaded handlers have run by the time the operation is done.
  operation.Finish();
}

void SceneManager::Unload(const std::shared_ptr<Scene>& held) {
  // A copy: `held` may be an element of _scenes, which the erase below removes.
  const auto scene = held;  // NOLINT(performance-unnecessary-copy-initialization): see above
  // Off the list first, so code run by the destruction below no longer finds this scene by name.
  std::erase(_scenes, scene);
  // A copy, as destroying a root may change _roots through ForgetRoot. The roots go in reverse
  // order of adding.
  const auto roots = scene->_roots;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(**it);
  scene->_roots.clear();
  scene->_loaded = false;
  try {
    SceneUnloaded.Raise(*scene);
  } catch (...) {
    Console::Error("SceneManager.SceneUnloaded: " +
                   base::DescribeException(std::current_exception()));
  }
}

// Operations in the queue are dropped without being completed. The scenes then go last to first,
// from a copy because Unload erases from _scenes.
void SceneManager::UnloadAll() {
  _pending.clear();
  const auto scenes = _scenes;
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) Unload(*it);
}

}  // namespace platform::engine
