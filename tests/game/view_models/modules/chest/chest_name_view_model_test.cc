// The chest's name field over the stand-in's new player in its sector (the "Camp chest" beside
// the bench): the name shown, the typed name sent when the field is disabled, the texts that send
// nothing, the location outside the sector and the refused name.

#include "game/view_models/modules/chest/chest_name_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/scene_cmd_fixture.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

constexpr int32_t kAwaySceneId = 900;

class ChestNameTest : public test::SceneSwitchFixture {
 protected:
  // Signs in at home, or in a copy of the sector that is a location of its own.
  void SignIn(bool away = false, const std::string& chestName = "Camp chest") {
    // The callback edits the player's data as part of signing in, so the field later reads a world
    // that already has the wanted chest name and scene.
    SignInWorld([&](UserGameData& player) {
      for (auto& [id, object] : *player.SceneData->SectorScene->SceneObjects) {
        if (object && object->IsChest()) object->BuildingInfo->ChestInfo->Name = chestName;
      }
      if (!away) return;
      // The copy is taken after the renaming, so the chest in the location carries the same name
      // as the one in the sector.
      auto copy = std::make_shared<Scene>(*player.SceneData->SectorScene);
      copy->Id = kAwaySceneId;
      // PveScenes is optional and may be unset, so it is created before the copy is added.
      if (!player.SceneData->PveScenes) player.SceneData->PveScenes.emplace();
      player.SceneData->PveScenes->Add(copy);
      // Makes the copy the player's current scene. It has the same chest as the sector, so only
      // the place differs between the two cases.
      player.MapData->InSceneState->SceneId = kAwaySceneId;
    });
    ConnectSegment();
    auto guard = Read();
    const auto chest = guard.Model()->User().Scenes()->Current()->Object(
        [](const SceneObject& object) { return object.IsChest(); });
    // An ASSERT in a helper returns from the helper only; on failure the test goes on with chestId
    // at 0.
    ASSERT_NE(chest, nullptr);
    chestId = chest->Id;
  }
  void TearDown() override {
    // A command that was sent and not yet answered is refused before the base teardown. The
    // refused flag keeps a test that called Refuse itself from answering twice.
    if (server.Sent() && !refused) Refuse();
    SceneSwitchFixture::TearDown();
  }
  void Refuse() {
    refused = true;
    // The frame after the rejection lets the view model and the model react before the test reads
    // them.
    server.Reject();
    Frame();
  }

  core::Guard<IGameplayModelReadonly> Read() {
    // The cast picks the read-only guard interface of models, so the guard hands out a model that
    // tests can only read.
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  // Finds the chest again by id on each call, so the name is the one the model holds now, even
  // after a send or a refusal.
  std::string ChestName() {
    auto guard = Read();
    return guard.Model()
        ->User()
        .Scenes()
        ->Current()
        ->Object(chestId)
        ->BuildingInfo->ChestInfo->Name;
  }
  // A field bound to the chest (or to `soId`) and enabled.
  std::shared_ptr<ChestNameViewModel> Field(std::optional<int32_t> soId = std::nullopt) {
    auto field = std::make_shared<ChestNameViewModel>();
    {
      // The guard is needed only for Set; the inner block releases it before the field is enabled.
      auto guard = Read();
      field->Set(guard, soId.value_or(chestId));
    }
    field->Enable();
    return field;
  }
  // Types the text and disables the field, and runs a frame.
  void TypeAndLeave(ChestNameViewModel& field, const std::string& text) {
    // The text has to be set before Disable, since disabling is what sends it.
    field.Name.Set(text);
    field.Disable();
    Frame();
  }

  test::SceneCmdServer<NameChestIn> server{*network};
  int32_t chestId = 0;
  bool refused = false;

 private:
  // The queue needs the auto-refresh service at construction. The base fixture is built before
  // this member, so the service can be pulled here.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(ChestNameTest, AnUnnamedChestShowsTheDefaultText) {
  SignIn(false, "");
  // With an empty name the field shows the default text's constant in square brackets, not an
  // empty string.
  EXPECT_EQ(Field()->DefaultText.Value(),
            "[" + std::string(ChestNameViewModel::DefaultChestText) + "]");
}

TEST_F(ChestNameTest, AnIdThatIsNoChestChangesNothingShown) {
  SignIn();
  const auto field = Field();
  EXPECT_EQ(field->DefaultText.Value(), "Camp chest");
  {
    auto guard = Read();
    // The field is already bound to the chest, and 4040 matches no chest, so Set must leave the
    // shown name as it was.
    field->Set(guard, 4040);
  }
  EXPECT_EQ(field->DefaultText.Value(), "Camp chest");
}

TEST_F(ChestNameTest, LeavingTheFieldSendsTheTypedNameAndShowsItAtOnce) {
  SignIn();
  const auto field = Field();
  TypeAndLeave(*field, "Tools");
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.NameChest");
  // The command carries the chest's id as "i" and the typed text as "n"; for a chest with id 12 it
  // would be {"i":12,"n":"Tools"}.
  EXPECT_EQ(server.SentJson(), R"({"i":)" + std::to_string(chestId) + R"(,"n":"Tools"})");
  EXPECT_EQ(field->DefaultText.Value(), "Tools");
  EXPECT_EQ(field->Name.Value(), "");
  // The server has not answered yet, so the new name in the model is the client's own early
  // result, which a refusal takes back.
  EXPECT_EQ(ChestName(), "Tools");
}

TEST_F(ChestNameTest, TheCurrentNameTypedAgainIsStillSent) {
  SignIn();
  // The name equals the one the chest has; the field does not compare them before sending.
  TypeAndLeave(*Field(), "Camp chest");
  EXPECT_TRUE(server.Sent());
}

TEST_F(ChestNameTest, ATextWithoutAWordCharacterSendsNothingAndRestoresTheName) {
  SignIn();
  for (const std::string text : {"   ", "?!.,", "\xE2\x80\x94 \xF0\x9F\x8C\xB2", ""}) {
    SCOPED_TRACE(text);
    const auto field = Field();
    // Set has already put "Camp chest" here, so without this overwrite the check below would pass
    // even if leaving the field restored nothing.
    field->DefaultText.Set("stale");
    TypeAndLeave(*field, text);
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(field->DefaultText.Value(), "Camp chest");
    EXPECT_EQ(field->Name.Value(), "");
  }
}

// One word character anywhere is enough, as in " 7 " with its spaces. The check is a static
// function on the text, so it needs no fixture or sign-in.
TEST(ChestNameWordTest, WordCharactersOfAnyScriptMakeAName) {
  struct Case {
    const char* text;
    bool word;
  };
  const Case cases[] = {
      {"a", true},
      {"_", true},
      {" 7 ", true},
      {"\xD0\xB6", true},      // Cyrillic zhe
      {"\xE6\x9C\xA8", true},  // a CJK ideograph
      {"\xC3\xA9!", true},     // e acute
      {"- + * / \\", false},
      {"\xC2\xA0\xC2\xA7", false},  // no-break space, section sign
      {"\xE3\x80\x82", false},      // ideographic full stop
      {"\xEF\xBF\xBD", false},      // the replacement mark
      {"\xF0\x9F\x8C\xB2", false},  // an emoji beyond the basic plane
      {"\xF0\x90\x90\x80", true},   // a Deseret letter beyond the basic plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChestNameViewModel::HasWordCharacter(c.text), c.word) << c.text;
  }
}

TEST_F(ChestNameTest, OutsideTheSectorNothingIsSentAndTheTypedTextStays) {
  SignIn(true);
  const auto field = Field();
  EXPECT_EQ(field->DefaultText.Value(), "Camp chest");
  TypeAndLeave(*field, "Tools");
  EXPECT_FALSE(server.Sent());
  // Unlike a text without a word character, which is cleared, a valid name typed outside the
  // sector is left in the field.
  EXPECT_EQ(field->Name.Value(), "Tools");
  EXPECT_EQ(ChestName(), "Camp chest");
}

TEST_F(ChestNameTest, ARefusedNameGivesWayToTheChestsName) {
  SignIn();
  const auto field = Field();
  TypeAndLeave(*field, "Tools");
  ASSERT_TRUE(server.Sent());
  // The refusal undoes the early change: the model returns to "Camp chest" and the field, still
  // bound to this chest, follows it.
  Refuse();
  EXPECT_EQ(ChestName(), "Camp chest");
  EXPECT_EQ(field->DefaultText.Value(), "Camp chest");
}

TEST_F(ChestNameTest, ARefusalAfterTheFieldMovedToAnotherObjectLeavesItAlone) {
  SignIn();
  const auto field = Field();
  TypeAndLeave(*field, "Tools");
  ASSERT_TRUE(server.Sent());
  {
    // Moving the field to 4040 does not change its text, so it still reads "Tools" when the
    // refusal arrives.
    auto guard = Read();
    field->Set(guard, 4040);
  }
  Refuse();
  // The model has its old name back, but the field no longer belongs to that chest, so the refusal
  // must not write into it.
  EXPECT_EQ(field->DefaultText.Value(), "Tools");
}

}  // namespace
}  // namespace game
