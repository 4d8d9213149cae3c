// The adviser driven as its service drives it: the reachable triggers kept, one evaluation a
// second, the first satisfied candidate shown and counted once, a shown hint kept for its time
// against lower priorities, and hidden when nothing fires after it.

#include "support/adviser_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// In data order: the camp's hint (priority 5, shown 3 s, once a session), the hunger hint
// (priority 3, no exposure time, always holds) and a hint no session can show (not kept).
constexpr const char* kDriverTriggers =
    R"({"t":[{"i":1,"p":5,"s":30000000,"n":[{"a":{}},{"l":{"n":1,"x":30}},)"
    R"({"e":{"s":1,"p":9,"e":9,"c":9}}]},{"i":7000,"p":3,"n":[{"l":{"n":1,"x":30}}]},)"
    R"({"i":7001,"p":9,"n":[{"e":{"s":0,"p":9,"e":9,"c":9}}]}]})";

class AdviserDriverTest : public test::HeroFixture {
 protected:
  AdviserDriverTest() {
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + R"(,"w":)" + kDriverTriggers + "}");
    data->WizardData = std::make_shared<UserWizardData>();
    data->MapData = std::make_shared<UserMapData>();
    data->NormalizationTime = base::DateTime::FromUnixTimeMilliseconds(1'800'000'000'000);
  }
  int32_t Shown(WizardTriggerId id) {
    return user->Wizard()->GetSessionExposures(static_cast<int32_t>(id));
  }
  // `seconds` steps of one second; the trigger shown after each.
  std::vector<std::string> Run(int32_t seconds) {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < seconds; ++i) {
      driver.Step(base::TimeSpan::FromSeconds(1));
      const auto current = driver.CurrentTriggerId();
      shown.push_back(current ? ToString(*current) : "-");
    }
    return shown;
  }

  test::AdviserDriver driver;

 private:
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(AdviserDriverTest, AShownHintHoldsItsTimeAgainstLowerPrioritiesAndIsCountedOnce) {
  driver.Register();
  EXPECT_EQ(driver.Kept(), (std::vector<WizardTriggerId>{WizardTriggerId::VisitLocationHomebase,
                                                         WizardTriggerId::ParameterHungerLow}))
      << "a trigger that cannot fire is not kept";

  // The camp's hint first (the first that holds), for its 3 seconds: the hunger hint is of a lower
  // priority. Then nothing of its priority fires: it goes, and the hunger hint comes and stays.
  EXPECT_EQ(Run(6), (std::vector<std::string>{"VisitLocationHomebase", "VisitLocationHomebase",
                                              "VisitLocationHomebase", "-", "ParameterHungerLow",
                                              "ParameterHungerLow"}));
  EXPECT_EQ(Shown(WizardTriggerId::VisitLocationHomebase), 1);
  EXPECT_EQ(Shown(WizardTriggerId::ParameterHungerLow), 1) << "a hint still shown is not renewed";
  EXPECT_EQ(data->WizardData->TriggerExposures.Count(), 2);
}

TEST_F(AdviserDriverTest, OneEvaluationASecondWhateverTheFrames) {
  driver.Register();
  driver.Step(base::TimeSpan::FromMilliseconds(100));
  EXPECT_EQ(driver.CurrentTriggerId(), WizardTriggerId::VisitLocationHomebase);
  // Within the next second no evaluation runs, so the exhausted camp's hint stays shown.
  for (int i = 0; i < 9; ++i) driver.Step(base::TimeSpan::FromMilliseconds(100));
  EXPECT_EQ(driver.CurrentTriggerId(), WizardTriggerId::VisitLocationHomebase);
  EXPECT_EQ(Shown(WizardTriggerId::VisitLocationHomebase), 1);
}

}  // namespace
}  // namespace game
