/*
 * Answers the help desk client's requests from the world's HelpDesk record: access tokens,
 * tickets, comments, forms, push devices and uploaded files. Handle first runs Sweep, which posts
 * the agent's due replies, then passes attachment reads to Attachment and the rest into one change
 * of the world, where the bearer token gives the identity and Serve picks the route. Helpers turn
 * down a request by throwing Refusal, which Handle makes into the reply. An upload's record lives
 * in the world and its bytes apart from it, joined by the upload's token. A client gets its token
 * from IssueToken first, and uploads a file before it names it in a ticket or comment.
 */
#include "apps/local_server/helpdesk_handlers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <iterator>
#include <system_error>
#include <utility>

#include "apps/local_server/helpdesk_records.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/world.h"
#include "base/date_time.h"
#include "base/files.h"
#include "json/json_main.h"

namespace local_server {

// The ids here are what clients send back: a new ticket names form 1001 and gives its request type
// as custom field "2001".
HelpDeskForm DefaultHelpDeskForm() {
  HelpDeskField type{2001, "Request type", "tagger", {}};
  // The third member is the value CheckCustomFields compares, the second only the label shown:
  // "game_problem" is accepted for this field, "Game problem" is not.
  type.Options = {{3001, "Payments", "payments", false},
                  {3002, "Game problem", "game_problem", true},
                  {3003, "Other question", "other_question", false}};
  return {1001, "Feedback", {type}};
}

// An identity can hold several tokens, one for each IssueToken call, and all of them lead to it.
// The pointer goes into Identities, so it must not be used after that list has grown.
HelpDeskIdentity* HelpDeskWorld::FindIdentityByToken(const std::string& token) {
  for (auto& identity : Identities) {
    if (std::find(identity.Tokens.begin(), identity.Tokens.end(), token) != identity.Tokens.end())
      return &identity;
  }
  return nullptr;
}

// The whole text must match, case included: "image/png" is taken, "image/PNG" or a type followed
// by parameters is not.
bool IsHelpDeskUploadType(std::string_view type) {
  static constexpr std::array<std::string_view, 28> kTypes = {"application/json",
                                                              "application/x-gzip",
                                                              "image/bmp",
                                                              "image/cis-cod",
                                                              "image/gif",
                                                              "image/ief",
                                                              "image/jpeg",
                                                              "image/pict",
                                                              "image/pjpeg",
                                                              "image/png",
                                                              "image/tiff",
                                                              "image/vnd.ms-photo",
                                                              "image/vnd.rn-realflash",
                                                              "image/vnd.wap.wbmp",
                                                              "image/x-cmu-raster",
                                                              "image/x-cmx",
                                                              "image/x-icon",
                                                              "image/x-jg",
                                                              "image/x-macpaint",
                                                              "image/x-portable-anymap",
                                                              "image/x-portable-bitmap",
                                                              "image/x-portable-graymap",
                                                              "image/x-portable-pixmap",
                                                              "image/x-quicktime",
                                                              "image/x-rgb",
                                                              "image/x-xbitmap",
                                                              "image/x-xpixmap",
                                                              "image/x-xwindowdump"};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

// The first parameter of the name wins when it is repeated. A parameter given with an empty value
// is returned as an empty string, which differs from none.
std::optional<std::string> HelpDeskRequest::Param(std::string_view name) const {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return std::nullopt;
}

namespace {

// The requests' bodies.
struct AccessBody {
  std::string appId;
  std::string clientId;
  std::string installId;
  // Name and email together pick the identity in IssueToken; installId then decides whether the
  // caller may have it.
  std::string name;
  std::string email;
  JSON_RECORD(AccessBody, JF(appId), JF(clientId), JF(installId), JF(name), JF(email));
};

struct NewTicketBody {
  std::vector<std::string> tags;
  std::vector<std::string> attachments;
  std::string subject;
  std::string description;
  std::string email;
  int64_t ticketFormId = 0;
  base::Dictionary<std::string, std::string> metadata;
  // Keyed by the field's id in decimal, such as "2001", not by its title; CheckCustomFields parses
  // the keys.
  base::Dictionary<std::string, std::string> customFields;
  JSON_RECORD(NewTicketBody, JF(tags), JF(attachments), JF(subject), JF(description), JF(email),
              JF(ticketFormId), JF(metadata), JF(customFields));
};

struct CommentBody {
  std::string body;
  std::vector<std::string> attachments;
  JSON_RECORD(CommentBody, JF(body), JF(attachments));
};

struct PushDeviceBody {
  std::string identifier;
  std::string locale;
  JSON_RECORD(PushDeviceBody, JF(identifier), JF(locale));
};

// The replies' records, with the keys the client reads.
struct TicketOut {
  int64_t id = 0;
  std::string status;
  std::string subject;
  std::optional<std::string> createdAt;  // decimal milliseconds; none for the malformed knob
  // Counts the first comment too, which repeats the ticket's description, so a new ticket shows 1.
  int32_t commentCount = 0;
  JSON_RECORD(TicketOut, JF(id), JF(status), JF(subject), JF(createdAt), JF(commentCount));
};

struct AttachmentOut {
  std::string contentUrl;
  JSON_RECORD(AttachmentOut, JF(contentUrl));
};

struct CommentOut {
  int64_t id = 0;
  std::string body;
  std::string createdAt;
  int64_t authorId = 0;
  std::vector<AttachmentOut> attachments;
  JSON_RECORD(CommentOut, JF(id), JF(body), JF(createdAt), JF(authorId), JF(attachments));
};

// A JSON boolean literal: the library writes bool members as 0 and 1, which the SDK refuses.
RawJson Literal(bool value) { return RawJson{value ? "true" : "false"}; }

// Lets the client tell the two sides of a conversation apart: a comment's authorId is looked up
// among these records, and agent says which side wrote it.
struct UserOut {
  int64_t id = 0;
  RawJson agent;
  JSON_RECORD(UserOut, JF(id), JF(agent));
};

struct OptionOut {
  int64_t id = 0;
  std::string name;
  std::string value;
  RawJson isDefault;
  JSON_RECORD(OptionOut, JF(id), JF(name), JF(value), JF(isDefault));
};

struct FieldOut {
  int64_t id = 0;
  std::string titleInPortal;
  std::string type;
  std::vector<OptionOut> ticketFieldOptions;
  JSON_RECORD(FieldOut, JF(id), JF(titleInPortal), JF(type), JF(ticketFieldOptions));
};

struct FormOut {
  int64_t id = 0;
  std::string displayName;
  std::vector<FieldOut> ticketFields;
  JSON_RECORD(FormOut, JF(id), JF(displayName), JF(ticketFields));
};

struct TokenOut {
  std::string accessToken;
  JSON_RECORD(TokenOut, JF(accessToken));
};
// This and the records below wrap a payload to give the reply its root key, such as {"requests":
// [...]} for a list and {"request": {...}} for a single ticket.
struct TicketListOut {
  std::vector<TicketOut> requests;
  JSON_RECORD(TicketListOut, JF(requests));
};
struct TicketOneOut {
  TicketOut request;
  JSON_RECORD(TicketOneOut, JF(request));
};
struct CommentsOut {
  std::vector<CommentOut> comments;
  std::vector<UserOut> users;
  JSON_RECORD(CommentsOut, JF(comments), JF(users));
};
struct CommentOneOut {
  CommentOut comment;
  JSON_RECORD(CommentOneOut, JF(comment));
};
struct FormsOut {
  std::vector<FormOut> ticketForms;
  JSON_RECORD(FormsOut, JF(ticketForms));
};
struct UploadOut {
  std::string token;
  AttachmentOut attachment;
  JSON_RECORD(UploadOut, JF(token), JF(attachment));
};
struct UploadOneOut {
  UploadOut upload;
  JSON_RECORD(UploadOneOut, JF(upload));
};
struct RefusalOut {
  std::string description;
  JSON_RECORD(RefusalOut, JF(description));
};

// Thrown by the helpers, which have no reply to return, and caught in Handle. It isn't derived
// from std::exception, so a handler for that type lets it pass.
struct Refusal {
  int32_t status;
  std::string description;
};

// Builds the error reply, whose body is {"description": ...}. Code that can return a reply calls
// this directly; deeper helpers throw Refusal with the same two values.
HelpDeskReply Refuse(int32_t status, std::string description) {
  return {status, json::ToJsonStr(RefusalOut{std::move(description)})};
}

// Parses a request body or throws a 400, so callers go on with a complete record and need no check
// of their own.
template <class T>
T ReadBody(const std::string& body) {
  std::optional<T> value;
  try {
    value = json::FromJsonStr<T>(body);
  } catch (const std::exception& e) {
    // Turns the parser's exception into a Refusal, as Handle catches nothing else and would let it
    // through to its own caller.
    throw Refusal{400, std::string("Invalid request: ") + e.what()};
  }
  // Covers a parse that ends without an exception but yields no record.
  if (!value) throw Refusal{400, "Invalid request: no body"};
  return *std::move(value);
}

// Takes the whole text or nothing: "12" gives 12, while "", "12a", "+12", " 12" and a number
// beyond 64 bits give none. A leading minus is accepted.
std::optional<int64_t> DecimalId(std::string_view text) {
  int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars stops at the first character it can't use and still reports success, so the end
  // must be compared too, or "12a" would pass as 12.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return id;
}

// Splits at each slash: "api/requests/12" gives "api", "requests", "12". A trailing slash adds no
// empty segment, while a doubled or leading one does. An empty path gives no segments.
std::vector<std::string> Segments(std::string_view path) {
  std::vector<std::string> segments;
  while (!path.empty()) {
    const auto slash = path.find('/');
    // With no slash left, find returns npos and substr takes the rest, so the last segment is
    // added before the loop breaks.
    segments.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

// Takes the world's record as mutable because it uses up the one-shot MalformedNext knob.
TicketOut TicketRecord(HelpDeskWorld& desk, const HelpDeskTicket& ticket) {
  TicketOut out{ticket.Id, ticket.Status, ticket.Subject, std::to_string(ticket.CreatedAt),
                static_cast<int32_t>(ticket.Comments.size())};
  if (desk.MalformedNext) {
    // Cleared at once, so only one ticket is sent without createdAt; in a list that is the first
    // one written.
    desk.MalformedNext = false;
    out.createdAt.reset();
  }
  return out;
}

// `text` with every byte but the unreserved ones percent-encoded, for a path segment.
std::string EncodedSegment(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // char may be signed; the unsigned copy keeps the shift and the mask within 0 to 15 for bytes
    // from 0x80 up. Byte 0xC3 gives digits 12 and 3, hence "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0xF];
    }
  }
  return encoded;
}

// Null when no upload has the token. The pointer goes into desk.Uploads and holds only until that
// list changes.
const HelpDeskUpload* FindUpload(const HelpDeskWorld& desk, std::string_view token) {
  const auto upload = std::find_if(desk.Uploads.begin(), desk.Uploads.end(),
                                   [&](const HelpDeskUpload& u) { return u.Token == token; });
  return upload == desk.Uploads.end() ? nullptr : &*upload;
}

// Where an upload is read: "<base>/attachments/<token>/<name>".
std::string ContentUrl(const std::string& baseUrl, const HelpDeskUpload& upload) {
  return baseUrl + "/attachments/" + upload.Token + "/" + EncodedSegment(upload.Name);
}

CommentOut CommentRecord(const HelpDeskWorld& desk, const HelpDeskComment& comment,
                         const std::string& baseUrl) {
  CommentOut out{comment.Id, comment.Body, std::to_string(comment.CreatedAt), comment.AuthorId, {}};
  for (const auto& token : comment.Attachments) {
    // A token without an upload record is left out of the reply rather than failing the whole
    // comment.
    if (const HelpDeskUpload* upload = FindUpload(desk, token))
      out.attachments.push_back({ContentUrl(baseUrl, *upload)});
  }
  return out;
}

// The tokens of a new ticket or comment: each an upload of the identity's own not attached yet,
// named once. 422 otherwise, before anything is marked.
std::vector<std::string> Attach(HelpDeskWorld& desk, const HelpDeskIdentity& identity,
                                const std::vector<std::string>& tokens) {
  // The first pass only checks. With tokens a, b, a the search before the third entry finds the
  // first a, so the list is refused. An empty list passes and marks nothing.
  for (auto it = tokens.begin(); it != tokens.end(); ++it) {
    const HelpDeskUpload* upload = FindUpload(desk, *it);
    if (!upload || upload->OwnerId != identity.Id || upload->Attached ||
        std::find(tokens.begin(), it, *it) != it) {
      throw Refusal{422, "Unknown attachment"};
    }
  }
  // Reached only when the whole list is good, so a refused request leaves its uploads free for
  // another try.
  for (auto& upload : desk.Uploads) {
    if (std::find(tokens.begin(), tokens.end(), upload.Token) != tokens.end())
      upload.Attached = true;
  }
  return tokens;
}

FormOut FormRecord(const HelpDeskForm& form) {
  FormOut out{form.Id, form.DisplayName, {}};
  for (const auto& field : form.Fields) {
    FieldOut fieldOut{field.Id, field.TitleInPortal, field.Type, {}};
    for (const auto& option : field.Options)
      fieldOut.ticketFieldOptions.push_back(
          {option.Id, option.Name, option.Value, Literal(option.IsDefault)});
    out.ticketFields.push_back(std::move(fieldOut));
  }
  return out;
}

// The identity's own ticket of `idText`; 404 for another's or an unknown one.
HelpDeskTicket& OwnTicket(HelpDeskWorld& desk, const HelpDeskIdentity& identity,
                          std::string_view idText) {
  const auto id = DecimalId(idText);
  for (auto& ticket : desk.Tickets) {
    // Another's ticket ends in the same 404 as an unknown one, so the reply doesn't tell that it
    // exists. A malformed id leaves id empty and matches no ticket.
    if (id && ticket.Id == *id && ticket.OwnerId == identity.Id) return ticket;
  }
  throw Refusal{404, "No such request"};
}

// Uses up one of the conflicts due. With ConflictsDue at 2, the next two ticket list or form
// requests get a 409 and the third is served.
bool TakeConflict(HelpDeskWorld& desk) {
  if (desk.ConflictsDue <= 0) return false;
  --desk.ConflictsDue;
  return true;
}

// The custom fields must be the form's fields, a drop-down's value one of its options.
void CheckCustomFields(const HelpDeskForm& form, const NewTicketBody& body) {
  for (const auto& [key, value] : body.customFields) {
    const std::string& wanted = value;  // a lambda may not capture a structured binding
    const auto id = DecimalId(key);
    // A key that isn't a number matches no field and is refused as unknown. Fields the request
    // leaves out are not asked for.
    const auto field = std::find_if(form.Fields.begin(), form.Fields.end(),
                                    [&](const HelpDeskField& f) { return id && f.Id == *id; });
    if (field == form.Fields.end()) throw Refusal{422, "Unknown field " + key};
    // Only drop-downs have their value checked; a field of another type takes any text.
    if (field->Type == "tagger" &&
        std::none_of(field->Options.begin(), field->Options.end(),
                     [&wanted](const HelpDeskFieldOption& o) { return o.Value == wanted; })) {
      throw Refusal{422, "Invalid value for field " + key};
    }
  }
}

HelpDeskReply IssueToken(HelpDeskWorld& desk, const HelpDeskRequest& request) {
  const auto body = ReadBody<AccessBody>(request.body);
  if (body.appId != desk.AppId || body.clientId != desk.ClientId)
    return Refuse(401, "Unknown application");
  if (body.installId.empty()) return Refuse(422, "An install id is required");
  // One identity for each pair of name and email, bound to the install that first asked. The same
  // install asking again gets a further token, and its earlier ones stay valid.
  auto identity = std::find_if(desk.Identities.begin(), desk.Identities.end(),
                               [&](const HelpDeskIdentity& known) {
                                 return known.Name == body.name && known.Email == body.email;
                               });
  if (identity == desk.Identities.end()) {
    desk.Identities.push_back({desk.NextId++, body.name, body.email, body.installId, {}, {}, ""});
    // push_back may move the elements, so the iterator is taken anew.
    identity = std::prev(desk.Identities.end());
  } else if (identity->InstallId != body.installId) {
    return Refuse(403, "The identity belongs to another install");
  }
  identity->Tokens.push_back(NewKey());
  return {200, json::ToJsonStr(TokenOut{identity->Tokens.back()})};
}

using BytesKeeper = std::function<void(const std::string& token, const std::string& bytes)>;

HelpDeskReply Upload(HelpDeskWorld& desk, const HelpDeskIdentity& identity,
                     const HelpDeskRequest& request, const BytesKeeper& keep) {
  const std::string name = request.Param("filename").value_or("");
  if (name.empty()) return Refuse(422, "A file name is required");
  if (request.body.empty()) return Refuse(422, "The file is empty");
  // size() is unsigned; cmp_greater compares by value whatever the limit's signedness. A file of
  // exactly the limit is taken.
  if (std::cmp_greater(request.body.size(), kHelpDeskMaxUploadBytes))
    return Refuse(413, "The file is larger than 5 MB");
  const std::string type = request.contentType.value_or("");
  if (!IsHelpDeskUploadType(type)) return Refuse(415, "Files of this type are not taken");
  // Starts as not attached; Attach sets the flag when a ticket or comment of the same identity
  // names the token.
  HelpDeskUpload upload{
      NewKey(), identity.Id, name, type, static_cast<int64_t>(request.body.size()), false};
  keep(upload.Token, request.body);  // a failed write throws before the record is kept
  desk.Uploads.push_back(upload);
  return {201,
          json::ToJsonStr(UploadOneOut{{upload.Token, {ContentUrl(request.baseUrl, upload)}}})};
}

HelpDeskReply Serve(HelpDeskWorld& desk, HelpDeskIdentity& identity, const HelpDeskRequest& request,
                    int64_t now, const BytesKeeper& keep) {
  // Routes are told apart by method, segment count and names: "api/requests/12/comments" has four
  // segments with the ticket's id at index 2. Handle has already checked the "api/" start, so
  // index 0 isn't looked at again.
  const auto segments = Segments(request.path);
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (segments.size() == 2 && segments[1] == "requests" && get) {
    if (TakeConflict(desk)) return Refuse(409, "Conflict");
    const auto status = request.Param("status");
    TicketListOut out;
    for (const auto& ticket : desk.Tickets) {
      if (ticket.OwnerId != identity.Id) continue;
      // A status parameter selects exactly that status, "closed" included; without one, all but
      // the closed tickets are listed.
      if (status ? ticket.Status != *status : ticket.Status == "closed") continue;
      out.requests.push_back(TicketRecord(desk, ticket));
    }
    return {200, json::ToJsonStr(out)};
  }
  if (segments.size() == 3 && segments[1] == "requests" && get) {
    return {200, json::ToJsonStr(
                     TicketOneOut{TicketRecord(desk, OwnTicket(desk, identity, segments[2]))})};
  }
  if (segments.size() == 4 && segments[1] == "requests" && segments[3] == "comments" && get) {
    const auto& ticket = OwnTicket(desk, identity, segments[2]);
    CommentsOut out;
    // The shown authors of comments are the requester and the agent, so these two records cover
    // both sides, even before the agent has written.
    out.users.push_back({identity.Id, Literal(false)});
    out.users.push_back({desk.AgentId, Literal(true)});
    for (const auto& comment : ticket.Comments)
      out.comments.push_back(CommentRecord(desk, comment, request.baseUrl));
    return {200, json::ToJsonStr(out)};
  }
  if (segments.size() == 2 && segments[1] == "requests" && post) {
    const auto body = ReadBody<NewTicketBody>(request.body);
    if (body.subject.empty()) return Refuse(422, "A subject is required");
    if (body.description.empty()) return Refuse(422, "A description is required");
    const auto form =
        std::find_if(desk.Forms.begin(), desk.Forms.end(),
                     [&](const HelpDeskForm& f) { return f.Id == body.ticketFormId; });
    if (form == desk.Forms.end()) return Refuse(422, "Unknown ticket form");
    // Must come before Attach: it can still refuse the ticket, and Attach marks the uploads as
    // used.
    CheckCustomFields(*form, body);
    const auto attachments = Attach(desk, identity, body.attachments);
    HelpDeskTicket ticket;
    // Tickets, comments and identities draw from one counter, so their ids never coincide: with
    // NextId at 10 the ticket gets 10 and its first comment 11.
    ticket.Id = desk.NextId++;
    ticket.OwnerId = identity.Id;
    ticket.Subject = body.subject;
    ticket.Description = body.description;
    ticket.FormId = body.ticketFormId;
    ticket.Tags = body.tags;
    ticket.Metadata = body.metadata;
    ticket.CustomFields = body.customFields;
    ticket.CreatedAt = now;
    // The description also becomes the first comment. It carries the attachments, and it makes the
    // ticket await an answer, since Sweep looks at the last comment's author.
    ticket.Comments.push_back({desk.NextId++, identity.Id, body.description, now, attachments});
    desk.Tickets.push_back(std::move(ticket));
    // Read from the list, as the local ticket has been moved from.
    return {201, json::ToJsonStr(TicketOneOut{TicketRecord(desk, desk.Tickets.back())})};
  }
  if (segments.size() == 4 && segments[1] == "requests" && segments[3] == "comments" && post) {
    auto& ticket = OwnTicket(desk, identity, segments[2]);
    const auto body = ReadBody<CommentBody>(request.body);
    if (body.body.empty()) return Refuse(422, "A comment needs a body");
    // Checked before Attach, so a comment on a finished ticket doesn't use up its uploads.
    if (ticket.Status == "closed" || ticket.Status == "solved")
      return Refuse(422, "The request is closed");
    const auto attachments = Attach(desk, identity, body.attachments);
    ticket.Comments.push_back({desk.NextId++, identity.Id, body.body, now, attachments});
    // Takes a ticket the agent had answered from "pending" back to "open". With the requester's
    // comment now last, Sweep will answer again after the delay.
    ticket.Status = "open";
    return {201, json::ToJsonStr(
                     CommentOneOut{CommentRecord(desk, ticket.Comments.back(), request.baseUrl)})};
  }
  if (segments.size() == 2 && segments[1] == "ticket_forms" && get) {
    if (TakeConflict(desk)) return Refuse(409, "Conflict");
    FormsOut out;
    std::string ids = request.Param("ids").value_or("");
    // Lets Segments split the list: "1001,1002" becomes "1001/1002". Pieces that are no number or
    // name no form are passed over, so the reply may hold an empty list and still be a 200.
    std::replace(ids.begin(), ids.end(), ',', '/');
    for (const auto& piece : Segments(ids)) {
      const auto id = DecimalId(piece);
      for (const auto& form : desk.Forms) {
        if (id && form.Id == *id) out.ticketForms.push_back(FormRecord(form));
      }
    }
    return {200, json::ToJsonStr(out)};
  }
  if (segments.size() == 2 && segments[1] == "push_notification_devices" && post) {
    const auto body = ReadBody<PushDeviceBody>(request.body);
    if (body.identifier.empty()) return Refuse(422, "An identifier is required");
    auto& devices = identity.PushDevices;
    // Drops an earlier entry of the same identifier, so that registering again updates the locale
    // and the device gets one push for each reply, not two.
    std::erase_if(devices, [&](const auto& d) { return d.Identifier == body.identifier; });
    devices.push_back({body.identifier, body.locale});
    return {200, "{}"};
  }
  if (segments.size() == 2 && segments[1] == "uploads" && post)
    return Upload(desk, identity, request, keep);
  return Refuse(404, "No such call");
}

}  // namespace

HelpDeskReply HelpDeskHandlers::Handle(const HelpDeskRequest& request) {
  // Runs before the request is served, so a client asking for its tickets or comments already sees
  // the replies that have come due. It opens its own read and change of the world, hence its place
  // outside the change below.
  Sweep();
  const int64_t now = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
  // Attachment replies are file bytes rather than JSON, and need only a read of the world, so they
  // branch off before the change and the bearer check.
  if (request.path.starts_with("attachments/")) {
    if (request.method != "GET") return Refuse(404, "No such call");
    return Attachment(request);
  }
  // Hands the free function Upload a way to store bytes without giving it the handlers object.
  const BytesKeeper keep = [this](const std::string& token, const std::string& bytes) {
    KeepBytes(token, bytes);
  };
  try {
    return _world.Change([&](World& world) -> HelpDeskReply {
      auto& desk = world.HelpDesk;
      // The one "api/" call made without a bearer token, since it is the one that issues them; it
      // must precede the identity lookup.
      if (request.path == "api/access/anonymous") {
        if (request.method != "POST") return Refuse(404, "No such call");
        return IssueToken(desk, request);
      }
      if (!request.path.starts_with("api/")) return Refuse(404, "No such call");
      const std::string_view bearer = "Bearer ";
      HelpDeskIdentity* identity =
          request.authorization && request.authorization->starts_with(bearer)
              ? desk.FindIdentityByToken(request.authorization->substr(bearer.size()))
              : nullptr;
      if (!identity) return Refuse(401, "Unauthorized");
      // Remembers the latest locale sent; a missing or empty one leaves the earlier value.
      if (request.locale && !request.locale->empty()) identity->Locale = *request.locale;
      return Serve(desk, *identity, request, now, keep);
    });
  } catch (const Refusal& refusal) {
    return Refuse(refusal.status, refusal.description);
  }
}

HelpDeskReply HelpDeskHandlers::Attachment(const HelpDeskRequest& request) {
  const auto segments = Segments(request.path);
  if (segments.size() != 3) return Refuse(404, "No such attachment");
  // Copies the record out of the read, because a pointer into the world must not be used once the
  // read has ended. The bytes are then fetched without holding the world.
  const std::optional<HelpDeskUpload> upload =
      _world.Read([&](const World& world) -> std::optional<HelpDeskUpload> {
        const HelpDeskUpload* found = FindUpload(world.HelpDesk, segments[1]);
        if (!found) return std::nullopt;
        return *found;
      });
  // The name as the address gives it, decoded or not (the transports differ).
  if (!upload || (upload->Name != segments[2] && EncodedSegment(upload->Name) != segments[2]))
    return Refuse(404, "No such attachment");
  // Looks up by the token of the record found, so a file name is never built from path text that
  // matched no upload.
  std::optional<std::string> bytes = KeptBytes(upload->Token);
  if (!bytes) return Refuse(404, "No such attachment");
  // The third member is the content type given at upload, so the file goes back as what it was
  // sent as.
  return {200, *std::move(bytes), upload->Type};
}

// Without an upload folder the bytes stay in _bytes and last no longer than this object; with one,
// each upload is a file named by its token.
void HelpDeskHandlers::KeepBytes(const std::string& token, const std::string& bytes) {
  if (!_uploadFolder) {
    std::lock_guard lock(_bytesMutex);
    _bytes[token] = bytes;
    return;
  }
  // create_directories returns true only when it made a directory, so the owner-only permissions
  // are set once and an existing folder keeps its own.
  if (std::filesystem::create_directories(*_uploadFolder))
    std::filesystem::permissions(*_uploadFolder, std::filesystem::perms::owner_all);
  base::WriteFileReplacing(*_uploadFolder / token, base::BytesOf(bytes));
}

std::optional<std::string> HelpDeskHandlers::KeptBytes(const std::string& token) {
  if (!_uploadFolder) {
    std::lock_guard lock(_bytesMutex);
    const auto kept = _bytes.find(token);
    if (kept == _bytes.end()) return std::nullopt;
    return kept->second;
  }
  try {
    const auto read =
        base::ReadFile(*_uploadFolder / token, static_cast<std::size_t>(kHelpDeskMaxUploadBytes));
    return std::string(read.begin(), read.end());
  } catch (const std::exception&) {
    // A missing or unreadable file counts as not kept, which Attachment answers with a 404
    // although the record exists.
    return std::nullopt;
  }
}

// Posts the agent's reply on each due ticket and returns how many tickets it answered, not how
// many pushes went out: an owner with two devices gives 1 and two pushes.
int32_t HelpDeskHandlers::Sweep() {
  const int64_t now = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
  // An open ticket whose last comment is its requester's, older than the reply delay.
  const auto due = [now](const HelpDeskWorld& desk, const HelpDeskTicket& ticket) {
    if (ticket.Status == "closed" || ticket.Status == "solved" || ticket.Comments.empty())
      return false;
    const auto& last = ticket.Comments.back();
    // The delay's end is included: with a delay of 5000, a comment made at 10000 is due from
    // 15000. Once the agent has written, the author test fails, so a ticket isn't answered twice
    // in a row.
    return last.AuthorId == ticket.OwnerId && now - last.CreatedAt >= desk.ReplyDelayMs;
  };
  std::vector<HelpDeskPush> pushes;
  // Read first: most sweeps find nothing, and a read keeps the world's file as it is.
  const bool any = _world.Read([&](const World& world) {
    return std::any_of(world.HelpDesk.Tickets.begin(), world.HelpDesk.Tickets.end(),
                       [&](const HelpDeskTicket& ticket) { return due(world.HelpDesk, ticket); });
  });
  if (!any) return 0;
  const int32_t sent = _world.Change([&](World& world) {
    auto& desk = world.HelpDesk;
    int32_t count = 0;
    for (auto& ticket : desk.Tickets) {
      // Tested again because another request may have changed the tickets between the read and
      // this change.
      if (!due(desk, ticket)) continue;
      ticket.Comments.push_back(
          {desk.NextId++, desk.AgentId, std::string(kHelpDeskAgentReply), now, {}});
      ticket.Status = "pending";
      ++count;
      for (const auto& identity : desk.Identities) {
        if (identity.Id != ticket.OwnerId) continue;
        // Only collected here; an owner without devices still gets the comment, with no push.
        for (const auto& device : identity.PushDevices)
          pushes.push_back({device.Identifier, device.Locale, std::to_string(ticket.Id)});
      }
    }
    return count;
  });
  // Sent after the change has ended, so the sink doesn't run while the world is being changed.
  // Without a sink the replies are still posted and counted.
  if (_pushSink) {
    for (const auto& push : pushes) _pushSink(push);
  }
  return sent;
}

}  // namespace local_server
