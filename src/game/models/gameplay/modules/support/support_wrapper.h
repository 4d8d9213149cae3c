#pragma once

// The support-ticket part of the composite model, built with the model in its login form: the
// read-only face holds the state, the writable one changes it. Used under the model's guards.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/common/wrapper.h"
#include "game/models/gameplay/modules/support/ticket.h"
#include "game/models/login/login_model.h"
#include "game/models/login/login_model_event.h"

namespace game {

class SupportWrapperReadonly : public Wrapper {
 public:
  using TicketList = std::vector<std::shared_ptr<Ticket>>;

  explicit SupportWrapperReadonly(const ILoginModelReadonly& model) : _model(&model) {}

  // Events of the composite model: raising one queues it. Subscribed through the read-only face.
  mutable core::Event<ILoginModelReadonly> OnReplyCountChange{
      "SupportWrapperReadonly.OnReplyCountChange"};
  mutable core::Event<ILoginModelReadonly, std::string> OnTicketUpdated{
      "SupportWrapperReadonly.OnTicketUpdated"};

  // The player's tickets that are not closed; none until the first ticket request succeeds.
  const std::optional<TicketList>& Tickets() const noexcept { return _tickets; }

 protected:
  const ILoginModelReadonly& Model() const { return *_model; }

  std::optional<TicketList> _tickets;

 private:
  const ILoginModelReadonly* _model;
};

class SupportWrapper final : public SupportWrapperReadonly {
 public:
  using SupportWrapperReadonly::SupportWrapperReadonly;

  void SetTickets(std::optional<TicketList> tickets) { _tickets = std::move(tickets); }

  // One more comment on the first open ticket with that id; nothing when none has it.
  void IncreacreCommentCount(const std::string& ticketId);
  // A help-desk reply arrived: with open tickets, counts it on the ticket, raises
  // OnReplyCountChange then OnTicketUpdated(ticketId) and queues a SupportAnswerNotification
  // (the events and the notification also when no open ticket has that id). Nothing without
  // open tickets.
  void MarkTicketAsUnread(const std::string& ticketId);
};

}  // namespace game
