/*
 * Exercises two components that react to SetIsProcessing: one switches a child object on and off
 * within the call, the other fades and turns an Image over the following frames.
 */
#include "game/views/common/bundles/progress_visualizer.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

class ProgressVisualizerTest : public platform::engine::test::EngineFixture {};

TEST_F(ProgressVisualizerTest, TheActivityVisualizerShowsItsChildExactlyWhileProcessing) {
  auto object = host->CreateObject("Activity");
  auto child = platform::engine::GameObject::Create("Dots", *object);
  auto visualizer = object->AddComponent<ActivityProgressVisualizer>();
  EXPECT_FALSE(child->ActiveSelf());  // enabled while not processing
  visualizer->SetIsProcessing(true);
  EXPECT_TRUE(child->ActiveSelf());
  visualizer->SetIsProcessing(false);
  EXPECT_FALSE(child->ActiveSelf());

  auto lonely = host->CreateObject("Lonely");
  // Attaching the component to an inactive object puts off its enabling, so the missing child is
  // met at activation and shows up as exactly one console entry.
  lonely->SetActive(false);
  lonely->AddComponent<ActivityProgressVisualizer>();
  lonely->SetActive(true);  // the hook's failure goes to the console
  EXPECT_EQ(ConsoleWith("Missing child GameObject!").size(), 1u);
}

TEST_F(ProgressVisualizerTest, TheSpinningVisualizerTurnsAndFadesOnUnscaledTime) {
  auto object = host->CreateObject("Spinner");
  object->SetActive(false);
  auto image = object->AddComponent<platform::engine::Image>();
  auto visualizer = object->AddComponent<SpiningProgressVisualizer>();
  object->SetActive(true);
  EXPECT_EQ(GraphicExentesions::GetAlpha(*image), 0.0f);

  visualizer->SetIsProcessing(true);
  host->SetTimeScale(0.0f);  // unscaled time still runs it
  RunFrame(0.1f);
  // Alpha 0.5 after 0.1 s fits a full fade of 0.2 s. Three more such frames would add up to 2.0,
  // so the exact 1.0 expected below also proves the clamp at the top.
  EXPECT_NEAR(GraphicExentesions::GetAlpha(*image), 0.5f, 1e-5f);
  EXPECT_NE(object->GetTransform().LocalRotation(), platform::engine::Quaternion::Identity());
  RunFrames(3, 0.1f);
  EXPECT_EQ(GraphicExentesions::GetAlpha(*image), 1.0f);

  visualizer->SetIsProcessing(false);
  // Two frames take the alpha from 1 through 0.5 to 0. The rotation is sampled only after that,
  // because turning goes on during the fade.
  RunFrames(2, 0.1f);
  EXPECT_EQ(GraphicExentesions::GetAlpha(*image), 0.0f);
  const auto rotation = object->GetTransform().LocalRotation();
  RunFrame(0.1f);
  EXPECT_EQ(object->GetTransform().LocalRotation(), rotation);  // faded out: no more turning
}

}  // namespace
}  // namespace game
