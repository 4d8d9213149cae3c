/*
 * Checks how JSON settings text becomes optional records, and which texts and files are refused.
 * The parsing tests build their input from Seeds, Certificate and Certificates, which return
 * fragments that the caller joins and wraps in braces, and pass it through Parse. The fixture
 * tests put real files on disk and call ReadClientSettingsFile, where the file's type, size, owner
 * and mode count too. A refusal is a ConfigFileError whose text names the path and the reason; the
 * seeds carry a marker word so that the tests can prove no value leaks into it.
 */
#include "apps/headless_client/client_settings_file.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "support/temp_folder.h"

namespace apps {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Pre-seeds with a marker no message may hold.
const std::string kRequestSeed = "marker-request-0123456789abcdefg";
// Both seeds must stay exactly 32 characters long, the length the parser demands: here 16 for
// "marker-response-" and 16 more, in the request seed 15 and 17.
const std::string kResponseSeed = "marker-response-0123456789abcdef";
// The thumbprint of the trusted entry, as `openssl x509 -fingerprint -sha1` writes it.
const std::string kHashWithColons = "00:01:02:03:04:05:06:07:08:09:0A:0B:0C:0D:0E:0F:10:11:12:13";
// The same 20 bytes in decimal: the pair 0A is 10 and the last pair, 13, is 19.
const std::vector<uint8_t> kHashBytes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                         10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

std::string Seeds(const std::string& request = kRequestSeed,
                  const std::string& response = kResponseSeed) {
  return R"("SignatureSeedSettings": {"RequestPreSeed": ")" + request +
         R"(", "ResponsePreSeed": ")" + response + R"("})";
}

// Gives a whole object, ready for the list. Each argument replaces one valid default, so a case
// can break a single field and leave the others good.
std::string Certificate(const std::string& dateTo = "2027-06-30",
                        const std::string& hash = kHashWithColons,
                        const std::string& issuer = "CN=Root,O=Maker") {
  return R"({"Issuer": ")" + issuer + R"(", "Subject": "CN=game.example", "DateTo": ")" + dateTo +
         R"(", "CertificateHash": ")" + hash + R"("})";
}

// The list is pasted as it stands: an empty string gives [], and a trailing comma or a bare true
// reaches the parser unchanged.
std::string Certificates(const std::string& list) {
  return R"("TrustedCertificatesSettings": {"Certificates": [)" + list + "]}";
}

// The path serves as the name that refusals must start with; the text comes from the argument.
ClientSettingsRecords Parse(const std::string& text) {
  return ParseClientSettings(text, "/etc/client.json");
}

TEST(ClientSettingsFileTest, AFullFileGivesBothRecords) {
  // The second hash is 40 lower-case digits without colons, so both ways of writing a thumbprint
  // are covered.
  const auto records = Parse(
      "{" + Seeds() + ", " +
      Certificates(Certificate() + ", " + Certificate("2030-01-01", std::string(40, 'f'))) + "}");
  ASSERT_TRUE(records.signatureSeeds);
  EXPECT_EQ(records.signatureSeeds->RequestPreSeed, kRequestSeed);
  EXPECT_EQ(records.signatureSeeds->ResponsePreSeed, kResponseSeed);
  ASSERT_TRUE(records.trustedCertificates);
  const auto& certificates = records.trustedCertificates->Certificates;
  ASSERT_EQ(certificates.size(), 2u);
  EXPECT_EQ(certificates[0].Issuer(), "CN=Root,O=Maker");
  EXPECT_EQ(certificates[0].Subject(), "CN=game.example");
  // The text holds no time zone; the expected value fixes that the date is taken as UTC.
  EXPECT_EQ(certificates[0].DateTo(), base::DateTime(2027, 6, 30, base::DateTimeKind::Utc));
  EXPECT_EQ(certificates[0].CertificateHash(), kHashBytes);
  // Two digits make a byte, so 40 times f is 20 bytes of 0xff.
  EXPECT_EQ(certificates[1].CertificateHash(), std::vector<uint8_t>(20, 0xff));
}

TEST(ClientSettingsFileTest, ARecordLeftOutKeepsTheBuiltInValues) {
  // White space inside the braces and after them is no error, unlike the trailing text refused in
  // the next test.
  const auto none = Parse(" { } \n");
  EXPECT_FALSE(none.signatureSeeds);
  EXPECT_FALSE(none.trustedCertificates);

  EXPECT_FALSE(none.connectivityCheck);  // no probe address is built in

  // The records are independent: giving one neither requires nor fills another.
  const auto seedsOnly = Parse("{" + Seeds() + "}");
  EXPECT_TRUE(seedsOnly.signatureSeeds);
  EXPECT_FALSE(seedsOnly.trustedCertificates);

  const auto probe =
      Parse(R"({"ConnectivityCheckSettings": {"Url": "http://probe.example/connecttest.txt"}})");
  ASSERT_TRUE(probe.connectivityCheck);
  EXPECT_EQ(probe.connectivityCheck->Url, "http://probe.example/connecttest.txt");

  // An empty list is a list given: no certificate is trusted beyond the system's roots.
  const auto emptyList = Parse("{" + Certificates("") + "}");
  EXPECT_FALSE(emptyList.signatureSeeds);
  ASSERT_TRUE(emptyList.trustedCertificates);
  EXPECT_TRUE(emptyList.trustedCertificates->Certificates.empty());
}

// Each row pairs a bad text with a part of the message it must cause. A new row should carry the
// marker in its input where it can, or the leak check proves nothing for it.
TEST(ClientSettingsFileTest, AMalformedFileIsRefusedNamingThePlaceNeverAValue) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string seeds = Seeds();
  // The swap keeps all 40 digits in order and all 19 colons, so a reader that merely dropped or
  // counted colons would accept it. Only a check of where each colon stands refuses this row.
  std::string misplacedColon = kHashWithColons;  // "000:1:02:..."
  std::swap(misplacedColon[2], misplacedColon[3]);
  const Case cases[] = {
      {"", "/etc/client.json: the file is empty"},
      {"marker", "/etc/client.json: not valid JSON"},
      {"[\"marker\"]", "the file: expected an object"},
      {"\"marker\"", "the file: expected an object"},
      {"{" + seeds + "} marker", "text follows the settings object"},
      {"{" + seeds + "} {}", "text follows the settings object"},
      // Not JSON, though the typed reader alone would take it.
      {"{" + seeds + ",}", "not valid JSON"},
      {"{\"SignatureSeedSettings\": {\"RequestPreSeed\": \"" + kRequestSeed +
           "\" \"ResponsePreSeed\": \"" + kResponseSeed + "\"}}",
       "SignatureSeedSettings: not valid JSON"},
      {"{" + Certificates(Certificate() + ",") + "}", "Certificates[1]: expected an object"},
      {"{\"SignatureSeedSettings\" {}}", "not valid JSON"},
      {"{" + seeds, "not valid JSON"},
      // Unknown shapes: the key is never repeated, it may be a misplaced secret.
      {"{\"marker-key\": 1}",
       "the file: an unknown key (known keys: SignatureSeedSettings, TrustedCertificatesSettings, "
       "ConnectivityCheckSettings)"},
      {R"({"ConnectivityCheckSettings": {"Url": "ftp://probe.example/a.txt"}})",
       "ConnectivityCheckSettings.Url: expected an http:// or https:// address"},
      {R"({"ConnectivityCheckSettings": {"Url": "http://"}})",
       "ConnectivityCheckSettings.Url: expected an http:// or https:// address"},
      {R"({"ConnectivityCheckSettings": {"Url": "http://probe.example/a b"}})",
       "ConnectivityCheckSettings.Url: expected an http:// or https:// address"},
      {R"({"ConnectivityCheckSettings": {}})", "ConnectivityCheckSettings.Url: missing"},
      {"{\"SignatureSeedSettings\": {\"RequestPreSeed\": \"" + kRequestSeed +
           "\", \"ResponsePreSeed\": \"" + kResponseSeed + "\", \"" + kRequestSeed + "\": \"\"}}",
       "SignatureSeedSettings: an unknown key (known keys: RequestPreSeed, ResponsePreSeed)"},
      {"{" + seeds + ", " + seeds + "}", "SignatureSeedSettings: given twice"},
      {"{\"SignatureSeedSettings\": {\"RequestPreSeed\": \"" + kRequestSeed + "\"}}",
       "SignatureSeedSettings.ResponsePreSeed: missing"},
      {"{" + Certificates("{}") + "}",
       "TrustedCertificatesSettings.Certificates[0].Issuer: missing"},
      {"{\"TrustedCertificatesSettings\": {}}",
       "TrustedCertificatesSettings.Certificates: missing"},
      // Wrong kinds.
      {"{\"SignatureSeedSettings\": {\"RequestPreSeed\": 12345678901234567890123456789012, "
       "\"ResponsePreSeed\": \"" +
           kResponseSeed + "\"}}",
       "SignatureSeedSettings.RequestPreSeed: expected a string"},
      {"{\"SignatureSeedSettings\": null}", "SignatureSeedSettings: expected an object"},
      {"{\"SignatureSeedSettings\": [\"" + kRequestSeed + "\"]}",
       "SignatureSeedSettings: expected an object"},
      {"{\"TrustedCertificatesSettings\": {\"Certificates\": {}}}",
       "TrustedCertificatesSettings.Certificates: expected a list"},
      {"{" + Certificates("true") + "}", "Certificates[0]: expected an object"},
      // Values out of their form.
      {"{" + Seeds(kRequestSeed.substr(1)) + "}",
       "SignatureSeedSettings.RequestPreSeed: expected 32 printable ASCII characters"},
      {"{" + Seeds(kRequestSeed, "marker response 0123456789abcdef") + "}",
       "SignatureSeedSettings.ResponsePreSeed: expected 32 printable ASCII characters"},
      {"{" + Seeds(kRequestSeed, "marker-response-0123456789abcd\\u00e9") + "}",
       "SignatureSeedSettings.ResponsePreSeed: expected 32 printable ASCII characters"},
      {"{" + Certificates(Certificate() + ", " + Certificate("2027-02-30")) + "}",
       "Certificates[1].DateTo: expected a date, YYYY-MM-DD"},
      {"{" + Certificates(Certificate("2027-6-30")) + "}", "DateTo: expected a date"},
      {"{" + Certificates(Certificate("2027-06-30", std::string(39, 'a'))) + "}",
       "Certificates[0].CertificateHash: expected the SHA-1 thumbprint"},
      {"{" + Certificates(Certificate("2027-06-30", std::string(39, 'a') + "g")) + "}",
       "CertificateHash: expected the SHA-1 thumbprint"},
      {"{" + Certificates(Certificate("2027-06-30", misplacedColon)) + "}",
       "CertificateHash: expected the SHA-1 thumbprint"},
      {"{" + Certificates(Certificate("2027-06-30", kHashWithColons, "")) + "}",
       "Certificates[0].Issuer: empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The records are dropped, since reaching the next line is already the failure. An exception
      // of another type is not caught here and fails the test through the framework.
      Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigFileError& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith("/etc/client.json: "));
      // A substring is enough, so a row may leave out the outer part of the place, as
      // "Certificates[1]" does.
      EXPECT_THAT(error.what(), HasSubstr(c.message));
      EXPECT_THAT(error.what(), Not(HasSubstr("marker")));
    }
  }
}

class ClientSettingsFileModeTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of its statement, so the content is on disk before
  // the mode changes. The explicit chmod is needed because the mode of a newly created file
  // depends on the process's umask.
  fs::path Write(const std::string& name, const std::string& content, mode_t mode) {
    fs::path path = folder / name;
    std::ofstream(path) << content;
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }

  // Turns the outcome into a string: the refusal's text, copied before the exception goes, or
  // "accepted". Tests that expect success must compare the whole string with that word.
  static std::string RefusalOf(const fs::path& path) {
    try {
      ReadClientSettingsFile(path);
    } catch (const ConfigFileError& error) {
      return error.what();
    }
    return "accepted";
  }

  test_support::TempFolder folder;
  // Valid settings, so a refusal in these tests comes from the file itself, and with the marker in
  // them, so a leak would show.
  const std::string content = "{" + Seeds() + "}";
};

TEST_F(ClientSettingsFileModeTest, OnlyTheOwnersRegularFileWithNoAccessForOthersIsRead) {
  struct Case {
    mode_t mode;
    std::string refusal;  // empty: read
  };
  // The owner's bits are free, as 0400 and 0700 show, while a single bit for the group or others
  // is enough to refuse: 0610 fails on the group's execute bit alone.
  const Case cases[] = {
      {0600, ""},
      {0400, ""},
      {0700, ""},
      {0640, "its mode 0640 gives the group or others access"},
      {0620, "its mode 0620 gives the group or others access"},
      {0610, "its mode 0610 gives the group or others access"},
      {0604, "its mode 0604 gives the group or others access"},
      {0602, "its mode 0602 gives the group or others access"},
      {0644,
       "its mode 0644 gives the group or others access; it holds secrets and must be owner-only "
       "(chmod 600)"},
  };
  for (const auto& c : cases) {
    // The trace prints the mode in decimal, so a failure for 0640 shows as 416.
    SCOPED_TRACE(c.mode);
    const fs::path path = Write("settings.json", content, c.mode);
    if (c.refusal.empty()) {
      const auto records = ReadClientSettingsFile(path);
      // Stops the test here if the record is unset, since the next line dereferences it.
      ASSERT_TRUE(records.signatureSeeds);
      EXPECT_EQ(records.signatureSeeds->RequestPreSeed, kRequestSeed);
    } else {
      const std::string refusal = RefusalOf(path);
      EXPECT_THAT(refusal, HasSubstr(path.string() + ": " + c.refusal));
      EXPECT_THAT(refusal, Not(HasSubstr("marker")));
    }
  }
}

TEST_F(ClientSettingsFileModeTest, WhatIsNoRegularFileOfTheUsersIsRefused) {
  EXPECT_THAT(RefusalOf(folder / "missing.json"), HasSubstr("missing.json: cannot open"));
  fs::create_directory(folder / "folder.json");
  // A plain open for reading succeeds on a folder, so the refusal has to come from looking at the
  // file's type.
  EXPECT_THAT(RefusalOf(folder / "folder.json"), HasSubstr("folder.json: not a regular file"));
  // A FIFO would block a plain open until someone writes to it.
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  EXPECT_THAT(RefusalOf(folder / "fifo.json"), HasSubstr("fifo.json: not a regular file"));
  // One byte over the limit: 1 << 20 is 1048576, and the file holds 1048577 spaces.
  const fs::path large = Write("large.json", std::string((1 << 20) + 1, ' '), 0600);
  EXPECT_THAT(RefusalOf(large), HasSubstr("large.json: larger than 1048576 bytes"));
  // A link is followed: the rules hold for the file it reaches.
  const fs::path target = Write("target.json", content, 0644);
  fs::create_symlink(target, folder / "link.json");
  // The mode is the target's, yet the message names the link, the path the caller gave.
  EXPECT_THAT(RefusalOf(folder / "link.json"), HasSubstr("link.json: its mode 0644"));
  // Changing the target's mode alone turns the verdict on the link.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  EXPECT_EQ(RefusalOf(folder / "link.json"), "accepted");

  // This return ends the test for other users, so checks that need no root must stand above it.
  if (::geteuid() != 0) return;  // only root can give a file away
  // Content and mode are both acceptable, which leaves the owner as the only ground for refusal.
  // Root could open the file regardless, so a failed open cannot stand in for the owner check.
  const fs::path others = Write("others.json", content, 0600);
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  EXPECT_THAT(RefusalOf(others),
              HasSubstr("others.json: not owned by the user running the client"));
}

}  // namespace
}  // namespace apps
