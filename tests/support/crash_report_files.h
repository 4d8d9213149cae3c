#pragma once

// The report files the desktop's crash reporter writes, read back for tests.

#include <filesystem>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/files.h"
#include "json/json_main.h"
#include "json/record.h"

namespace test_support {

struct CrashReportFile {
  std::string Time;
  std::string UserId;
  std::string Message;
  std::string StackTrace;
  base::Dictionary<std::string, std::string> Keys;
  std::vector<std::string> Breadcrumbs;

  JSON_RECORD(CrashReportFile, JF(Time, "time"), JF(UserId, "userId"), JF(Message, "message"),
              JF(StackTrace, "stackTrace"), JF(Keys, "keys"), JF(Breadcrumbs, "breadcrumbs"));
};

inline CrashReportFile ReadCrashReportFile(const std::filesystem::path& path) {
  const auto bytes = base::ReadFile(path, std::size_t{1} << 20);
  return *json::FromJsonStr<CrashReportFile>(std::string(bytes.begin(), bytes.end()));
}

}  // namespace test_support
