#pragma once

// The desktop's crash reporter in the place of the phone's SDK: the user id, the custom keys and
// the latest log lines live in memory, and each non-fatal report becomes one JSON file of the
// reports folder, owner-only, written through a temporary file and a rename; the newest
// kMaxReports files are kept. Nothing leaves the device.
//
// A report file is a CrashReportFile, named so that the names sort by the time of the report.
//
// Threads: the main thread only, as the SDK is called.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"
#include "platform/crash_reports/crash_reporter.h"

namespace platform::crash_reports {

// One report file as it is written.
struct CrashReportFile {
  std::string Time;  // UTC, "yyyy-MM-ddTHH:mm:ss.fffZ"
  std::string UserId;
  std::string Message;
  std::string StackTrace;
  base::Dictionary<std::string, std::string> Keys;
  std::vector<std::string> Breadcrumbs;  // oldest first

  JSON_RECORD(CrashReportFile, JF(Time, "time"), JF(UserId, "userId"), JF(Message, "message"),
              JF(StackTrace, "stackTrace"), JF(Keys, "keys"), JF(Breadcrumbs, "breadcrumbs"));
};

class LocalCrashReporter final : public ICrashReporter {
 public:
  static constexpr std::size_t kMaxReports = 20;
  static constexpr std::size_t kMaxBreadcrumbs = 64;
  static constexpr const char* kFolderName = "crash-reports";

  // Reports go to `folder`, made owner-only at the first report.
  explicit LocalCrashReporter(std::filesystem::path folder);

  void SetUserId(std::string_view id) override;
  void Log(std::string_view line) override;
  void SetCustomKey(std::string_view key, std::string_view value) override;
  // A folder or file that cannot be written is base::IOException; the report is lost then.
  void RecordException(const NonFatalReport& report) override;

  const std::filesystem::path& Folder() const noexcept { return _folder; }
  // The report files of the folder, oldest first.
  std::vector<std::filesystem::path> ReportFiles() const;

 private:
  void RemoveOldReports() const;

  const std::filesystem::path _folder;
  std::string _userId;
  base::Dictionary<std::string, std::string> _keys;
  std::deque<std::string> _breadcrumbs;
  uint32_t _sequence = 0;
};

}  // namespace platform::crash_reports
