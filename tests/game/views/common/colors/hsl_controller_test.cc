/*
 * Covers HSV colouring from the arithmetic up to input: value modes, unit conversions, controller
 * states and tweens, the flipped image mesh, renderer materials and button presses. A state set on
 * HslController is recorded at once but reaches the ImageWithHsl beside it at a frame's late
 * update, so the tests run frames before reading colours. Objects are built inactive so that
 * starting colours and settings exist when activation wakes the controller. The default HSV of
 * renderer controls is set through a static call, so the fixture puts it back after each test.
 */
#include "game/views/common/colors/hsl_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/views/common/colors/button_renderer_highlight.h"
#include "game/views/common/colors/image_flip.h"
#include "game/views/common/colors/renderer_hsv_control.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"
#include "platform/engine/vertex_helper.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::Material;
using platform::engine::Vector3;
using Mode = HsvControllerBase::HsvAddMode;
using State = HsvControllerBase::ChangableState;

// Shows the flip of any vertex.
class FlipProbe final : public ImageFlip {
 public:
  using ImageFlip::Flip;
  ENGINE_COMPONENT(FlipProbe, ImageFlip);
};

// Relative adds (20 + 10 = 30), Multiply scales (20 x 0.5 = 10), and Absolute drops the value and
// returns the bonus. A number outside these modes throws.
TEST(HsvModifyValueTest, EachModeCombinesTheValueAndTheBonus) {
  struct ModifyCase {
    Mode mode;
    float value;
    float bonus;
    float result;
  };
  for (const auto& c :
       {ModifyCase{Mode::Relative, 20, 10, 30}, ModifyCase{Mode::Multiply, 20, 0.5f, 10},
        ModifyCase{Mode::Absolute, 20, -100, -100}}) {
    EXPECT_FLOAT_EQ(HsvControllerBase::ModifyValue(c.mode, c.value, c.bonus), c.result);
  }
  EXPECT_THROW(HsvControllerBase::ModifyValue(static_cast<Mode>(3), 1, 1),
               base::ArgumentOutOfRangeException);
}

// Ties go to the even neighbour: 0.125 becomes 12.5 and then 12, while 33.5 becomes 34 and then
// 0.34. Hues above half a turn come out negative, so 0.75 is 270 - 360 = -90, and exactly half
// stays +180. Zero degrees maps to 1 and not to 0.
TEST(ImageWithHslUnitsTest, ConversionsRoundHalfToEven) {
  struct UnitCase {
    float (*convert)(float);
    float in;
    float out;
  };
  const UnitCase cases[] = {
      {&ImageWithHsl::HueToDegrees, 0.75f, -90.0f},
      {&ImageWithHsl::HueToDegrees, 0.5f, 180.0f},
      {&ImageWithHsl::HueToDegrees, 0.25f, 90.0f},
      {&ImageWithHsl::DegreesToHue, -90.0f, 0.75f},
      {&ImageWithHsl::DegreesToHue, 0.0f, 1.0f},
      {&ImageWithHsl::DegreesToHue, 180.0f, 0.5f},
      {&ImageWithHsl::FractionToPlusMinus100, 0.125f, 12.0f},
      {&ImageWithHsl::FractionToPlusMinus100, -0.5f, -50.0f},
      {&ImageWithHsl::PlusMinus100ToFraction, 33.5f, 0.34f},
      {&ImageWithHsl::PlusMinus100ToFraction, 12.5f, 0.12f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.convert(c.in), c.out) << c.in;
}

class HslControllerTest : public platform::engine::test::EngineFixture {
 protected:
  // InitControlHsv outlives a single fixture, so the default is restored here to keep one test
  // from affecting the next.
  void TearDown() override {
    RendererHsvControlBase::InitControlHsv({0.0f, 1.0f, 1.0f});
    EngineFixture::TearDown();
  }

  // An inactive object with an image of wide colour `hsv` and a controller.
  std::shared_ptr<GameObject> HslObject(const std::string& name, Vector3 hsv,
                                        GameObject* parent = nullptr) {
    auto object = parent ? GameObject::Create(name, *parent) : host->CreateObject(name);
    object->SetActive(false);
    object->AddComponent<platform::engine::RectTransform>();
    // The colour is set before the activation because the controller takes it as its starting
    // preset when it wakes.
    object->AddComponent<ImageWithHsl>()->SetHsv(hsv);
    object->AddComponent<HslController>();
    return object;
  }

  static Vector3 WideColour(const GameObject& object) {
    return object.GetComponent<ImageWithHsl>()->CurrentHsv();
  }
};

TEST_F(HslControllerTest, StatesApplyAtTheLateUpdateOverTheStartingColour) {
  auto button = HslObject("Button", {30, 0, 0});
  auto controller = button->GetComponent<HslController>();
  button->SetActive(true);
  // Presets was left empty, so waking filled it with the image's own colour. That single entry is
  // also why index 3 is refused further down.
  ASSERT_EQ(controller->Presets.size(), 1u);  // the starting colour
  EXPECT_TRUE(button->GetComponent<TweenHsv>());
  struct StateCase {
    State state;
    Vector3 shown;
  };
  // Each state is computed from the starting colour, not from the previous result: Active after
  // Disabled shows 0 in the second component, not -100.
  for (const auto& c :
       {StateCase{State::Disabled, {30, -100, 0}}, StateCase{State::Active, {30, 0, 10}},
        StateCase{State::Normal, {30, 0, 0}}}) {
    controller->SetState(c.state);
    RunFrame();
    EXPECT_EQ(WideColour(*button), c.shown) << static_cast<int>(c.state);
  }

  // Outside the presets: a warning and no change.
  controller->SetPreset(3);
  RunFrame();
  EXPECT_EQ(WideColour(*button), (Vector3{30, 0, 0}));
  EXPECT_EQ(ConsoleWith("ParamIndex is out of range! [value=3] [count=1]").size(), 1u);
}

TEST_F(HslControllerTest, TheLastOfTwoForcedStatesInAFrameIsTweenedAtTheLateUpdate) {
  auto button = HslObject("Button", {30, 0, 0});
  auto controller = button->GetComponent<HslController>();
  controller->TweenDuration = 0.5f;
  button->SetActive(true);
  // Lets the first late update pass, so that the tween seen later can only come from the forced
  // states.
  RunFrame();
  controller->SetStateAndForceTweenState(State::Active, true);
  controller->SetStateAndForceTweenState(State::Disabled, true);
  EXPECT_EQ(WideColour(*button), (Vector3{30, 0, 0}));  // nothing before the late update
  // After 0.1 s of a 0.5 s tween it must still be running. The ten frames that follow add a full
  // second, well past its end.
  RunFrame(0.1f);
  auto tween = button->GetComponent<TweenHsv>();
  EXPECT_TRUE(tween->Running());
  RunFrames(10, 0.1f);
  EXPECT_FALSE(tween->Running());
  // The colour is that of Disabled, with no trace of the +10 that Active would add.
  EXPECT_EQ(WideColour(*button), (Vector3{30, -100, 0}));
}

TEST_F(HslControllerTest, ADisabledControllerWithItsTweenComesBackNormal) {
  auto button = HslObject("Button", {30, 0, 0});
  auto controller = button->GetComponent<HslController>();
  controller->ResetStateOnDisable = true;
  button->SetActive(true);
  // The frame makes the disabled colour visible first, so the later check proves a real return to
  // normal.
  controller->SetState(State::Disabled);
  RunFrame();
  button->SetActive(false);
  EXPECT_EQ(controller->State, State::Normal);
  button->SetActive(true);
  // Read without running a frame: the normal colour has to be back as part of the activation
  // itself.
  EXPECT_EQ(WideColour(*button), (Vector3{30, 0, 0}));
}

TEST_F(HslControllerTest, AControllerWithoutATargetFailsAtWake) {
  auto bare = host->CreateObject("Bare");
  bare->SetActive(false);
  auto controller = bare->AddComponent<HslController>();
  bare->SetActive(true);
  // The failure at waking lands in the console and not in the test. The controller stays unusable
  // afterwards, so asking for its colour throws.
  EXPECT_FALSE(ConsoleWith("HsvController not initialized").empty());
  EXPECT_THROW(controller->CurrentHsv(), base::InvalidOperationException);
}

TEST_F(HslControllerTest, TheFlipMirrorsAboutTheCentreAndTheHslRidesInEveryVertex) {
  auto icon = host->CreateObject("Icon");
  icon->SetActive(false);
  auto rect = icon->AddComponent<platform::engine::RectTransform>();
  rect->SetSizeDelta({100, 50});
  rect->SetPivot({0, 0});
  auto probe = icon->AddComponent<FlipProbe>();
  icon->SetActive(true);
  struct FlipCase {
    FlipType type;
    Vector3 to;
  };
  // The rect spans 0 to 100 by 0 to 50 with its pivot in the corner, so its centre is (50, 25).
  // Mirroring gives x = 2 x 50 - 10 = 90 and y = 2 x 25 - 5 = 45, and a one-way flip leaves the
  // other coordinate alone.
  for (const auto& c :
       {FlipCase{FlipType::Both, {90, 45, 0}}, FlipCase{FlipType::Horizontal, {90, 5, 0}},
        FlipCase{FlipType::Vertical, {10, 45, 0}}}) {
    probe->SetFlip(c.type);
    // A new vertex for each case, because Flip changes it in place.
    platform::engine::UIVertex vertex;
    vertex.position = {10, 5, 0};
    probe->Flip(vertex);
    EXPECT_EQ(vertex.position, c.to) << static_cast<int>(c.type);
  }

  auto canvasRoot = host->CreateObject("Canvas");
  auto canvas = canvasRoot->AddComponent<platform::engine::Canvas>();
  auto marker = GameObject::Create("Marker", *canvasRoot);
  marker->SetActive(false);
  auto markerRect = marker->AddComponent<platform::engine::RectTransform>();
  markerRect->SetSizeDelta({100, 50});
  markerRect->SetPivot({0, 0});
  auto image = marker->AddComponent<ImageWithHsl>();
  image->SetFlip(FlipType::Both);
  image->SetHsl({0.25f, 0.5f, 0.75f});
  marker->SetActive(true);
  RunFrame();
  // The image passes part of its colour in an extra texture coordinate, so the canvas above it
  // must have that channel switched on.
  EXPECT_NE(canvas->AdditionalShaderChannels & platform::engine::TexCoord2, 0);
  EXPECT_EQ(image->RebuildCount(), 1);  // two changes, one rebuild
  const auto& mesh = image->BuiltMesh();
  ASSERT_EQ(mesh.currentVertCount(), 4);
  std::vector<platform::engine::UIVertex> stream;
  mesh.GetUIVertexStream(stream);
  // The four corners form two triangles, which makes six entries in the stream.
  EXPECT_EQ(stream.size(), 6u);
  // The lower left corner lands on the upper right.
  EXPECT_EQ(mesh.Vertices()[0].position, (Vector3{100, 50, 0}));
  // The colour is split across vertex channels: the first two components in uv1, the third in
  // uv2.x, and all three together in the normal.
  for (const auto& vertex : mesh.Vertices()) {
    EXPECT_EQ(vertex.uv1, (platform::engine::Vector2{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(vertex.uv2.x, 0.75f);
    EXPECT_EQ(vertex.normal, (Vector3{0.25f, 0.5f, 0.75f}));
  }
  // A frame without changes must not build the mesh again.
  RunFrame();
  EXPECT_EQ(image->RebuildCount(), 1);
}

TEST_F(HslControllerTest, ARendererControlSwapsOnceAndTheDefaultRestoresTheOriginals) {
  auto model = host->CreateObject("Model");
  model->SetActive(false);
  const auto origin = std::make_shared<Material>("Stone");
  origin->SetMainColor({0.5f, 0.5f, 0.5f, 1});
  auto body = model->AddComponent<platform::engine::Renderer>();
  body->SetSharedMaterial(origin);
  auto cap = GameObject::Create("Cap", *model)->AddComponent<platform::engine::Renderer>();
  cap->SetSharedMaterial(origin);
  auto control = model->AddComponent<RendererHsvControl>();
  const auto hsvShader = std::make_shared<Material>("Hsv");
  hsvShader->SetMainColor({1, 1, 1, 1});
  control->MaterialSource = hsvShader;
  control->Target = body;
  // The null entry checks that empty slots in the list are skipped.
  control->Targets = {cap, nullptr};
  model->SetActive(true);
  EXPECT_EQ(control->HsvParamName(), "_HSV");
  const int before = Material::LiveCount();
  const int hsvId = platform::engine::Shader::PropertyToID("_HSV");

  control->SetHsv(Vector3{0.5f, 1, 1});
  auto swapped = body->GetMaterial();
  EXPECT_EQ(swapped->ShaderName(), "Hsv");
  // The source material is white, so this grey must have been carried over from the original
  // material.
  EXPECT_EQ(swapped->GetMainColor(), (platform::engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Material::LiveCount(), before + 2);
  // A second colour writes into the materials already swapped in: same object, same count. The
  // colour is stored with an alpha of 1.
  control->SetHsv(Vector3{0.25f, 1, 1});
  EXPECT_EQ(body->GetMaterial(), swapped);
  EXPECT_EQ(Material::LiveCount(), before + 2);
  EXPECT_EQ(swapped->GetColor(hsvId), (platform::engine::Color{0.25f, 1, 1, 1}));
  EXPECT_EQ(cap->GetMaterial()->GetColor(hsvId), (platform::engine::Color{0.25f, 1, 1, 1}));

  // The test's own reference would keep the swapped material alive and spoil the final count.
  swapped.reset();
  // This equals the default that TearDown sets, and reaching it gives both renderers their
  // original material back.
  control->SetHsv(Vector3{0, 1, 1});
  EXPECT_EQ(body->SharedMaterial(), origin);
  EXPECT_EQ(cap->SharedMaterial(), origin);
  EXPECT_EQ(control->CurrentHsv(), (Vector3{0, 1, 1}));
  EXPECT_EQ(Material::LiveCount(), before);
}

TEST_F(HslControllerTest, APressedButtonTakesEveryControllerBelowItToTheActiveState) {
  auto button = HslObject("Button", {0, 0, 0});
  auto inner = HslObject("Inner", {0, 0, 0}, button.get());
  auto deepest = HslObject("Deepest", {0, 0, 0}, inner.get());
  // The inner object has a press component of its own, which must not stop the outer press from
  // reaching the controllers below it.
  auto nested = inner->AddComponent<ButtonPressHsv>();
  auto press = button->AddComponent<ButtonPressHsv>();
  press->Recursively = true;
  int clicks = 0;
  press->Clicked().Subscribe([&] { ++clicks; });
  for (auto* object : {button.get(), inner.get(), deepest.get()}) object->SetActive(true);
  RunFrame();
  // Target was never assigned, so the component found the controller on its own object.
  EXPECT_EQ(press->Target.Get(), button->GetComponent<HslController>());

  platform::engine::PointerEvents::Press(*button, {});
  // No frame has run since the press, so this reads the recorded states. The colour is checked
  // only after the frames below, which leave time for a tween to finish.
  for (const auto* object : {button.get(), inner.get(), deepest.get()}) {
    EXPECT_EQ(object->GetComponent<HslController>()->State, State::Active) << object->Name();
  }
  RunFrames(10, 0.1f);
  EXPECT_EQ(WideColour(*deepest), (Vector3{0, 0, 10}));
  platform::engine::PointerEvents::Release(*button, {});
  EXPECT_EQ(deepest->GetComponent<HslController>()->State, State::Normal);

  press->SetEnabled(false);
  platform::engine::PointerEvents::Click(*button);
  press->Click();
  EXPECT_EQ(clicks, 1);  // a disabled component gets no pointer events; Click() still raises
}

}  // namespace
}  // namespace game
