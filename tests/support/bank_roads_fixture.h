#pragma once

// The bank's roads end to end: the signed-in windows fixture with the bank's methods answered by
// the stand-in's rules, the refusals the command error service handles counted, and the popups
// the client holds read and closed by their window names. `RefusedOnceThenDone` presses a
// screen's button against a scripted fault first (the screen then shows what it showed, the
// client's model and the stand-in's kept player are as they were, one error popup opened) and
// then for real.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "game/view_models/common/error_popup_navigation.h"
#include "game/view_models/modules/notifications/game/notifications_view_model.h"
#include "game/view_models/modules/notifications/game_reports/reports_view_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "support/app_assembly.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {

inline constexpr int32_t kBankRoadsFaultCode = 8;
inline constexpr const char* kBankRoadsFaultText = "Refused for the test.";

class BankRoadsFixture : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method :
         {"LogOpenBank", "MoveBankItemToInventory", "RewardChest.Open", "OpenPurchasedOffer",
          "Bank.TakeProgressivePrize", "Offers.BuyResourceOffer", "Reports.Remove"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    // The windows of the error popup and the top banner, which the console client's views
    // serve: shown and hidden.
    for (const char* name : {"ErrorPopup", "TopNotificationPopup"}) {
      platform::engine::Resources::AddTemplateBuilder(
          std::string("Prefabs/Popups/") + name, [name] {
            auto root = platform::engine::GameObject::Create(name);
            root->SetActive(false);
            root->AddComponent<AssemblyStartWindow>();
            return root;
          });
    }
    auto errors = core::App::Get<core::ILogicCmdErrorService>();
    ASSERT_TRUE(errors);
    // The HUD's members that show what the model queues and reports.
    notifications->Enable();
    reports->Enable();
    _reports = errors->OnHandle.SubscribeScoped(
        [this](const core::ErrorSource&, const std::exception_ptr&) { ++reported; });
  }

  // The names of the popups the client holds, from the top one down.
  static std::vector<std::string> Popups() {
    std::vector<std::string> names;
    if (auto popups = core::App::Get<core::IPopupService>()) {
      for (const auto& request : popups->Chain()) names.push_back(request->Name());
    }
    return names;
  }

  // The open error popups.
  static std::vector<std::shared_ptr<ErrorPopupNavigation>> ErrorPopups() {
    std::vector<std::shared_ptr<ErrorPopupNavigation>> found;
    if (auto popups = core::App::Get<core::IPopupService>()) {
      for (const auto& request : popups->Chain()) {
        auto error = std::dynamic_pointer_cast<ErrorPopupNavigation>(request->Navigation());
        if (error && !error->IsClosed()) found.push_back(error);
      }
    }
    return found;
  }

  // Whether the popup of that window name shows, the clock moved a second at a time for the
  // notification queue's turns; false when it did not within ten seconds.
  bool PopupShows(const std::string& name) {
    const auto shown = [&] {
      for (const std::string& held : Popups()) {
        const auto object = run.assembly->Host().FindObject(name);
        if (held == name && object && object->ActiveSelf()) return true;
      }
      return false;
    };
    for (int32_t step = 0; step < 10; ++step) {
      if (run.RunFramesUntil(shown, std::chrono::milliseconds(500))) return true;
      run.Advance(std::chrono::seconds(1));
    }
    return shown();
  }

  // Waits for the popup of that window name and closes it through its navigation; false when
  // none opened within the bound.
  bool ClosePopup(const std::string& name) {
    std::shared_ptr<core::INavigation> navigation;
    run.RunFramesUntil([&] {
      if (auto popups = core::App::Get<core::IPopupService>()) {
        for (const auto& request : popups->Chain()) {
          if (request->Name() == name && request->Navigation()) navigation = request->Navigation();
        }
      }
      return navigation != nullptr;
    });
    if (!navigation) return false;
    navigation->Close();
    return run.RunFramesUntil([&] {
      for (const std::string& held : Popups()) {
        if (held == name) return false;
      }
      return true;
    });
  }

  // Whether the client's `sections`, its hero and (with `withScene`) its scene are the stand-in's
  // kept ones.
  void ExpectAgreement(const std::string& after, const std::set<std::string>& skipped = {}) {
    SCOPED_TRACE(after);
    for (const std::string& section : sections) {
      EXPECT_EQ(run.SectionDifference(section, skipped), "") << section;
    }
    // The stand-in keeps no time of the battle parameters' last change.
    EXPECT_EQ(run.SectionDifference("ac", {"ac.b.lp"}), "");
    if (withScene) {
      EXPECT_EQ(run.SceneDifference(), "");
    }
  }

  // `press` refused once by `method`'s scripted fault: the screen (as `shown` reads it), the
  // client's model and the stand-in's kept player stay as they were and one error popup opens,
  // which the player closes. Pressed again once `ready`, it is done: `shown` changes, nothing
  // more is reported and, after `settle`, both sides agree but on `comeWithTheServersData`.
  void RefusedOnceThenDone(const std::string& method, const std::function<std::string()>& shown,
                           const std::function<bool()>& ready, const std::function<void()>& press,
                           const std::set<std::string>& comeWithTheServersData = {},
                           const std::function<void()>& settle = nullptr) {
    SCOPED_TRACE(method);
    ASSERT_TRUE(run.RunFramesUntil(ready)) << "the button is not ready";
    // The storage's visit mark travels with the next request.
    ExpectAgreement("before", {"bs.v"});
    const std::string before = shown();
    const int32_t hash = run.ClientHash();
    const size_t sent = run.game.Requests(method).size();
    const size_t failed = run.logs.CountStartingWith(method + ": ERROR");
    const size_t done = run.logs.CountStartingWith(method + ": OK");
    const int32_t reportedBefore = reported;
    const std::string shownError = "Event logged: ErrorPopupOpen, ([Unknown|" + method + "]";
    const size_t errorsShown = run.logs.CountStartingWith(shownError);
    ASSERT_TRUE(ErrorPopups().empty());

    run.game.ScriptFault(method, kBankRoadsFaultCode, kBankRoadsFaultText);
    press();
    ASSERT_TRUE(run.RunFramesUntil(
        [&] { return run.logs.CountStartingWith(method + ": ERROR") == failed + 1; }));
    ASSERT_TRUE(run.RunFramesUntil([&] { return !ErrorPopups().empty(); })) << "no error shown";
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_EQ(run.logs.CountStartingWith(shownError), errorsShown + 1);
    EXPECT_EQ(run.game.Requests(method).size(), sent + 1);
    EXPECT_TRUE(run.RunFramesUntil([&] { return shown() == before; }))
        << shown() << ", before " << before;
    EXPECT_EQ(run.ClientHash(), hash) << "the refusal is undone";
    ExpectAgreement("refused", {"bs.v"});
    const auto errors = ErrorPopups();
    ASSERT_EQ(errors.size(), 1U);
    errors.front()->Close();
    ASSERT_TRUE(run.RunFramesUntil([&] { return ErrorPopups().empty(); }));

    // Once the refused command has finished, the next press is taken.
    bool pressed = false;
    ASSERT_TRUE(run.RunFramesUntil([&] {
      if (!pressed && ready()) {
        pressed = true;
        press();
      }
      return run.game.Requests(method).size() == sent + 2;
    }));
    ASSERT_TRUE(run.RunFramesUntil(
        [&] { return run.logs.CountStartingWith(method + ": OK") == done + 1; }));
    EXPECT_TRUE(run.RunFramesUntil([&] { return shown() != before; })) << "done: " << shown();
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_EQ(run.logs.CountStartingWith(shownError), errorsShown + 1);
    EXPECT_TRUE(ErrorPopups().empty());
    if (settle) settle();
    ExpectAgreement("done", comeWithTheServersData);
  }

  void TearDown() override {
    reports->Disable();
    notifications->Disable();
    SignedInWindowsFixture::TearDown();
  }

  // The bank, the offers and the inventory, by their wire keys.
  std::vector<std::string> sections = {"bs", "od", "in"};
  bool withScene = false;
  std::shared_ptr<NotificationsViewModel> notifications =
      std::make_shared<NotificationsViewModel>();
  std::shared_ptr<ReportsViewModel> reports = std::make_shared<ReportsViewModel>();
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
};

}  // namespace game::test
