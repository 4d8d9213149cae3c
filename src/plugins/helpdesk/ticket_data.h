#pragma once

// The records a ticket's comments and a new ticket carry: attachments, one comment, and the data
// of a ticket to create.

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"

namespace plugins {

// An attachment: the upload token the help desk issued, and where the file can be downloaded.
struct UploadedFileInfo {
  std::string Token;
  std::string ContentUrl;

  friend bool operator==(const UploadedFileInfo& a, const UploadedFileInfo& b) = default;
};

struct TicketData {
  std::vector<std::string> Tags;
  std::vector<UploadedFileInfo> Attachments;
  std::string Subject;
  std::string Description;
  int64_t TicketFormId = 0;
  // In the order added.
  base::Dictionary<std::string, std::string> Metadata;
  // Field id -> value, in the order added.
  base::Dictionary<int64_t, std::string> CustomFields;
};

// One comment of a ticket.
struct TicketPost {
  std::vector<UploadedFileInfo> Attachments;
  std::string Body;
  base::DateTime DateTime;
  int64_t Id = 0;
  bool IsAdministrator = false;  // a help-desk agent wrote it
};

}  // namespace plugins
