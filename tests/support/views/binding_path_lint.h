#pragma once

// The template lint's check of binding paths: every path of every binding in a template that
// resolves, inside the template, against a statically typed view (View<TViewModel>,
// Window<TViewModel>, a tooltip window) must name a member or an inner view model of that view
// model's class, at every step the classes fix. The views, master paths and ignore counts are
// found by the bindings' own walk, on copies of their paths, so the template is left as it was.
//
// Not checked (resolved at run time only): paths that reach past the template's views (a "##"
// path counts as reaching past unless the topmost view is a window, which never sits under
// another view), paths resolving against an item view (View<>), and names below an inner view
// model whose field's type is not a final class. Main thread only.

#include <string>
#include <vector>

namespace platform::engine {
class GameObject;
}

namespace core::test {

// One line per path that names something its view model's class does not have:
// "Window/Title (TestTextBinding): 'Titel': no member or inner view model 'Titel' in
// game::FormViewModel".
std::vector<std::string> BindingPathFindings(const platform::engine::GameObject& root);

}  // namespace core::test
