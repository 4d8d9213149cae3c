#pragma once

// A binding's dotted path to a view-model member, as set on the binding's template:
//   "Inventory.Count"   the member path Items.Count in the nearest view
//   "#1.Items.Count"    in the view one above the nearest one
//   "##.Hud.Visible"    in the topmost view
//   "#0"                the nearest view itself (FindView)
// The text is parsed once, on first use; SetPath makes it unparsed again. The walk prefixes the
// path with the master paths found above the binding, innermost stored first with each master
// path's names reversed, so that enumeration yields the outermost master first, then the inner
// ones, then the path's own names. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class BindingPath {
 public:
  // The depth that means the topmost view.
  static constexpr int32_t MaxDepth = 2147483647;

  // Steps over the master names, then the own names.
  class Enumerator {
   public:
    explicit Enumerator(const BindingPath& path);
    // Moves on to the own names once the master names are done.
    bool CanMoveNext();
    // A step after a true CanMoveNext().
    void MoveNext();
    // The name at the position; none out of range.
    const std::string* Current() const;
    // Master names plus own names.
    int32_t Count() const;

   private:
    const BindingPath* _path;
    bool _masters;
    int32_t _pos;
  };

  BindingPath() = default;
  explicit BindingPath(std::string_view text) { SetPath(text); }

  // An empty text stores none: depth -1 and no names.
  void SetPath(std::string_view text);
  // Parses once.
  void Validate();
  Enumerator GetEnumerator();

  int32_t Depth();
  bool IsMaxDepth() { return Depth() == MaxDepth; }
  bool HasMasters() const { return !_masterPaths.empty(); }
  // Before parsing: the text is empty. After: false for a depth of 0 or more (a depth alone names
  // a view), else true without names.
  bool Empty() const;

  // A text without "." is one master name; otherwise its pieces, empty ones included, from last
  // to first.
  void AddMasterPath(std::string_view text);
  void ClearMasterPaths() { _masterPaths.clear(); }

  // The text form: the stored text while unparsed; then "#depth" ("##" for MaxDepth) when there
  // is a depth and no master names, and every enumerated name joined by ".".
  std::string ToString() const;
  // The registry's text form: read and written as the template's text.
  std::string Text() const { return ToString(); }
  void SetText(const std::string& text) { SetPath(text); }

 private:
  void Parse();

  std::optional<std::string> _pathString;
  int32_t _depth = -1;
  std::optional<std::vector<std::string>> _paths;
  std::vector<std::string> _masterPaths;
  bool _parsed = false;
};

}  // namespace core
