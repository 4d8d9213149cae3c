#include "platform/engine/selectable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;

class UiControlsTest : public test::EngineFixture {
 protected:
  UiControlsTest() {
    canvas = host->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    receiver = canvas->AddComponent<UiInputReceiver>();
    panel = GameObject::Create("Panel", *canvas);
    group = panel->AddComponent<CanvasGroup>();
  }

  std::shared_ptr<GameObject> canvas;
  std::shared_ptr<UiInputReceiver> receiver;
  std::shared_ptr<GameObject> panel;
  std::shared_ptr<CanvasGroup> group;
};

TEST_F(UiControlsTest, AButtonTakesInputOnlyThroughInteractableGroupsAndAnEnabledReceiver) {
  auto button = GameObject::Create("Ok", *panel)->AddComponent<Button>();
  int clicks = 0;
  button->Clicked.Subscribe([&] { ++clicks; });

  struct Case {
    const char* what;
    bool interactable, groupInteractable, ignoreParents, receiverOn, enabled, expected;
  };
  const Case cases[] = {
      {"all on", true, true, false, true, true, true},
      {"button off", false, true, false, true, true, false},
      {"group off", true, false, false, true, true, false},
      {"receiver off", true, true, false, false, true, false},
      {"component disabled", true, true, false, true, false, false},
  };
  int expectedClicks = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    button->Interactable = c.interactable;
    group->Interactable = c.groupInteractable;
    group->IgnoreParentGroups = c.ignoreParents;
    receiver->SetEnabled(c.receiverOn);
    button->SetEnabled(c.enabled);
    EXPECT_EQ(button->TakesInput(), c.expected);
    EXPECT_EQ(button->Click(), c.expected);
    expectedClicks += c.expected ? 1 : 0;
    EXPECT_EQ(clicks, expectedClicks);
  }

  // An outer group that is not interactable does not reach past one that ignores its parents.
  auto inner = GameObject::Create("Inner", *panel);
  auto innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->IgnoreParentGroups = true;
  auto nested = GameObject::Create("Nested", *inner)->AddComponent<Button>();
  group->Interactable = false;
  receiver->SetEnabled(true);
  EXPECT_TRUE(nested->TakesInput());
  EXPECT_FALSE(GameObject::Create("Loose")->AddComponent<Button>()->TakesInput());
}

TEST_F(UiControlsTest, ASliderClampsAndNotifiesOnlyWhenTheClampedValueChanges) {
  auto slider = GameObject::Create("Volume", *panel)->AddComponent<Slider>();
  std::vector<float> changes;
  slider->ValueChanged.Subscribe([&](float value) { changes.push_back(value); });
  slider->SetRange(0, 10);
  slider->SetValue(4);
  slider->SetValue(4);
  slider->SetValue(12);  // 10
  slider->SetValue(11);  // still 10: no change
  slider->SetValueWithoutNotify(2);
  slider->SetWholeNumbers(true);
  slider->SetValue(3.6f);
  slider->SetRange(5, 8);  // the value is clamped again: 5
  EXPECT_THAT(changes, ElementsAre(4, 10, 4, 5));
  EXPECT_EQ(slider->Value(), 5);
  slider->SetRange(9, 1);
  EXPECT_EQ(slider->MaxValue(), 9);
  EXPECT_EQ(slider->Value(), 9);
}

TEST_F(UiControlsTest, AnInputFieldNotifiesOnRealChangesAndFocusesOnlyWhenItTakesInput) {
  auto field = GameObject::Create("Name", *panel)->AddComponent<InputField>();
  std::vector<std::string> changes;
  field->ValueChanged.Subscribe([&](const std::string& text) { changes.push_back(text); });
  field->SetText("Zoë");
  field->SetText("Zoë");
  field->SetTextWithoutNotify("quiet");
  field->SetText("");
  EXPECT_THAT(changes, ElementsAre("Zoë", ""));

  receiver->SetEnabled(false);
  field->ActivateInputField();
  EXPECT_FALSE(field->IsFocused());
  receiver->SetEnabled(true);
  field->ActivateInputField();
  EXPECT_TRUE(field->IsFocused());
  panel->SetActive(false);
  EXPECT_FALSE(field->IsFocused());
}

// Measures a text as twice its bytes, lines of 10.
class ByteMeasurer final : public ITextMeasurer {
 public:
  float LineWidth(std::string_view utf8, std::string_view, int) override {
    return 2.0f * static_cast<float>(utf8.size());
  }
  float LineHeight(std::string_view, int) override { return 10.0f; }
};

TEST_F(UiControlsTest, TextsMeasureByTheInjectedMeasurerOrAFixedAdvancePerUtf16Unit) {
  auto text = GameObject::Create("Title", *panel)->AddComponent<Text>();
  text->FontSize = 20;
  text->SetText("ab\nZoë!");  // 2 and 4 UTF-16 units
  EXPECT_EQ(text->PreferredWidth(), 40.0f);
  EXPECT_EQ(text->PreferredHeight(), 40.0f);
  Text::SetMeasurer(std::make_shared<ByteMeasurer>());
  EXPECT_EQ(text->PreferredWidth(), 10.0f);  // "Zoë!" is 5 bytes
  EXPECT_EQ(text->PreferredHeight(), 20.0f);
}

TEST_F(UiControlsTest, AnImagesFillIsClampedAndItsNativeSizeIsItsSprites) {
  auto object = GameObject::Create("Icon", *panel);
  auto rect = object->AddComponent<RectTransform>();
  auto image = object->AddComponent<Image>();
  for (float amount : {-1.0f, 0.4f, 3.0f}) image->SetFillAmount(amount);
  EXPECT_EQ(image->FillAmount(), 1.0f);
  image->SetFillAmount(-0.5f);
  EXPECT_EQ(image->FillAmount(), 0.0f);
  image->SetNativeSize();  // no sprite: nothing
  EXPECT_EQ(rect->SizeDelta(), (Vector2{100, 100}));
  image->SpriteRef = std::make_shared<Sprite>("coin", Rect{0, 0, 64, 32});
  image->SetNativeSize();
  EXPECT_EQ(rect->SizeDelta(), (Vector2{64, 32}));

  image->GraphicColor = Color{1, 0, 0, 0.5f};
  auto copy = Instantiate(*object)->GetComponent<Image>();
  EXPECT_EQ(copy->FillAmount(), 0.0f);
  EXPECT_EQ(copy->GraphicColor, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(copy->SpriteRef.Get(), image->SpriteRef.Get());  // an asset: shared, not copied
}

}  // namespace
}  // namespace platform::engine
