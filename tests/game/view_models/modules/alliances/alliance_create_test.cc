/*
 * Drives the alliance creation form from typing to the server's answer. The fixture serves the
 * static data, signs in a player with crystals, sets the locale and replaces the hint texts with
 * short words, and only then enables the form, which takes its language, price and minimum level
 * from them. A press on create runs the local checks, whose failures become hints; if they pass, a
 * command goes to the recording factory, where a CreateServer inspects or refuses it. Refusals
 * come back as hints, a crystal purchase popup or an error report. The emblem constructor that
 * belongs to the form is checked at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/common/language.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/view_models/modules/alliances/alliance_create_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/player_world.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Create = AllianceCreateViewModel;
using CreateServer = test::SceneCmdServer<CreateAllianceIn, CreateAllianceOut>;

// Finds "darn" anywhere in the text, in any case.
class DarnFilter final : public IProfanityFilterService {
 public:
  // Returns the text unchanged. In this filter only Censored finds offensive words, so a test can
  // tell that text was rejected but never sees it masked.
  std::u16string Censor(std::u16string_view text, char16_t, int32_t) const override {
    return std::u16string(text);
  }
  bool Censored(std::u16string_view text, int32_t) const override {
    std::string lower;
    // Masking to seven bits keeps the argument within the range tolower accepts. Other characters
    // lose their high bits: the two letters of "Дб" (U+0414, U+0431) become 0x14 and "1", which
    // cannot form the word searched for.
    for (char16_t c : text) lower.push_back(static_cast<char>(std::tolower(c & 0x7f)));
    return lower.find("darn") != std::string::npos;
  }
};

class AllianceCreateTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    // Creating costs 10 crystals; alliances from hero level 1.
    statics->Set(test::ReadStaticData(StaticsJson()));
    auto data = test::NewPlayerWorldData();
    // 15 crystals cover the price of 10, so in the refusal test a lack of crystals can only come
    // from the server's answer.
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(15));
    data->AllianceData = std::make_shared<UserAllianceData>();
    SignIn(data);
    ConnectCluster();
    // The locale must be set before the form is enabled, because enabling is what shows the
    // player's language.
    Edit([](CompositeModel& model) { model.LocalGameSettings().SetLocaleWithoutSaving("ru-RU"); });
    Frame();
    // Each key gets a short text of its own, so a hint tells which check produced it. The level
    // text has a placeholder: with a minimum of 1 it is shown as "from 1".
    localization->texts[Create::AttentionFieldIsEmptyKey] = "empty";
    localization->texts[Create::AttentionTitleShortKey] = "name short";
    localization->texts[Create::AttentionTitleShortIsShortKey] = "abbr short";
    localization->texts[Create::AttentionTitleInappropriateContentKey] = "rude";
    localization->texts[Create::AttentionMinLevelKey] = "from {0}";
    localization->texts[Create::AttentionTitleNameAlreadyTakenKey] = "taken";
    localization->texts[Create::AttentionTitleWrongContentKey] = "wrong";
    form = std::make_shared<Create>();
    form->Enable();
    Frame();
  }

  // Writes the three texts straight into the form, with no trimming or checking. An unset value
  // and an empty string are different inputs, and both must count as empty.
  void Type(std::optional<std::string> title, std::optional<std::string> shortName,
            std::optional<std::string> description) {
    form->Title.Set(std::move(title));
    form->TitleShort.Set(std::move(shortName));
    form->Description.Set(std::move(description));
  }

  // The four hints: title, short name, description, level.
  std::vector<std::string> Hints() const {
    std::vector<std::string> hints;
    // The order of this list fixes the order of the expected hints in all tests. An unset hint
    // reads as an empty string, so a hint never shown and a cleared one compare equal.
    for (const auto* hint : {&form->AttentionTextTitle, &form->AttentionTextTitleShort,
                             &form->AttentionTextDescription, &form->AttentionTextMinLevel}) {
      hints.push_back(hint->Value().value_or(""));
    }
    return hints;
  }

  // SetUp calls this, so a subclass can replace the static data before the form reads it. The 10
  // appears as the form's price and the 1 as its minimum level.
  virtual const char* StaticsJson() const { return R"({"ld":{"p":{"g":10},"z":1}})"; }

  std::shared_ptr<Create> form;

 private:
  // Registered when the fixture is constructed, so the filter is already in place when SetUp
  // creates the form.
  core::test::ScopedService<IProfanityFilterService> _profanitySlot{std::make_shared<DarnFilter>()};
};

TEST_F(AllianceCreateTest, EnablingShowsThePlayersLanguageThePriceAndTheMinimumLevel) {
  EXPECT_EQ(form->SelectedLanguage->Id(),
            static_cast<int32_t>(LanguageExtensions::ToLanguage("ru-RU")));
  EXPECT_EQ(form->Price.Value(), 10);
  EXPECT_EQ(form->MinLevel.Value(), 1);
  EXPECT_TRUE(form->IsOpen.Value());
  EXPECT_EQ(form->ClanLogoConstructor->Logo->LogoBackIndex.Value(), 15);

  // Changes the status from its open default, so the last expectation can tell a kept status from
  // one reset by Disable.
  form->OnStatusClose();
  Type("Oak Guard", "OAK", "Ours");
  // Puts a hint in by hand, which gives Disable something to clear without running the checks.
  form->AttentionTextTitle.Set("x");
  form->Disable();
  EXPECT_EQ(form->Title.Value(), "");
  EXPECT_EQ(form->Description.Value(), "");
  EXPECT_THAT(Hints(), ElementsAre("", "", "", ""));
  EXPECT_FALSE(form->IsOpen.Value()) << "the entry status is kept";
}

TEST_F(AllianceCreateTest, TheChecksRunInOrderAndStopAtTheFirstFailing) {
  struct Case {
    const char* name;
    std::optional<std::string> title, shortName, description;
    int32_t level;
    // In the order Hints returns them: title, short name, description, level.
    std::vector<std::string> hints;
  };
  // Empty fields are reported together and end the checks. Lengths come next: "  Oa  " is six
  // characters as typed but counts as two, and "Дб" counts as two although it takes four bytes in
  // UTF-8. Offensive words are looked for only when the lengths pass, so "Darn it" with "DA" gives
  // just the length hint, while with "OAK" both offensive fields are marked. In the level row
  // everything else is valid.
  const Case cases[] = {
      {"all empty", std::nullopt, "", "", 1, {"empty", "empty", "empty", ""}},
      {"only the description empty, the names too short", "Oa", "OA", "", 1, {"", "", "empty", ""}},
      {"two letters with spaces around", "  Oa  ", "OAK", "Ours", 1, {"name short", "", "", ""}},
      {"a two-letter Cyrillic name is two UTF-16 units",
       "Дб",
       "ДБО",
       "Ours",
       1,
       {"name short", "", "", ""}},
      {"offensive and a short abbreviation: only the length hint",
       "Darn it",
       "DA",
       "Ours",
       1,
       {"", "abbr short", "", ""}},
      {"offensive name and description", "Darn it", "OAK", "darn you", 1, {"rude", "", "rude", ""}},
      {"level below the minimum", "Oak Guard", "OAK", "Ours", 0, {"", "", "", "from 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one form, so hints left from the previous case must go before the next
    // comparison.
    form->OnAttentionReset();
    Type(c.title, c.shortName, c.description);
    form->MinLevel.Set(c.level);
    form->OnAllianceCreate();
    Frame();
    EXPECT_EQ(Hints(), c.hints);
    EXPECT_TRUE(factory->Orders().empty()) << "nothing is sent";
  }
}

TEST_F(AllianceCreateTest, TheCommandCarriesTheTextsAsTypedTheLocaleAndTheEmblem) {
  // Must exist before the press, so that it can pick up the command the press creates.
  CreateServer server(*factory);
  form->ClanLogoConstructor->SelectBackIcon(3);
  form->ClanLogoConstructor->ChangeSymbolColor(7);
  form->OnStatusClose();
  Type(" Oak Guard ", "OAK", "Ours");
  form->MinLevel.Set(4);
  form->OnAllianceCreate();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Alliance.Create");
  // The edits show up as background 3, symbol colour 7 and level 4. The untouched emblem parts
  // keep their defaults, background colour -1 and symbol 38. The name keeps its outer spaces,
  // although the length check ignores them.
  EXPECT_EQ(
      server.SentJson(),
      R"({"n":" Oak Guard ","s":"OAK","d":"Ours","c":"ru-RU","f":{"b":3,"n":-1,"v":38,"q":7},)"
      R"("j":0,"r":4})");

  // Holding this pointer keeps the first command alive, so a later command cannot reuse its
  // address and the comparison stays meaningful.
  auto first = server.network;
  form->OnAllianceCreate();
  Frame();
  EXPECT_EQ(server.network, first) << "a press while the creation runs sends nothing";
  server.Reject();
  Frame();
  form->OnAllianceCreate();
  Frame();
  EXPECT_NE(server.network, first) << "a finished creation lets the next press through";
  // Ends the second creation too, so none is left running when the test finishes.
  server.Reject();
  Frame();
}

TEST_F(AllianceCreateTest, TheServersRefusalsBecomeHintsThePopupOrTheErrorService) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  struct Case {
    int32_t code;
    std::vector<std::string> hints;
    bool reported;
    bool minibank = false;
  };
  // 904, 900 and 901 set one hint each, as does 905, which puts the same "taken" text on the short
  // name. Code 5 opens the purchase popup instead, and 922 stands for a code the form does not
  // handle itself.
  const Case cases[] = {
      {5, {"", "", "", ""}, false, true},  {904, {"taken", "", "", ""}, false},
      {900, {"rude", "", "", ""}, false},  {905, {"", "taken", "", ""}, false},
      {901, {"", "wrong", "", ""}, false}, {922, {"", "", "", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    form->OnAttentionReset();
    // Reports pile up over the whole loop, so each case looks only at those added after this
    // point.
    const size_t reportsBefore = errors->Reports().size();
    CreateServer server(*factory);
    Type("Oak Guard", "OAK", "Ours");
    form->OnAllianceCreate();
    Frame();
    ASSERT_TRUE(server.Sent());
    // The refusal is delivered first and the command is then finished, which frees the form for
    // the next case's press. The form's reaction is checked after a Frame.
    server.network->Error(std::make_exception_ptr(core::LogicException(c.code, "refused")));
    server.network->Finished();
    Frame();
    EXPECT_EQ(Hints(), c.hints);
    const auto reports = errors->Reports();
    // The command reports every failure silently; only an unnamed code is handed on.
    std::vector<std::string> handedOn;
    for (size_t i = reportsBefore; i < reports.size(); ++i) {
      // Counting by source leaves out the reports filed under any other name.
      if (reports[i].source.Source() == "CreateAlliance") handedOn.push_back("CreateAlliance");
    }
    EXPECT_EQ(handedOn.size(), c.reported ? 1u : 0u);
    auto minibank = TopPopup<MinibankPopupNavigation>();
    // Checked with an assertion in both directions: the popup must be there for code 5 and absent
    // for every other code.
    ASSERT_EQ(minibank != nullptr, c.minibank);
    if (minibank) {
      // The popup asks for the full price of 10 and not for a shortfall, although the player still
      // holds 15.
      EXPECT_EQ(minibank->Resources.Crystals, 10) << "the kept creation price";
      EXPECT_EQ(minibank->Reason, PurchaseReason::NotEnoughAllianceCreate());
      // Without closing it, the popup would still be on top in the next case, which expects none.
      minibank->Close();
      Frame();
    }
  }
}

// Runs the fixture with empty static data, so the form is enabled without an alliance section to
// read.
class AllianceCreateWithoutSectionTest : public AllianceCreateTest {
 protected:
  const char* StaticsJson() const override { return "{}"; }
};

TEST_F(AllianceCreateWithoutSectionTest,
       WithoutTheAllianceSectionThePriceIsZeroAndNoMinimumIsChecked) {
  CreateServer server(*factory);
  EXPECT_EQ(form->Price.Value(), 0);
  Type("Oak Guard", "OAK", "Ours");
  // With the usual data the minimum is 1 and -3 would bring up the level hint. Here it must pass.
  form->MinLevel.Set(-3);
  form->OnAllianceCreate();
  Frame();
  EXPECT_THAT(Hints(), ElementsAre("", "", "", "")) << "no minimum to check";
  // An order in the factory and a sent command are different stages: the form hands over one
  // order, yet nothing reaches the server.
  EXPECT_EQ(factory->Orders().size(), 1u) << "the creation is handed to its command";
  EXPECT_FALSE(server.Sent()) << "the command itself needs the alliance section";
}

TEST_F(AllianceCreateTest, ARefusalAfterTheFormClosedShowsNothing) {
  CreateServer server(*factory);
  Type("Oak Guard", "OAK", "Ours");
  form->OnAllianceCreate();
  Frame();
  ASSERT_TRUE(server.Sent());
  // The form is closed and opened again while the command runs. It is therefore enabled when the
  // refusal arrives, and the hint must stay away because the refusal belongs to the earlier
  // opening.
  form->Disable();
  form->Enable();
  Frame();
  // This code shows "taken" on the title when the form has stayed open, so empty hints here are
  // due to the closing.
  server.network->Error(std::make_exception_ptr(core::LogicException(904, "taken")));
  server.network->Finished();
  Frame();
  EXPECT_THAT(Hints(), ElementsAre("", "", "", ""));
}

TEST_F(AllianceCreateTest, TheLanguagePopupOpensOnTheShownLanguageAndAPickShowsIt) {
  form->OnLanguageChange();
  Frame();
  auto popup = TopPopup<LanguagePopupNavigation>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Locale(), "ru-RU");
  const auto spanish = LanguageExtensions::ToLanguage("es-ES");
  // A pick passes the language as its number, and the form must show it at once, with no Frame in
  // between.
  popup->Apply(static_cast<int32_t>(spanish));
  EXPECT_EQ(form->SelectedLanguage->Id(), static_cast<int32_t>(spanish));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Each part as "index:colour", the selected one marked with a star.
std::vector<std::string> Parts(const core::Collection<AllianceLogoPartViewModel>& parts) {
  // For example, "3:7*" is the part with icon 3 in colour 7, selected. Comparing whole strings
  // checks index, colour and selection at once.
  std::vector<std::string> shown;
  for (int32_t i = 0; i < parts.Count(); ++i) {
    const auto& part = *parts.At(i);
    shown.push_back(std::to_string(part.IconIndex.Value()) + ":" +
                    std::to_string(part.IconColor.Value()) + (part.OpenInThis.Value() ? "*" : ""));
  }
  return shown;
}

TEST_F(AllianceCreateTest, TheEmblemListsFollowTheirLayersColourAndStartFromTheDefaults) {
  auto& constructor = *form->ClanLogoConstructor;
  auto backs = Parts(constructor.BackLogoCollection);
  // The backgrounds are numbered 0 to 29 with 15 as the default, and the 76 symbols 0 to 75 with
  // 38 as the default. Colour -1 is what the parts show before one is picked.
  ASSERT_EQ(backs.size(), 30u);
  EXPECT_EQ(backs[0], "0:-1");
  EXPECT_EQ(backs[15], "15:-1*");
  EXPECT_EQ(constructor.SymbolLogoCollection.Count(), 76);
  EXPECT_EQ(Parts(constructor.SymbolLogoCollection)[38], "38:-1*");
  EXPECT_EQ(constructor.DefaultBackLogoIndex.Value(), 15);
  EXPECT_EQ(constructor.DefaultSymbolLogoIndex.Value(), 38);

  constructor.SelectBackIcon(3);
  // The list still equals the old copy, so its star stays on 15 even though shape 3 is now the
  // selected one.
  EXPECT_EQ(Parts(constructor.BackLogoCollection), backs) << "selecting a shape rebuilds nothing";
  // A new colour rebuilds the list: all backgrounds take colour 7, and the star moves to shape 3,
  // picked earlier.
  constructor.ChangeBackColor(7);
  backs = Parts(constructor.BackLogoCollection);
  EXPECT_EQ(backs[3], "3:7*");
  EXPECT_EQ(backs[15], "15:7");
  EXPECT_EQ(backs[29], "29:7");
  EXPECT_EQ(Parts(constructor.SymbolLogoCollection)[0], "0:-1") << "the other layer stays";

  constructor.ShowBackColorPicker();
  // Opening the second picker closes the first, so at most one is open. The information stays
  // hidden while a picker is shown.
  constructor.ShowSymbolColorPicker();
  EXPECT_FALSE(constructor.ShowBackColorSelection.Value());
  EXPECT_TRUE(constructor.ShowSymbolColorSelection.Value());
  EXPECT_TRUE(constructor.HideInfo.Value());
  constructor.HideSymbolColorSelection();
  EXPECT_FALSE(constructor.HideInfo.Value());
  // Opened again so that Disable has an open picker to close.
  constructor.ShowBackColorPicker();

  form->Disable();
  EXPECT_FALSE(constructor.ShowBackColorSelection.Value());
  EXPECT_FALSE(constructor.HideInfo.Value());
  form->Enable();
  Frame();
  // Shape 3 and colour 7 were set before closing. Defaults in both the emblem and the rebuilt list
  // prove that nothing carries over to the next opening.
  const AllianceLogo logo = constructor.Logo->Get();
  EXPECT_EQ(logo.BackgroundType, 15);
  EXPECT_EQ(logo.LogoType, 38);
  EXPECT_EQ(logo.BackgroundColor, -1);
  EXPECT_EQ(logo.LogoColor, -1);
  EXPECT_EQ(Parts(constructor.BackLogoCollection)[15], "15:-1*");
}

}  // namespace
}  // namespace game
