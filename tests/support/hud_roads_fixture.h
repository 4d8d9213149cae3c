#pragma once

// The fixture of the hero's taps through the location's view models in the assembled client signed
// in to the stand-in: the ground enabled as the location's view enables it with the player's
// object view model, an object found with the free cell beside it, the clock run until the hero
// could have walked there, the hero wounded and the tap as the hero's view makes it. The view
// models' headers stay in its source, so that a test file including it stays light.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "support/signed_in_windows_fixture.h"

namespace game {
class PlayerSceneItemViewModel;
class SceneGroundViewModel;
struct SceneObject;
struct SceneObjectPlace;
}  // namespace game

namespace game::test {

class HudRoadsFixture : public SignedInWindowsFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  void ExpectAgreement(const std::string& after,
                       std::initializer_list<const char*> sections = {"ac", "in", "md", "st"},
                       bool scenes = true);

  // The ground enabled as the location's view enables it, and the player's object view model as
  // the hero's view enables its entry; null when the ground never listed the hero.
  PlayerSceneItemViewModel* Hero();

  // An object of the sector that `match` picks and the free cell beside it nearest the hero;
  // none without one.
  struct Tapped {
    int32_t id = 0;
    SceneObjectTypeId typeId{};
    std::shared_ptr<SceneObjectPlace> beside;
  };
  std::optional<Tapped> FindBeside(const std::function<bool(const SceneObject&)>& match);
  std::optional<Tapped> FindBed();

  // Lets the clock run until the hero could have walked beside the object, as the hero's view
  // walks before it reports a use there.
  bool WalkTo(const Tapped& object);

  // The hero left with one health point, the other values kept, on both sides.
  void Wound();

  // The hero taps the object from the cell beside it; with `target`, its harvest target written
  // first as the target controller writes it.
  void Tap(const Tapped& object, bool target = true);

  // Reads the client's record of an object of the current scene; false when it holds none.
  bool ReadObject(int32_t id, const std::function<void(const SceneObject&)>& read);

  // Frames until the user commands a tap started have had their replies merged: the clock must
  // not move while one is in flight, or the tick it made due finds the model busy and no later
  // tick comes while the clock is held. False when they were still running after the bound.
  bool CommandsSettled();

  size_t BedRequests() const;
  std::optional<base::DateTime> BedLastUse();

 private:
  std::shared_ptr<SceneGroundViewModel> _ground;
  std::shared_ptr<PlayerSceneItemViewModel> _hero;
};

}  // namespace game::test
