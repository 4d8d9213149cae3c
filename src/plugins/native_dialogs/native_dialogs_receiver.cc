/*
 * Turns a platform reply text into a button event. ReceiveMessage accepts one method name, and
 * MessageBoxButtonClicked splits the text into lines, looks the kind up in a table of value
 * counts, parses the id and raises the event with exactly that many values. Nothing is raised
 * unless kind, id and line count all pass.
 */
#include "plugins/native_dialogs/native_dialogs_receiver.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <utility>

#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& ReceiverLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<NativeDialogsReceiver>();
  return log;
}

struct ReplyKind {
  std::string_view name;
  std::size_t values;
};

// The count includes the button but not the kind and id lines, so a LoginPasswordMessageBox reply
// needs at least 2 + 3 = 5 lines.
constexpr std::array<ReplyKind, 4> kKinds{{
    {"MessageBox", 1},
    {"PromptMessageBox", 2},
    {"SecurePromptMessageBox", 2},
    {"LoginPasswordMessageBox", 3},
}};

// Keeps empty pieces, since an empty entry is still a value: "a\n\n" gives "a", "" and "". Even an
// empty text gives one line, so lines[0] is valid for the caller.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void NativeDialogsReceiver::MessageBoxButtonClicked(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  const ReplyKind* kind = nullptr;
  for (const ReplyKind& candidate : kKinds) {
    if (lines[0] == candidate.name) kind = &candidate;
  }
  if (kind == nullptr) return;
  int32_t id = 0;
  const std::string& idText = lines.size() > 1 ? lines[1] : std::string();
  // from_chars stops at the first non-digit, so "7x" reads as 7 without an error; comparing end
  // with the end of the text rejects it.
  const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  if (lines.size() < 2 + kind->values || idText.empty() || error != std::errc() ||
      end != idText.data() + idText.size()) {
    ReceiverLog().WarnFormat("NativeDialogs: a {0} reply without its id or values was ignored",
                             kind->name);
    return;
  }
  const auto first = lines.begin() + 2;
  // Lines beyond the kind's count are dropped.
  std::vector<std::string> values(
      std::make_move_iterator(first),
      std::make_move_iterator(first + static_cast<std::ptrdiff_t>(kind->values)));
  _buttonClicked.Raise(id, values);
}

bool NativeDialogsReceiver::ReceiveMessage(std::string_view method, const std::string& text) {
  if (method != "MessageBoxButtonClicked") return false;
  MessageBoxButtonClicked(text);
  return true;
}

}  // namespace plugins
