/*
 * Drives the hero's taps through the view models of a signed-in client and reads their effect from
 * the player's model. Hero() has to return a view model before Tap, which uses _hero without
 * checking it. FindBeside or FindBed yields the object, WalkTo lets the clock reach it, Tap uses
 * it, and CommandsSettled waits for the replies before the clock moves again or ExpectAgreement
 * compares both sides. Reads of the model go through run.ReadPlayer, and the results kept
 * afterwards are copied values or a newly created place, not pointers into the scene.
 */
#include "support/hud_roads_fixture.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/actor/player_scene_item_view_model.h"
#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"
#include "support/wound_hero.h"

namespace game::test {

void HudRoadsFixture::SetUp() {
  // The developers' command the bed roads wound the hero with: a full hero needs no bed.
  run.game.Route("Hero.Admin.SetParameters");
  // The route is registered first, so it is already in place when the base set-up does its work.
  SignedInWindowsFixture::SetUp();
}

void HudRoadsFixture::TearDown() {
  // Both pointers are null when the test did not call Hero(), and _hero alone is null when the
  // ground did not list the hero. They are disabled in the reverse of the order in which Hero()
  // enabled them.
  if (_hero) _hero->Disable();
  if (_ground) _ground->Disable();
}

void HudRoadsFixture::ExpectAgreement(const std::string& after,
                                      std::initializer_list<const char*> sections, bool scenes) {
  SCOPED_TRACE(after);
  // The stand-in keeps no time of the battle parameters' last change, and a stats member the
  // client does not read.
  for (const char* section : sections) {
    // An empty string means the section agrees. EXPECT rather than ASSERT lets the loop go on, so
    // one run reports every section that differs.
    EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp", "st.ps"}), "") << section;
  }
  if (scenes) {
    EXPECT_EQ(run.SceneDifference(), "");
  }
}

// The first success is cached, so later calls return the same view model. The hero's id is read
// from the model beforehand because the ground's Players are looked up by it; it stays 0 when
// there is no current scene or no player in it, and then no ground is made.
PlayerSceneItemViewModel* HudRoadsFixture::Hero() {
  if (_hero) return _hero.get();
  int32_t heroId = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    const auto player = scene ? scene->Player() : nullptr;
    if (player) heroId = player->Id;
  });
  if (heroId == 0) return nullptr;
  _ground = std::make_shared<SceneGroundViewModel>();
  _ground->Enable();
  const auto entry = [&]() -> std::shared_ptr<PlayerSceneItemViewModel> {
    for (const auto& [id, child] : _ground->Players) {
      if (id == heroId) return child;
    }
    return nullptr;
  };
  // The entry may appear only some frames after the ground is enabled. The wait's own result is
  // not needed: the lookup after it gives null if the entry did not come.
  run.RunFramesUntil([&] { return entry() != nullptr; });
  _hero = entry();
  if (!_hero) return nullptr;
  _hero->Enable();
  run.RunFramesUntil([&] { return _hero->Enabled(); });
  return _hero.get();
}

// Takes the first match in the order of the scene's objects, not the match nearest the hero;
// distance decides only which of its four neighbouring cells is used. Objects without a place are
// skipped before `match` sees them, and a missing scene, object map, hero or hero's place gives
// none.
std::optional<HudRoadsFixture::Tapped> HudRoadsFixture::FindBeside(
    const std::function<bool(const SceneObject&)>& match) {
  std::optional<Tapped> found;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    if (!scene || !scene->Objects()) return;
    const auto hero = scene->Player();
    if (!hero || !hero->Place) return;
    for (const auto& [id, object] : *scene->Objects()) {
      if (!object || !object->Place || !match(*object)) continue;
      const double x = object->Place->X();
      const double y = object->Place->Y();
      const std::pair<double, double> cells[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      const auto distance = [&hero](const std::pair<double, double>& cell) {
        return std::hypot(cell.first - hero->Place->X(), cell.second - hero->Place->Y());
      };
      // The strict comparison keeps the earlier cell on a tie. With the hero at (5.5, 5.5) and the
      // object at (8.5, 8.5), the cells (7.5, 8.5) and (8.5, 7.5) are both about 3.61 away and the
      // other two 5, so (7.5, 8.5) is taken.
      const std::pair<double, double>* nearest = &cells[0];
      for (const auto& cell : cells) {
        if (distance(cell) < distance(*nearest)) nearest = &cell;
      }
      found = Tapped{object->Id, object->TypeId,
                     SceneObjectPlace::Create(nearest->first, nearest->second)};
      return;
    }
  });
  return found;
}

std::optional<HudRoadsFixture::Tapped> HudRoadsFixture::FindBed() {
  return FindBeside(
      [](const SceneObject& object) { return object.TypeId == SceneObjectTypeId::Bed; });
}

// Does not move the hero, but asks the model again after each second of the clock whether the
// place would be accepted. A place accepted at once costs no time; after 60 refusals, and 60
// seconds, the answer is false. The object needs its `beside` cell, as FindBeside fills it.
bool HudRoadsFixture::WalkTo(const Tapped& object) {
  for (int step = 0; step < 60; ++step) {
    bool reachable = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      if (!scene || !user.Normalization()) return;
      // A LogicException here means "not yet" and leaves `reachable` false for another try; an
      // exception of another type is not caught.
      try {
        scene->ValidateNextPlayerPlace(object.beside.get(), user.Normalization()->Time());
        reachable = true;
      } catch (const core::LogicException&) {
      }
    });
    if (reachable) return true;
    run.Advance(std::chrono::seconds(1));
  }
  return false;
}

void HudRoadsFixture::Wound() {
  const SignedInAssembly::Outcome wounded = WoundHero(run);
  // A fatal assertion leaves only this method. The calling test goes on unless it checks
  // HasFatalFailure itself.
  ASSERT_EQ(wounded.ok, 1) << wounded.message;
}

void HudRoadsFixture::Tap(const Tapped& object, bool target) {
  if (target) {
    HarvestTarget harvest;
    harvest.Id = object.id;
    _hero->HarvestTarget.GetViewProperty()->Push(harvest);
    // The pushed target has to show in the view model's value before OnUse runs, so frames pass
    // until its id is the tapped object's.
    run.RunFramesUntil([&] { return _hero->HarvestTarget.Value().Id == object.id; });
  }
  _hero->OnUse(Interaction(object.id, object.typeId, *object.beside));
}

bool HudRoadsFixture::ReadObject(int32_t id, const std::function<void(const SceneObject&)>& read) {
  bool found = false;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    const auto object = scene ? scene->Object(id) : nullptr;
    if (!object) return;
    found = true;
    // The callback runs inside the player read, so it should copy what it needs rather than keep
    // the reference.
    read(*object);
  });
  return found;
}

// Each try takes the edit guard afresh and drops it when the check ends, so the guard is not held
// between frames. A frame without the guard counts as unsettled, because the queue is asked only
// under it. Nothing may be running or pending, as a waiting command could still start later. A
// missing service gives false at once.
bool HudRoadsFixture::CommandsSettled() {
  auto models = core::App::Get<core::IGuardService<IGameplayModel>>();
  auto queue = core::App::Get<IUserLogicCmdQueue>();
  if (!models || !queue) return false;
  return run.RunFramesUntil([&] {
    auto guard = models->TryEdit();
    return guard.Acquired() && !queue->IsCommandRunning(guard) &&
           queue->GetPendingCount(guard) == 0;
  });
}

size_t HudRoadsFixture::BedRequests() const { return run.game.Requests("Scene.UseBed").size(); }

std::optional<base::DateTime> HudRoadsFixture::BedLastUse() {
  std::optional<base::DateTime> lastUse;
  run.ReadPlayer([&](const SpUserWrapper& user) { lastUse = user.Scenes()->BedLastUseTime(); });
  return lastUse;
}

}  // namespace game::test
