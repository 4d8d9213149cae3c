/*
 * Drives the text, integer and chat input bindings from both ends: a test sets the view-model
 * property and looks at the field, or edits the field and looks at the property. The fixture keeps
 * its screen inactive while AddField hangs a field with its binding below it; the test then
 * activates the screen, makes a change and runs a frame, after which the other side is expected to
 * have followed. Counters in the view model tell values pushed by a field from values set by the
 * test.
 */
#include "game/views/common/bindings/input_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/selectable.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::InputField;

class InputScreenViewModel final : public core::RootSimpleViewModel {
 public:
  int namePulls = 0;
  int amountPulls = 0;
  // The callback counts pushes from a binding, not calls of Set: after Set("Bob") and a frame the
  // first test still expects zero.
  core::StringProperty Name{[this](const core::StringProperty::Text&,
                                   const core::StringProperty::Text&) { ++namePulls; }};
  core::IntProperty Amount{[this](const int32_t&, const int32_t&) { ++amountPulls; }};
  VIEW_MODEL(InputScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(Amount))
};

class InputBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Stays inactive until the test has added its fields, so a binding is not enabled before its
    // receiver and path are set.
    screen->SetActive(false);
    screen->AddComponent<core::View<InputScreenViewModel>>();
    screen->AddComponent<platform::engine::UiInputReceiver>();  // the fields take typing
  }

  InputScreenViewModel& ViewModel() {
    // The cast to a reference throws std::bad_cast if the screen holds another kind of view model,
    // so a wrong setup does not go on with a bad pointer.
    return dynamic_cast<InputScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Call before activating the screen: the binding exists from AddComponent on, but gets its field
  // and path in the lines after it.
  template <class TBinding>
  std::shared_ptr<InputField> AddField(const std::string& name, const std::string& path) {
    auto object = GameObject::Create(name, *screen);
    auto field = object->AddComponent<InputField>();
    auto binding = object->AddComponent<TBinding>();
    binding->InputReceiver = field;
    binding->Path.SetPath(path);
    return field;
  }

  std::shared_ptr<GameObject> screen;
};

TEST_F(InputBindingsTest, TypedTextReachesTheTextPropertyWhoseValueTheFieldShows) {
  auto field = AddField<StringInputBinding>("Name", "Name");
  screen->SetActive(true);
  ViewModel().Name.Set(std::string("Bob"));
  RunFrame();
  EXPECT_EQ(field->GetText(), "Bob");
  EXPECT_EQ(ViewModel().namePulls, 0);  // the shown value is not pushed back

  // Typing adds to the shown text, "Bob" + "by" = "Bobby", and the two characters arrive as one
  // push; the further frame without an edit must add none.
  field->Type("by");
  RunFrame();
  EXPECT_EQ(ViewModel().Name.Value(), std::optional<std::string>("Bobby"));
  EXPECT_EQ(ViewModel().namePulls, 1);
  RunFrame();
  EXPECT_EQ(ViewModel().namePulls, 1);
}

TEST_F(InputBindingsTest, AnIntegerFieldPushesOnlyTextsThatAreInt32Numbers) {
  auto field = AddField<IntInputBinding>("Amount", "Amount");
  screen->SetActive(true);
  ViewModel().Amount.Set(7);
  RunFrame();
  EXPECT_EQ(field->GetText(), "7");

  struct Case {
    const char* text;
    std::optional<int32_t> pushed;
  };
  // The property carries over from case to case: 5, then -42 with the blanks ignored, which stays
  // through the empty text, 2147483648 (one above the int32 maximum) and "12a", until
  // "+2147483647" replaces it.
  for (const Case& c :
       {Case{"5", 5}, Case{" -42 ", -42}, Case{"", std::nullopt}, Case{"2147483648", std::nullopt},
        Case{"12a", std::nullopt}, Case{"+2147483647", 2147483647}}) {
    const int before = ViewModel().amountPulls;
    const int32_t previous = ViewModel().Amount.Value();
    field->SetText(c.text);
    RunFrame();
    // The field keeps the text as entered, whether pushed or not: " -42 " keeps its blanks and
    // "+2147483647" its sign.
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(ViewModel().amountPulls, before + (c.pushed ? 1 : 0)) << '"' << c.text << '"';
    EXPECT_EQ(ViewModel().Amount.Value(), c.pushed.value_or(previous)) << '"' << c.text << '"';
  }
}

TEST_F(InputBindingsTest, AChatFieldTurnsEmojiUnitsIntoQuestionMarksAndPushesTheLine) {
  auto field = AddField<ChatInputBinding>("Chat", "Name");
  screen->SetActive(true);
  RunFrame();
  // U+2764 is a single UTF-16 unit and gives one mark, while the digit, '#' and '*' pass although
  // they belong to the blocked set.
  field->Type("hi 5#* \u2764 \U0001F600.");
  RunFrame();
  // The smiley is two UTF-16 units of the set: two marks.
  EXPECT_EQ(field->GetText(), "hi 5#* ? ??.");
  EXPECT_EQ(ViewModel().Name.Value(), std::optional<std::string>("hi 5#* ? ??."));
}

TEST(ChatInputBindingTest, TheEmojiSetHoldsItsDistinctUnitsAndExemptsDigitsHashAndStar) {
  EXPECT_EQ(ChatInputBinding::BlockedUnitCount(), 1066);
  struct Case {
    char16_t unit;
    bool blocked;
    char16_t validated;
  };
  // Set membership and validation are separate answers: '5' is blocked as a unit yet validated
  // unchanged. Surrogate halves are judged one by one, so 0xD83D becomes a mark while 0xD83F
  // passes.
  for (const Case& c :
       {Case{u'5', true, u'5'}, Case{u'#', true, u'#'}, Case{u'*', true, u'*'},
        Case{u'a', false, u'a'}, Case{0x2764, true, u'?'}, Case{0x00A9, true, u'?'},
        Case{0x00AA, false, 0x00AA}, Case{0xD83D, true, u'?'}, Case{0xD83F, false, 0xD83F},
        Case{0xDCFE, false, 0xDCFE}, Case{0xDFFF, true, u'?'}, Case{0xFE0F, true, u'?'},
        Case{0x0663, false, 0x0663}}) {
    EXPECT_EQ(ChatInputBinding::IsBlockedUnit(c.unit), c.blocked) << std::hex << int(c.unit);
    EXPECT_EQ(ChatInputBinding::OnValidateInput("", 0, c.unit), c.validated)
        << std::hex << int(c.unit);
  }
}

}  // namespace
}  // namespace game
