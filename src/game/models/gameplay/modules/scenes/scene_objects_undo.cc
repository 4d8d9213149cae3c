/*
 * Records what a merge does to scene objects and reverses it on failure. The constructor keeps the
 * held scenes and makes the undo active; Merging then hands out a journal for each in-place merge
 * of a kept scene. Restore replays the journals backwards, and Reattach afterwards serves scenes
 * that were made anew. The kept scenes are shared pointers, so a scene the merge drops survives
 * with its objects.
 */
#include "game/models/gameplay/modules/scenes/scene_objects_undo.h"

#include <algorithm>

#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"

namespace game {
namespace {

// One per thread; undos form a stack through _previous.
thread_local SceneObjectsUndo* activeUndo = nullptr;

}  // namespace

void SceneObjectsUndo::Journal::Removed(int32_t key, const std::shared_ptr<SceneObject>& held) {
  _removed.emplace_back(key, held);
}

template <class F>
void SceneObjectsUndo::ForEachScene(UserSceneData& data, F&& visit) {
  if (data.SectorScene) visit(Place::Sector, data.SectorScene);
  if (data.WizardScene) visit(Place::Wizard, data.WizardScene);
  if (data.PvpScene) visit(Place::Pvp, data.PvpScene);
  if (data.PveScenes) {
    for (const std::shared_ptr<Scene>& scene : *data.PveScenes) {
      if (scene) visit(Place::Pve, scene);
    }
  }
}

SceneObjectsUndo::SceneObjectsUndo(UserSceneData* held) : _previous(activeUndo) {
  if (held) {
    ForEachScene(*held, [this](Place place, const std::shared_ptr<Scene>& scene) {
      // Whether the scene had objects is noted now, since the merge may change that before
      // Reattach asks.
      _kept.push_back({scene, place, scene->SceneObjects.has_value(), std::nullopt});
    });
  }
  activeUndo = this;
}

SceneObjectsUndo::~SceneObjectsUndo() { Deactivate(); }

SceneObjectsUndo* SceneObjectsUndo::Active() noexcept { return activeUndo; }

void SceneObjectsUndo::Deactivate() noexcept {
  // Restore deactivates and the destructor does so again; the flag makes the second call do
  // nothing.
  if (!_active) return;
  _active = false;
  if (activeUndo == this) activeUndo = _previous;
}

std::string SceneObjectsUndo::WithoutObjects(const std::function<std::string()>& write) {
  struct PutBack {
    std::vector<Kept>& kept;
    ~PutBack() {
      for (Kept& entry : kept) {
        if (!entry.takenOut) continue;
        entry.scene->SceneObjects = std::move(entry.takenOut);
        // A moved-from optional still counts as set, so it is reset explicitly, as is the scene's
        // when its objects are taken out.
        entry.takenOut.reset();
      }
    }
  };
  for (Kept& entry : _kept) {
    if (!entry.scene->SceneObjects) continue;
    entry.takenOut = std::move(entry.scene->SceneObjects);
    entry.scene->SceneObjects.reset();
  }
  // The guard's destructor runs after the result is built, or while an exception from `write`
  // unwinds.
  const PutBack putBack{_kept};
  return write();
}

SceneObjectsUndo::Journal* SceneObjectsUndo::Merging(Scene& scene) {
  if (!_active) return nullptr;
  // Scenes are matched by address, not by Id, so a new scene with a kept scene's Id gets no
  // journal.
  const bool kept = std::any_of(_kept.begin(), _kept.end(), [&scene](const Kept& entry) {
    return entry.scene.get() == &scene;
  });
  if (!kept) return nullptr;
  // Each journal is allocated separately, so a pointer handed out stays valid when _journals
  // grows.
  auto journal = std::make_unique<Journal>();
  journal->_scene = &scene;
  journal->_hadObjects = scene.SceneObjects.has_value();
  if (scene.SceneObjects) {
    journal->_formerKeys.assign(scene.SceneObjects->Keys().begin(),
                                scene.SceneObjects->Keys().end());
  }
  _journals.push_back(std::move(journal));
  return _journals.back().get();
}

void SceneObjectsUndo::Restore(SpUserWrapper& user) {
  // Must come first: Merging returns null from here on, so the merges back are not journaled
  // themselves.
  Deactivate();
  // Newest first, because an earlier journal's incoming copies hold values from before the later
  // merges.
  for (auto journal = _journals.rbegin(); journal != _journals.rend(); ++journal) {
    Journal& change = **journal;
    Scene& scene = *change._scene;
    for (auto key = change._merged.rbegin(); key != change._merged.rend(); ++key) {
      std::shared_ptr<SceneObject> held;
      std::shared_ptr<SceneObject> incoming;
      if (scene.SceneObjects && scene.SceneObjects->TryGetValue(*key, held) && change._incoming &&
          change._incoming->TryGetValue(*key, incoming)) {
        held->Update(user, *incoming);
      }
    }
    if (!change._hadObjects) {
      scene.SceneObjects.reset();
      continue;
    }
    Objects removed;
    for (const auto& [key, object] : change._removed) removed.Set(key, object);
    Objects former;
    former.reserve(change._formerKeys.size());
    // Rebuilds the dictionary in the former key order. With former keys 3, 7, 9, where the merge
    // removed 7 and added 12, 3 and 9 come from the scene and 7 from the removed ones; 12 is left
    // out.
    for (const int32_t key : change._formerKeys) {
      std::shared_ptr<SceneObject> object;
      if (!removed.TryGetValue(key, object) && scene.SceneObjects) {
        scene.SceneObjects->TryGetValue(key, object);
      }
      if (object) former.Add(key, std::move(object));
    }
    scene.SceneObjects = std::move(former);
  }
  _journals.clear();
  RaiseSceneObjectsRevision();
}

void SceneObjectsUndo::Reattach(UserSceneData* held) {
  if (!held) return;
  std::vector<const Scene*> heldScenes;
  ForEachScene(*held, [&heldScenes](Place, const std::shared_ptr<Scene>& scene) {
    heldScenes.push_back(scene.get());
  });
  // A kept scene that is still held needs its own objects, so it must not give them away.
  const auto isHeld = [&heldScenes](const Scene* scene) {
    return std::find(heldScenes.begin(), heldScenes.end(), scene) != heldScenes.end();
  };
  ForEachScene(*held, [this, &isHeld](Place place, const std::shared_ptr<Scene>& scene) {
    if (scene->SceneObjects) return;
    for (Kept& entry : _kept) {
      Scene& former = *entry.scene;
      if (entry.place != place || former.Id != scene->Id || !entry.hadObjects ||
          !former.SceneObjects || isHeld(&former)) {
        continue;
      }
      // Moving them out and resetting the source means that one kept scene supplies at most one
      // new scene.
      scene->SceneObjects = std::move(former.SceneObjects);
      former.SceneObjects.reset();
      return;
    }
  });
  RaiseSceneObjectsRevision();
}

}  // namespace game
