#pragma once

// The help-desk form "SupportForm": the player's tickets (closed first, then unread, then the
// newest) beside either the dialogue of the selected ticket or the new-ticket form. It reads the
// login model, so it works from any state of the game, loading included. Selecting a ticket
// stores all its comments as seen. Closing it restarts the application when its navigation asks
// for that. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_refreshable_view_model.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/login/login_model.h"
#include "game/view_models/modules/support/feedback_new_item.h"
#include "game/view_models/modules/support/navigation/support_form_navigation.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/ticket_data.h"

namespace game {

// "{date} {time}": the moment taken as UTC, in the device's zone, in the culture's short patterns.
std::string SupportLocalDateTime(const base::DateTime& utc, const base::CultureInfo& culture);

class ISelectableTicket {
 public:
  virtual ~ISelectableTicket() = default;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
  virtual std::string TicketId() const = 0;
};

struct SupportTicketListItemData {
  std::shared_ptr<plugins::Ticket> Ticket;
  bool IsTicketRead = false;
  std::function<void(const std::string& ticketId)> OnClick;
  bool Select = false;
};

// One ticket of the list: its subject, its state, and its last comment's time and text.
class SupportTicketListItem final : public core::RootRefreshableViewModel<ILoginModelReadonly>,
                                    public core::ISettableViewModel<SupportTicketListItemData>,
                                    public ISelectableTicket {
 public:
  using SettableData = SupportTicketListItemData;
  enum class TicketState : int32_t { New = 0, Closed = 1, Open = 2 };

  core::StringProperty Title;
  core::StringProperty DateTime;
  core::StringProperty Message;
  core::IntProperty StateIndex;
  core::BoolProperty IsSelected;
  core::BoolProperty IsRead;

  VIEW_MODEL(SupportTicketListItem, core::RootRefreshableViewModel<ILoginModelReadonly>,
             VM_FIELD(Title), VM_FIELD(DateTime), VM_FIELD(Message), VM_FIELD(StateIndex),
             VM_FIELD(IsSelected), VM_FIELD(IsRead), VM_COMMAND(OnClick))

  void Set(const SettableData& data) override;
  // Read and selected, then the click callback with the ticket's id.
  void OnClick();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  std::string TicketId() const override { return _ticket ? _ticket->Id : std::string(); }

 protected:
  void Subscribe(core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
                 core::GuardRef<ILoginModelReadonly> guard) override;
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;

 private:
  void FetchLastComment();

  std::shared_ptr<plugins::Ticket> _ticket;
  std::function<void(const std::string&)> _onClickAction;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ISupportService> _support = core::PullRequired<ISupportService>();
};

// One comment of the dialogue.
class SupportDialogMessage final : public core::RootSimpleViewModel,
                                   public core::ISettableViewModel<plugins::TicketPost> {
 public:
  core::StringProperty MessageBoby;
  core::StringProperty DateTime;
  core::BoolProperty IsAdminMessage;

  VIEW_MODEL(SupportDialogMessage, core::RootSimpleViewModel, VM_FIELD(MessageBoby),
             VM_FIELD(DateTime), VM_FIELD(IsAdminMessage))

  void Set(const plugins::TicketPost& post) override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

// The selected ticket's comments, newest first as the help desk lists them reversed, and the
// answer being typed.
class SupportTicketDialog final : public core::RootRefreshableViewModel<ILoginModelReadonly>,
                                  public core::ISettableViewModel<std::string> {
 public:
  core::Collection<SupportDialogMessage> Messages;
  core::StringProperty InputMessage;
  core::BoolProperty CanSendMessage;
  core::IntProperty TicketState;

  VIEW_MODEL(SupportTicketDialog, core::RootRefreshableViewModel<ILoginModelReadonly>,
             VM_FIELD(Messages), VM_FIELD(InputMessage), VM_FIELD(CanSendMessage),
             VM_FIELD(TicketState), VM_COMMAND(SendMessage))

  void Set(const std::string& ticketId) override;
  // The typed text, untrimmed, as a comment of the ticket; nothing while sending is not
  // possible or no ticket is set.
  void SendMessage();

 protected:
  void Subscribe(core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
                 core::GuardRef<ILoginModelReadonly> guard) override;
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  void FetchComments();

  std::optional<std::string> _ticketId;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _gamePlayModel =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<ISupportService> _support = core::PullRequired<ISupportService>();
};

class SupportViewModel final
    : public core::WindowRefreshableViewModel<SupportFormNavigation, ILoginModelReadonly> {
  using Base = core::WindowRefreshableViewModel<SupportFormNavigation, ILoginModelReadonly>;

 public:
  SupportViewModel();

  core::BoolProperty HaveTickets;
  core::BoolProperty IsSelect;
  core::BoolProperty IsUserAvaliable;
  core::IntProperty ColorIndex;
  core::Collection<SupportTicketListItem> Items;
  std::shared_ptr<FeedbackNewItem> NewTicket;
  std::shared_ptr<SupportTicketDialog> SelectedItemFull;

  VIEW_MODEL(SupportViewModel, Base, VM_FIELD(HaveTickets), VM_FIELD(IsSelect),
             VM_FIELD(IsUserAvaliable), VM_FIELD(ColorIndex), VM_FIELD(Items), VM_FIELD(NewTicket),
             VM_FIELD(SelectedItemFull), VM_COMMAND(CreateTicket))

  // The new-ticket mode.
  void CreateTicket();
  // The list items' click callback: that ticket selected, its comments stored as seen, the
  // dialogue showing it.
  void OnSelectTicket(const std::string& ticketId);
  const std::optional<std::string>& SelectedTicketId() const noexcept { return _selectedTicketId; }

 protected:
  void Subscribe(core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
                 core::GuardRef<ILoginModelReadonly> guard) override;
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;
  // Closes the form; then restarts the application when the navigation asks for that.
  void OnClose() override;

 private:
  std::vector<SupportTicketListItemData> GetTickets(core::GuardRef<ILoginModelReadonly> guard);
  void SelectDefault();

  std::optional<std::string> _selectedTicketId;
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
  core::Dep<IRestartService> _restartService = core::PullRequired<IRestartService>();
};

}  // namespace game
