// The help-desk form through the window services of the assembled client, with the local help
// desk on loopback: the about tab's support button opens it, a ticket written in its new-ticket
// part reaches the desk, and the agent's reply shows unread when the form opens again and is read
// when its row is tapped; the error popup's Support button opens it; the reply arriving as a push
// queues the banner and refreshes the open form; and a desk answer to a request of the start
// before a restart changes nothing of the new start. The tests drive frames until the state they
// ask for holds (bounded), never asserting a frame's passing state.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/helpdesk_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/command.h"
#include "core/views/member_printer.h"
#include "core/views/services/layers_root.h"
#include "core/views/window.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/support/commands/support_commands.h"
#include "game/models/gameplay/modules/support/support_answer_notification.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/login_model.h"
#include "game/view_models/common/errors/support_form_service.h"
#include "game/view_models/modules/popups/error_popup_view_model.h"
#include "game/view_models/modules/settings_form/about_tab_view_model.h"
#include "game/view_models/modules/support/support_view_model.h"
#include "game/views/modules/support/support_form.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "plugins/helpdesk/ticket_data.h"
#include "support/loopback_help_desk_server.h"
#include "support/scripted_push_notification_manager.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr auto kPastTheDeskReplyDelay = std::chrono::milliseconds(4000);
constexpr int32_t kNewTicketState = 0;
constexpr int32_t kOpenTicketState = 2;

// The error popup as a window of the test: the assembly has no view of its own for it.
class SupportE2eErrorPopup final : public core::Window<ErrorPopupViewModel> {
 public:
  ENGINE_COMPONENT(SupportE2eErrorPopup, Component);
};

// Made before the assembly, so its push manager can be handed to it.
struct SupportE2ePushManager {
  std::shared_ptr<test_support::ScriptedPushNotificationManager> pushManager =
      std::make_shared<test_support::ScriptedPushNotificationManager>();
};

SignedInAssembly::Options SupportWindowsOptions(
    const std::shared_ptr<test_support::ScriptedPushNotificationManager>& push) {
  SignedInAssembly::Options options;
  options.helpDesk = true;
  options.push = push;
  options.pushToken = "device-1";
  return options;
}

class SupportWindowsE2eTest : protected SupportE2ePushManager, public SignedInWindowsFixture {
 protected:
  SupportWindowsE2eTest() : SignedInWindowsFixture(SupportWindowsOptions(pushManager)) {}

  void TearDown() override {
    if (auto notifications = core::App::Get<IGameNotificationService>();
        notifications && _listening)
      notifications->UnregisterCallback();
  }

  // Reads the login model on the main thread, between frames while another thread holds it.
  template <class T, class F>
  T ReadLogin(F read) {
    std::optional<T> value;
    run.RunFramesUntil([&] {
      auto models = core::App::Get<core::IGuardService<ILoginModelReadonly>>();
      if (!models) return false;
      auto guard = models->TryRead();
      if (!guard.Acquired()) return false;
      value = read(*guard.Model());
      return true;
    });
    EXPECT_TRUE(value) << "the login model stayed busy";
    return value.value_or(T{});
  }
  int32_t Unread() {
    return ReadLogin<int32_t>(
        [](const ILoginModelReadonly& login) { return login.Support().UnreadCount(); });
  }
  local_server::HelpDeskWorld Desk() {
    return run.auth.World().Read([](const local_server::World& w) { return w.HelpDesk; });
  }
  bool Blocked() {
    const auto blocker = run.assembly->Host().FindObject("BlockUIWindow");
    return blocker && blocker->ActiveSelf();
  }

  // The support form once it is shown by whatever opened it, below its layer's root of the same
  // name; null when it was not within the bound.
  SupportViewModel* ShownForm() {
    SupportViewModel* form = nullptr;
    run.RunFramesUntil([&] {
      const auto layer = run.assembly->Host().FindObject("SupportForm");
      _formWindow = layer ? layer->GetComponentInChildren<SupportForm>() : nullptr;
      if (!_formWindow || !_formWindow->DataContext()) return false;
      form = dynamic_cast<SupportViewModel*>(_formWindow->DataContext()->ViewModel());
      return form != nullptr;
    });
    return form;
  }
  void CloseForm(SupportViewModel& form) {
    ASSERT_TRUE(_formWindow);
    CloseThrough(form, _formWindow->Owner());
  }

  // The view's press of a command without a parameter, dispatched with the next frames.
  static bool Press(core::IViewModel& viewModel, const std::string& name) {
    core::IViewModelMember* member = nullptr;
    if (!viewModel.TryGetMember(name, member)) return false;
    auto* command = dynamic_cast<core::Command<>*>(member);
    if (!command) return false;
    command->GetViewCommand()->Push(core::NoArg{});
    return true;
  }

  // The dialogue shows a comment of the desk's agent.
  static bool ShowsAgentReply(const SupportViewModel& form) {
    const auto& messages = form.SelectedItemFull->Messages;
    return std::any_of(messages.begin(), messages.end(),
                       [](const auto& message) { return message->IsAdminMessage.Value(); });
  }
  static const SupportTicketListItem* Row(const SupportViewModel& form, const std::string& id) {
    for (const auto& item : form.Items) {
      if (item->TicketId() == id) return item.get();
    }
    return nullptr;
  }

  // The banners queued for the HUD from now on.
  void ListenForBanners() {
    auto notifications = core::App::Get<IGameNotificationService>();
    ASSERT_TRUE(notifications);
    notifications->RegisterEnqueueCallback(
        [this](const std::shared_ptr<const IGameNotification>& notification) {
          banners.push_back(notification);
        });
    _listening = true;
  }
  int32_t SupportAnswerBanners() const {
    return static_cast<int32_t>(
        std::count_if(banners.begin(), banners.end(), [](const auto& notification) {
          return dynamic_cast<const SupportAnswerNotification*>(notification.get()) != nullptr;
        }));
  }

  std::vector<std::shared_ptr<const IGameNotification>> banners;

 private:
  std::shared_ptr<SupportForm> _formWindow;
  bool _listening = false;
};

TEST_F(SupportWindowsE2eTest, TheAboutTabOpensTheFormWhoseTicketIsAnsweredAndReadOnTheNextOpening) {
  auto about = std::make_shared<AboutTabViewModel>();
  about->Enable();
  about->OnSupportClick();
  SupportViewModel* form = ShownForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Navigation()->IsOpened());
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Blocked(); })) << "the UI stayed blocked";
  EXPECT_FALSE(form->HaveTickets.Value());

  // The new-ticket part offers the desk form's three types, its default selected; another is
  // chosen, and the ticket goes out with it.
  form->CreateTicket();
  FeedbackNewItem& fresh = *form->NewTicket;
  ASSERT_TRUE(run.RunFramesUntil([&] { return fresh.TicketTypeButtons.Count() == 3; }));
  std::vector<int64_t> selected;
  for (const auto& button : fresh.TicketTypeButtons) {
    if (button->Selected()) selected.push_back(button->TicketId());
  }
  EXPECT_EQ(selected, std::vector<int64_t>{3002});
  for (const auto& button : fresh.TicketTypeButtons) {
    if (button->TicketId() == 3003) button->OnSelect();
  }
  // Typed in the view: the form checks its fields at each change.
  fresh.FeedbackSubject.GetViewProperty()->Push(std::string("Lost items"));
  fresh.FeedbackText.GetViewProperty()->Push(std::string("My axe is gone"));
  EXPECT_TRUE(run.RunFramesUntil([&] { return fresh.IsFeedbackValid.Value(); }));
  fresh.OnSend();
  ASSERT_TRUE(run.RunFramesUntil([&] { return Desk().Tickets.size() == 1; }));
  local_server::HelpDeskTicket written = Desk().Tickets.front();
  const std::string id = std::to_string(written.Id);
  EXPECT_EQ(written.Subject, "Lost items");
  EXPECT_EQ(written.CustomFields["2001"], "other_question");
  EXPECT_FALSE(written.Tags.empty());
  EXPECT_FALSE(written.Metadata.empty());
  // The form lists the ticket, selected, with its dialogue.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return form->Items.Count() == 1 && form->SelectedTicketId() == id &&
           form->SelectedItemFull->Messages.Count() >= 1;
  })) << "the form never listed the ticket";
  EXPECT_EQ(Unread(), 0);
  CloseForm(*form);

  // The agent answers after the delay: the preparation lists the reply as unread before the
  // form's first display.
  run.Advance(kPastTheDeskReplyDelay);
  ASSERT_EQ(run.Run(std::make_shared<PrepareSupportCmd>()).ok, 1);
  EXPECT_GE(Unread(), 1);

  about->OnSupportClick();
  form = ShownForm();
  ASSERT_NE(form, nullptr);
  // The row shows the reply unread; tapped, the dialogue shows the agent's comment and the row
  // is read, nothing unread.
  SupportTicketListItem* row = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    row = const_cast<SupportTicketListItem*>(Row(*form, id));
    return row && row->StateIndex.Value() == kNewTicketState;
  })) << "the reply never showed unread";
  row->OnClick();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return ShowsAgentReply(*form) && row->StateIndex.Value() == kOpenTicketState && Unread() == 0;
  })) << "unread: "
      << Unread();
  EXPECT_EQ(form->SelectedTicketId(), id);
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Blocked(); })) << "the UI stayed blocked";

  // An answer of the player's goes to the desk and clears the input.
  SupportTicketDialog& dialog = *form->SelectedItemFull;
  const size_t comments = Desk().Tickets.front().Comments.size();
  dialog.InputMessage.Set(std::string("Found it, thanks"));
  dialog.SendMessage();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return Desk().Tickets.front().Comments.size() == comments + 1 &&
           dialog.InputMessage.Value().value_or("x").empty() && dialog.CanSendMessage.Value();
  })) << "the answer never reached the desk";
  EXPECT_EQ(Desk().Tickets.front().Comments.back().Body, "Found it, thanks");
  // The player's own comment leaves the ticket read, once the listing after it has come back.
  EXPECT_TRUE(run.RunFramesUntil([&] { return Unread() == 0; })) << "unread: " << Unread();
  CloseForm(*form);
  about->Disable();
}

TEST_F(SupportWindowsE2eTest, TheErrorPopupsSupportButtonOpensTheFormAfterThePreparation) {
  platform::engine::ComponentRegistry::Shared().Register<SupportE2eErrorPopup>();
  platform::engine::Resources::AddTemplateBuilder("Prefabs/Popups/ErrorPopup", [] {
    auto root = platform::engine::GameObject::Create("ErrorPopup");
    root->SetActive(false);
    root->AddComponent<platform::engine::Canvas>();
    root->AddComponent<core::CanvasLayerSetup>();
    root->AddComponent<SupportE2eErrorPopup>();
    root->AddComponent<core::MemberPrinter>();
    return root;
  });
  const auto prepared = [&] { return run.auth.Server().Requests().size(); };

  auto errors = core::App::Get<core::ILogicCmdErrorService>();
  ASSERT_TRUE(errors);
  errors->Handle(core::ErrorSource::Game("Gameplay.Test"),
                 std::make_exception_ptr(std::runtime_error("a failure nobody expected")),
                 core::ErrorHandlePolicy());
  const auto popup = Shown("ErrorPopup");
  ASSERT_TRUE(popup);
  ErrorPopupViewModel* error = ViewModelOf<SupportE2eErrorPopup, ErrorPopupViewModel>(*popup);
  ASSERT_NE(error, nullptr);
  const std::string support =
      core::App::Get<core::ILocalization>()->Localize("l10n:internal/support#button");
  const std::pair<core::StringProperty*, const char*> kSlots[] = {
      {&error->FirstButtonText, "OnFirstButtonClick"},
      {&error->SecondButtonText, "OnSecondButtonClick"},
      {&error->ThirdButtonText, "OnThirdButtonClick"}};
  const char* pressed = nullptr;
  for (const auto& [text, command] : kSlots) {
    if (text->Value().value_or("") == support) pressed = command;
  }
  ASSERT_NE(pressed, nullptr) << Dump(*popup);

  const size_t before = prepared();
  ASSERT_TRUE(Press(*error, pressed));
  SupportViewModel* form = ShownForm();
  ASSERT_NE(form, nullptr);
  // The help desk was asked before the form opened, and the form knows it restarts nothing.
  EXPECT_GT(prepared(), before);
  EXPECT_FALSE(form->Navigation()->NeedRestart);
  EXPECT_TRUE(run.RunFramesUntil([&] { return !popup->ActiveSelf(); })) << "the popup stayed";
  CloseForm(*form);
}

TEST_F(SupportWindowsE2eTest, TheBillingRoadOpensTheFormWithoutThePreparationMarkedToRestart) {
  auto forms = core::App::Get<ISupportFormService>();
  ASSERT_TRUE(forms);
  forms->Open(/*restartRequired=*/true, /*withSupportAuthorization=*/false);
  SupportViewModel* form = ShownForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Navigation()->NeedRestart);
  EXPECT_FALSE(form->IsSelect.Value());
}

TEST_F(SupportWindowsE2eTest, TheRepliesPushQueuesTheBannerAndRefreshesTheOpenForm) {
  pushManager->DeliverToken("device-1");
  ASSERT_TRUE(run.RunFramesUntil([&] {
    const auto desk = Desk();
    return std::any_of(desk.Identities.begin(), desk.Identities.end(), [](const auto& identity) {
      return std::any_of(identity.PushDevices.begin(), identity.PushDevices.end(),
                         [](const auto& device) { return device.Identifier == "device-1"; });
    });
  })) << "the help desk never registered the device";
  ListenForBanners();

  plugins::TicketData data;
  data.Subject = "Lost items";
  data.Description = "My axe is gone";
  data.TicketFormId = 1001;
  data.CustomFields.TryAdd(2001, "payments");
  auto created = std::make_shared<CreateTicketCmd>(data);
  ASSERT_EQ(run.Run(created).ok, 1);
  const std::string id = created->Output();

  core::App::Get<ISupportFormService>()->Open(false, true);
  SupportViewModel* form = ShownForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil([&] { return form->SelectedTicketId() == id; }));
  EXPECT_FALSE(ShowsAgentReply(*form));

  run.Advance(kPastTheDeskReplyDelay);
  // The agent answers by now (a request's sweep may have made the reply already), and the push
  // comes with it.
  run.helpDesk->Sweep();
  ASSERT_EQ(Desk().Tickets.front().Comments.size(), 2u);
  // The push's handling asks the desk over loopback: a bounded wait on that I/O.
  EXPECT_TRUE(run.RunFramesUntil([&] { return ShowsAgentReply(*form); }))
      << "the open form never showed the reply";
  EXPECT_TRUE(run.RunFramesUntil([&] { return SupportAnswerBanners() == 1; }))
      << "banners: " << banners.size();
  // The reply counts as unread on its row, though its ticket is on display.
  EXPECT_TRUE(run.RunFramesUntil([&] {
    const SupportTicketListItem* row = Row(*form, id);
    return row && row->StateIndex.Value() == kNewTicketState;
  }));
  EXPECT_GE(Unread(), 1);  // once for each listing of the ticket
  CloseForm(*form);
  EXPECT_EQ(SupportAnswerBanners(), 1);
}

TEST_F(SupportWindowsE2eTest, ADeskAnswerToTheLastStartChangesNothingOfTheNewStart) {
  auto created = std::make_shared<CreateTicketCmd>([] {
    plugins::TicketData data;
    data.Subject = "Lost items";
    data.Description = "My axe is gone";
    data.TicketFormId = 1001;
    data.CustomFields.TryAdd(2001, "payments");
    return data;
  }());
  ASSERT_EQ(run.Run(created).ok, 1);
  run.Advance(kPastTheDeskReplyDelay);
  run.helpDesk->Sweep();  // a request's own sweep may have made the reply already
  ASSERT_EQ(Desk().Tickets.front().Comments.size(), 2u);

  // The listing asked now is held by the desk until the client has started again.
  const size_t before = run.auth.Server().Requests().size();
  test_support::Behaviour held;
  held.stall = true;
  run.auth.Server().Script(held);
  auto stale = std::make_shared<UpdateTicketsCmd>();
  auto finished = std::make_shared<int>(0);
  stale->IfFinished([finished] { ++*finished; });
  stale->Execute();
  ASSERT_TRUE(run.auth.Server().WaitForHeld(1));
  {
    const auto requests = run.auth.Server().Requests();
    ASSERT_GT(requests.size(), before);
    ASSERT_NE(requests[before].path.find("/helpdesk/"), std::string::npos) << requests[before].path;
  }
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  ASSERT_EQ(run.Run(std::make_shared<PrepareSupportCmd>()).ok, 1);
  const int32_t unread = Unread();
  const int32_t listed = ReadLogin<int32_t>([](const ILoginModelReadonly& login) {
    const auto tickets = login.Support().GetUserTickets();
    return tickets ? static_cast<int32_t>(tickets->size()) : -1;
  });
  EXPECT_GE(unread, 1);

  // The held answer reaches the new start's receiver (a bounded wait on the loopback I/O), and
  // a few frames pass over it: the new start's listing stands as it was, and the command of the
  // old start is not called.
  const int32_t answers = run.HelpDeskAnswers();
  run.auth.Server().Release();
  int frames = 0;
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.HelpDeskAnswers() > answers && ++frames > 3; }))
      << "the held answer never came";
  EXPECT_EQ(Unread(), unread);
  EXPECT_EQ(ReadLogin<int32_t>([](const ILoginModelReadonly& login) {
              const auto tickets = login.Support().GetUserTickets();
              return tickets ? static_cast<int32_t>(tickets->size()) : -1;
            }),
            listed);
  EXPECT_EQ(*finished, 0);
  EXPECT_EQ(run.Run(std::make_shared<UpdateTicketsCmd>()).ok, 1);
}

}  // namespace
}  // namespace game::test
