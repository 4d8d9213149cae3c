#pragma once

// A help-desk ticket as the support part of the model keeps it: shared with the help-desk
// wrapper's own ticket set, whose comment count it keeps current.

#include <cstdint>
#include <string>

namespace game {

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
  int32_t CommentCount = 0;
};

}  // namespace game
