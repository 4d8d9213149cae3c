/*
 * Keeps the open and closed help-desk tickets as two optional lists in memory and decides whether
 * a ticket is read by comparing its comment count with a seen count held in _state. A reply or a
 * comment update changes only the listed ticket, while seen counts and the ids created per account
 * live in _state, which is saved as a whole after a change to them. Methods that change _state
 * check for the main thread before touching it. Listeners learn of changes through enqueued
 * events, and the account key comes from the login model, which is out of reach after release.
 */
#include "game/models/gameplay/modules/support/support_wrapper.h"

#include <memory>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_extensions.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/support/support_answer_notification.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"

namespace game {

namespace {

// The first match wins and null entries are skipped. The pointer is borrowed: the list's shared
// pointers own the ticket, so it must not outlive them.
plugins::Ticket* FirstTicketWithId(const std::optional<SupportWrapperReadonly::TicketList>& list,
                                   const std::string& ticketId) {
  if (!list) return nullptr;
  for (const auto& ticket : *list) {
    if (ticket && ticket->Id == ticketId) return ticket.get();
  }
  return nullptr;
}

bool IsNoneOrEmpty(const std::optional<SupportWrapperReadonly::TicketList>& list) {
  return !list || list->empty();
}

}  // namespace

SupportWrapperReadonly::SupportWrapperReadonly(const ILoginModelReadonly& model) : _model(&model) {
  // LoadState needs both services, one for the thread check and one for the store; with either
  // absent, _state stays empty.
  if (_localSettings && _mainThread) _state = LoadState();
}

const ILoginModelReadonly& SupportWrapperReadonly::Model() const {
  if (!_model) throw base::ObjectDisposedException("SupportWrapper");
  return *_model;
}

void SupportWrapperReadonly::CheckMainThread() const { core::CheckCurrent(*_mainThread); }

int32_t SupportWrapperReadonly::UnreadCount() const {
  if (!_tickets) return 0;
  int32_t count = 0;
  for (const auto& ticket : *_tickets) {
    if (ticket && !TicketIsRead(*ticket)) ++count;
  }
  return count;
}

bool SupportWrapperReadonly::TicketIsRead(const plugins::Ticket& ticket) const {
  if (!_state.TicketsReadInformation) return false;
  int32_t seen = 0;
  // The test is equality, so a stored 5 leaves a ticket with 4 or with 6 comments unread. A ticket
  // with no stored count is unread even when it has no comments.
  return _state.TicketsReadInformation->TryGetValue(ticket.Id, seen) && seen == ticket.CommentCount;
}

std::optional<SupportWrapperReadonly::TicketList> SupportWrapperReadonly::GetUserTickets() const {
  const bool noOpen = IsNoneOrEmpty(_tickets);
  const bool noClosed = IsNoneOrEmpty(_closedTickets);
  if (noOpen && noClosed) return std::nullopt;
  if (noOpen) return _closedTickets;
  if (noClosed) return _tickets;
  // Copies the pointers, not the tickets, so the result shares its tickets with both lists. Open
  // A, B and closed B, C give A, B, C, with B taken from the open list.
  TicketList all = *_tickets;
  for (const auto& closed : *_closedTickets) {
    if (!closed) continue;
    if (!FirstTicketWithId(_tickets, closed->Id)) all.push_back(closed);
  }
  return all;
}

int32_t SupportWrapperReadonly::GetTicketState(const std::string& ticketId) const {
  // The merged list is a temporary that is gone after this statement; the pointer stays usable
  // because _tickets and _closedTickets still own the same tickets.
  const plugins::Ticket* ticket = FirstTicketWithId(GetUserTickets(), ticketId);
  return ticket ? static_cast<int32_t>(ticket->Status)
                : static_cast<int32_t>(plugins::TicketStatus::None);
}

std::string SupportWrapperReadonly::GetUniqueKeyForUser(int64_t socialId,
                                                        std::optional<int32_t> clusterId) {
  // Account 42 on cluster 3 gives "42_3", and without a cluster "42_".
  std::string key = std::to_string(socialId) + "_";
  if (clusterId) key += std::to_string(*clusterId);
  return key;
}

SupportState SupportWrapperReadonly::LoadState() const {
  CheckMainThread();
  const auto stored = _localSettings->Get<SupportState>();
  return stored ? *stored : SupportState{};
}

std::string SupportWrapperReadonly::CurrentUserKey() const {
  const AuthWrapperReadonly& auth = Model().Login().Auth();
  const std::optional<int32_t> clusterId = auth.GetCurrentClusterId();
  if (clusterId) {
    const DeviceUser* user = auth.GetDeviceUser(*clusterId);
    if (user && user->Credentials) return GetUniqueKeyForUser(user->Credentials->Id, clusterId);
  }
  return AnonymusUserName;
}

void SupportWrapper::IncreacreCommentCount(const std::string& ticketId) {
  if (!_tickets) return;
  for (const auto& ticket : *_tickets) {
    if (ticket && ticket->Id == ticketId) ++ticket->CommentCount;
  }
}

void SupportWrapper::UpdateCommentCount(const std::string& ticketId, int32_t commentCount) {
  plugins::Ticket* ticket = FirstTicketWithId(_tickets, ticketId);
  if (!ticket) return;
  if (ticket->CommentCount != commentCount) OnTicketUpdated.Enqueue(ticketId);
  ticket->CommentCount = commentCount;
}

void SupportWrapper::MarkTicketAsUnread(const std::string& ticketId) {
  if (!_tickets || _tickets->empty()) return;
  // Raising the count past the stored one is what makes the ticket unread: with 3 seen of 3, the
  // count becomes 4 and UnreadCount() grows by one, while _state stays as it is.
  IncreacreCommentCount(ticketId);
  OnReplyCountChange.Enqueue();
  OnTicketUpdated.Enqueue(ticketId);
  // Pulled at use: a model built where no notification service is registered works until a
  // reply arrives.
  core::PullRequired<IGameNotificationService>()->Enqueue(
      std::make_shared<SupportAnswerNotification>());
}

void SupportWrapper::UpdateReadCommentCount(const std::string& ticketId, int32_t commentCount) {
  CheckMainThread();
  auto& read = _state.TicketsReadInformation;
  if (!read) read.emplace();
  int32_t previous = 0;
  // Worked out before Set overwrites the old count. A first entry counts as a change, even one of
  // 0.
  const bool changed = !read->TryGetValue(ticketId, previous) || previous != commentCount;
  read->Set(ticketId, commentCount);
  SaveState();
  if (changed) OnCommentsUpdated.Enqueue(ticketId);
}

void SupportWrapper::IncreaseReadCommentCount(const std::string& ticketId) {
  CheckMainThread();
  auto& read = _state.TicketsReadInformation;
  if (!read) read.emplace();
  int32_t seen = 0;
  if (read->TryGetValue(ticketId, seen)) {
    // Keeps step with a comment count that grew by the same comment: 3 seen of 4 becomes 4 of 4,
    // which reads as read.
    read->Set(ticketId, seen + 1);
  } else {
    // Nothing stored: the player has just seen everything, their own comment included.
    const plugins::Ticket* listed = FirstTicketWithId(_tickets, ticketId);
    read->Set(ticketId, listed ? listed->CommentCount : 1);
  }
  SaveState();
  OnCommentsUpdated.Enqueue(ticketId);
}

void SupportWrapper::MigrateTicketsFromNotRegisteredUser(int64_t userId,
                                                         std::optional<int32_t> clusterId) {
  CheckMainThread();
  auto& created = _state.TicketsCreatedByUser;
  if (!created || created->empty()) return;
  std::vector<std::string> anonymous;
  if (!created->TryGetValue(AnonymusUserName, anonymous)) return;
  // Taking the anonymous entry out means a second call finds nothing to move, so no id is added
  // twice. With "Anonym" holding a, b and the account holding c, the account ends with c, a, b.
  created->Remove(AnonymusUserName);
  const std::string key = GetUniqueKeyForUser(userId, clusterId);
  if (!created->ContainsKey(key)) created->Add(key, {});
  auto& ids = (*created)[key];
  ids.insert(ids.end(), anonymous.begin(), anonymous.end());
  SaveState();
}

void SupportWrapper::SaveNewTicket(const std::string& ticketId) {
  CheckMainThread();
  auto& created = _state.TicketsCreatedByUser;
  if (!created) created.emplace();
  const std::string key = CurrentUserKey();
  if (!created->ContainsKey(key)) created->Add(key, {});
  (*created)[key].push_back(ticketId);
  SaveState();
}

void SupportWrapper::SaveState() {
  // Hands over a constant copy, so later edits of _state do not reach the saved object.
  _localSettings->Save(std::make_shared<const SupportState>(_state));
}

void SupportWrapper::ReleaseManaged() {
  // From here on Model() throws ObjectDisposedException instead of reading a model that may be
  // gone.
  _model = nullptr;
  SupportWrapperReadonly::ReleaseManaged();
}

}  // namespace game
