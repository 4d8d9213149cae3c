#include "platform/engine/text_generator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/text.h"
#include "platform/engine/vector.h"

namespace platform::engine {
namespace {

class TextGeneratorTest : public ::testing::Test {
 protected:
  // Ten pixels per UTF-16 unit and lines ten high at font size 10.
  void SetUp() override { Text::SetMeasurer(std::make_shared<FixedAdvanceTextMeasurer>(1.0f)); }
  void TearDown() override { Text::SetMeasurer(nullptr); }

  static TextGenerationSettings GeneratorSettings(float width, float height, bool wrap) {
    TextGenerationSettings settings;
    settings.fontSize = 10;
    settings.generationExtents = {width, height};
    settings.wrap = wrap;
    return settings;
  }
};

TEST_F(TextGeneratorTest, VisibleCharactersFollowTheRectangleAndTheWrapSetting) {
  struct VisibleCase {
    std::string text;
    float width;
    float height;
    bool wrap;
    int visible;
  };
  const VisibleCase cases[] = {
      {"abcdef", 100, 10, false, 6},
      {"abcdefghijkl", 100, 10, false, 10},  // cut at the width
      {"abcdefghijkl", 100, 20, true, 12},   // wraps onto a second line
      {"abcdefghijklmnopqrstuvwxyz", 100, 20, true, 20},
      {"abc\ndefghijklmn", 100, 10, false, 3},           // the line break ends the shown lines
      {"abc\ndefghijklmn", 100, 20, false, 14},          // the break and ten of the second line
      {"abcdefghi\xF0\x9F\x98\x80", 100, 10, false, 9},  // a pair is placed whole
      {"abc", 100, 5, false, 0},                         // lower than one line
  };
  TextGenerator generator;
  for (const auto& c : cases) {
    generator.Populate(c.text, GeneratorSettings(c.width, c.height, c.wrap));
    EXPECT_EQ(generator.CharacterCountVisible(), c.visible) << c.text << " wrap " << c.wrap;
  }
}

TEST_F(TextGeneratorTest, PreferredWidthIsTheWidestLineAndTheSettingsComeFromTheText) {
  TextGenerator generator;
  EXPECT_FLOAT_EQ(generator.GetPreferredWidth("ab\nabcd\na", GeneratorSettings(0, 0, false)),
                  40.0f);
  Text text;
  text.Font = "Fonts/Serif Regular";
  text.FontSize = 12;
  const auto settings = TextGenerator::GetGenerationSettings(text, {30.0f, 40.0f});
  EXPECT_EQ(settings.font, "Fonts/Serif Regular");
  EXPECT_EQ(settings.fontSize, 12);
  EXPECT_EQ(settings.generationExtents, (Vector2{30.0f, 40.0f}));
  EXPECT_FALSE(settings.wrap);
}

}  // namespace
}  // namespace platform::engine
