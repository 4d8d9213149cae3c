// The location's object view models while a second thread edits the model under the edit guard,
// as the user thread's tick and merges do: object states move on and objects leave and come back,
// while the main thread runs frames. Once the edits end and the postponed passes have run, the
// scene ground's maps and each object view model's snapshot are what a plain read of the model
// holds.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"
#include "game/view_models/modules/scene_objects/values/scene_object_clone.h"
#include "support/recording_game_notifications.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

constexpr int kRaceEdits = 400;
// Every fifth edit takes an object out of the sector or puts it back.
constexpr int kRacePresenceEvery = 5;

class SceneObjectsEditRaceTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    ground = std::make_shared<SceneGroundViewModel>();
    ground->Enable();
    Frame();
    EnableShown();
    Frame();
  }
  void TearDown() override {
    for (const auto& [id, viewModel] : ground->Mobs) viewModel->Disable();
    for (const auto& [id, viewModel] : ground->Resources) viewModel->Disable();
    ground->Disable();
    Frame();
    ground.reset();
    SectorViewModelFixture::TearDown();
  }

  // Enables the mobs' and resources' view models the ground made since, as their views would.
  void EnableShown() {
    for (const auto& [id, viewModel] : ground->Mobs) {
      if (!viewModel->Enabled()) viewModel->Enable();
    }
    for (const auto& [id, viewModel] : ground->Resources) {
      if (!viewModel->Enabled()) viewModel->Enable();
    }
  }

  // The k-th edit on the raced objects: a state change announced as the state events announce
  // theirs, or every kRacePresenceEvery-th edit an object removed or added back.
  void RaceEdit(int k, const std::vector<int32_t>& ids,
                std::map<int32_t, std::shared_ptr<SceneObject>>& removed, std::string& failure) {
    const int32_t id = ids[static_cast<size_t>(k) % ids.size()];
    Edit([&](CompositeModel& model) {
      SpSceneWrapper* sector = model.User().Scenes()->Sector();
      if (k % kRacePresenceEvery == kRacePresenceEvery - 1) {
        const auto gone = removed.find(id);
        try {
          if (gone == removed.end()) {
            auto object = sector->Object(id);
            if (!object) return;
            (void)sector->RemoveObject(id);
            removed.emplace(id, std::move(object));
          } else {
            auto back = std::make_shared<SceneObject>(*gone->second);
            back->StateInfo = std::make_shared<StateObjectInfo>(*gone->second->StateInfo);
            (void)sector->AddObject(back, id);
            removed.erase(gone);
          }
        } catch (const std::exception& e) {
          if (failure.empty()) failure = "edit " + std::to_string(k) + ": " + e.what();
        }
        sector->OnChanged().Enqueue();
        return;
      }
      const auto object = sector->Object(id);
      if (!object || !object->StateInfo) return;
      StateObjectInfo& state = *object->StateInfo;
      if (state.NextState) {
        MoveToNextState(*object);
      } else {
        auto next = std::make_shared<NextSceneObjectState>();
        next->State = SceneObjectState::CreateNothing();
        next->FromTime = base::DateTime::FromUnixTimeMilliseconds(1'000'000 + k);
        state.NextState = std::move(next);
      }
      AnnounceSceneObject(model, object);
    });
  }

  // Empty when the maps hold the sector's mobs and resources and each snapshot is its object's.
  template <class TMap>
  static std::string Compare(const TMap& map, bool (SceneObject::*kind)() const noexcept,
                             const char* name) {
    const auto guard = Read();
    const IGameplayModelReadonly& model = *guard.Model();
    std::set<int32_t> held;
    for (const auto& [id, object] : *model.User().Scenes()->Sector()->Objects()) {
      if (object && ((*object).*kind)()) held.insert(id);
    }
    std::set<int32_t> shown;
    for (const auto& [id, viewModel] : map) {
      shown.insert(id);
      const auto object = model.User().Scenes()->Sector()->Object(id);
      if (!object) return std::string(name) + " " + std::to_string(id) + " is not in the model";
      const SceneObjectClone* snapshot = viewModel->SceneObject.Value();
      if (!snapshot || !snapshot->IsSame(model, *object)) {
        return std::string(name) + " " + std::to_string(id) + "'s snapshot is not its object";
      }
    }
    if (shown != held) return std::string(name) + ": the map's keys are not the model's";
    return {};
  }

  core::test::ScopedService<IGameNotificationService> notificationsSlot{
      std::make_shared<test::RecordingGameNotifications>()};
  core::test::ScopedService<ISoundService> soundsSlot{
      std::make_shared<test::RecordingSoundService>()};
  std::shared_ptr<SceneGroundViewModel> ground;  // made in SetUp
};

TEST_F(SceneObjectsEditRaceTest, FramesDuringAnotherThreadsEditsEndWithTheModelsObjects) {
  std::vector<int32_t> ids;
  for (const auto& [id, viewModel] : ground->Mobs) ids.push_back(id);
  for (const auto& [id, viewModel] : ground->Resources) ids.push_back(id);
  ASSERT_GE(ids.size(), 2u);

  std::atomic<int> frames{0};
  std::atomic<bool> done{false};
  std::string failure;
  std::thread editor([&] {
    std::map<int32_t, std::shared_ptr<SceneObject>> removed;
    for (int k = 0; k < kRaceEdits; ++k) {
      // Keeps the edits among the frames: the k-th waits for the main thread's (k / 2)-th.
      while (frames.load() < k / 2) std::this_thread::yield();
      RaceEdit(k, ids, removed, failure);
    }
    done = true;
  });
  while (!done.load()) {
    Frame();
    EnableShown();
    ++frames;
  }
  editor.join();
  EXPECT_EQ(failure, "");
  // The passes postponed by the last edits, and the view models made for objects put back.
  Frame();
  EnableShown();
  Frame();

  EXPECT_EQ(Compare(ground->Mobs, &SceneObject::IsMob, "mob"), "");
  EXPECT_EQ(Compare(ground->Resources, &SceneObject::IsResource, "resource"), "");
}

}  // namespace
}  // namespace game
