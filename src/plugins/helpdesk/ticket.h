#pragma once

// A help-desk ticket. The support model's lists and the help-desk wrapper's cache share the very
// objects (`std::shared_ptr<Ticket>`); the wrapper keeps their comment count current. Main thread
// only.

#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.h"

namespace platform::helpdesk {
class RawValue;
}  // namespace platform::helpdesk

namespace plugins {

enum class TicketStatus : int32_t {
  None = -1,
  New = 0,
  Open = 1,
  Pending = 2,
  Hold = 3,
  Solved = 4,
  Closed = 5,
};

struct Ticket {
  std::string Id;
  TicketStatus Status = TicketStatus::None;
  std::string Subject;
  base::DateTime UpdatedAt;
  int32_t CommentCount = 0;

  // Takes the state a later fetch gives: status, update time and comment count; the id and the
  // subject stay.
  void Update(const Ticket& other) {
    Status = other.Status;
    UpdatedAt = other.UpdatedAt;
    CommentCount = other.CommentCount;
  }

  // A ticket record of the help desk's answers; none for an absent record. A malformed record
  // is platform::helpdesk::MalformedAnswerException.
  static std::shared_ptr<Ticket> FromRawTicket(const platform::helpdesk::RawValue& raw);
  // The answer to a new ticket: its id and subject, status New, one comment, updated now (UTC).
  static std::shared_ptr<Ticket> FromCreateRawTicket(const platform::helpdesk::RawValue& raw);
};

}  // namespace plugins
