// The hero's user commands: appearance, name and the developers' parameters, each sent with its
// input, applied at once where the command changes the model, and undone on a rejection.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/commands/set_parameters_admin_cmd.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// Runs the three hero commands from Execute to the end of the exchange, against a fake network. A
// test first calls Capture for the command's input type, then executes the command and reads what
// was sent through the captured reference; a refused command leaves no input there. Reject, or Ok
// followed by Finished, ends the exchange. The hero wrapper, the record and the recorded model
// events then show what was applied, undone or left alone.
constexpr const char* kHeroChangedEvent = "UserHeroWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kNameChanged = "UserHeroWrapper.OnNameChanged(IGameplayModelReadonly)";

class HeroCmdsTest : public test::HeroFixture {
 protected:
  HeroCmdsTest() {
    // Gender 0 is offered avatars 1 and 2, skins 0 and 1 and haircut 1; gender 1 is offered avatar
    // 1001, haircut 1001, haircut colour 2 and tattoos 0 and 3. The accepted and refused
    // appearances below are chosen against these lists, so an edit here can turn one into the
    // other.
    SetStatic(std::string(R"({"h":{"li":[{"e":100,"p":{"h":100}}],"ap":{"d":{)") +
              R"("0":{"g":0,"a":[1,2],"s":[0,1],"h":[1],"c":[0],"t":[0],"o":[0]},)" +
              R"("1":{"g":1,"a":[1001],"s":[0],"h":[1001],"c":[2],"t":[0,3],"o":[1]}}}}})");
  }
};

TEST_F(HeroCmdsTest, ChangeNameSetsTheNameAtOnceAndPutsItBackOnRejection) {
  auto& network = Capture<ChangeNameIn>();
  std::make_shared<ChangeNameCmd>("Kara")->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Hero.ChangeName");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"n":"Kara"})");
  EXPECT_EQ(Hero().Name(), "Kara");
  Reject(*network);
  EXPECT_EQ(Hero().Name(), "Hero");
  // One event comes from Execute and one from the undo, both the name's own event and not the
  // general hero event.
  EXPECT_EQ(modelEvents->Recorded(), (std::vector<std::string>{kNameChanged, kNameChanged}));

  // Outer spaces are kept in the stored name: only a name with nothing else in it is refused. Ok
  // and Finished end this exchange without an undo, so the name stays.
  std::make_shared<ChangeNameCmd>(" Kara ")->Execute();
  network->Ok(Answer());
  network->Finished();
  EXPECT_EQ(Hero().Name(), " Kara ");
}

TEST_F(HeroCmdsTest, ABlankNameIsRefusedBeforeAnythingIsSent) {
  for (const char* name : {"", "   ", "\t\n"}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    auto& network = Capture<ChangeNameIn>();
    std::make_shared<ChangeNameCmd>(name)->Execute();
    // The refusal comes before the network is used, so either no command was captured or it has no
    // input; both pass.
    EXPECT_FALSE(network && network->input);
    EXPECT_EQ(Failure(), "353 Name cannot be empty.");
    EXPECT_EQ(Hero().Name(), "Hero");
  }
}

TEST_F(HeroCmdsTest, ChangeAppearanceSetsTheSevenFieldsAndTheUndoRestoresThem) {
  auto& network = Capture<ChangeAppearanceIn>();
  auto cmd = std::make_shared<ChangeAppearanceCmd>();
  // The skin is the one field not set, and its 0 still goes out as "s":0. The other values all
  // stand in the lists for gender 1.
  cmd->With([](ChangeAppearanceIn& in) {
    in.Gender = UserHeroGender::Female;
    in.Avatar = UserHeroAvatarTypeId::FemaleAvatar1;
    in.Haircut = UserHeroHaircut::FemaleHaircut1;
    in.HaircutColor = UserHeroHaircutColor::Color2;
    in.Tattoo = UserHeroTattoo::Tattoo3;
    in.TattooColor = UserHeroTattooColor::Color1;
  });
  cmd->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Hero.ChangeAppearance");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value),
            R"({"g":1,"a":1001,"s":0,"h":1001,"c":2,"t":3,"o":1})");
  EXPECT_EQ(Hero().Gender(), UserHeroGender::Female);
  EXPECT_EQ(Hero().Avatar(), UserHeroAvatarTypeId::FemaleAvatar1);
  EXPECT_EQ(Hero().Haircut(), UserHeroHaircut::FemaleHaircut1);
  EXPECT_EQ(Hero().HaircutColor(), UserHeroHaircutColor::Color2);
  EXPECT_EQ(Hero().Tattoo(), UserHeroTattoo::Tattoo3);
  EXPECT_EQ(Hero().TattooColor(), UserHeroTattooColor::Color1);
  EXPECT_EQ(modelEvents->Recorded().size(), 7u);

  Reject(*network);
  EXPECT_EQ(Hero().Gender(), UserHeroGender::Male);
  EXPECT_EQ(Hero().Avatar(), UserHeroAvatarTypeId::None);
  EXPECT_EQ(Hero().Haircut(), UserHeroHaircut::None);
  EXPECT_EQ(Hero().HaircutColor(), UserHeroHaircutColor::Color0);
  EXPECT_EQ(Hero().Tattoo(), UserHeroTattoo::None);
  EXPECT_EQ(Hero().TattooColor(), UserHeroTattooColor::Color0);
  // The undo raises as many events as the change did, 7 + 7 = 14, and ends with the general hero
  // event.
  const auto recorded = modelEvents->Recorded();
  ASSERT_EQ(recorded.size(), 14u);
  EXPECT_EQ(recorded.back(), kHeroChangedEvent);
}

TEST_F(HeroCmdsTest, AnAppearanceOutsideTheGendersListsFailsBeforeAnyFieldChanges) {
  struct Case {
    const char* name;
    void (*set)(ChangeAppearanceIn&);
    const char* failure;
  };
  // In the second case the avatar is allowed, but Skin3 and Tattoo9 are both outside the male
  // lists; the message names the skin, so the skin is checked before the tattoo. The third gender
  // has no entry at all and appears in its message as a number.
  const Case cases[] = {
      {"another gender's avatar",
       [](ChangeAppearanceIn& in) {
         in.Gender = UserHeroGender::Female;
         in.Avatar = UserHeroAvatarTypeId::MaleAvatar1;
       },
       "0 Cannot change appearance of 'Female' with 'MaleAvatar1'."},
      {"the first missing value is named",
       [](ChangeAppearanceIn& in) {
         in.Avatar = UserHeroAvatarTypeId::MaleAvatar2;
         in.Skin = UserHeroSkin::Skin3;
         in.Tattoo = UserHeroTattoo::Tattoo9;
       },
       "0 Cannot change appearance of 'Male' with 'Skin3'."},
      {"a gender without an entry",
       [](ChangeAppearanceIn& in) { in.Gender = static_cast<UserHeroGender>(2); },
       "0 Appearances for '2' were not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& network = Capture<ChangeAppearanceIn>();
    auto cmd = std::make_shared<ChangeAppearanceCmd>();
    cmd->With([&c](ChangeAppearanceIn& in) {
      // Both values are on the male lists, so a case fails only through what its own set writes
      // afterwards. Calling set first would let these lines overwrite its avatar.
      in.Avatar = UserHeroAvatarTypeId::MaleAvatar1;
      in.Haircut = UserHeroHaircut::MaleHaircut1;
      c.set(in);
    });
    cmd->Execute();
    EXPECT_FALSE(network && network->input);
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_EQ(Hero().Gender(), UserHeroGender::Male);
    EXPECT_EQ(Hero().Avatar(), UserHeroAvatarTypeId::None);
    EXPECT_TRUE(modelEvents->Recorded().empty());
  }
}

TEST_F(HeroCmdsTest, SetParametersSendsTheFiveValuesAndChangesNothingHere) {
  auto& network = Capture<SetParametersAdminIn>();
  const int32_t before = Record().CalcHash();
  auto cmd = std::make_shared<SetParametersAdminCmd>();
  // The two values not given here are sent as zeros, "t":0 and "e":0, and not left out.
  cmd->Health(80).Hunger(1.5).Curse(4);
  cmd->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Hero.Admin.SetParameters");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"h":80,"u":1.5,"t":0,"e":0,"c":4})");
  // The hash covers the battle parameters, hunger, thirst and curse, so a value applied locally
  // would show here.
  EXPECT_EQ(Record().CalcHash(), before);
  EXPECT_TRUE(modelEvents->Recorded().empty());
  network->Ok(Answer());  // the exchange ends, so the command lets go of the model
  network->Finished();
}

}  // namespace
}  // namespace game
