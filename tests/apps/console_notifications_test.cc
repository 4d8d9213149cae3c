// The console's notices through the real notification window service on frame time: the popups
// that close by themselves, the HUD that the game's scenes get, its toasts (one at a time, each
// finished 0.5 s after it shows) and its top banners (one window at a time); and the ground that
// each location scene gets beside the HUD.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/console_scene_views.h"
#include "apps/headless_client/console_views.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/map.h"
#include "core/views/services/resource_manager.h"
#include "core/views/services/window_service.h"
#include "core/views/view_contracts.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/bad_connection_popup_navigation.h"
#include "game/view_models/modules/hud/hud_view_model.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/loading/switch_scene_view_model.h"
#include "game/view_models/modules/notifications/game/notification_data.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/level_up_popup_navigation.h"
#include "game/view_models/modules/popups/level_up_popup_view_model.h"
#include "game/view_models/modules/popups/top_notification_popup_navigation.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen_text.h"
#include "plugins/helpdesk/ticket.h"
#include "support/engine/engine_fixture.h"
#include "support/view_models/notifications_fixture.h"
#include "support/views/test_layers.h"

namespace apps {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The player's model and the game's view-model services (notifications recorded, popups
// recorded) under a fixed-step engine host with the view layers, a resource manager, the real
// notification window service and the console views. A step is one engine frame of 0.25 s, then
// one pass of the game loop.
class ConsoleNotificationsTest : public game::test::NotificationsFixture {
 protected:
  static constexpr float kConsoleStep = 0.25f;

  void SetUp() override {
    NotificationsFixture::SetUp();
    SignInWorld([](game::UserGameData& data) {
      if (!data.GameSettingsData) {
        data.GameSettingsData = std::make_shared<game::UserGameSettingsData>();
      }
      data.GameSettingsData->InGameNotificationsEnabled = true;
    });
    platform::engine::HostOptions options;
    options.applicationVersion = "1.89";
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    host.emplace(std::move(options), clock);
    testLayers = core::test::MakeTestLayers(*host);
    _layersSlot.emplace(testLayers.root);
    _resourcesSlot.emplace(host->CreateObject("App")->AddComponent<core::ResourceManager>());
    windows = std::make_shared<core::NotificationWindowService>(
        std::make_shared<core::WindowsPathBuilder>("Prefabs/Popups/"));
    windows->Initialize();
    _windowsSlot.emplace(windows);
    if (showSingleForms) {
      switchForms = std::make_shared<core::SingleFormService>(
          std::make_shared<core::WindowsPathBuilder>("Prefabs/Forms/"));
      switchForms->Initialize();
      _switchFormsSlot.emplace(switchForms);
    }
    views.emplace(output, ConsoleViews::Settings{}, *host);
  }
  void TearDown() override {
    views.reset();
    host.reset();
    _windowsSlot.reset();
    _switchFormsSlot.reset();
    _resourcesSlot.reset();
    _layersSlot.reset();
    testLayers = {};
    platform::engine::MainThreadQueue::Shared().Drain();
    platform::engine::Resources::Clear();
    platform::engine::ComponentRegistry::Shared().Restore(std::move(_registry));
    platform::engine::Application::ResetForTesting();
    NotificationsFixture::TearDown();
  }

  void Step() {
    clock->now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<float>(kConsoleStep));
    host->RunFrame(kConsoleStep);
    Frame();
  }
  // Steps until `line` is printed, at most `steps` times; the frame time then, or none.
  std::optional<double> StepUntil(const std::string& line, int steps = 40) {
    for (int i = 0; i < steps; ++i) {
      if (Printed(line)) return views->FrameTime();
      Step();
    }
    if (Printed(line)) return views->FrameTime();
    return std::nullopt;
  }
  bool Printed(const std::string& line) const {
    for (const std::string& printed : output.Lines()) {
      if (printed == line) return true;
    }
    return false;
  }
  // The printed lines that start with one of `prefixes`, in order.
  std::vector<std::string> LinesOf(std::initializer_list<std::string> prefixes) const {
    std::vector<std::string> lines;
    for (const std::string& line : output.Lines()) {
      for (const std::string& prefix : prefixes) {
        if (line.starts_with(prefix)) lines.push_back(line);
      }
    }
    return lines;
  }

  // Opens the game's first scene as the loading road does: after its request, a single load.
  void OpenGameScene(const std::string& name) {
    views->LoadingRequestedScene();
    host->Scenes().RegisterScene(name, [](platform::engine::Scene&) {});
    host->Scenes().LoadSceneAsync(name, platform::engine::LoadSceneMode::Single);
    Step();
    Step();
  }
  // The HUD's view model; none without the HUD's view.
  game::HudViewModel* Hud() const {
    const auto object = host->FindObject("Hud");
    if (!object) return nullptr;
    const auto view = object->GetComponent<core::IView>();
    if (!view || !view->DataContext()) return nullptr;
    return dynamic_cast<game::HudViewModel*>(view->DataContext()->ViewModel());
  }
  void QueueInModel(std::vector<std::shared_ptr<const game::IGameNotification>> queued) {
    Edit([&queued](game::CompositeModel& model) {
      for (auto& notification : queued) model.User().Notifications()->Enqueue(notification);
    });
  }

  std::shared_ptr<platform::engine::test::DrivenFrameClock> clock =
      std::make_shared<platform::engine::test::DrivenFrameClock>();
  std::optional<platform::engine::Host> host;
  core::test::TestLayers testLayers;
  std::shared_ptr<core::NotificationWindowService> windows;
  // The single forms (the scene switch form's service) shown by the console rather than recorded,
  // when a fixture asks for them before SetUp.
  bool showSingleForms = false;
  std::shared_ptr<core::SingleFormService> switchForms;
  std::ostringstream text;
  ConsoleOutput output{text};
  std::optional<ConsoleViews> views;

 private:
  platform::engine::ComponentRegistry::Contents _registry =
      platform::engine::ComponentRegistry::Shared().Save();
  std::optional<Slot<core::ILayerService>> _layersSlot;
  std::optional<Slot<core::ResourceManager>> _resourcesSlot;
  std::optional<Slot<core::INotificationWindowService>> _windowsSlot;
  std::optional<Slot<core::ISingleFormService>> _switchFormsSlot;
};

TEST_F(ConsoleNotificationsTest, TimedPopupsCloseThroughTheWindowServiceOnceTheirTimeHasPassed) {
  localization->texts[std::string(game::LevelUpPopupViewModel::NewLevelKey)] = "Level {0}";
  struct Case {
    std::string name;
    std::string opened;
    double seconds;
    std::function<void(const std::function<void()>& onClose)> open;
  };
  const std::vector<Case> cases{
      {"LevelUpPopup", "", 1.5,
       [](const std::function<void()>& onClose) {
         auto navigation = std::make_shared<game::LevelUpPopupNavigation>();
         navigation->IfClose([onClose](game::LevelUpPopupNavigation&) { onClose(); });
         navigation->Open();
       }},
      {"TopNotificationPopup", "banner \"Crafted\"", 2.0,
       [](const std::function<void()>& onClose) {
         auto navigation = std::make_shared<game::TopNotificationPopupNavigation>();
         navigation->Messege = "Crafted";
         navigation->OnCloseCallBack = onClose;
         navigation->Open();
       }},
      {"BadConnectionPopup", "", 3.0,
       [](const std::function<void()>& onClose) {
         auto navigation = std::make_shared<game::BadConnectionPopupNavigation>();
         navigation->IfClose([onClose](game::BadConnectionPopupNavigation&) { onClose(); });
         navigation->Open();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int closes = 0;
    c.open([&closes] { ++closes; });
    std::optional<double> openedAt;
    for (int i = 0; i < 8 && !openedAt; ++i) {
      Step();
      for (const std::string& line : output.Lines()) {
        if ((!c.opened.empty() && line == c.opened) ||
            (c.opened.empty() && line.starts_with("window " + c.name + " opened"))) {
          openedAt = views->FrameTime();
        }
      }
    }
    ASSERT_TRUE(openedAt);
    EXPECT_EQ(windows->Chain().size(), 1u);
    const std::string closed = "window " + c.name + " closed";
    // Open until its time has passed, closed by the first frame at or past it.
    while (views->FrameTime() + kConsoleStep < *openedAt + c.seconds) {
      Step();
      EXPECT_FALSE(Printed(closed)) << "at " << views->FrameTime() - *openedAt << " s";
    }
    const std::optional<double> closedAt = StepUntil(closed, 3);
    ASSERT_TRUE(closedAt);
    EXPECT_GE(*closedAt - *openedAt, c.seconds);
    EXPECT_LE(*closedAt - *openedAt, c.seconds + kConsoleStep);
    EXPECT_THAT(windows->Chain(), IsEmpty());
    Step();
    EXPECT_EQ(closes, 1);
  }
  EXPECT_THAT(output.Lines(), Contains(StartsWith("window LevelUpPopup opened \"Level ")));
  // The level-up popup holds the in-game notifications while it is shown.
  EXPECT_THAT(notifications->Pauses(), ElementsAre("pause", "resume"));
}

TEST_F(ConsoleNotificationsTest, TheGamesSceneGetsTheHudWhoseToastsShowOneAtATimeHalfASecondApart) {
  OpenGameScene("user_sector");
  ASSERT_NE(Hud(), nullptr);
  ASSERT_TRUE(notifications->Callback()) << "the HUD's notifications take the deliveries";
  QueueInModel({std::make_shared<game::SimpleGameNotification>("first", false),
                std::make_shared<game::SimpleGameNotification>("second", false)});
  const std::optional<double> first = StepUntil("toast Common \"[first]\"");
  ASSERT_TRUE(first);
  const std::optional<double> second = StepUntil("toast Common \"[second]\"");
  ASSERT_TRUE(second);
  EXPECT_GE(*second - *first, 0.5);
  EXPECT_LE(*second - *first, 0.5 + 2 * kConsoleStep);

  // A value with its look and the object it is drawn over.
  auto damage = game::NotificationData::FromMessage("12");
  damage->Type = game::MessegeType::Damage;
  damage->Target = 345;
  int finished = 0;
  Hud()->Notifications->SipmleNotification->SetData(damage, [&finished] { ++finished; });
  ASSERT_TRUE(StepUntil("toast Damage \"12\" over 345"));
  StepUntil("never printed", 4);
  EXPECT_EQ(finished, 1);
}

TEST_F(ConsoleNotificationsTest, TheScreenDumpShowsTheOpenWindowAndTheHudsToastByTheirMembers) {
  auto navigation = std::make_shared<game::TopNotificationPopupNavigation>();
  navigation->Messege = "Crafted";
  navigation->Open();
  ASSERT_TRUE(StepUntil("banner \"Crafted\"", 8));
  EXPECT_THAT(platform::engine::ScreenText::Dump(*host),
              HasSubstr("  TopNotificationPopup (ConsoleTopNotificationPopup)\n"
                        "  member Message \"Crafted\"\n"));
  // The banner closes by itself; a window left open would outlive the fixture's layers.
  ASSERT_TRUE(StepUntil("window TopNotificationPopup closed"));

  OpenGameScene("user_sector");
  auto toast = game::NotificationData::FromMessage("12");
  toast->Type = game::MessegeType::Damage;
  toast->Target = 345;
  Hud()->Notifications->SipmleNotification->SetData(toast, [] {});
  ASSERT_TRUE(StepUntil("toast Damage \"12\" over 345"));
  // The HUD's own members come before its children's.
  const std::string dump = platform::engine::ScreenText::Dump(*host);
  EXPECT_THAT(dump, HasSubstr("canvas HUD order 0 camera none\n  Hud (ConsoleHud)\n"));
  EXPECT_THAT(dump, HasSubstr("\n  member Notifications.SipmleNotification.NotificationInfo Damage "
                              "\"12\" over 345\n"));
}

TEST_F(ConsoleNotificationsTest, BannersOpenTheirWindowOneAtATimeEachAfterTheLastClosed) {
  OpenGameScene("user_sector");
  QueueInModel({std::make_shared<game::SimpleGameNotification>("first-banner", true),
                std::make_shared<game::SimpleGameNotification>("second-banner", true)});
  const std::optional<double> first = StepUntil("banner \"[first-banner]\"");
  ASSERT_TRUE(first);
  EXPECT_EQ(windows->Chain().size(), 1u);
  const std::optional<double> second = StepUntil("banner \"[second-banner]\"");
  ASSERT_TRUE(second);
  EXPECT_GE(*second - *first, 2.0);
  StepUntil("never printed", 10);
  EXPECT_THAT(LinesOf({"banner ", "window TopNotificationPopup"}),
              ElementsAre("banner \"[first-banner]\"", "window TopNotificationPopup closed",
                          "banner \"[second-banner]\"", "window TopNotificationPopup closed"));
}

TEST_F(ConsoleNotificationsTest, TheHudStaysAcrossTheScenesOfAStartAndGoesWithItsLoadingForm) {
  OpenGameScene("user_sector");
  const std::shared_ptr<platform::engine::GameObject> object = host->FindObject("Hud");
  ASSERT_TRUE(object);
  game::HudViewModel* hud = Hud();
  ASSERT_NE(hud, nullptr);
  QueueInModel({std::make_shared<game::SimpleGameNotification>("shown", false),
                std::make_shared<game::SimpleGameNotification>("waiting", false)});
  ASSERT_TRUE(StepUntil("toast Common \"[shown]\"", 4));
  // To the map: the same HUD, its toasts go on.
  host->Scenes().LoadSceneAsync("MapScene", platform::engine::LoadSceneMode::Single);
  EXPECT_TRUE(StepUntil("toast Common \"[waiting]\""));
  EXPECT_EQ(Hud(), hud);

  // A restart's loading form: the HUD goes, the deliveries are held until the next start's
  // first scene makes a new one over its services.
  views->LoadingOpened();
  Step();
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_FALSE(notifications->Callback());
  OpenGameScene("user_sector_2");
  const std::shared_ptr<platform::engine::GameObject> next = host->FindObject("Hud");
  ASSERT_TRUE(next);
  EXPECT_NE(next, object);
  EXPECT_TRUE(notifications->Callback());
  QueueInModel({std::make_shared<game::SimpleGameNotification>("again", false)});
  EXPECT_TRUE(StepUntil("toast Common \"[again]\""));
}

// The badge of unread support replies comes with the HUD: its view model follows the login
// model's tickets, and the screen's dump shows it under the HUD.
TEST_F(ConsoleNotificationsTest, TheHudCarriesTheSupportBadgeThatFollowsTheUnreadReplies) {
  OpenGameScene("user_sector");
  EXPECT_THAT(platform::engine::ScreenText::Dump(*host),
              HasSubstr("    SupportIndication (ConsoleSupportIndication)\n"
                        "    member UnreadSupportMessagesCount 0\n"
                        "    member NeedToShow false\n"));
  Edit([](game::CompositeModel& model) {
    game::SupportWrapper::TicketList tickets;
    for (const char* id : {"1", "2"}) {
      auto ticket = std::make_shared<plugins::Ticket>();
      ticket->Id = id;
      ticket->Status = plugins::TicketStatus::Open;
      ticket->CommentCount = 1;
      tickets.push_back(ticket);
    }
    model.Support().SetTickets(tickets);
    model.Support().OnTicketUpdated.Enqueue("1");
  });
  Step();
  EXPECT_THAT(platform::engine::ScreenText::Dump(*host),
              HasSubstr("    SupportIndication (ConsoleSupportIndication)\n"
                        "    member UnreadSupportMessagesCount 2\n"
                        "    member NeedToShow true\n"));
}

// The scripted player reaches the HUD as the window "Hud": its members read by path from the first
// game scene on, none before it nor once its loading form took it.
TEST_F(ConsoleNotificationsTest, TheScriptedPlayerReachesTheHudAsAWindowOfItsOwnName) {
  const ShownMember before = ReadMember(kHudWindow, "MapHudViewModel.IsMoving");
  EXPECT_EQ(before.value, std::nullopt);
  EXPECT_TRUE(before.later);
  EXPECT_THAT(before.problem, HasSubstr("the window Hud is not open"));

  OpenGameScene("user_sector");
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(WindowViewModel(kHudWindow), Hud());
  EXPECT_EQ(ReadMember(kHudWindow, "MapHudViewModel.IsMoving").value, "false");
  const ShownMember missing = ReadMember(kHudWindow, "MapHudViewModel.NoSuchMember");
  EXPECT_FALSE(missing.later);
  EXPECT_THAT(missing.problem, HasSubstr("Hud has no MapHudViewModel.NoSuchMember"));

  views->LoadingOpened();
  Step();
  EXPECT_EQ(WindowViewModel(kHudWindow), nullptr);
}

// The location's ground: each object of the sector in the map of its kind, its view model
// enabled as its view enables it and reached by kind and id; the entries go with the scene, and
// the world map gets no ground.
TEST_F(ConsoleNotificationsTest, ALocationsObjectsAreEnabledByKindAndGoWithItsScene) {
  EXPECT_EQ(WindowViewModel(kGroundWindow), nullptr);
  OpenGameScene("user_sector");
  core::IViewModel* ground = WindowViewModel(kGroundWindow);
  ASSERT_NE(ground, nullptr);
  // The entries of every map, by map name, once the maps' views followed them (a frame after the
  // refresh that filled the maps).
  std::vector<std::pair<std::string, std::weak_ptr<core::IRootViewModel>>> entries;
  std::optional<std::pair<std::string, int32_t>> first;
  const auto allEnabled = [&entries] {
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
      const auto live = entry.second.lock();
      return live && live->Enabled();
    });
  };
  for (int i = 0; i < 8 && !allEnabled(); ++i) {
    Step();
    entries.clear();
    first.reset();
    for (const char* name : kConsoleGroundMaps) {
      core::IViewModelMember* member = nullptr;
      ASSERT_TRUE(ground->TryGetMember(name, member)) << name;
      auto* map = dynamic_cast<core::IMap<int32_t>*>(member);
      ASSERT_NE(map, nullptr) << name;
      map->Enumerate([&](const int32_t& id, const std::shared_ptr<core::IRootViewModel>& entry) {
        entries.emplace_back(name, entry);
        if (!first && std::string(name) == "Chests") first.emplace(name, id);
      });
    }
  }
  EXPECT_TRUE(allEnabled());
  ASSERT_TRUE(first) << "the sector's chests";

  const SceneObjectTarget chest = FindSceneObject(first->first, first->second);
  EXPECT_TRUE(chest.problem.empty()) << chest.problem;
  EXPECT_NE(chest.viewModel, nullptr);
  const WindowTarget snapshot =
      FindInWindow(kGroundWindow, SceneObjectPath(first->first, first->second, "SceneObject"));
  EXPECT_TRUE(snapshot.problem.empty()) << snapshot.problem;
  EXPECT_NE(snapshot.member, nullptr);
  // An id the map lacks may come later.
  const SceneObjectTarget absent = FindSceneObject("Chests", -7);
  EXPECT_EQ(absent.viewModel, nullptr);
  EXPECT_TRUE(absent.later);
  EXPECT_THAT(absent.problem, HasSubstr("Ground has no Chests[-7]"));

  // The weather view and the adviser's bubble come with the ground, their view models enabled.
  for (const char* name : {"Weather", "AdviserBubble"}) {
    SCOPED_TRACE(name);
    const auto object = host->FindObject(name);
    ASSERT_TRUE(object);
    const auto view = object->GetComponent<core::IView>();
    ASSERT_TRUE(view && view->DataContext() && view->DataContext()->ViewModel());
    EXPECT_TRUE(view->DataContext()->ViewModel()->Enabled());
  }

  // On the world map the location's ground is gone with its entries.
  host->Scenes().LoadSceneAsync("MapScene", platform::engine::LoadSceneMode::Single);
  Step();
  Step();
  EXPECT_EQ(WindowViewModel(kGroundWindow), nullptr);
  for (const auto& [map, entry] : entries) EXPECT_TRUE(entry.expired()) << map;
}

// The scene switch form asks for the player's current scene a frame after it opened, as its view
// does once faded in, and goes once that scene has opened and its least time has passed.
class ConsoleSwitchFormTest : public ConsoleNotificationsTest {
 protected:
  ConsoleSwitchFormTest() { showSingleForms = true; }
};

TEST_F(ConsoleSwitchFormTest, TheFormOpensThePlayersSceneAndGoesOnceItOpenedAndItsTimePassed) {
  OpenGameScene("user_sector");
  std::string fileId;
  {
    auto guard = static_cast<core::IGuardService<game::IGameplayModelReadonly>&>(*models).Read();
    fileId = guard.Model()->User().Scenes()->Current()->FileId();
  }
  auto navigation = std::make_shared<game::SwitchScenePopupNavigation>();
  navigation->Open();
  Step();
  Step();
  EXPECT_TRUE(Printed("window SwitchSceneForm opened"));
  ASSERT_FALSE(bundles->Loadings().empty()) << "the switch asked for no scene";
  EXPECT_EQ(bundles->Calls().back(), "Load " + fileId + " High");
  bundles->Loadings().back()->Succeed();
  Step();
  ASSERT_EQ(scenes->Openings().size(), 1u);
  EXPECT_EQ(scenes->Openings().back().request->Name(), fileId);
  scenes->Openings().back().request->Opened(1);
  Step();
  EXPECT_FALSE(navigation->IsClosed()) << "closed before its least time";

  AdvanceTimers(game::SwitchSceneViewModel::TimeoutSeconds);
  Step();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_TRUE(Printed("window SwitchSceneForm closed"));
}

}  // namespace
}  // namespace apps
