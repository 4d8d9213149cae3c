/*
 * Types into an InputField under a canvas and checks which characters its validators let through,
 * what text is stored and how often ValueChanged fires.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/selectable.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

class InputFieldTypingTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    auto canvas = host->CreateObject("Canvas");
    canvas->AddComponent<UiInputReceiver>();
    field = GameObject::Create("Field", *canvas)->AddComponent<InputField>();
    field->ValueChanged.Subscribe([this](const std::string& text) { changes.push_back(text); });
  }

  std::shared_ptr<InputField> field;
  std::vector<std::string> changes;
};

// Typing "abc" after "go " calls the validators at indexes 3, 4 and 5. The first one's refusal of
// 'b' and its 'x' for the others are both overruled, since the second gets the typed unit and
// answers last.
TEST_F(InputFieldTypingTest, EachUnitPassesEveryValidatorWithItsOriginalAndTheLastAnswerWins) {
  std::vector<char16_t> secondSaw;
  field->AddValidator(
      [](const std::string&, int, char16_t unit) -> char16_t { return unit == u'b' ? 0 : u'x'; });
  field->AddValidator([&](const std::string& text, int index, char16_t unit) -> char16_t {
    secondSaw.push_back(unit);
    EXPECT_EQ(static_cast<int>(text.size()), index);  // ASCII: one byte per unit
    return unit == u'c' ? 0 : unit;
  });
  field->SetText("go ");
  // Drops whatever SetText reported, so the count below covers typing alone.
  changes.clear();
  EXPECT_TRUE(field->Type("abc"));
  EXPECT_EQ(secondSaw, (std::vector<char16_t>{u'a', u'b', u'c'}));
  EXPECT_EQ(field->GetText(), "go ab");                   // 'b' kept by the last, 'c' dropped by it
  EXPECT_EQ(changes, std::vector<std::string>{"go ab"});  // one change for the typed text
}

TEST_F(InputFieldTypingTest, ALoneSurrogateLeftByAValidatorIsStoredAsAQuestionMark) {
  field->AddValidator([](const std::string&, int, char16_t unit) -> char16_t {
    return unit >= 0xDC00 && unit <= 0xDFFF ? u'x' : unit;  // replaces the low halves only
  });
  // The emoji is two UTF-16 units, 0xD83D and 0xDE00. The validator turns the second into 'x',
  // which leaves the first without its partner; the space and the accented letter pass unchanged.
  field->Type("\U0001F600 \u00e9");
  EXPECT_EQ(field->GetText(), "?x \u00e9");
}

TEST_F(InputFieldTypingTest, AFieldThatTakesNoInputIgnoresTyping) {
  field->Interactable = false;
  EXPECT_FALSE(field->Type("a"));
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace platform::engine
