#pragma once

// Scenes: named sets of root objects, loaded over frames and unloaded again. A scene is made by
// the code factory registered under its name; a load is single (every loaded scene is unloaded
// first; the host's long-lived objects stay) or additive. Each frame, after the routines' step,
// the host steps the pending loads: a pacer decides the progress of each frame (by default a load
// ends in the frame after it was asked), and when it reaches 1 the scene's objects are made,
// placed and activated, the scene-loaded event is raised and the operation completes. An unload
// destroys the scene's objects at the next step. A scene of a loaded asset bundle (a scene path
// whose file name without its extension is the name, ASCII case ignored) loads by that name: its
// description is registered from the bundle at the request. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/async_operation.h"

namespace platform::engine {

class GameObject;
class Host;

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  bool IsLoaded() const { return _loaded; }
  // The scene's roots, in order.
  std::vector<std::shared_ptr<GameObject>> RootObjects() const { return _roots; }
  // Makes `object` (a root in no scene, or taken from its parent) a root of this scene.
  void AddRootObject(const std::shared_ptr<GameObject>& object);

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Host;

  void ForgetRoot(const GameObject& object);

  std::string _name;
  bool _loaded = false;
  std::vector<std::shared_ptr<GameObject>> _roots;
};

// What GetSceneByName answers: valid only for a loaded scene.
struct SceneHandle {
  std::string name;
  bool isValid = false;
  bool isLoaded = false;
};

// Decides a pending load's progress for the frame; a value of 1 or more ends the load.
class ISceneLoadPacer {
 public:
  virtual ~ISceneLoadPacer() = default;
  virtual float NextProgress(std::string_view scene, float current) = 0;
};

class SceneLoadOperation final : public AsyncOperation {
 public:
  explicit SceneLoadOperation(std::string scene) : _scene(std::move(scene)) {}
  const std::string& SceneName() const { return _scene; }

 private:
  friend class SceneManager;
  std::string _scene;
};

class SceneManager {
 public:
  using SceneFactory = std::function<void(Scene& scene)>;

  explicit SceneManager(Host& host) : _host(host) {}
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The live host's scenes; InvalidOperationException without one.
  static SceneManager& Current();

  // The factory fills the scene with its roots. Replaces an earlier factory of that name.
  void RegisterScene(std::string name, SceneFactory factory);
  // A scene description: `{ "roots": [ <template>, ... ] }` in the template format
  // (template_reader.h), read now (a fault is the reader's FormatException, naming `file`); each
  // load places fresh copies of its roots.
  void RegisterSceneDescription(std::string name, std::string_view text, const std::string& file);
  // The roots of a scene description, read as RegisterSceneDescription reads them (the same
  // FormatException): what a bundle's scene must pass to load.
  static std::vector<std::shared_ptr<GameObject>> ReadSceneDescription(std::string_view text,
                                                                       const std::string& file);
  void UnregisterScene(std::string_view name);
  bool HasScene(std::string_view name) const;

  // None for a scene no factory makes and no loaded bundle holds.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  // None for a scene that is not loaded.
  std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(std::string_view name);
  SceneHandle GetSceneByName(std::string_view name) const;
  // The loaded scenes, in load order.
  std::vector<std::shared_ptr<Scene>> LoadedScenes() const { return _scenes; }

  // The pacer of the loads; none restores the default.
  void SetPacer(std::shared_ptr<ISceneLoadPacer> pacer) { _pacer = std::move(pacer); }

  // Raised when a scene has been loaded and activated.
  base::MulticastEvent<Scene&, LoadSceneMode> SceneLoaded;
  base::MulticastEvent<Scene&> SceneUnloaded;

  // The host's step, once per frame.
  void Step(uint64_t frame);
  // Destroys every scene (the host's end).
  void UnloadAll();

 private:
  friend class GameObject;  // the host's walk over the scenes' roots

  // Registers the description of the loaded bundles' scene of that name, if one holds it.
  void RegisterFromLoadedBundles(std::string_view name);

  struct Pending {
    std::shared_ptr<SceneLoadOperation> operation;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    uint64_t askedFrame = 0;
  };

  void Complete(const Pending& pending);
  void Unload(const std::shared_ptr<Scene>& held);

  Host& _host;
  std::vector<std::pair<std::string, SceneFactory>> _factories;
  std::vector<std::shared_ptr<Scene>> _scenes;
  std::vector<Pending> _pending;
  std::shared_ptr<ISceneLoadPacer> _pacer;
};

}  // namespace platform::engine
