#pragma once

// The conversions of the help desk's raw answers into the help-desk records, and the small
// helpers the help-desk commands share. Malformed answers are
// platform::helpdesk::MalformedAnswerException, naming what was wrong, never the answer's text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpdesk/help_desk_error.h"
#include "plugins/helpdesk/knowledge_base.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/ticket_data.h"
#include "plugins/helpdesk/ticket_form.h"

namespace platform::engine {
class WebRequest;
}  // namespace platform::engine

namespace platform::helpdesk {
class RawValue;
}  // namespace platform::helpdesk

namespace plugins {

class ZendeskExtensions {
 public:
  ZendeskExtensions() = delete;

  // Each record through Ticket::FromRawTicket, in order; none for an absent list.
  static std::optional<std::vector<std::shared_ptr<Ticket>>> ToTickets(
      const platform::helpdesk::RawValue& list);
  // Each record through TicketForm::FromRaw, in order; none for an absent list.
  static std::optional<std::vector<TicketForm>> ToForms(const platform::helpdesk::RawValue& list);
  // The "comments" of the record, in order, each marked as an agent's by its author's "agent"
  // flag among the "users" (false for an author not among them); none for an absent record.
  static std::optional<std::vector<TicketPost>> ToComments(
      const platform::helpdesk::RawValue& record);
  // The upload's "token"; none for an absent record.
  static std::optional<std::string> GetToken(const platform::helpdesk::RawValue& record);
  // The upload's "attachment"."contentUrl"; none for an absent record or one without it.
  static std::optional<std::string> GetContentUrl(const platform::helpdesk::RawValue& record);
  // One position per record of the list; none for an absent list.
  static std::optional<std::vector<SectionPosition>> ToSectionPositions(
      const platform::helpdesk::RawValue& list);
  // The error of a finished request: its HTTP status and its error text; none without a request
  // or without an error text.
  static std::optional<platform::helpdesk::HelpDeskError> ToZendeskError(
      const platform::engine::WebRequest* request);
  // The content type of a file to upload by its extension, letter case ignored; "image/png"
  // for none or one not in the table.
  static std::string GetMimeType(const std::optional<std::string>& pathToFile);

  template <class TSequence>
  static bool IsNullOrEmpty(const std::optional<TSequence>& sequence) {
    return !sequence || sequence->empty();
  }
  template <class TSequence>
  static bool IsNullOrEmpty(const TSequence* sequence) {
    return !sequence || sequence->empty();
  }
};

}  // namespace plugins
