/*
 * Fills the help-desk form from the login model: Refresh rebuilds the ticket list, and choosing a
 * ticket, by click or by default, goes through SupportViewModel::OnSelectTicket, which deselects
 * the others, stores the comment count as seen and points the dialogue at the ticket. List items
 * and the dialogue fetch comments through commands whose callbacks hold their view model weakly
 * and drop answers that arrive once it is gone or disabled. The chosen id is kept apart from the
 * list, so a rebuild selects the same ticket again.
 */
#include "game/view_models/modules/support/support_view_model.h"

#include <algorithm>
#include <utility>

#include "game/models/gameplay/modules/support/commands/support_commands.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "plugins/helpdesk/zendesk_wrapper.h"

namespace game {
namespace {

bool IsClosed(const plugins::Ticket& ticket) {
  return ticket.Status == plugins::TicketStatus::Closed;
}

}  // namespace

// Both parts come from one converted value, so the date rolls over with the time: 23:30 UTC in a
// zone two hours ahead shows the next day's date with 01:30.
std::string SupportLocalDateTime(const base::DateTime& utc, const base::CultureInfo& culture) {
  const base::DateTime local = utc.ToLocalTime();
  return local.ToString(culture.ShortDatePattern) + " " + local.ToString(culture.ShortTimePattern);
}

// ---- list item

void SupportTicketListItem::Subscribe(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    core::GuardRef<ILoginModelReadonly> guard) {
  const SupportWrapperReadonly& support = guard.Model()->Support();
  subscriber.Enable(support.OnCommentsUpdated);
  subscriber.Enable(support.OnTicketUpdated);
}

// A closed ticket gets state 1 and no comment request, and its read flag is not taken from the
// data. For the others the flag decides: read gives 2 (Open), unread gives 0 (New).
void SupportTicketListItem::Set(const SettableData& data) {
  _ticket = data.Ticket;
  if (!_ticket) return;
  TicketState state = TicketState::Closed;
  if (!IsClosed(*_ticket)) {
    IsRead.Set(data.IsTicketRead);
    state = data.IsTicketRead ? TicketState::Open : TicketState::New;
    FetchLastComment();
  }
  Title.Set(_ticket->Subject);
  StateIndex.Set(static_cast<int32_t>(state));
  _onClickAction = data.OnClick;
  IsSelected.Set(data.Select);
  // Selecting counts as reading, but StateIndex was set from the data above: an unread ticket set
  // up as selected has IsRead true and state 0 until a Refresh finds it read in the model.
  if (data.Select) IsRead.Set(true);
}

// Unlike Set, asks the model whether the ticket is read, and leaves the selection and the click
// callback as they are. Does nothing until Set has supplied a ticket.
void SupportTicketListItem::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  if (!_ticket) return;
  TicketState state = TicketState::Closed;
  if (!IsClosed(*_ticket)) {
    state = guard.Model()->Support().TicketIsRead(*_ticket) ? TicketState::Open : TicketState::New;
    FetchLastComment();
  }
  Title.Set(_ticket->Subject);
  StateIndex.Set(static_cast<int32_t>(state));
}

void SupportTicketListItem::FetchLastComment() {
  const auto zendesk = _support->Zendesk();
  if (!zendesk || !_ticket) return;
  auto cmd = zendesk->GetTicketCommentsCmd(_ticket->Id);
  cmd->IfOk([weak = WeakFrom(this)](const std::vector<plugins::TicketPost>& posts) {
    const auto self = weak.lock();
    // The empty check also protects the dereference below: max_element on an empty list returns
    // the end iterator.
    if (!self || !self->Enabled() || posts.empty()) return;
    // Chosen by time, not by position, so the order in which the posts arrive does not matter.
    const auto latest = std::max_element(
        posts.begin(), posts.end(), [](const plugins::TicketPost& a, const plugins::TicketPost& b) {
          return a.DateTime < b.DateTime;
        });
    self->DateTime.Set(
        SupportLocalDateTime(latest->DateTime, self->_localization->CurrentCulture()));
    self->Message.Set(latest->Body);
  });
  cmd->Execute();
}

void SupportTicketListItem::OnClick() {
  IsRead.Set(true);
  IsSelected.Set(true);
  // A copy, so the running callback stays alive even if the click leads to this item being set up
  // again with another one.
  const auto action = _onClickAction;
  if (action && _ticket) action(_ticket->Id);
}

// ---- dialogue message

void SupportDialogMessage::Set(const plugins::TicketPost& post) {
  MessageBoby.Set(post.Body);
  DateTime.Set(SupportLocalDateTime(post.DateTime, _localization->CurrentCulture()));
  IsAdminMessage.Set(post.IsAdministrator);
}

// ---- dialogue

void SupportTicketDialog::Subscribe(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    core::GuardRef<ILoginModelReadonly> guard) {
  const SupportWrapperReadonly& support = guard.Model()->Support();
  subscriber.Enable(support.OnCommentsUpdated);
  subscriber.Enable(support.OnReplyCountChange);
}

void SupportTicketDialog::Set(const std::string& ticketId) {
  _ticketId = ticketId;
  // Needs _ticketId already stored: FetchComments reads the id from there and returns at once
  // without it.
  FetchComments();
  CanSendMessage.Set(true);
  // Set can be reached from the form's Refresh, through SelectDefault and OnSelectTicket, while a
  // guard on the model is already held, so a current guard is reused.
  const auto guard = _gamePlayModel->ReadOrUseCurrent();
  TicketState.Set(guard.Model()->Support().GetTicketState(ticketId));
}

void SupportTicketDialog::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  if (!_ticketId) return;
  TicketState.Set(guard.Model()->Support().GetTicketState(*_ticketId));
  FetchComments();
}

void SupportTicketDialog::FetchComments() {
  const auto zendesk = _support->Zendesk();
  if (!_ticketId || !zendesk) return;
  auto cmd = zendesk->GetTicketCommentsCmd(*_ticketId);
  cmd->IfOk([weak = WeakFrom(this),
             ticketId = *_ticketId](const std::vector<plugins::TicketPost>& posts) {
    const auto self = weak.lock();
    // A late answer for a ticket no longer shown changes nothing.
    if (!self || !self->Enabled() || self->_ticketId != ticketId) return;
    // Posts 1, 2, 3 are shown as 3, 2, 1. The order is purely the reverse of the answer's; nothing
    // is sorted by time here.
    std::vector<plugins::TicketPost> reversed(posts.rbegin(), posts.rend());
    core::CollectionSetterExtensions::Set(self->Messages, reversed);
  });
  cmd->Execute();
}

void SupportTicketDialog::SendMessage() {
  if (!CanSendMessage.Value() || !_ticketId || _ticketId->empty()) return;
  auto cmd =
      std::make_shared<AddCommentCmd>(*_ticketId, InputMessage.Value().value_or(""), std::string());
  const auto weak = WeakFrom(this);
  // Sending is switched off while the command runs, so a second press is refused by the check at
  // the top. The typed text is cleared only on success, so a failed send keeps it for another try.
  cmd->IfStarting([weak] {
       if (const auto self = weak.lock()) self->CanSendMessage.Set(false);
     })
      .IfOk([weak] {
        if (const auto self = weak.lock(); self && self->Enabled()) {
          self->InputMessage.Set(std::string());
        }
      })
      .IfFinished([weak] {
        // A disabled dialogue is left alone, since OnDisabled has already turned sending off and
        // this must not turn it on again.
        if (const auto self = weak.lock(); self && self->Enabled()) self->CanSendMessage.Set(true);
      });
  cmd->Execute();
}

void SupportTicketDialog::OnDisabled() {
  RootRefreshableViewModel::OnDisabled();
  Messages.Clear();
  InputMessage.Set(std::string());
  CanSendMessage.Set(false);
  TicketState.Set(0);
  // Without an id, Refresh and SendMessage do nothing, and a comment answer still on its way no
  // longer matches the ticket it was asked for.
  _ticketId.reset();
}

// ---- form

SupportViewModel::SupportViewModel()
    : NewTicket(std::make_shared<FeedbackNewItem>()),
      SelectedItemFull(std::make_shared<SupportTicketDialog>()) {}

void SupportViewModel::Subscribe(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    core::GuardRef<ILoginModelReadonly> guard) {
  const SupportWrapperReadonly& support = guard.Model()->Support();
  subscriber.Enable(support.OnCommentsUpdated);
  subscriber.Enable(support.OnReplyCountChange);
}

void SupportViewModel::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  const ILoginModelReadonly& model = *guard.Model();
  const auto tickets = model.Support().GetUserTickets();
  // An absent list and an empty one are treated alike.
  const bool have = tickets && !tickets->empty();
  HaveTickets.Set(have);
  IsUserAvaliable.Set(model.Login().Auth().GetCurrent() != nullptr);
  if (!have) {
    Items.Clear();
    return;
  }
  core::CollectionSetterExtensions::Set(Items, GetTickets(guard));
  // Must follow the filling of Items, because it looks for the items that were set up as selected.
  SelectDefault();
}

std::vector<SupportTicketListItemData> SupportViewModel::GetTickets(
    core::GuardRef<ILoginModelReadonly> guard) {
  const SupportWrapperReadonly& support = guard.Model()->Support();
  auto tickets = support.GetUserTickets().value_or(SupportWrapperReadonly::TicketList{});
  // The comparison and the loop below dereference every entry, so null ones have to go first.
  std::erase(tickets, nullptr);
  // Stable, so tickets equal in all three keys keep the model's order and do not swap places
  // between refreshes.
  std::stable_sort(tickets.begin(), tickets.end(), [&support](const auto& a, const auto& b) {
    const bool aOpen = !IsClosed(*a);
    const bool bOpen = !IsClosed(*b);
    if (aOpen != bOpen) return !aOpen;  // closed first
    const bool aRead = support.TicketIsRead(*a);
    const bool bRead = support.TicketIsRead(*b);
    if (aRead != bRead) return !aRead;   // unread first
    return a->UpdatedAt > b->UpdatedAt;  // newest first
  });
  std::vector<SupportTicketListItemData> data;
  for (size_t i = 0; i < tickets.size(); ++i) {
    SupportTicketListItemData item;
    item.Ticket = tickets[i];
    item.IsTicketRead = support.TicketIsRead(*tickets[i]);
    item.OnClick = [weak = WeakFrom(this)](const std::string& ticketId) {
      if (const auto self = weak.lock(); self && self->Enabled()) self->OnSelectTicket(ticketId);
    };
    // With no chosen id the first ticket after sorting is preselected; with one, only the ticket
    // bearing that id is, wherever it now stands. If the chosen ticket has left the list, no item
    // is selected.
    item.Select = _selectedTicketId ? tickets[i]->Id == *_selectedTicketId : i == 0;
    data.push_back(std::move(item));
  }
  return data;
}

// Turns the preselected item into a real selection through the same path as a click. Once an id is
// chosen this does nothing, so later refreshes do not repeat the selection.
void SupportViewModel::SelectDefault() {
  if (_selectedTicketId) return;
  // The ids are collected first, so OnSelectTicket does not run in the middle of this walk over
  // Items.
  std::vector<std::string> selected;
  for (const auto& item : Items) {
    if (item->Selected()) selected.push_back(item->TicketId());
  }
  for (const auto& id : selected) OnSelectTicket(id);
}

void SupportViewModel::OnSelectTicket(const std::string& ticketId) {
  for (const auto& item : Items) {
    // Only the others are deselected here; the chosen item has already marked itself, in Set or in
    // OnClick.
    if (item->TicketId() != ticketId) item->SetSelected(false);
  }
  _selectedTicketId = ticketId;
  IsSelect.Set(true);
  ColorIndex.Set(1);
  bool found = false;
  {
    // Storing the seen count changes the model, so this goes through the writable login model and
    // not the read-only one given to Refresh. The block ends this guard before the dialogue takes
    // its own.
    auto guard = _loginModel->ReadOrUseCurrent();
    SupportWrapper& support = guard.Model()->Support();
    if (const auto tickets = support.GetUserTickets()) {
      for (const auto& ticket : *tickets) {
        if (ticket && ticket->Id == ticketId) {
          support.UpdateReadCommentCount(ticketId, ticket->CommentCount);
          found = true;
          break;
        }
      }
    }
  }
  // A ticket no longer in the model leaves the dialogue as it was, though the id is still recorded
  // as chosen.
  if (found) SelectedItemFull->Set(ticketId);
}

void SupportViewModel::CreateTicket() {
  if (_selectedTicketId) {
    for (const auto& item : Items) {
      if (item->TicketId() == *_selectedTicketId) item->SetSelected(false);
    }
    _selectedTicketId.reset();
  }
  // The counterpart of OnSelectTicket, which sets these two to 1 and true; they change together.
  ColorIndex.Set(0);
  IsSelect.Set(false);
}

void SupportViewModel::OnClose() {
  // Copied before the base closes the form, so NeedRestart can still be read afterwards whatever
  // the base does with its navigation.
  const auto navigation = Navigation();
  Base::OnClose();
  if (navigation && navigation->NeedRestart) {
    _restartService->RequestRestart(RestartParameters::Default());
  }
}

}  // namespace game
