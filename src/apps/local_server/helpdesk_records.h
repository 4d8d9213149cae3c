#pragma once

// The local help desk's records, the world's "hd" section: the registered app, the requesters'
// identities with their install ids and issued tokens, their tickets with the dialogue, the one
// ticket form, the agent, and the knobs tests turn. Tokens and install ids are secrets: nothing
// logs them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct HelpDeskPushDevice {
  std::string Identifier;
  std::string Locale;
  JSON_RECORD(HelpDeskPushDevice, JF(Identifier, "i"), JF(Locale, "l"));
};

struct HelpDeskIdentity {
  int64_t Id = 0;
  std::string Name;
  std::string Email;
  std::string InstallId;            // the install the identity is bound to; a secret
  std::vector<std::string> Tokens;  // issued access tokens; secrets
  std::vector<HelpDeskPushDevice> PushDevices;
  std::string Locale;  // of the last request that named one
  JSON_RECORD(HelpDeskIdentity, JF(Id, "i"), JF(Name, "n"), JF(Email, "e"), JF(InstallId, "d"),
              JF(Tokens, "t"), JF(PushDevices, "p"), JF(Locale, "l"));
};

struct HelpDeskComment {
  int64_t Id = 0;
  int64_t AuthorId = 0;
  std::string Body;
  int64_t CreatedAt = 0;                 // milliseconds since 1970
  std::vector<std::string> Attachments;  // tokens of the uploads attached, in order
  JSON_RECORD(HelpDeskComment, JF(Id, "i"), JF(AuthorId, "a"), JF(Body, "b"), JF(CreatedAt, "t"),
              JF(Attachments, "f"));
};

struct HelpDeskTicket {
  int64_t Id = 0;
  int64_t OwnerId = 0;  // the requester's identity
  std::string Status = "new";
  std::string Subject;
  std::string Description;
  int64_t FormId = 0;
  std::vector<std::string> Tags;
  base::Dictionary<std::string, std::string> Metadata;
  base::Dictionary<std::string, std::string> CustomFields;
  int64_t CreatedAt = 0;
  std::vector<HelpDeskComment> Comments;
  JSON_RECORD(HelpDeskTicket, JF(Id, "i"), JF(OwnerId, "o"), JF(Status, "s"), JF(Subject, "u"),
              JF(Description, "d"), JF(FormId, "f"), JF(Tags, "g"), JF(Metadata, "m"),
              JF(CustomFields, "c"), JF(CreatedAt, "t"), JF(Comments, "k"));
};

struct HelpDeskFieldOption {
  int64_t Id = 0;
  std::string Name;
  std::string Value;
  bool IsDefault = false;
  JSON_RECORD(HelpDeskFieldOption, JF(Id, "i"), JF(Name, "n"), JF(Value, "v"), JF(IsDefault, "d"));
};

struct HelpDeskField {
  int64_t Id = 0;
  std::string TitleInPortal;
  std::string Type;
  std::vector<HelpDeskFieldOption> Options;
  JSON_RECORD(HelpDeskField, JF(Id, "i"), JF(TitleInPortal, "n"), JF(Type, "y"), JF(Options, "o"));
};

struct HelpDeskForm {
  int64_t Id = 0;
  std::string DisplayName;
  std::vector<HelpDeskField> Fields;
  JSON_RECORD(HelpDeskForm, JF(Id, "i"), JF(DisplayName, "n"), JF(Fields, "f"));
};

// A file a requester uploaded, to attach to one ticket or comment; its bytes are kept apart
// (HelpDeskHandlers), under its token.
struct HelpDeskUpload {
  std::string Token;
  int64_t OwnerId = 0;  // the uploader's identity
  std::string Name;     // as the uploader named it; never a path on the server
  std::string Type;     // MIME type
  int64_t Size = 0;
  bool Attached = false;  // an upload is attached once
  JSON_RECORD(HelpDeskUpload, JF(Token, "k"), JF(OwnerId, "o"), JF(Name, "n"), JF(Type, "y"),
              JF(Size, "z"), JF(Attached, "a"));
};

// The shipped help-desk asset's form: one drop-down of three request types, the second the
// default.
HelpDeskForm DefaultHelpDeskForm();

struct HelpDeskWorld {
  // The registered app: the shipped help-desk asset's ids.
  std::string AppId = "local-helpdesk-app";
  std::string ClientId = "local-helpdesk-client";  // a secret
  std::vector<HelpDeskIdentity> Identities;
  std::vector<HelpDeskTicket> Tickets;
  std::vector<HelpDeskForm> Forms = {DefaultHelpDeskForm()};
  std::vector<HelpDeskUpload> Uploads;
  // The agent who answers; a user id no identity takes.
  int64_t AgentId = 1;
  std::string AgentName = "Support";
  int64_t NextId = 100;
  // How old a requester's last comment must be before the agent answers it.
  int64_t ReplyDelayMs = 3000;
  // Test knobs: the next list or form requests answered 409, and the next ticket record
  // written without "createdAt".
  int32_t ConflictsDue = 0;
  bool MalformedNext = false;

  HelpDeskIdentity* FindIdentityByToken(const std::string& token);

  JSON_RECORD_DECL(HelpDeskWorld, JF(AppId, "a"), JF(ClientId, "c"), JF(Identities, "i"),
                   JF(Tickets, "t"), JF(Forms, "f"), JF(AgentId, "g"), JF(AgentName, "gn"),
                   JF(NextId, "n"), JF(ReplyDelayMs, "rd"), JF(ConflictsDue, "cd"),
                   JF(MalformedNext, "mn"), JF(Uploads, "up"));
};

// The agent's fixed answer.
// An upload's bound, and the types the help desk takes: pictures, and the JSON and gzip files
// of a client's logs.
inline constexpr int64_t kHelpDeskMaxUploadBytes = 5 * 1024 * 1024;
bool IsHelpDeskUploadType(std::string_view type);

inline constexpr std::string_view kHelpDeskAgentReply =
    "Thank you for writing to us. We are looking into it and will come back to you soon.";

}  // namespace local_server
