#pragma once

// One progress between 0 and 1 over a loading road of weighted parts, with the label of the part
// that reported last. Each part is a member of the enumeration TPart, installed once with its
// weight and label; a part reports the fraction of its own work that is done (stored unclamped:
// a value above 1 counts as more than the whole part), and Progress is the weighted sum over the
// total weight. Messages name a part by its member name when TPart has a JSON_ENUM table, else
// by its value. Main thread only; the listener runs inside Report.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "json/contracts/enum_names.h"

namespace game {

template <class TPart>
requires std::is_enum_v<TPart>
class LoadingProgress {
 public:
  using Key = std::underlying_type_t<TPart>;
  using ReportHandler = std::function<void(LoadingProgress&)>;

  struct ProgressPart {
    TPart Part;
    double Weight;
    std::string Description;
    double Value = 0;  // Weight times the last reported fraction
  };

  LoadingProgress() = default;
  LoadingProgress(const LoadingProgress&) = delete;
  LoadingProgress& operator=(const LoadingProgress&) = delete;

  // A part installed twice is InvalidOperationException "Part already installed".
  LoadingProgress& Install(TPart part, double weight, std::string description) {
    if (!_parts.TryAdd(static_cast<Key>(part),
                       ProgressPart{part, weight, std::move(description)})) {
      throw base::InvalidOperationException("Part already installed");
    }
    _maxProgress += weight;
    return *this;
  }

  // The one report listener: a null one is ArgumentNullException "handler", a second one
  // InvalidOperationException "handler already set".
  LoadingProgress& OnReport(ReportHandler handler) {
    if (!handler) throw base::ArgumentNullException("handler");
    if (_onReport) throw base::InvalidOperationException("handler already set");
    _onReport = std::move(handler);
    return *this;
  }

  // Replaces the part's Value with Weight x value, makes its label current and tells the
  // listener.
  void Report(TPart part, double value) {
    ProgressPart& progressPart = Installed(part);
    progressPart.Value = progressPart.Weight * value;
    _currentDescription = progressPart.Description;
    if (_onReport) _onReport(*this);
  }

  // The part's weighted Value, not the reported fraction.
  double GetReported(TPart part) const { return Installed(part).Value; }

  // The sum of the Values over the total weight; 0 while nothing is installed.
  double Progress() const {
    if (_maxProgress == 0) return 0;
    double sum = 0;
    for (const auto& [key, part] : _parts) sum += part.Value;
    return sum / _maxProgress;
  }

  // The label of the part reported last; empty before the first report.
  const std::string& Description() const noexcept { return _currentDescription; }

 private:
  ProgressPart& Installed(TPart part) {
    auto found = _parts.find(static_cast<Key>(part));
    if (found == _parts.end()) ThrowNotRegistered(part);
    return found->second;
  }
  const ProgressPart& Installed(TPart part) const {
    auto found = _parts.find(static_cast<Key>(part));
    if (found == _parts.end()) ThrowNotRegistered(part);
    return found->second;
  }

  [[noreturn]] static void ThrowNotRegistered(TPart part) {
    throw base::InvalidOperationException("part " + PartName(part) + " not registered");
  }

  static std::string PartName(TPart part) {
    if constexpr (json::NamedEnum<TPart>) {
      constexpr auto table = json_enum_table(static_cast<TPart*>(nullptr));
      for (size_t i = 0; i < table.values.size(); ++i) {
        if (table.values[i] == part) return std::string(table.names[i]);
      }
    }
    return std::to_string(static_cast<Key>(part));
  }

  base::Dictionary<Key, ProgressPart> _parts;  // in install order
  double _maxProgress = 0;
  std::string _currentDescription;
  ReportHandler _onReport;
};

}  // namespace game
