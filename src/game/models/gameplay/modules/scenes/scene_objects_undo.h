#pragma once

// Taking back what a merge of the player's data did to the scenes' objects, should a later part of
// that merge fail (UserGameData::Update). The objects are the bulk of a player's state: writing
// their text before every merge, to merge it back after a failure, cost about as much as the merge.
// While an undo is active on the thread instead:
// - the former text is written without the held scenes' object dictionaries (WithoutObjects), and
//   the undo keeps the held scenes;
// - a scene that merges its objects in place (Scene::Update) lets the undo note the former keys,
//   each object removed and each object merged, and keeps the incoming objects. An object's merge
//   exchanges its parts with the incoming copy's (SceneObject::Update), so that copy then holds the
//   former values;
// - Restore merges each merged object back from its incoming copy and puts each scene's former
//   objects back in their order; after the former text was merged back, Reattach gives a scene
//   that the text made anew (one the merge had dropped) the objects its kept scene holds.
// One merge's thread only; an undo made while another is active takes its place until it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/dictionary.h"

namespace game {

struct Scene;
struct SceneObject;
class SpUserWrapper;
struct UserSceneData;

class SceneObjectsUndo final {
 public:
  using Objects = base::Dictionary<int32_t, std::shared_ptr<SceneObject>>;

  // What one scene's object merge changed.
  class Journal final {
   public:
    // The object of `key` merged its incoming copy, which now holds the object's former values.
    void Merged(int32_t key) { _merged.push_back(key); }
    // The object of `key` left the scene.
    void Removed(int32_t key, const std::shared_ptr<SceneObject>& held);
    // The incoming objects, kept to the end of the merge for the former values they hold.
    void KeepIncoming(std::optional<Objects>&& incoming) noexcept {
      _incoming = std::move(incoming);
    }

   private:
    friend class SceneObjectsUndo;

    Scene* _scene = nullptr;
    bool _hadObjects = false;
    std::vector<int32_t> _formerKeys;
    std::vector<int32_t> _merged;
    std::vector<std::pair<int32_t, std::shared_ptr<SceneObject>>> _removed;
    std::optional<Objects> _incoming;
  };

  // Keeps the scenes of `held` (none when it is null) and becomes the thread's active undo.
  explicit SceneObjectsUndo(UserSceneData* held);
  ~SceneObjectsUndo();
  SceneObjectsUndo(const SceneObjectsUndo&) = delete;
  SceneObjectsUndo& operator=(const SceneObjectsUndo&) = delete;

  // The thread's active undo, or null.
  static SceneObjectsUndo* Active() noexcept;

  // What `write` gives while the kept scenes' object dictionaries are taken out; they are back
  // afterwards, whether `write` returned or threw.
  std::string WithoutObjects(const std::function<std::string()>& write);

  // Before `scene` merges its objects in place: the journal to note the merge in when the scene is
  // one of the kept ones, else null (its objects are in the former text).
  Journal* Merging(Scene& scene);

  // Puts the objects of every scene that merged them back as they were, the last merge first, and
  // is no longer active. The objects' merges back do not throw.
  void Restore(SpUserWrapper& user);
  // After the former text was merged back into `held`: a scene there without objects whose kept
  // scene of the same place and id had objects, and is held no more, gets that scene's objects.
  void Reattach(UserSceneData* held);

 private:
  enum class Place { Sector, Wizard, Pvp, Pve };
  struct Kept {
    std::shared_ptr<Scene> scene;
    Place place;
    bool hadObjects;                  // when the undo was made
    std::optional<Objects> takenOut;  // while the former text is written
  };

  void Deactivate() noexcept;
  template <class F>
  static void ForEachScene(UserSceneData& data, F&& visit);

  SceneObjectsUndo* _previous;
  bool _active = true;
  std::vector<Kept> _kept;
  std::vector<std::unique_ptr<Journal>> _journals;
};

}  // namespace game
