// The opened forms: the wrapper over the player's part and the preliminary open and close
// actions with their commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/opened_forms/commands/close_form_cmd.h"
#include "game/models/gameplay/modules/opened_forms/commands/open_form_cmd.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_error_classifier.h"
#include "support/modules_user_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Its wire value is 1, which is why the JSON lists and the queued records below show this kind as
// 1.
constexpr OpenedFormTypeId kKitty = OpenedFormTypeId::KittyPlay;
constexpr const char* kFormsChanged = "OpenedFormsWrapper.OnChanged(IGameplayModelReadonly)";

// Fixture over a player who starts with no opened-forms part at all; a test that needs one calls
// SetForms first. LastAppliedId is 4, so queued actions are numbered from 5.
class OpenedFormsTest : public test::ModulesUserCmdFixture {
 protected:
  OpenedFormsTest() {
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    data->Random = std::make_shared<StatefulRandom>(77);
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    data->PreliminaryData->LastAppliedId = 4;
  }

  void SetForms(const std::string& json) {
    // Replaces the whole part directly in the data, past the wrapper, so setting up a test records
    // no change event.
    data->OpenedFormsData = json::FromJsonStr<std::shared_ptr<UserOpenedFormsData>>(json);
  }
  OpenedFormsWrapper& Forms() { return *user->OpenedForms(); }
  std::vector<OpenedFormTypeId> Opened() {
    const auto opened = Forms().Get();
    // Copied into a vector, so a list taken before a command can still be compared with the one
    // after it.
    return {opened.begin(), opened.end()};
  }

  // Runs a command and returns its announcements.
  template <class TCmd>
  std::vector<std::string> Run(OpenedFormTypeId typeId) {
    // The four callbacks share this list, so a test checks their order as well as which of ok and
    // error fired. They are attached before Execute because the list is returned straight after
    // it.
    std::vector<std::string> steps;
    auto cmd = std::make_shared<TCmd>(typeId);
    cmd->IfStarting([&] { steps.push_back("starting"); })
        .IfOk([&] { steps.push_back("ok"); })
        .IfError([&] { steps.push_back("error"); })
        .IfFinished([&] { steps.push_back("finished"); });
    cmd->Execute();
    return steps;
  }
  // The wire records of the queued actions, in order.
  std::vector<std::string> Queued() {
    std::vector<std::string> records;
    for (const auto& action : user->PreliminaryActions()->Actions()) {
      records.push_back(json::ToJsonStr(action->ToDto()));
    }
    return records;
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  Slot<core::IErrorClassifier> classifierSlot{classifier};
};

// Without the part, Add and RemoveAt are silent: they neither create it, nor throw for index 0,
// nor raise an event. With the part there, each successful edit raises one event.
TEST_F(OpenedFormsTest, TheWrapperReadsAndEditsThePartAndDoesNothingWithoutIt) {
  EXPECT_FALSE(Forms().HasData());
  EXPECT_FALSE(Forms().HasOpenedForms());
  EXPECT_THAT(Opened(), IsEmpty());
  Forms().Add(kKitty);
  Forms().RemoveAt(0);
  EXPECT_FALSE(Forms().HasData());
  EXPECT_THAT(modelEvents->Recorded(), IsEmpty());

  // A part without its list starts one.
  SetForms("{}");
  EXPECT_TRUE(Forms().HasData());
  EXPECT_FALSE(Forms().HasOpenedForms());
  Forms().Add(kKitty);
  Forms().Add(OpenedFormTypeId{2});
  EXPECT_THAT(Opened(), ElementsAre(kKitty, OpenedFormTypeId{2}));
  EXPECT_TRUE(Forms().HasOpenedForms());
  Forms().RemoveAt(0);
  EXPECT_THAT(Opened(), ElementsAre(OpenedFormTypeId{2}));
  // One entry is left, so index 1 is just past the end. The throw adds no event: the three
  // recorded below come from the two Adds and the one good RemoveAt.
  EXPECT_THROW(Forms().RemoveAt(1), base::ArgumentOutOfRangeException);
  EXPECT_THAT(modelEvents->Recorded(), ElementsAre(kFormsChanged, kFormsChanged, kFormsChanged));
}

// Opening appends without looking for duplicates, so [1,2] becomes [1,2,1]. Closing takes the
// entry at index 2 and not the one at index 0, which gives back [1,2]; removing the first match
// would leave [2,1].
TEST_F(OpenedFormsTest, ClosingAKindOpenTwiceRemovesItsLaterEntry) {
  SetForms(R"({"i":[1,2]})");
  EXPECT_THAT(Run<OpenFormCmd>(kKitty), ElementsAre("starting", "ok", "finished"));
  EXPECT_THAT(Opened(), ElementsAre(kKitty, OpenedFormTypeId{2}, kKitty));
  EXPECT_THAT(Run<CloseFormCmd>(kKitty), ElementsAre("starting", "ok", "finished"));
  EXPECT_THAT(Opened(), ElementsAre(kKitty, OpenedFormTypeId{2}));
  EXPECT_THAT(modelEvents->Recorded(), ElementsAre(kFormsChanged, kFormsChanged));
  // Both travel to the server, with the queue's next ids.
  const std::string time = std::to_string(data->NormalizationTime.ToUnixTimeMilliseconds());
  // Opening travels under "of" and closing under "cf", each holding just the form's kind. The
  // close does not cancel the queued open; both stay, in order.
  EXPECT_THAT(Queued(), ElementsAre(R"({"i":5,"t":)" + time + R"(,"of":{"t":1}})",
                                    R"({"i":6,"t":)" + time + R"(,"cf":{"t":1}})"));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(OpenedFormsTest, ClosingAKindThatIsNotOpenFailsBeforeAnythingChanges) {
  // The empty string stands for a player without the part and the other for a part that lists only
  // kind 2. Both must fail in the same way.
  for (const char* forms : {"", R"({"i":[2]})"}) {
    SCOPED_TRACE(forms);
    if (*forms) SetForms(forms);
    // Reports pile up over the two passes of the loop, so each pass checks for one more than it
    // started with.
    const size_t reported = errorService->Reports().size();
    const auto before = Opened();
    EXPECT_THAT(Run<CloseFormCmd>(kKitty), ElementsAre("starting", "error", "finished"));
    EXPECT_EQ(Opened(), before);
    EXPECT_THAT(Queued(), IsEmpty());
    EXPECT_THAT(modelEvents->Recorded(), IsEmpty());
    const auto reports = errorService->Reports();
    ASSERT_EQ(reports.size(), reported + 1);
    // The report holds the exception as a pointer, so it is rethrown here to check its type and
    // read its text.
    EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                  [&] { std::rethrow_exception(reports.back().exception); }),
              "Couldn't find opened KittyPlay form.");
  }
}

// Unlike closing, opening does not need the part: the command ends with ok and its action is
// queued, though no list is created and no event is raised.
TEST_F(OpenedFormsTest, OpeningWithoutThePartChangesNothingLocallyAndIsStillSent) {
  EXPECT_THAT(Run<OpenFormCmd>(kKitty), ElementsAre("starting", "ok", "finished"));
  EXPECT_FALSE(Forms().HasData());
  EXPECT_FALSE(Forms().HasOpenedForms());
  EXPECT_THAT(modelEvents->Recorded(), IsEmpty());
  ASSERT_EQ(Queued().size(), 1u);
  // Looks for the form's piece of the record only, leaving the id and time to the test that
  // compares whole records.
  EXPECT_NE(Queued()[0].find(R"("of":{"t":1})"), std::string::npos);
}

TEST_F(OpenedFormsTest, AnOpenFormHidesTheCurrentSceneUntilTheLastOneCloses) {
  // The player stands in the home sector, scene 3; its scenes are built over it.
  data->SceneData =
      json::FromJsonStr<std::shared_ptr<UserSceneData>>(R"({"so":{"i":3,"t":1,"so":{}}})");
  data->MapData =
      json::FromJsonStr<std::shared_ptr<UserMapData>>(R"({"ss":{"o":{"i":7,"t":0},"s":3,"i":0}})");
  SetForms(R"({"i":[]})");
  // A second user is built after the scene, map and forms data are set, so its scenes start from
  // them. It becomes the model's player for the test.
  auto player = std::make_shared<test::ModulesUser>(*model, data);
  model->player = player;
  ASSERT_NE(player->Scenes()->Current(), nullptr);

  // Opened twice, the list is [1,1]. The first close leaves one entry and the scene stays hidden;
  // only the second empties the list and brings scene 3 back.
  Run<OpenFormCmd>(kKitty);
  Run<OpenFormCmd>(kKitty);
  EXPECT_EQ(player->Scenes()->Current(), nullptr);
  // InSceneState stays true while Current is null: an open form hides the scene but does not take
  // the player out of it.
  EXPECT_TRUE(data->MapData->InSceneState);
  Run<CloseFormCmd>(kKitty);
  EXPECT_EQ(player->Scenes()->Current(), nullptr);
  Run<CloseFormCmd>(kKitty);
  ASSERT_NE(player->Scenes()->Current(), nullptr);
  EXPECT_EQ(player->Scenes()->Current()->Id(), 3);
  // The fixture's own user is put back before the local one is disposed, so the model is not left
  // pointing at a disposed player.
  model->player = user;
  player->Dispose();
}

}  // namespace
}  // namespace game
