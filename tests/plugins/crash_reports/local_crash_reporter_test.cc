/*
 * Checks the reporter that writes crash reports as files in a local folder. User id, keys and
 * breadcrumbs gather in the reporter, and RecordException writes them out with the message and
 * trace as one file. The tests read those files back from a temporary folder to check content,
 * permissions, the limits on reports and breadcrumbs, and a folder that cannot be created.
 */
#include "platform/crash_reports/local_crash_reporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/files.h"
#include "support/crash_report_files.h"
#include "support/temp_folder.h"

namespace platform::crash_reports {
namespace {

using test_support::ReadCrashReportFile;
using ReadReport = test_support::CrashReportFile;

class LocalCrashReporterTest : public ::testing::Test {
 protected:
  // The order of these members matters: the folder path comes from data and the reporter from the
  // path. Data is destroyed last, after the reporter that writes into it.
  test_support::TempFolder data;
  std::filesystem::path folder = data.Path() / LocalCrashReporter::kFolderName;
  LocalCrashReporter reporter{folder};
};

TEST_F(LocalCrashReporterTest, AReportIsAnOwnerOnlyFileWithTheKnownState) {
  // Fixes the wall clock, so the time in the report can be compared to the millisecond.
  const base::ScopedClockOverride clock{base::Ticks{0},
                                        base::DateTime(2026, 3, 4, 5, 6, 7, 890).Ticks()};
  reporter.SetUserId("um7");
  reporter.SetCustomKey("CurrentScene", "Home");
  reporter.SetCustomKey("CurrentWindow", "AdminForm");
  // Sets a key a second time: the later value replaces the first, so the report holds PvE and not
  // Home.
  reporter.SetCustomKey("CurrentScene", "PvE");
  reporter.Log("first line");
  reporter.Log("second line");
  reporter.RecordException({"UnitedException: boom\n", "   at Main\n\n"});

  const auto files = reporter.ReportFiles();
  ASSERT_EQ(files.size(), 1u);
  // The mask keeps the read, write and execute bits and leaves out special bits such as
  // set-group-id, which a folder may inherit.
  EXPECT_EQ(std::filesystem::status(files[0]).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  const ReadReport report = ReadCrashReportFile(files[0]);
  EXPECT_EQ(report.Time, "2026-03-04T05:06:07.890Z");
  EXPECT_EQ(report.UserId, "um7");
  EXPECT_EQ(report.Message, "UnitedException: boom\n");
  EXPECT_EQ(report.StackTrace, "   at Main\n\n");
  const base::Dictionary<std::string, std::string> keys{{"CurrentScene", "PvE"},
                                                        {"CurrentWindow", "AdminForm"}};
  EXPECT_EQ(report.Keys, keys);
  EXPECT_EQ(report.Breadcrumbs, (std::vector<std::string>{"first line", "second line"}));
  // Only the report is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(LocalCrashReporterTest, KeepsTheNewestReportsAndTheLatestBreadcrumbs) {
  for (size_t i = 0; i < LocalCrashReporter::kMaxBreadcrumbs + 3; ++i) {
    reporter.Log("line " + std::to_string(i));
  }
  // Five reports too many: 0 to 4 are removed, and the files are listed from the oldest, "report
  // 5", to the newest.
  for (size_t i = 0; i < LocalCrashReporter::kMaxReports + 5; ++i) {
    reporter.RecordException({"report " + std::to_string(i), ""});
  }
  const auto files = reporter.ReportFiles();
  ASSERT_EQ(files.size(), LocalCrashReporter::kMaxReports);
  EXPECT_EQ(ReadCrashReportFile(files.front()).Message, "report 5");
  const ReadReport newest = ReadCrashReportFile(files.back());
  EXPECT_EQ(newest.Message, "report " + std::to_string(LocalCrashReporter::kMaxReports + 4));
  ASSERT_EQ(newest.Breadcrumbs.size(), LocalCrashReporter::kMaxBreadcrumbs);
  EXPECT_EQ(newest.Breadcrumbs.front(), "line 3");
}

TEST_F(LocalCrashReporterTest, AFolderThatCannotBeMadeIsAnIoFailure) {
  // A plain file stands where the parent folder should be, so no folder can be created below it.
  base::WriteFileReplacing(data.Path() / "blocked", base::BytesOf("a file"));
  // Outside the check, so the constructor itself must not throw; the failure belongs to
  // RecordException.
  LocalCrashReporter blocked(data.Path() / "blocked" / "crash-reports");
  EXPECT_THROW(blocked.RecordException({"lost", ""}), base::IOException);
}

}  // namespace
}  // namespace platform::crash_reports
