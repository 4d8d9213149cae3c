// The stand-in's help-desk uploads: the files a requester may upload (pictures and log files,
// at most 5 MB), each attached once to a ticket or comment of their own, read back at its
// address by anyone who has it, and kept owner-only in the data folder across a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/helpdesk_handlers.h"
#include "apps/local_server/helpdesk_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "json/json_main.h"
#include "support/temp_folder.h"

namespace local_server {
namespace {

// This and the records below declare only the parts of each reply that the tests look at.
struct DeskTokenRead {
  std::string accessToken;
  JSON_RECORD(DeskTokenRead, JF(accessToken));
};
struct AttachmentRead {
  std::string contentUrl;
  JSON_RECORD(AttachmentRead, JF(contentUrl));
};
struct UploadRead {
  std::string token;
  AttachmentRead attachment;
  JSON_RECORD(UploadRead, JF(token), JF(attachment));
};
// Mirrors the nesting of the upload reply:
// {"upload":{"token":...,"attachment":{"contentUrl":...}}}.
struct UploadOneRead {
  UploadRead upload;
  JSON_RECORD(UploadOneRead, JF(upload));
};
struct IdRead {
  int64_t id = 0;
  JSON_RECORD(IdRead, JF(id));
};
// The id sits one level down, as in {"request":{"id":...}}; the ticket's path is built from it.
struct DeskTicketRead {
  IdRead request;
  JSON_RECORD(DeskTicketRead, JF(request));
};
struct DeskCommentRead {
  std::string body;
  std::vector<AttachmentRead> attachments;
  JSON_RECORD(DeskCommentRead, JF(body), JF(attachments));
};
struct DeskCommentsRead {
  std::vector<DeskCommentRead> comments;
  JSON_RECORD(DeskCommentsRead, JF(comments));
};

// Parses a reply's body as T. A body that doesn't parse records a failure showing the text and
// yields a default T, so the test goes on to its other checks instead of reading an empty
// optional.
template <class T>
T DeskReadAs(const HelpDeskReply& reply) {
  auto read = json::FromJsonStr<T>(reply.body);
  EXPECT_TRUE(read) << reply.body;
  return read.value_or(T{});
}

// Nothing has to listen here: the handlers are called directly, and the base only becomes the
// front of the addresses they give out.
constexpr const char* kBase = "http://127.0.0.1:9/helpdesk";

// The argument is spliced in as raw JSON, so callers pass the whole array with brackets and
// quotes, such as ["nope"].
std::string NewTicketBody(const std::string& attachments) {
  return R"({"tags":[],"attachments":)" + attachments +
         R"(,"subject":"Lost items","description":"See the picture","email":"um5",)"
         R"("ticketFormId":1001,"metadata":{},"customFields":{"2001":"payments"}})";
}

class HelpDeskUploadsTest : public ::testing::Test {
 protected:
  // Builds a request and hands it straight to the given handlers, with no network between. A
  // missing token leaves the authorization unset, which is how the tests act as someone not signed
  // in.
  HelpDeskReply Call(HelpDeskHandlers& on, std::string method, std::string path,
                     std::string body = "", std::optional<std::string> token = std::nullopt,
                     std::vector<std::pair<std::string, std::string>> params = {},
                     std::optional<std::string> contentType = std::nullopt) {
    HelpDeskRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = std::move(body);
    request.params = std::move(params);
    request.contentType = std::move(contentType);
    request.baseUrl = kBase;
    if (token) request.authorization = "Bearer " + *token;
    return on.Handle(request);
  }
  // Signs an identity in from one install and returns its bearer token. Tests with two requesters
  // give each its own name and install id.
  std::string SignIn(const std::string& name, const std::string& installId) {
    const auto reply =
        Call(handlers, "POST", "api/access/anonymous",
             R"({"appId":"local-helpdesk-app","clientId":"local-helpdesk-client","installId":")" +
                 installId + R"(","name":")" + name + R"(","email":"Anonymous"})");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return DeskReadAs<DeskTokenRead>(reply).accessToken;
  }
  // Uploads to the fixture's handlers unless others are given. The token is required here, so a
  // call without one has to go through Call.
  HelpDeskReply Upload(const std::string& token, const std::string& name, std::string bytes,
                       const std::string& type, HelpDeskHandlers* on = nullptr) {
    return Call(on ? *on : handlers, "POST", "api/uploads", std::move(bytes), token,
                {{"filename", name}}, type);
  }
  // Uploads a small picture that must be accepted. Its eight bytes hold no zero, so the literal
  // converts to a string without being cut.
  UploadRead Uploaded(const std::string& token, const std::string& name = "shot 1.png") {
    const auto reply = Upload(token, name, "\x89PNG\r\n\x1a\n", "image/png");
    EXPECT_EQ(reply.status, 201) << reply.body;
    return DeskReadAs<UploadOneRead>(reply).upload;
  }
  // The attachment's path below the help desk, from its address.
  static std::string PathOf(const std::string& contentUrl) {
    // The extra 1 skips the slash after the base: kBase followed by "/attachments/t/c.png" gives
    // "attachments/t/c.png". The address must start with kBase, which isn't checked here.
    return contentUrl.substr(std::string(kBase).size() + 1);
  }
  // Counts the upload records in the world, not the stored bytes.
  size_t Uploads() {
    return world.Read([](const World& w) { return w.HelpDesk.Uploads.size(); });
  }

  WorldStore world{NewWorld()};
  // Built over world, so it is declared after it. Until KeepUploadsIn is called, the uploaded
  // bytes live in memory.
  HelpDeskHandlers handlers{world};
};

TEST_F(HelpDeskUploadsTest, PicturesAndLogFilesAreTakenAndReadBackAtTheirAddress) {
  const std::string token = SignIn("um5", "d1");
  struct Case {
    std::string name;
    std::string type;
  };
  const std::vector<Case> cases = {{"shot 1.png", "image/png"},
                                   {"photo.jpeg", "image/jpeg"},
                                   {"client-log.json", "application/json"},
                                   {"client-log.gz", "application/x-gzip"}};
  for (const auto& c : cases) {
    // The zero byte in the middle shows that the body is kept by its length; a copy that stopped
    // there would lose "end".
    const std::string bytes = std::string("bytes of ") + c.name + std::string(1, '\0') + "end";
    const auto reply = Upload(token, c.name, bytes, c.type);
    ASSERT_EQ(reply.status, 201) << c.name << ": " << reply.body;
    const auto upload = DeskReadAs<UploadOneRead>(reply).upload;
    EXPECT_FALSE(upload.token.empty());
    const std::string path = PathOf(upload.attachment.contentUrl);
    EXPECT_TRUE(path.starts_with("attachments/" + upload.token + "/")) << path;
    // Sent without a token, as anyone holding the address would.
    const auto read = Call(handlers, "GET", path);
    EXPECT_EQ(read.status, 200) << c.name;
    EXPECT_EQ(read.body, bytes) << c.name;
    EXPECT_EQ(read.contentType, c.type);
  }
  // The name goes into the address encoded; the address needs no bearer token.
  const auto shot = Uploaded(token, "a b/../c.png");
  // The space becomes %20 and the slash %2F, so the name stays a single path segment and its ".."
  // can't act as a step up.
  EXPECT_EQ(PathOf(shot.attachment.contentUrl),
            "attachments/" + shot.token + "/a%20b%2F..%2Fc.png");
  // A known token isn't enough: the name has to match as well. The two lines below cover an
  // unknown token and a method other than GET.
  EXPECT_EQ(Call(handlers, "GET", "attachments/" + shot.token + "/other.png").status, 404);
  EXPECT_EQ(Call(handlers, "GET", "attachments/unknown/c.png").status, 404);
  EXPECT_EQ(Call(handlers, "POST", PathOf(shot.attachment.contentUrl)).status, 404);
}

TEST_F(HelpDeskUploadsTest, RefusedUploadsKeepNothing) {
  const std::string token = SignIn("um5", "d1");
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    std::string type;
    std::optional<std::string> token;
    int32_t status;
  };
  const std::string picture = "picture";
  // Each row spoils one condition and keeps the others acceptable, so its status shows which check
  // refused it. The oversized row is a single byte over the limit.
  const std::vector<Case> cases = {
      {"no token", "a.png", picture, "image/png", std::nullopt, 401},
      {"no name", "", picture, "image/png", token, 422},
      {"empty", "a.png", "", "image/png", token, 422},
      {"over 5 MB", "a.png", std::string(kHelpDeskMaxUploadBytes + 1, 'x'), "image/png", token,
       413},
      {"plain text", "a.txt", picture, "text/plain", token, 415},
      {"no type", "a.png", picture, "", token, 415},
  };
  for (const auto& c : cases) {
    // Goes through Call because Upload can't leave the token out.
    const auto reply =
        Call(handlers, "POST", "api/uploads", c.bytes, c.token, {{"filename", c.name}}, c.type);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
  }
  // Exactly the maximum size is still accepted, so the limit is inclusive.
  EXPECT_EQ(Upload(token, "a.png", std::string(kHelpDeskMaxUploadBytes, 'x'), "image/png").status,
            201);
  // The one record is the accepted upload just above; none of the refused ones left anything.
  EXPECT_EQ(Uploads(), 1u);
}

TEST_F(HelpDeskUploadsTest, AnUploadIsAttachedOnceAndOnlyByItsOwner) {
  const std::string token = SignIn("um5", "d1");
  const std::string other = SignIn("um6", "d2");
  const auto first = Uploaded(token);
  const auto second = Uploaded(token, "second.png");
  // Belongs to um6, so um5 must not be able to attach it.
  const auto theirs = Uploaded(other);

  struct Case {
    const char* what;
    std::string attachments;
  };
  // In the last row the token is valid and still free, but it appears twice within one ticket.
  const std::vector<Case> refused = {
      {"unknown", R"(["nope"])"},
      {"another's", R"([")" + theirs.token + R"("])"},
      {"named twice", R"([")" + first.token + R"(",")" + first.token + R"("])"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Call(handlers, "POST", "api/requests", NewTicketBody(c.attachments), token).status,
              422)
        << c.what;
  }
  // A refusal must come before the ticket is stored, so none exists yet.
  EXPECT_TRUE(world.Read([](const World& w) { return w.HelpDesk.Tickets.empty(); }));

  // The first upload was named in a refused ticket above and is accepted here, so a refusal
  // doesn't use a token up.
  const auto created =
      Call(handlers, "POST", "api/requests", NewTicketBody(R"([")" + first.token + R"("])"), token);
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string ticket =
      "api/requests/" + std::to_string(DeskReadAs<DeskTicketRead>(created).request.id);
  // Attached already: neither a second ticket nor a comment takes it again.
  EXPECT_EQ(
      Call(handlers, "POST", "api/requests", NewTicketBody(R"([")" + first.token + R"("])"), token)
          .status,
      422);
  EXPECT_EQ(Call(handlers, "POST", ticket + "/comments",
                 R"({"body":"again","attachments":[")" + first.token + R"("]})", token)
                .status,
            422);
  // The second upload is still unused, so a comment may take it just as a ticket may.
  EXPECT_EQ(Call(handlers, "POST", ticket + "/comments",
                 R"({"body":"and this","attachments":[")" + second.token + R"("]})", token)
                .status,
            201);

  const auto dialogue =
      DeskReadAs<DeskCommentsRead>(Call(handlers, "GET", ticket + "/comments", "", token));
  // The ticket's own description is the first comment and "and this" the second. The refused
  // "again" must not show up, which is why the count is checked before the entries.
  ASSERT_EQ(dialogue.comments.size(), 2u);
  ASSERT_EQ(dialogue.comments[0].attachments.size(), 1u);
  EXPECT_EQ(dialogue.comments[0].attachments[0].contentUrl, first.attachment.contentUrl);
  ASSERT_EQ(dialogue.comments[1].attachments.size(), 1u);
  EXPECT_EQ(dialogue.comments[1].attachments[0].contentUrl, second.attachment.contentUrl);
  // The other identity's upload is still free for a ticket of its own.
  EXPECT_EQ(
      Call(handlers, "POST", "api/requests", NewTicketBody(R"([")" + theirs.token + R"("])"), other)
          .status,
      201);
}

TEST_F(HelpDeskUploadsTest, KeptOwnerOnlyInTheDataFolderAcrossARestart) {
  test_support::TempFolder data;
  const auto folder = data / std::string(kHelpDeskUploadFolderName);
  // Has to come before the upload, or the bytes would stay in memory and no file would appear.
  handlers.KeepUploadsIn(folder);
  const std::string token = SignIn("um5", "d1");
  const auto upload = Uploaded(token);

  using std::filesystem::perms;
  // The file is named after the token alone, so the requester's file name never becomes part of a
  // path on disk.
  const auto file = folder / upload.token;
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  // The mask leaves out special mode bits, then the folder must give its owner everything and
  // others nothing. For the file only the group and other bits are checked.
  EXPECT_EQ(std::filesystem::status(folder).permissions() & perms::all, perms::owner_all);
  EXPECT_EQ(std::filesystem::status(file).permissions() & (perms::group_all | perms::others_all),
            perms::none);
  // Exactly one entry: writing the upload leaves no second file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);

  // A restart is played by new handlers over the same world and folder. The world supplies the
  // upload's record and the folder its bytes; both are needed to answer the address.
  HelpDeskHandlers restarted{world};
  restarted.KeepUploadsIn(folder);
  const auto read = Call(restarted, "GET", PathOf(upload.attachment.contentUrl));
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body, "\x89PNG\r\n\x1a\n");
  // Bytes kept in memory are gone with their handlers, and the address says so.
  HelpDeskHandlers inMemory{world};
  // The world still has the record here, but these handlers have no bytes for it.
  EXPECT_EQ(Call(inMemory, "GET", PathOf(upload.attachment.contentUrl)).status, 404);
}

}  // namespace
}  // namespace local_server
