/*
 * Collects the user id, keys and log lines in memory and copies them into a new file at each
 * non-fatal report, then deletes the oldest files beyond the limit. Time order rests on the file
 * names alone: the fixed-width ticks make a plain sort of the paths chronological, and the
 * clean-up depends on that.
 */
#include "platform/crash_reports/local_crash_reporter.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/files.h"
#include "json/json_main.h"

namespace platform::crash_reports {

namespace {

constexpr std::string_view kReportPrefix = "report-";
constexpr std::string_view kReportSuffix = ".json";

bool IsReportFileName(const std::string& name) {
  // The strict comparison asks for at least one character between prefix and suffix:
  // "report-.json", 12 characters long, is refused.
  return name.size() > kReportPrefix.size() + kReportSuffix.size() &&
         name.starts_with(kReportPrefix) && name.ends_with(kReportSuffix);
}

// The UTC ticks first, fixed width, so that the names sort by time; the process's sequence
// apart two reports of one tick.
std::string ReportFileName(int64_t utcTicks, uint32_t sequence) {
  char name[64];
  // The remainder keeps the sequence at six digits, so number 1000001 is written as 000001.
  std::snprintf(name, sizeof name, "report-%019lld-%06u.json", static_cast<long long>(utcTicks),
                static_cast<unsigned>(sequence % 1000000));
  return name;
}

}  // namespace

LocalCrashReporter::LocalCrashReporter(std::filesystem::path folder) : _folder(std::move(folder)) {
  // Tests the member, since the parameter has already been moved from.
  if (_folder.empty()) throw base::ArgumentException("The reports folder is empty.", "folder");
}

void LocalCrashReporter::SetUserId(std::string_view id) { _userId = id; }

void LocalCrashReporter::Log(std::string_view line) {
  // The line is added first and the oldest dropped after, so the 65th line pushes out the first.
  _breadcrumbs.emplace_back(line);
  while (_breadcrumbs.size() > kMaxBreadcrumbs) _breadcrumbs.pop_front();
}

void LocalCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
  _keys.Set(std::string(key), std::string(value));
}

void LocalCrashReporter::RecordException(const NonFatalReport& report) {
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  // The error code is tested and not the return value, which is also false when the folder already
  // exists.
  if (error) throw base::IOException("Couldn't make the crash reports folder: " + error.message());
  std::filesystem::permissions(_folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  // One clock reading serves both the time field and the file name, so the two agree.
  const base::DateTime now = base::DateTime::UtcNow();
  CrashReportFile file;
  file.Time = now.ToString("yyyy-MM-dd'T'HH:mm:ss.fff'Z'");
  file.UserId = _userId;
  file.Message = report.message;
  file.StackTrace = report.stackTrace;
  file.Keys = _keys;
  // Copied, not moved: the lines stay and appear again in the next report.
  file.Breadcrumbs.assign(_breadcrumbs.begin(), _breadcrumbs.end());
  base::WriteFileReplacing(_folder / ReportFileName(now.Ticks(), ++_sequence),
                           base::BytesOf(json::ToJsonStr(file)));
  // Reached only after a successful write, so a failed report removes no earlier one.
  RemoveOldReports();
}

std::vector<std::filesystem::path> LocalCrashReporter::ReportFiles() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A folder that does not exist yet sets the error, and the result is an empty list.
  for (std::filesystem::directory_iterator it(_folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && IsReportFileName(it->path().filename().string())) {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void LocalCrashReporter::RemoveOldReports() const {
  const std::vector<std::filesystem::path> files = ReportFiles();
  if (files.size() <= kMaxReports) return;
  std::error_code error;
  // Adding to i avoids an unsigned subtraction. With 23 files and a limit of 20, indexes 0, 1 and
  // 2 are removed, the oldest three.
  for (std::size_t i = 0; i + kMaxReports < files.size(); ++i) {
    std::filesystem::remove(files[i], error);
  }
}

}  // namespace platform::crash_reports
