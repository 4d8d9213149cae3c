/*
 * Tests the service that answers the back key with a question about quitting. Presses come from
 * the engine's input or from a scripted joystick, and the service's requests go to a recording
 * popup service. The tests answer through the navigation of the open question and then look at a
 * counting quit service and a recording sound service. Scoped slots put these fakes in place of
 * the real services, and they must be filled before Initialize, which looks the services up.
 */
#include "game/views/common/back_button_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/common/sound_event_id.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "platform/engine/input.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/recording_window_service.h"
#include "support/views/recording_window.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using core::test::RecordingWindowService;
using core::test::ScopedService;

// Counts quit requests instead of ending the application, which would take the test process with
// it.
class CountingQuitService final : public IApplicationQuitService {
 public:
  void Quit() override { ++quits; }
  int quits = 0;
};

// Reports the back key as just pressed in the frames the test lists.
class ScriptedJoystick final : public IJoystickService {
 public:
  // Each call uses up one script entry, so entries match frames only as long as the service asks
  // once per frame. An exhausted script reports no press.
  bool IsJustPressed(std::string_view name) override {
    names.emplace_back(name);
    const bool pressed = !script.empty() && script.front();
    if (!script.empty()) script.erase(script.begin());
    return pressed;
  }
  std::vector<bool> script;
  std::vector<std::string> names;
};

class BackButtonServiceTest : public core::test::ViewFixture {
 protected:
  BackButtonServiceTest() { localization->texts[kExitKey] = "Exit the game?"; }
  void SetUp() override {
    ViewFixture::SetUp();
    service = host->CreateObject("Plugins")->AddComponent<BackButtonService>();
    service->Initialize();
  }
  void TearDown() override {
    ViewFixture::TearDown();
    forms->Shutdown();
    popups->Shutdown();
  }
  // The back key in the next frame, then a frame for the question's opening step.
  void PressBack() {
    platform::engine::Input::Tap("Cancel");
    RunFrame();
    RunFrame();
  }
  // How many times the popup service was asked to open the exit question.
  int AskedQuestions() const {
    int count = 0;
    for (const auto& record : popups->Records()) {
      // Counts requests and not windows on screen, so a request that shows nothing is counted too.
      if (record.op == "Open" && record.name == "AlertPopup") ++count;
    }
    return count;
  }
  // Null when no popup is open, and also when the open one is not an alert, so the tests assert on
  // it before use.
  std::shared_ptr<AlertPopupNavigation> Question() {
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation())
                   : nullptr;
  }

  static constexpr const char* kExitKey = "l10n:internal/exit-popup/exit#label";
  std::shared_ptr<RecordingWindowService> forms = std::make_shared<RecordingWindowService>(
      RecordingWindowService::Kind::Form, mainThreadEvents);
  std::shared_ptr<RecordingWindowService> popups = std::make_shared<RecordingWindowService>(
      RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  std::shared_ptr<CountingQuitService> quit = std::make_shared<CountingQuitService>();
  std::shared_ptr<test::RecordingSoundService> sound =
      std::make_shared<test::RecordingSoundService>();
  // The slots must stay below the fakes: members are initialised in the order of declaration, and
  // a slot placed higher would read a pointer that does not exist yet.
  ScopedService<core::IFormService> formSlot{forms};
  ScopedService<core::IPopupService> popupSlot{popups};
  ScopedService<core::ILocalization> localizationSlot{localization};
  ScopedService<IApplicationQuitService> quitSlot{quit};
  ScopedService<ISoundService> soundSlot{sound};
  std::shared_ptr<BackButtonService> service;
};

TEST_F(BackButtonServiceTest, TheBackKeyAsksToQuitAndYesQuits) {
  PressBack();
  const auto question = Question();
  ASSERT_TRUE(question);
  EXPECT_EQ(popups->Current()->LayerId(), static_cast<int32_t>(core::LayerId::AlertPopups));
  EXPECT_EQ(question->Buttons, DialogButton::Yes | DialogButton::No);
  EXPECT_EQ(question->Description, "Exit the game?");
  EXPECT_FALSE(question->IsCancellable);
  // No is clicked first, on the same question, so the single quit counted afterwards can only come
  // from Yes.
  question->Click(DialogButton::No);
  EXPECT_EQ(quit->quits, 0);
  question->Click(DialogButton::Yes);
  EXPECT_EQ(quit->quits, 1);
}

TEST_F(BackButtonServiceTest, ClosingTheQuestionResetsTheSoundFilters) {
  PressBack();
  ASSERT_TRUE(Question());
  // Nothing has been sent while the question is open, so the event found below belongs to its
  // closing.
  EXPECT_TRUE(sound->Events().empty());
  Question()->Close();
  RunFrame();
  RunFrame();
  EXPECT_EQ(sound->Events(), (std::vector<std::pair<SoundEventId, std::optional<int32_t>>>{
                                 {SoundEventId::ResetFilters, std::nullopt}}));
}

TEST_F(BackButtonServiceTest, TheSoundServiceIsRequired) {
  // Hides the fixture's sound service for this scope. The test needs a second component, because
  // the fixture's own was initialized while the service was there.
  ScopedService<ISoundService> noSound{nullptr};
  auto other = host->CreateObject("Other")->AddComponent<BackButtonService>();
  try {
    other->Initialize();
    // Reached only if nothing was thrown. An exception of another type leaves the try block and
    // fails the test as well.
    ADD_FAILURE() << "initialized without the sound service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ISoundService service.");
  }
}

TEST_F(BackButtonServiceTest, TheBackKeyDoesNothingWhileAnyWindowIsOpenOrWhilePaused) {
  // The cases run one after another on the same fixture, so each has to undo its own state; a
  // window left open would make the next case pass for the wrong reason.
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> after;
  };
  const std::vector<Case> cases = {
      {"a form open",
       [&] {
         forms->Open(std::make_shared<core::test::RecordingWindowRequest>(
             "Inventory", static_cast<int32_t>(core::LayerId::Forms), "F"));
         RunFrame();
       },
       [&] { forms->Shutdown(); }},
      {"the question itself", [&] { PressBack(); }, [&] { popups->Shutdown(); }},
      {"paused", [&] { service->Pause(); }, [&] { service->Resume(); }},
  };
  for (const auto& c : cases) {
    c.before();
    // Taken after the setup, because the case with the question asks once while setting up. Only a
    // further request is a failure.
    const auto opensBefore = AskedQuestions();
    PressBack();
    EXPECT_EQ(AskedQuestions(), opensBefore) << c.what;
    c.after();
  }
}

TEST_F(BackButtonServiceTest, APressReportedInTwoFramesIsHandledOnce) {
  auto joystick = std::make_shared<ScriptedJoystick>();
  ScopedService<IJoystickService> joystickSlot{joystick};
  // The joystick was put in place after SetUp, so the service is restarted to pick it up.
  service->Uninitialize();
  service->Initialize();
  // The popup service only records from now on: no question ever shows, so only the press rule
  // keeps the second frame from asking again.
  popups->Shutdown();
  joystick->script = {true, true, true, false, true};
  for (int i = 0; i < 5; ++i) RunFrame();
  // The first press asks, the second is taken as its repeat, the third asks again, the fourth
  // frame has no press and the fifth asks: three in all.
  EXPECT_EQ(AskedQuestions(), 3);
  ASSERT_FALSE(joystick->names.empty());
  EXPECT_EQ(joystick->names.front(), "Cancel");
}

TEST_F(BackButtonServiceTest, TheQuestionsHandlersDoNothingOnceTheServiceHasStopped) {
  PressBack();
  const auto question = Question();
  ASSERT_TRUE(question);
  // Stopped while the question is still open, so both the click and the closing below reach
  // handlers whose service is no longer running.
  service->Uninitialize();
  question->Click(DialogButton::Yes);
  question->Close();
  RunFrame();
  RunFrame();
  EXPECT_EQ(quit->quits, 0);
  EXPECT_TRUE(sound->Events().empty());
}

}  // namespace
}  // namespace game
