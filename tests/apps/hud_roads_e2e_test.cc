// The hero's choice and the hero's taps through the location's view models in the assembled
// client signed in to the stand-in: the hero select popup confirmed (name, look and the counted
// choice on both sides, kept across a second sign-in); the bed used through the player's object
// view model as its view uses it, then refused by the client while it cools down; and a use the
// stand-in refuses (another device slept in the bed meanwhile) leaving the client's hero and
// scene as they were, its error popup answered.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/player_state.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/models/network/logic_exception.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/hero/commands/set_parameters_admin_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/actor/player_scene_item_view_model.h"
#include "game/view_models/modules/chest/main_chest_view_model.h"
#include "game/view_models/modules/hero_select/hero_select_popup_navigation.h"
#include "game/view_models/modules/hero_select/hero_select_view_model.h"
#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"
#include "game/views/modules/chest/main_chest_form.h"
#include "game/views/modules/hero_select/hero_select_popup.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr const char* kRoadsHeroName = "Rowena";

class HudRoadsE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    // The developers' command the bed roads wound the hero with: a full hero needs no bed.
    run.game.Route("Hero.Admin.SetParameters");
    SignedInWindowsFixture::SetUp();
  }
  void TearDown() override {
    if (_hero) _hero->Disable();
    if (_ground) _ground->Disable();
  }

  void ExpectAgreement(const std::string& after,
                       std::initializer_list<const char*> sections = {"ac", "in", "md", "st"},
                       bool scenes = true) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change, and a stats member the
    // client does not read.
    for (const char* section : sections) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp", "st.ps"}), "") << section;
    }
    if (scenes) {
      EXPECT_EQ(run.SceneDifference(), "");
    }
  }

  // The ground enabled as the location's view enables it, and the player's object view model as
  // the hero's view enables its entry; null when the ground never listed the hero.
  PlayerSceneItemViewModel* Hero() {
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
    run.RunFramesUntil([&] { return entry() != nullptr; });
    _hero = entry();
    if (!_hero) return nullptr;
    _hero->Enable();
    run.RunFramesUntil([&] { return _hero->Enabled(); });
    return _hero.get();
  }

  // An object of the sector that `match` picks and the free cell beside it nearest the hero;
  // none without one.
  struct Tapped {
    int32_t id = 0;
    SceneObjectTypeId typeId{};
    std::shared_ptr<SceneObjectPlace> beside;
  };
  std::optional<Tapped> FindBeside(const std::function<bool(const SceneObject&)>& match) {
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
  std::optional<Tapped> FindBed() {
    return FindBeside(
        [](const SceneObject& object) { return object.TypeId == SceneObjectTypeId::Bed; });
  }

  // Lets the clock run until the hero could have walked to `place`, as the hero's view walks
  // before it reports a use there.
  bool WalkTo(const SceneObjectPlace& place) {
    for (int step = 0; step < 60; ++step) {
      bool reachable = false;
      run.ReadPlayer([&](const SpUserWrapper& user) {
        const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
        if (!scene || !user.Normalization()) return;
        try {
          scene->ValidateNextPlayerPlace(&place, user.Normalization()->Time());
          reachable = true;
        } catch (const core::LogicException&) {
        }
      });
      if (reachable) return true;
      run.Advance(std::chrono::seconds(1));
    }
    return false;
  }

  // The hero left with one health point, the other values kept, on both sides.
  void Wound() {
    auto wound = std::make_shared<SetParametersAdminCmd>();
    run.ReadPlayer([&](const SpUserWrapper& user) {
      wound->Health(1)
          .Hunger(user.Hero()->Hunger())
          .Thirst(user.Hero()->Thirst())
          .Energy(user.Map()->Energy())
          .Curse(user.Hero()->Curse());
    });
    const SignedInAssembly::Outcome wounded = run.Run(wound);
    ASSERT_EQ(wounded.ok, 1) << wounded.message;
  }

  // The hero taps the object from the cell beside it; with `target`, its harvest target written
  // first as the target controller writes it.
  void Tap(const Tapped& object, bool target = true) {
    if (target) {
      HarvestTarget harvest;
      harvest.Id = object.id;
      _hero->HarvestTarget.GetViewProperty()->Push(harvest);
      run.RunFramesUntil([&] { return _hero->HarvestTarget.Value().Id == object.id; });
    }
    _hero->OnUse(Interaction(object.id, object.typeId, *object.beside));
  }

  size_t BedRequests() const { return run.game.Requests("Scene.UseBed").size(); }
  std::optional<base::DateTime> BedLastUse() {
    std::optional<base::DateTime> lastUse;
    run.ReadPlayer([&](const SpUserWrapper& user) { lastUse = user.Scenes()->BedLastUseTime(); });
    return lastUse;
  }

 private:
  std::shared_ptr<SceneGroundViewModel> _ground;
  std::shared_ptr<PlayerSceneItemViewModel> _hero;
};

TEST_F(HudRoadsE2eTest, TheConfirmedHeroChoiceHoldsOnBothSidesAndIsCountedOnce) {
  const auto opened = Opened<HeroSelectPopup, HeroSelectViewModel>(
      std::make_shared<HeroSelectPopupNavigation>(), "CharacterSelectPopup");
  ASSERT_NE(opened.second, nullptr);
  HeroSelectViewModel& popup = *opened.second;

  // Typed in the name field: the view's write runs the live check.
  popup.Name.GetViewProperty()->Push(core::StringProperty::Text(std::string(kRoadsHeroName)));
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return popup.Name.Value() == core::StringProperty::Text(kRoadsHeroName); }));
  EXPECT_TRUE(popup.NameValid.Value());
  popup.Female->OnSelect();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return popup.GenderId.Value() == static_cast<int32_t>(UserHeroGender::Female); }));
  const int32_t hairstyle = popup.Equipment->Hairstyle->Selected.Value();
  popup.Equipment->Hairstyle->Next();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return popup.Equipment->Hairstyle->Selected.Value() != hairstyle; }));

  const size_t names = run.game.Requests("Hero.ChangeName").size();
  const size_t looks = run.game.Requests("Hero.ChangeAppearance").size();
  popup.SetHeroSettings();
  ASSERT_TRUE(run.RunFramesUntil([&] { return !opened.first->ActiveSelf(); }))
      << "the popup stayed open";
  EXPECT_EQ(run.game.Requests("Hero.ChangeName").size(), names + 1);
  EXPECT_EQ(run.game.Requests("Hero.ChangeAppearance").size(), looks + 1);

  const auto readHero = [&](std::string& name, UserHeroGender& gender, int32_t& changes) {
    run.ReadPlayer([&](const SpUserWrapper& user) {
      name = user.Hero()->Name();
      gender = user.Hero()->Gender();
      changes = user.Stats() ? user.Stats()->GenderChanges() : -1;
    });
  };
  std::string name;
  UserHeroGender gender = UserHeroGender::Male;
  int32_t changes = 0;
  readHero(name, gender, changes);
  EXPECT_EQ(name, kRoadsHeroName);
  EXPECT_EQ(gender, UserHeroGender::Female);
  // The client does not count the choice itself: its next state brings the server's count.
  ExpectAgreement("confirmed", {"ac", "in", "md"});

  // The next start reads the counted choice, so its loading road greets without the popup.
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  readHero(name, gender, changes);
  EXPECT_EQ(name, kRoadsHeroName);
  EXPECT_EQ(gender, UserHeroGender::Female);
  EXPECT_EQ(changes, 1);
  ExpectAgreement("signed in again");
}

TEST_F(HudRoadsE2eTest, TheBedTappedThroughTheHerosViewModelIsUsedOnceAndRefusedWhileItRests) {
  Wound();
  const std::optional<Tapped> bed = FindBed();
  ASSERT_TRUE(bed) << "the sector's bed";
  ASSERT_NE(Hero(), nullptr);
  ASSERT_TRUE(WalkTo(*bed->beside));

  const size_t before = BedRequests();
  Tap(*bed);
  ASSERT_TRUE(run.RunFramesUntil([&] { return BedRequests() == before + 1; }));
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("lying in the bed");
  // The sleep ends by the timed event, which stamps the bed's last use.
  for (int step = 0; step < 120 && !BedLastUse(); ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(BedLastUse()) << "the sleep never ended";

  // Wounded again while the bed rests: the client refuses the tap itself and sends nothing.
  Wound();
  Tap(*bed);
  run.Advance(std::chrono::milliseconds(100));
  EXPECT_EQ(BedRequests(), before + 1);
}

TEST_F(HudRoadsE2eTest, ABedUseTheStandInRefusesLeavesTheClientAsItWas) {
  Wound();
  const std::optional<Tapped> bed = FindBed();
  ASSERT_TRUE(bed) << "the sector's bed";
  ASSERT_NE(Hero(), nullptr);
  ASSERT_TRUE(WalkTo(*bed->beside));
  ExpectAgreement("beside the bed");

  // Another device slept in the bed a moment ago: the stand-in's bed rests, the client's does not
  // know it.
  run.ChangeStandInPlayer(
      [now = run.NowMs()](local_server::PlayerState& kept) { kept.Scenes.BedLastUseTime = now; });
  const size_t before = BedRequests();
  Tap(*bed);
  ASSERT_TRUE(run.RunFramesUntil([&] { return BedRequests() == before + 1; }));
  // The refusal (code 8) opens the error popup, whose window this assembly does not ship.
  EXPECT_TRUE(run.RunFramesUntil([&] {
    for (const auto& log : run.logs.Logs()) {
      if (log.Message.find("Scene.UseBed: ERROR, Bed is not refreshed yet") != std::string::npos) {
        return true;
      }
    }
    return false;
  })) << "the stand-in did not refuse the use";
  EXPECT_TRUE(run.RunFramesUntil([&] {
    for (const auto& log : run.logs.Logs()) {
      if (log.Message == "Screen event: ErrorPopup") return true;
    }
    return false;
  })) << "the refusal opened no error popup";
  // The refused sleep taken back: the hero is idle on both sides and kept its values.
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("after the refusal", {"ac", "in", "md", "st"}, false);
  EXPECT_FALSE(BedLastUse());
}

TEST_F(HudRoadsE2eTest, TheCampChestTappedThroughTheHerosViewModelOpensItsForm) {
  ASSERT_NE(Hero(), nullptr);
  const std::optional<Tapped> chest = FindBeside(
      [](const SceneObject& object) { return object.TypeId == SceneObjectTypeId::SmallChest; });
  ASSERT_TRUE(chest) << "the camp chest";
  ASSERT_TRUE(WalkTo(*chest->beside));
  Tap(*chest, false);
  const auto form = Shown("ChestForm");
  ASSERT_TRUE(form);
  auto* viewModel = ViewModelOf<MainChestForm, MainChestViewModel>(*form);
  ASSERT_NE(viewModel, nullptr);
  CloseThrough(*viewModel, *form);
  ExpectAgreement("the chest form closed");
}

}  // namespace
}  // namespace game::test
