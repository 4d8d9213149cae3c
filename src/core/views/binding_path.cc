/*
 * Splits a dotted path into a depth and names, and enumerates the names behind the master names.
 * Parsing waits for Validate, which GetEnumerator and Depth call; Empty, ToString and a directly
 * built Enumerator take the state as it is. Own names are stored in reading order and master names
 * in reverse, so the enumerator walks the masters backwards, then the own names forwards.
 */
#include "core/views/binding_path.h"

#include "base/int_parse.h"

namespace core {

// Starts one step before the first name: at 3 with three master names, at -1 with none. Only a
// pointer is kept, so the path must outlive the enumerator.
BindingPath::Enumerator::Enumerator(const BindingPath& path)
    : _path(&path),
      _masters(!path._masterPaths.empty()),
      _pos(_masters ? static_cast<int32_t>(path._masterPaths.size()) : -1) {}

bool BindingPath::Enumerator::CanMoveNext() {
  if (!_path->_paths) return false;
  if (!_masters) return _pos < static_cast<int32_t>(_path->_paths->size()) - 1;
  // Position 0 holds the last master name to be read. From there the walk switches to the own
  // names at -1, so that MoveNext lands on 0.
  if (_pos != 0) return true;
  if (_path->_paths->empty()) return false;
  _masters = false;
  _pos = -1;
  return true;
}

void BindingPath::Enumerator::MoveNext() { _pos += _masters ? -1 : 1; }

const std::string* BindingPath::Enumerator::Current() const {
  const auto& names = _masters ? _path->_masterPaths : *_path->_paths;
  if (!_masters && !_path->_paths) return nullptr;
  if (_pos < 0 || _pos >= static_cast<int32_t>(names.size())) return nullptr;
  return &names[static_cast<std::size_t>(_pos)];
}

int32_t BindingPath::Enumerator::Count() const {
  return static_cast<int32_t>(_path->_masterPaths.size() +
                              (_path->_paths ? _path->_paths->size() : 0));
}

void BindingPath::SetPath(std::string_view text) {
  if (text.empty()) {
    _pathString.reset();
  } else {
    _pathString.emplace(text);
  }
  _depth = -1;
  _paths.reset();
  _parsed = false;
}

void BindingPath::Validate() {
  if (!_parsed) Parse();
}

BindingPath::Enumerator BindingPath::GetEnumerator() {
  Validate();
  return Enumerator(*this);
}

int32_t BindingPath::Depth() {
  Validate();
  return _depth;
}

bool BindingPath::Empty() const {
  if (!_parsed) return !_pathString;
  if (_depth >= 0) return false;
  return !_paths || _paths->empty();
}

void BindingPath::Parse() {
  _depth = -1;
  // Without a text the path stays unparsed, so Empty keeps answering from _pathString.
  if (!_pathString) {
    _paths.reset();
    return;
  }
  _parsed = true;
  std::vector<std::string_view> pieces;
  std::string_view rest = *_pathString;
  for (;;) {
    const auto dot = rest.find('.');
    pieces.push_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  _paths.emplace();
  _paths->reserve(pieces.size());
  std::size_t first = 0;
  if (_pathString->starts_with('#')) {
    // "#1.Items.Count" gives depth 1 and the names Items and Count. "#abc.Items" gives depth 0 and
    // Items, since a marker that is no number is dropped.
    const std::string_view marker = pieces[0].substr(1);
    int32_t number = 0;
    if (base::TryParseInt32(marker, number) == base::IntParseResult::Ok) {
      _depth = number;
      if (number >= 0) first = 1;  // a negative depth keeps the whole piece as a name
    } else if (marker == "#") {
      _depth = MaxDepth;
      first = 1;
    } else {
      _depth = 0;
      first = 1;
    }
  }
  for (std::size_t i = first; i < pieces.size(); ++i) {
    // Empty pieces vanish: "A..B" gives A and B.
    if (!pieces[i].empty()) _paths->emplace_back(pieces[i]);
  }
}

void BindingPath::AddMasterPath(std::string_view text) {
  if (text.find('.') == std::string_view::npos) {
    _masterPaths.emplace_back(text);
    return;
  }
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto dot = text.find('.');
    pieces.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) break;
    text = text.substr(dot + 1);
  }
  // An inner "A.B" added before an outer "X.Y" is stored as B, A, Y, X, which the enumerator reads
  // back as X, Y, A, B.
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    _masterPaths.emplace_back(*piece);
  }
}

std::string BindingPath::ToString() const {
  if (!_parsed) return _pathString.value_or(std::string());
  if (!_paths) return {};
  std::string text;
  Enumerator names(*this);
  const bool anyName = names.Count() > 0;
  // Master names suppress the depth: "#1.Items" under the master Hud prints "Hud.Items".
  if (_depth >= 0 && _masterPaths.empty()) {
    text = _depth == MaxDepth ? "##" : "#" + std::to_string(_depth);
    if (anyName) text += '.';
  }
  bool firstName = true;
  while (names.CanMoveNext()) {
    names.MoveNext();
    if (const std::string* name = names.Current()) {
      if (!firstName) text += '.';
      text += *name;
      firstName = false;
    }
  }
  return text;
}

}  // namespace core
