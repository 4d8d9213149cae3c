/*
 * Covers bindings that pick an entry of a list by an integer or a flag, and a colour flash that
 * starts when an integer rises. A test adds bindings below an inactive screen, fills their lists
 * and receivers, activates the screen, then sets State or Flag and runs a frame to let the change
 * reach the targets. An exception thrown while a change is applied does not reach the test: it
 * ends up in the log, from where QueueFailure and PickFailureText fetch it. Errors on enabling are
 * logged under a different message.
 */
#include "game/views/common/bindings/multi_value_bindings.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/tweens/tween_color_binding.h"
#include "game/views/common/tweens/value_tweens.h"
#include "game/views/common/widgets/bool_material_binding.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::Color;
using platform::engine::GameObject;

class PickScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty State;
  core::BoolProperty Flag;
  VIEW_MODEL(PickScreenViewModel, core::RootSimpleViewModel, VM_FIELD(State), VM_FIELD(Flag))
};

// Gives the message of the logged exception if it is a TException or derived from it, and nullopt
// for no log entry, no exception or another type. One comparison with the expected text thus
// checks type and message together.
template <class TException>
std::optional<std::string> PickFailureText(const std::optional<test_support::CapturedLog>& log) {
  // Must come first, since rethrowing an empty exception_ptr is undefined.
  if (!log || !log->Exception) return std::nullopt;
  try {
    std::rethrow_exception(log->Exception);
  } catch (const TException& e) {
    return std::string(e.what());
  } catch (...) {
    return std::nullopt;
  }
}

class MultiValueBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Inactive until the test has filled the bindings, because some of them look for their
    // receiver when enabled.
    screen->SetActive(false);
    screen->AddComponent<core::View<PickScreenViewModel>>();
  }

  PickScreenViewModel& ViewModel() {
    return dynamic_cast<PickScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Creates a child object for each binding. The caller adds target components through Owner() and
  // fills Values before activating the screen.
  template <class TBinding>
  std::shared_ptr<TBinding> AddPickBinding(const std::string& name, const std::string& path) {
    auto binding = GameObject::Create(name, *screen)->AddComponent<TBinding>();
    binding->Path.SetPath(path);
    return binding;
  }

  // An empty result means that no change failed to apply; tests use it both to demand a failure
  // and to rule one out.
  std::optional<test_support::CapturedLog> QueueFailure() const {
    return logs.Find(LoggingLevel::Error, "Error in properties queue");
  }

  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  // Has to be declared after localization, as members are initialized in declaration order and
  // this one reads it.
  core::test::ScopedService<core::ILocalization> localizationSlot{localization};
  std::shared_ptr<GameObject> screen;
};

TEST_F(MultiValueBindingsTest, AnIndexOutsideTheListTakesTheFallbackElseFailsLeavingTheTarget) {
  auto binding = AddPickBinding<MultiActivityBinding>("States", "State");
  std::vector<std::shared_ptr<GameObject>> items;
  for (const char* name : {"A", "B", "C"}) {
    items.push_back(GameObject::Create(name, *screen));
    binding->Values.emplace_back(items.back());
  }
  screen->SetActive(true);
  // Writes one digit per object in list order, so "010" means that the second alone is active.
  const auto shown = [&] {
    std::string active;
    for (const auto& item : items) active += item->ActiveSelf() ? "1" : "0";
    return active;
  };
  struct PickCase {
    int32_t index;
    std::string shown;
  };
  // With the fallback index left at its default, 5 and -1 both show the first object: the default
  // is entry 0. Valid picks stand between them, so each fallback has to change something.
  for (const PickCase& c :
       {PickCase{1, "010"}, PickCase{5, "100"}, PickCase{2, "001"}, PickCase{-1, "100"}}) {
    ViewModel().State.Set(c.index);
    RunFrame();
    EXPECT_EQ(shown(), c.shown) << c.index;
  }
  EXPECT_FALSE(QueueFailure());

  // Shows the third object first, so that "001" afterwards proves the failed pick left the objects
  // alone; the former fallback would have given "100".
  ViewModel().State.Set(2);
  RunFrame();
  binding->OutOfRangeCaseIndex = -1;
  ViewModel().State.Set(5);
  RunFrame();
  EXPECT_EQ(shown(), "001");
  // The value reported is the fallback index -1, not the requested 5, because the exception is
  // raised for the index that was tried last.
  EXPECT_EQ(PickFailureText<base::IndexOutOfRangeException>(QueueFailure()),
            "IndexProperty is out of range! [value=-1] [count=3]");
}

TEST_F(MultiValueBindingsTest, AnEmptyListDoesNothing) {
  auto binding = AddPickBinding<MultiColorBinding>("Tint", "State");
  auto image = binding->Owner().AddComponent<platform::engine::Image>();
  image->GraphicColor = {0.1f, 0.2f, 0.3f, 1.0f};
  // Neither 4 nor the fallback is a valid index, which for a filled list ends in an exception. An
  // empty list must be left before that range check.
  binding->OutOfRangeCaseIndex = -1;
  screen->SetActive(true);
  ViewModel().State.Set(4);
  RunFrame();
  EXPECT_EQ(image->GraphicColor, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_FALSE(QueueFailure());
}

TEST_F(MultiValueBindingsTest, AFlagPicksEntryZeroOrOneAndOneColourFallsBack) {
  auto binding = AddPickBinding<BoolColorBinding>("Flag", "Flag");
  auto image = binding->Owner().AddComponent<platform::engine::Image>();
  const Color off{1, 0, 0, 1};
  const Color on{0, 1, 0, 1};
  // False takes entry 0 and true entry 1, so the order is off, then on.
  binding->Values = {off, on};
  screen->SetActive(true);
  EXPECT_EQ(binding->GraphicsReceiver.Get(), image);  // the object's own graphic
  ViewModel().Flag.Set(true);
  RunFrame();
  EXPECT_EQ(image->GraphicColor, on);
  ViewModel().Flag.Set(false);
  RunFrame();
  EXPECT_EQ(image->GraphicColor, off);

  // The list is read at each pick, so replacing it on an active binding works. True now asks for
  // entry 1 of a one-entry list and falls back to entry 0; the image shows the other colour at
  // that moment, so the change is visible.
  binding->Values = {on};
  ViewModel().Flag.Set(true);
  RunFrame();
  EXPECT_EQ(image->GraphicColor, on);
  EXPECT_FALSE(QueueFailure());
}

// The object gets no graphic to find, and the error comes from activation itself: no property is
// set and no frame is run.
TEST_F(MultiValueBindingsTest, AColourBindingWithoutAGraphicFailsWhenEnabled) {
  AddPickBinding<MultiColorBinding>("Bare", "State")->Values = {Color{1, 1, 1, 1}};
  screen->SetActive(true);
  EXPECT_EQ(PickFailureText<base::NullReferenceException>(
                logs.Find(LoggingLevel::Error, "Binding error: OnEnabled()")),
            "GraphicsReceiver == null");
}

TEST_F(MultiValueBindingsTest, ReceiversTakeThePickedColourSpriteMeshAndLocalizedText) {
  auto colors = AddPickBinding<MultiColorBinding>("Colors", "State");
  auto tinted = colors->Owner().AddComponent<platform::engine::Image>();
  // All bindings of this test follow State, so a single Set(1) drives them. In each list the
  // expected entry is at index 1, which keeps it apart from the fallback entry 0.
  colors->Values = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};

  const auto coin =
      std::make_shared<platform::engine::Sprite>("coin", platform::engine::Rect{0, 0, 32, 16});
  const auto gem =
      std::make_shared<platform::engine::Sprite>("gem", platform::engine::Rect{0, 0, 8, 8});
  auto icons = AddPickBinding<MultiSpriteImageBinding>("Icons", "State");
  auto iconRect = icons->Owner().AddComponent<platform::engine::RectTransform>();
  auto icon = icons->Owner().AddComponent<platform::engine::Image>();
  icons->ImageReceiver = icon;
  // Makes the rectangle take the sprite's own size: 32 by 16 for coin, where gem would give 8 by
  // 8.
  icons->KeepOriginalSize = true;
  icons->Values = {gem, coin};

  auto sprites = AddPickBinding<MultiSpriteRendererBinding>("Sprites", "State");
  auto spriteRenderer = sprites->Owner().AddComponent<platform::engine::SpriteRenderer>();
  sprites->ImageReceiver = spriteRenderer;
  sprites->Values = {gem, coin};

  const auto cube = std::make_shared<platform::engine::Mesh>("Cube");
  const auto ball = std::make_shared<platform::engine::Mesh>("Ball");
  auto meshes = AddPickBinding<MultiMeshBinding>("Meshes", "State");
  auto filter = meshes->Owner().AddComponent<platform::engine::MeshFilter>();
  meshes->MeshReceiver = filter;
  meshes->Values = {cube, ball};

  localization->texts = {{"res_gold", "Gold"}, {"res_wood", "Wood"}};
  auto names = AddPickBinding<MultiTextLocalizerBinding>("Names", "State");
  auto label = names->Owner().AddComponent<platform::engine::Text>();
  names->Text = label;
  names->Format = "[{0}]";
  // Entries are localization keys, not texts: index 1 gives "res_gold", which is looked up as
  // "Gold" and put into the format as "[Gold]".
  names->Values = {"res_wood", "res_gold"};

  // Receivers left empty do nothing.
  AddPickBinding<MultiMeshBinding>("NoFilter", "State")->Values = {cube, ball};

  screen->SetActive(true);
  ViewModel().State.Set(1);
  RunFrame();
  EXPECT_EQ(tinted->GraphicColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(colors->CurrentColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(icon->SpriteRef.Get(), coin);
  EXPECT_EQ(iconRect->SizeDelta(), (platform::engine::Vector2{32, 16}));
  EXPECT_EQ(spriteRenderer->SpriteRef.Get(), coin);
  EXPECT_EQ(filter->SharedMesh.Get(), ball);
  EXPECT_EQ(label->GetText(), "[Gold]");
  EXPECT_FALSE(QueueFailure());
}

TEST_F(MultiValueBindingsTest, AMaterialFlagSwapsCopiesAndGivesTheOriginalsBack) {
  auto binding = AddPickBinding<BoolMaterialBinding>("Look", "Flag");
  // The renderer sits on a child and is not handed to the binding, which has to find it below its
  // own object.
  auto wall =
      GameObject::Create("Wall", binding->Owner())->AddComponent<platform::engine::Renderer>();
  const auto origin = std::make_shared<platform::engine::Material>("Stone");
  wall->SetMaterial(origin);
  const auto ghost = std::make_shared<platform::engine::Material>("Ghost");
  // The empty entry for false stands for the original material and not for having none.
  binding->Values = {nullptr, ghost};
  screen->SetActive(true);
  // Counted after activation, so that the later increase comes from the copy made by the swap.
  const int before = platform::engine::Material::LiveCount();

  ViewModel().Flag.Set(true);
  RunFrame();
  // The renderer gets a copy, recognisable by the shader name, and not the listed material itself,
  // which other users may share.
  ASSERT_NE(wall->GetMaterial(), ghost);
  EXPECT_EQ(wall->GetMaterial()->ShaderName(), "Ghost");
  EXPECT_GT(platform::engine::Material::LiveCount(), before);

  // The comparison is by pointer: the renderer must hold the very material it had before, not an
  // equal copy.
  ViewModel().Flag.Set(false);  // the empty entry
  RunFrame();
  EXPECT_EQ(wall->GetMaterial(), origin);

  ViewModel().Flag.Set(true);
  RunFrame();
  EXPECT_EQ(wall->GetMaterial()->ShaderName(), "Ghost");
  // Disabling also gives the original back, at once and without a frame, while the flag is still
  // true.
  screen->SetActive(false);
  EXPECT_EQ(wall->GetMaterial(), origin);
  EXPECT_FALSE(QueueFailure());
}

TEST_F(MultiValueBindingsTest, TheColourFlashFollowsRisesAndReturnsToTheRestingColour) {
  const Color resting{0, 0, 1, 1};
  const Color flash{1, 1, 0, 1};
  auto controller = AddPickBinding<MultiColorBinding>("Resting", "Flag");
  // A colour binding fails on enabling without a graphic, so the controller needs one although its
  // picture is not checked.
  controller->Owner().AddComponent<platform::engine::Image>();
  // The controller's list is empty, so it picks nothing and keeps this colour, to which the flash
  // returns.
  controller->CurrentColor = resting;
  auto binding = AddPickBinding<TweenColorBinding>("Flash", "State");
  auto image = binding->Owner().AddComponent<platform::engine::Image>();
  auto tween = binding->Owner().AddComponent<TweenColor>();
  tween->SetDuration(0.5f);
  binding->_tween = tween;
  binding->ColorController = controller;
  binding->TargetColor = flash;
  screen->SetActive(true);
  RunFrame();

  std::vector<int32_t> flashedAt;
  // The first value, 3, merely gives the next one something to compare with. 3 to 5 rises and
  // flashes, 5 to 4 falls and does not, 4 to 6 flashes again, hence {5, 6}.
  for (int32_t value : {3, 5, 4, 6}) {
    image->GraphicColor = resting;
    ViewModel().State.Set(value);
    // A tenth of a second is a fifth of the 0.5 second tween, so a started flash is under way and
    // its colour differs from the resting one.
    RunFrame(0.1f);
    if (image->GraphicColor != resting) flashedAt.push_back(value);
    // Ten more frames make another second, twice the tween's length, so the flash is over before
    // the next value.
    for (int i = 0; i < 10; ++i) RunFrame(0.1f);
    EXPECT_EQ(image->GraphicColor, resting) << value;
  }
  EXPECT_EQ(flashedAt, (std::vector<int32_t>{5, 6}));
  EXPECT_FALSE(QueueFailure());
}

TEST_F(MultiValueBindingsTest, AFlashWithoutItsControllerFailsAndAnUnsupportedKindToo) {
  auto binding = AddPickBinding<TweenColorBinding>("Flash", "State");
  binding->Owner().AddComponent<platform::engine::Image>();
  binding->_tween = binding->Owner().AddComponent<TweenColor>();
  screen->SetActive(true);
  // The first value starts no flash; the rise from 1 to 2 does, and that is when the unset
  // controller is needed.
  ViewModel().State.Set(1);
  RunFrame();
  ViewModel().State.Set(2);
  RunFrame();
  EXPECT_TRUE(PickFailureText<base::NullReferenceException>(QueueFailure()));

  // Without this, the search below could find the earlier failure instead of the new one.
  logs.Clear();
  // This kind of comparison is not supported by the flash. The controller is still unset, so the
  // expected exception type also shows that the kind is rejected before the controller is used.
  binding->CompareTypes = CompareTypes::BetweenTwoValues;
  ViewModel().State.Set(3);
  RunFrame();
  EXPECT_TRUE(PickFailureText<base::ArgumentOutOfRangeException>(QueueFailure()));
}

}  // namespace
}  // namespace game
