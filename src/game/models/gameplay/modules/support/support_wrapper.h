#pragma once

// The support-ticket part of the composite model, built with the model in its login form: the
// read-only face holds the player's tickets as last fetched and the device's SupportState (read
// counts, tickets created per account); the writable one changes them. Used under the model's
// guards; the operations that touch the device's store run on the main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/wrapper.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/support/support_state.h"
#include "game/models/login/login_model.h"
#include "game/models/login/login_model_event.h"
#include "plugins/helpdesk/ticket.h"

namespace game {

class SupportWrapperReadonly : public Wrapper {
 public:
  using TicketList = std::vector<std::shared_ptr<plugins::Ticket>>;

  // The user key of the tickets created while no account was known.
  static constexpr const char* AnonymusUserName = "Anonym";

  // Loads State when the device's store and the main thread are registered (a model built
  // without the application's services starts from an empty one).
  explicit SupportWrapperReadonly(const ILoginModelReadonly& model);

  // Events of the composite model: raising one queues it. Subscribed through the read-only face.
  mutable core::Event<ILoginModelReadonly, std::string> OnCommentsUpdated{
      "SupportWrapperReadonly.OnCommentsUpdated"};
  mutable core::Event<ILoginModelReadonly> OnReplyCountChange{
      "SupportWrapperReadonly.OnReplyCountChange"};
  mutable core::Event<ILoginModelReadonly, std::string> OnTicketUpdated{
      "SupportWrapperReadonly.OnTicketUpdated"};

  // The player's tickets that are not closed; none until the first ticket request succeeds.
  const std::optional<TicketList>& Tickets() const noexcept { return _tickets; }
  // The player's closed tickets; none until the first ticket request succeeds.
  const std::optional<TicketList>& ClosedTickets() const noexcept { return _closedTickets; }
  const SupportState& State() const noexcept { return _state; }

  // The open tickets whose replies the player has not all seen; 0 while Tickets is none.
  int32_t UnreadCount() const;
  // True only when the stored read count of the ticket equals its comment count.
  bool TicketIsRead(const plugins::Ticket& ticket) const;
  // The open tickets, then the closed ones no open ticket shares an id with; one list alone when
  // the other is none or empty; none when both are.
  std::optional<TicketList> GetUserTickets() const;
  // The status of the first of GetUserTickets() with that id; -1 when none has it.
  int32_t GetTicketState(const std::string& ticketId) const;
  // "<account id>_<cluster id>", the cluster written as nothing when there is none.
  static std::string GetUniqueKeyForUser(int64_t socialId, std::optional<int32_t> clusterId);
  // The stored SupportState, or an empty one when none is stored. Main thread only.
  SupportState LoadState() const;

 protected:
  const ILoginModelReadonly& Model() const;
  // The key the current account's new tickets go under: its key when the current cluster has a
  // device user with an account, otherwise AnonymusUserName.
  std::string CurrentUserKey() const;
  void CheckMainThread() const;

  std::optional<TicketList> _tickets;
  std::optional<TicketList> _closedTickets;
  SupportState _state;
  // Pulled, not required: a model built without the application's stores still counts replies;
  // the operations that store fail there with the framework's "not available".
  core::Dep<IDynamicLocalSettingsService> _localSettings{ServiceHandle(), /*required=*/false};
  core::Dep<core::IMainThread> _mainThread{ServiceHandle(), /*required=*/false};
  const ILoginModelReadonly* _model;  // none once released
};

class SupportWrapper final : public SupportWrapperReadonly {
 public:
  using SupportWrapperReadonly::SupportWrapperReadonly;

  void SetTickets(std::optional<TicketList> tickets) { _tickets = std::move(tickets); }
  void SetClosedTickets(std::optional<TicketList> tickets) { _closedTickets = std::move(tickets); }

  // One more comment on each open ticket entry with that id (a listing may hold a ticket twice,
  // and the read count is compared with every entry); nothing when none has it.
  void IncreacreCommentCount(const std::string& ticketId);
  // Sets the comment count of the first open ticket with that id, raising
  // OnTicketUpdated(ticketId) first when it changes; nothing when none has it.
  void UpdateCommentCount(const std::string& ticketId, int32_t commentCount);
  // A help-desk reply arrived: with open tickets, counts it on the ticket, raises
  // OnReplyCountChange then OnTicketUpdated(ticketId) and queues a SupportAnswerNotification
  // (the events and the notification also when no open ticket has that id). Nothing without
  // open tickets.
  void MarkTicketAsUnread(const std::string& ticketId);
  // Stores that the player has seen `commentCount` comments of the ticket and saves State;
  // raises OnCommentsUpdated(ticketId) only when the stored count changed, so the counters
  // follow and a selection does not loop. Main thread only.
  void UpdateReadCommentCount(const std::string& ticketId, int32_t commentCount);
  // One more seen comment of the ticket (the player's own); without a stored count, the listed
  // open ticket's comment count, or 1 when it is not listed. Saves State and raises
  // OnCommentsUpdated(ticketId). Main thread only.
  void IncreaseReadCommentCount(const std::string& ticketId);
  // Moves the ids created under AnonymusUserName to the account's key, after those already
  // there, and saves State; nothing (and no save) without such ids. Main thread only.
  void MigrateTicketsFromNotRegisteredUser(int64_t userId, std::optional<int32_t> clusterId);
  // Lists the new ticket under the current account's key (or AnonymusUserName) and saves State,
  // so that a quit before the next save loses no entry. Main thread only.
  void SaveNewTicket(const std::string& ticketId);

 protected:
  void ReleaseManaged() override;

 private:
  void SaveState();
};

}  // namespace game
