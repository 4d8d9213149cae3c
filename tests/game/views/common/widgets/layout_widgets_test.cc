/*
 * Checks text that caps its preferred size, a grid helper that stretches cells to the available
 * width, a parser for hexadecimal colours, and a component that applies a text style once and then
 * removes itself. The style is chosen by window type and text type together, from a static table.
 * Sizes are read without running a frame, so these widgets must react directly to activation,
 * resizing or a call.
 */
#include "game/views/common/widgets/layout_widgets.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/mesh_effects.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;

class LayoutWidgetsTest : public platform::engine::test::EngineFixture {};

TEST_F(LayoutWidgetsTest, TextExtendedStopsAtItsCapsUnlessTheyAreMinusOne) {
  // The fixed measurer: half the font size per unit, lines of the font size.
  auto text = host->CreateObject("Label")->AddComponent<TextExtended>();
  text->FontSize = 20;
  text->_maxWidth = 200;
  text->_maxHeight = 15;
  struct Case {
    std::string text;
    float width;
  };
  // At font size 20 each character is 10 wide: 35 characters would need 350 and stop at 200, 12
  // stay at 120, and 20 reach the cap exactly.
  for (const Case& c : {Case{std::string(35, 'x'), 200}, Case{std::string(12, 'x'), 120},
                        Case{std::string(20, 'x'), 200}}) {
    text->SetText(c.text);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), c.width) << c.text.size();
  }
  // One line is 20 high, so the cap of 15 applies.
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 15);
  // With the width cap lifted, the 35 characters get their full 350.
  text->_maxWidth = -1;
  text->SetText(std::string(35, 'x'));
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 350);
}

TEST_F(LayoutWidgetsTest, AFixedColumnGridStretchesItsCellsSubtractingTheSpacingOnce) {
  auto object = host->CreateObject("Grid");
  // Kept inactive until the grid is fully configured, because the first stretch happens on
  // activation.
  object->SetActive(false);
  auto rect = object->AddComponent<platform::engine::RectTransform>();
  rect->SetSizeDelta({400, 300});
  auto grid = object->AddComponent<platform::engine::GridLayoutGroup>();
  grid->ConstraintKind = platform::engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->ConstraintCount = 3;
  grid->Padding = {10, 10, 5, 5};
  grid->Spacing = {20, 8};
  grid->CellSize = {50, 70};
  object->AddComponent<GridElementsHorizontalExpand>();
  object->SetActive(true);
  // Padding and one spacing leave 400 - 10 - 10 - 20 = 360, and three columns get 120 each. The
  // height is not touched.
  EXPECT_FLOAT_EQ(grid->CellSize.x, 120);
  EXPECT_FLOAT_EQ(grid->CellSize.y, 70);

  rect->SetSizeDelta({520, 300});
  // The new size takes effect at once: (520 - 20 - 20) / 3 = 160.
  EXPECT_FLOAT_EQ(grid->CellSize.x, 160);

  // Neither a row constraint nor a column count of zero gives a number of columns to divide by, so
  // the cell keeps 160 although the rectangle grows.
  for (auto [kind, count] :
       {std::pair{platform::engine::GridLayoutGroup::Constraint::FixedRowCount, 3},
        std::pair{platform::engine::GridLayoutGroup::Constraint::FixedColumnCount, 0}}) {
    grid->ConstraintKind = kind;
    grid->ConstraintCount = count;
    rect->SetSizeDelta({700, 300});
    EXPECT_FLOAT_EQ(grid->CellSize.x, 160);
  }
}

TEST(HtmlColorTest, OnlyANumberSignWithSixOrEightHexDigitsParses) {
  // Six digits leave out the alpha, which is then 1; hexadecimal 80 is 128 of 255.
  EXPECT_EQ(ParseHtmlColor("#ff0080"), (Color{1, 0, 128.0f / 255, 1}));
  EXPECT_EQ(ParseHtmlColor("#FEEFDDCC"),
            (Color{254.0f / 255, 239.0f / 255, 221.0f / 255, 204.0f / 255}));
  // Covers a missing sign, five and seven digits, a letter outside the range, empty input, a
  // colour name and a trailing space. Each gives an empty result, not an exception.
  for (const char* bad : {"ff0080", "#ff008", "#ff00800", "#gg0080", "", "#", "red", "#ff0080 "}) {
    EXPECT_EQ(ParseHtmlColor(bad), std::nullopt) << bad;
  }
}

class TextSettingsApplierTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    label = host->CreateObject("Label");
    text = label->AddComponent<platform::engine::Text>();
    applier = label->AddComponent<TextSettingsApplier>();
  }
  std::shared_ptr<GameObject> label;
  std::shared_ptr<platform::engine::Text> text;
  std::shared_ptr<TextSettingsApplier> applier;
};

TEST_F(TextSettingsApplierTest, APopupTextGetsItsStyleAndTheApplierRemovesItself) {
  // Added beforehand so that the test can see the style take an effect away.
  label->AddComponent<platform::engine::Outline>();
  applier->WindowType = TextGlobalType::Popup;
  applier->TextType = TextType::PopupText;
  applier->Apply();
  EXPECT_EQ(text->FontSize, 30);
  EXPECT_EQ(text->Font, "Serif Regular");
  EXPECT_EQ(text->GraphicColor, (Color{254.0f / 255, 239.0f / 255, 221.0f / 255, 1}));
  EXPECT_EQ(label->GetComponent<platform::engine::Shadow>(), nullptr);  // the style has none
  EXPECT_EQ(label->GetComponent<platform::engine::Outline>(), nullptr);
  // The applier has done its work after one call and must not stay on the object.
  EXPECT_EQ(label->GetComponent<TextSettingsApplier>(), nullptr);
}

TEST_F(TextSettingsApplierTest, AShadowIsAddedOnlyWhereThereIsNoneYet) {
  applier->WindowType = TextGlobalType::Popup;
  applier->TextType = TextType::PopupText;
  applier->UseShadow = true;
  applier->Apply();
  auto shadow = label->GetComponent<platform::engine::Shadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->EffectColor, (Color{0, 0, 0, 178.0f / 255}));
  EXPECT_EQ(shadow->EffectDistance, (platform::engine::Vector2{2, 2}));

  // The first applier has removed itself, so a second style needs a new one.
  auto again = label->AddComponent<TextSettingsApplier>();
  again->TextToApply = text;
  again->WindowType = TextGlobalType::Header;
  again->TextType = TextType::Crystalls;
  // A distance changed by hand shows whether the second call leaves the existing shadow alone or
  // writes its defaults of (2, 2) again.
  shadow->EffectDistance = {5, 5};
  again->Apply();
  EXPECT_EQ(text->FontSize, 40);
  EXPECT_EQ(label->GetComponent<platform::engine::Shadow>(), shadow);
  EXPECT_EQ(shadow->EffectDistance, (platform::engine::Vector2{5, 5}));
}

TEST_F(TextSettingsApplierTest, ACombinationWithoutAnEntryFailsBeforeAnythingChanges) {
  // An unusual size, so that a partly applied style would be noticed.
  text->FontSize = 17;
  applier->WindowType = TextGlobalType::Popup;
  applier->TextType = TextType::UserName;
  try {
    applier->Apply();
    FAIL() << "no entry";
  } catch (const base::InvalidOperationException& e) {
    // The message names the window type only, not the text type that was missing.
    EXPECT_STREQ(e.what(), "Could not find params for Popup");
  }
  EXPECT_EQ(text->FontSize, 17);
  // The applier stays in place, since the exception comes before it removes itself.
  EXPECT_NE(label->GetComponent<TextSettingsApplier>(), nullptr);
  EXPECT_EQ(TextSettingsApplier::WindowSettings().size(), 6u);
  std::size_t entries = 0;
  for (const auto& [window, params] : TextSettingsApplier::WindowSettings()) {
    entries += params->size();
  }
  // Counts the styles over all six windows; adding or removing one means updating this total.
  EXPECT_EQ(entries, 24u);
}

}  // namespace
}  // namespace game
