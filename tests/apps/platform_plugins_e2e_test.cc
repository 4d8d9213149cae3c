// The platform plugins through the assembled client signed in to the stand-in: the advertising
// marks and the crash reports it keeps in its data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logging/log_manager.h"
#include "platform/crash_reports/local_crash_reporter.h"
#include "platform/engine/stored_settings.h"
#include "plugins/advertisement/advertisement_manager.h"
#include "support/app_assembly.h"
#include "support/crash_report_files.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using ::testing::HasSubstr;

plugins::AdvertisementSettings AdvertisingMarks(const std::filesystem::path& dataFolder) {
  return plugins::AdvertisementSettingStorage(
             platform::engine::StoredSettings(dataFolder / "settings"))
      .Read();
}

TEST(PlatformPluginsE2eTest, ASignInMarksTheFirstLaunchTheSessionAndTheAccount) {
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  const std::filesystem::path data = run.assembly->DataFolder();
  const std::string account = "FirstLoginFromAccount_um" + std::to_string(run.AccountId());
  plugins::AdvertisementSettings marks = AdvertisingMarks(data);
  EXPECT_TRUE(marks.ContainsKey("FirstLaunchDate"));
  EXPECT_EQ(marks["DaySessionCount"], "1");
  EXPECT_EQ(marks[account], "true");
  EXPECT_FALSE(marks.ContainsKey("TwoSessionsOnInstallDate"));

  ASSERT_TRUE(run.SignInAgain());
  marks = AdvertisingMarks(run.assembly->DataFolder());
  EXPECT_EQ(marks["DaySessionCount"], "2");
  EXPECT_EQ(marks["TwoSessionsOnInstallDate"], "true");
  EXPECT_EQ(marks[account], "true");
}

TEST(PlatformPluginsE2eTest, AnErrorAfterSignInLeavesOneReportOfTheAccountWithItsLine) {
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  const std::filesystem::path folder =
      run.assembly->DataFolder() / platform::crash_reports::LocalCrashReporter::kFolderName;
  platform::crash_reports::LocalCrashReporter reports(folder);
  const auto before = reports.ReportFiles().size();

  logging::LogManager::GetLogger("PluginsE2e").Error("The e2e error");
  run.assembly->RunFrames(1);
  const auto files = reports.ReportFiles();
  ASSERT_EQ(files.size(), before + 1);
  const test_support::CrashReportFile report = test_support::ReadCrashReportFile(files.back());
  EXPECT_EQ(report.UserId, "um" + std::to_string(run.AccountId()));
  EXPECT_EQ(report.Message, "UnitedException: The e2e error\n");
  // The fixture signs in without the loading road's scenes; the window its start opened is kept.
  ASSERT_TRUE(report.Keys.ContainsKey("CurrentWindow"));
  EXPECT_FALSE(report.Keys["CurrentWindow"].empty());
  ASSERT_FALSE(report.Breadcrumbs.empty());
  EXPECT_THAT(report.Breadcrumbs.back(), HasSubstr("The e2e error"));
}

}  // namespace
}  // namespace game
