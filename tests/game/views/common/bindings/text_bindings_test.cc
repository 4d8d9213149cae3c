#include "game/views/common/bindings/text_bindings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "logging/log.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "support/log_capture.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;

class TextScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Flag;
  core::IntProperty Count;
  core::StringProperty Title;
  core::Property<std::optional<int32_t>> Maybe;
  VIEW_MODEL(TextScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Flag), VM_FIELD(Count),
             VM_FIELD(Title), VM_FIELD(Maybe))
};

class TextBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<TextScreenViewModel>>();
  }

  TextScreenViewModel& ViewModel() {
    return dynamic_cast<TextScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  template <class TBinding>
  std::shared_ptr<TBinding> AddTextScreenBinding(const std::string& name, const std::string& path) {
    auto binding = GameObject::Create(name, *screen)->AddComponent<TBinding>();
    binding->Path.SetPath(path);
    return binding;
  }

  std::optional<test_support::CapturedLog> QueueFailure() const {
    return logs.Find(LoggingLevel::Error, "Error in properties queue");
  }

  std::shared_ptr<GameObject> screen;
};

TEST_F(TextBindingsTest, TextBindingsFormatTheValueAndAMalformedFormatLeavesTheText) {
  auto count = AddTextScreenBinding<IntToTextBinding>("Count", "Count");
  auto countText = count->Owner().AddComponent<platform::engine::Text>();
  count->TextReceiver = countText;
  count->Format = "x{0}";
  auto title = AddTextScreenBinding<StringToTextBinding>("Title", "Title");
  auto titleText = title->Owner().AddComponent<platform::engine::Text>();
  title->TextReceiver = titleText;
  screen->SetActive(true);
  ViewModel().Count.Set(12);
  ViewModel().Title.Set(std::string("Hi"));
  RunFrame();
  EXPECT_EQ(countText->GetText(), "x12");
  EXPECT_EQ(titleText->GetText(), "Hi");

  count->Format = "{0";
  ViewModel().Count.Set(13);
  RunFrame();
  EXPECT_EQ(countText->GetText(), "x12");
  auto failure = QueueFailure();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure->Exception), base::FormatException);
}

TEST_F(TextBindingsTest, TransparencyFollowsTheTruthValue) {
  auto flag = AddTextScreenBinding<BoolTransparencyBinding>("Flag", "Flag");
  auto flagGroup = flag->Owner().AddComponent<platform::engine::CanvasGroup>();
  flag->ActivityTarget = flagGroup;
  flag->Transparency = 0.4f;
  flag->Invert = true;
  auto maybe = AddTextScreenBinding<NullableTransparencyBinding>("Maybe", "Maybe");
  auto maybeGroup = maybe->Owner().AddComponent<platform::engine::CanvasGroup>();
  maybe->ActivityTarget = maybeGroup;
  maybe->Transparency = 0.2f;
  maybe->DisableInteractions = false;
  screen->SetActive(true);
  ViewModel().Flag.Set(true);
  RunFrame();
  EXPECT_FLOAT_EQ(flagGroup->Alpha, 0.4f);
  EXPECT_FALSE(flagGroup->Interactable);
  EXPECT_FALSE(flagGroup->BlocksRaycasts);
  EXPECT_FLOAT_EQ(maybeGroup->Alpha, 0.2f);
  EXPECT_TRUE(maybeGroup->Interactable);

  ViewModel().Flag.Set(false);
  ViewModel().Maybe.Set(0);
  RunFrame();
  EXPECT_FLOAT_EQ(flagGroup->Alpha, 1.0f);
  EXPECT_TRUE(flagGroup->Interactable);
  EXPECT_TRUE(flagGroup->BlocksRaycasts);
  EXPECT_FLOAT_EQ(maybeGroup->Alpha, 1.0f);
}

TEST_F(TextBindingsTest, AnIntegerTransparencyFailsOnAMissingGroupOrAnUnsupportedKind) {
  auto bare = AddTextScreenBinding<IntTransparencyBinding>("Bare", "Count");
  screen->SetActive(true);
  RunFrame();
  auto failure = QueueFailure();
  ASSERT_TRUE(failure);
  try {
    std::rethrow_exception(failure->Exception);
  } catch (const base::NullReferenceException& e) {
    EXPECT_STREQ(e.what(), "IntTransparencyBinding: CanvasGroup is empty! Bare");
  } catch (...) {
    ADD_FAILURE() << "not a null reference";
  }

  auto group = bare->Owner().AddComponent<platform::engine::CanvasGroup>();
  bare->ActivityTarget = group;
  bare->CompareTypes = CompareTypes::GreaterThanReference;
  bare->Reference = 2;
  bare->Transparency = 0.5f;
  ViewModel().Count.Set(2);
  RunFrame();
  EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
  ViewModel().Count.Set(3);
  RunFrame();
  EXPECT_FLOAT_EQ(group->Alpha, 1.0f);

  bare->CompareTypes = CompareTypes::BetweenTwoValues;
  logs.Clear();
  ViewModel().Count.Set(1);
  RunFrame();
  failure = QueueFailure();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure->Exception), base::ArgumentOutOfRangeException);
  EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
}

}  // namespace
}  // namespace game
