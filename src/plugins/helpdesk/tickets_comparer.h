#pragma once

// The equality of tickets in the help-desk wrapper's cache: both present and their ids equal,
// compared ordinally ("12" is not "012"); the hash is the id's.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "plugins/helpdesk/ticket.h"

namespace plugins {

struct TicketsComparer {
  bool operator()(const std::shared_ptr<Ticket>& a, const std::shared_ptr<Ticket>& b) const {
    return a && b && a->Id == b->Id;
  }
  std::size_t operator()(const std::shared_ptr<Ticket>& ticket) const {
    return ticket ? std::hash<std::string>()(ticket->Id) : 0;
  }
};

}  // namespace plugins
