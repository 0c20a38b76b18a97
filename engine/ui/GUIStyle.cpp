/*
 * Builds GUIStyle and GUISkin objects from YAML content and supplies the built-in default skin.
 * Two loaders are registered with Content during static initialisation; each finds its file,
 * parses it and passes the nodes to ReadStyle, which uses ReadState for the three looks. Pictures
 * and styles given by name are loaded through Content in turn. Values are laid over what the
 * target already holds, so whatever is set beforehand acts as the default.
 */
#include "engine/ui/GUIStyle.h"

#include <system_error>

#include "engine/ui/ContentFile.h"

namespace eng {

namespace {

using ui_detail::CheckKeys;
using ui_detail::ContentFileContext;
using ui_detail::ReadKey;

void ReadState(const YAML::Node& n, GUIStyleState& s, Content& content, LoadContext& ctx) {
  CheckKeys(n, {"background", "textColor"}, ctx);
  // An absent or null background keeps the one already in s, so null does not remove an inherited
  // picture.
  if (auto bg = n["background"]; bg && !bg.IsNull()) {
    if (!bg.IsScalar()) ctx.Fail(bg, "expected a picture's name, found " + detail::Describe(bg));
    s.background.name = bg.Scalar();
    try {
      s.background.ptr = content.Load<Picture>(s.background.name);
    } catch (const ContentError& e) {
      // Raised again at this node, so the message names the file and line that asked for the
      // picture as well as the cause.
      ctx.Fail(bg, e.what());
    }
  }
  ReadKey(n, "textColor", s.textColor, ctx);
}

void ReadStyle(const YAML::Node& n, GUIStyle& st, Content& content, LoadContext& ctx) {
  // An entry with no value leaves the style exactly as it was.
  if (n.IsNull()) return;
  CheckKeys(n, {"fontSize", "alignment", "wordWrap", "padding", "normal", "hover", "active"}, ctx);
  ReadKey(n, "fontSize", st.fontSize, ctx);
  if (st.fontSize < 0) ctx.Fail(n["fontSize"], "a font size cannot be negative");
  ReadKey(n, "alignment", st.alignment, ctx);
  ReadKey(n, "wordWrap", st.wordWrap, ctx);
  ReadKey(n, "padding", st.padding, ctx);
  if (st.padding.x < 0 || st.padding.y < 0 || st.padding.z < 0 || st.padding.w < 0)
    ctx.Fail(n["padding"], "a padding cannot be negative");
  // Hover and pressed looks fall back to the normal one where not given.
  if (auto s = n["normal"]) ReadState(s, st.normal, content, ctx);
  // Copied after normal is read and before the other two: hover: {background: play_btn_hover}
  // changes the picture and keeps normal's text colour.
  st.hover = st.normal;
  st.active = st.normal;
  if (auto s = n["hover"]) ReadState(s, st.hover, content, ctx);
  if (auto s = n["active"]) ReadState(s, st.active, content, ctx);
}

}  // namespace

// Makes a new skin on each call, so callers can change theirs without touching another's styles.
std::shared_ptr<GUISkin> GUISkin::Default() {
  auto skin = std::make_shared<GUISkin>();
  skin->name = "default";
  skin->label.name = "label";
  skin->label.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1);
  skin->label.hover = skin->label.active = skin->label.normal;
  skin->label.wordWrap = true;

  // The asset and its picture carry the same name, as if the flat colour had been loaded under it.
  auto flat = [](const char* name, Color c) {
    Asset<Picture> a;
    a.name = name;
    a.ptr = Picture::Solid(8, 8, c);
    a.ptr->name = name;
    return a;
  };
  skin->button.name = "button";
  skin->button.alignment = TextAnchor::MiddleCenter;
  skin->button.normal = {flat("button normal", Color(0.35f, 0.35f, 0.38f, 0.9f)), Color(0.9f, 0.9f, 0.9f, 1)};
  skin->button.hover = {flat("button hover", Color(0.45f, 0.45f, 0.5f, 0.9f)), Color::white()};
  skin->button.active = {flat("button active", Color(0.25f, 0.25f, 0.3f, 0.9f)), Color::white()};

  skin->box.name = "box";
  skin->box.alignment = TextAnchor::UpperCenter;
  skin->box.normal = {flat("box", Color(0.1f, 0.1f, 0.1f, 0.7f)), Color(0.9f, 0.9f, 0.9f, 1)};
  skin->box.hover = skin->box.active = skin->box.normal;
  return skin;
}

// Returns null when there is no such file; a file that exists but is malformed throws ContentError
// instead.
std::shared_ptr<GUIStyle> LoadGUIStyle(const std::string& name, Content& content) {
  std::error_code ec;
  const auto file = content.PathOf("styles", name + ".yaml");
  // With the error code, a failed file query counts as "not a file" rather than throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  YAML::Node root = ui_detail::ReadYamlFile(file);
  ContentFileContext ctx(file, content.root().string());
  auto st = std::make_shared<GUIStyle>();
  st->name = name;
  ReadStyle(root, *st, content, ctx);
  return st;
}

std::shared_ptr<GUISkin> LoadGUISkin(const std::string& name, Content& content) {
  std::error_code ec;
  const auto file = content.PathOf("skins", name + ".yaml");
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  YAML::Node root = ui_detail::ReadYamlFile(file);
  ContentFileContext ctx(file, content.root().string());
  CheckKeys(root, {"label", "button", "box", "fontSize"}, ctx);
  // A skin starts from the default look, so a file names only what it changes.
  auto skin = std::make_shared<GUISkin>(*GUISkin::Default());
  skin->name = name;
  ReadKey(root, "fontSize", skin->fontSize, ctx);
  // A missing key keeps the default part. A scalar replaces the whole part, name included, with
  // the named style; anything else is read over the default, so box: {wordWrap: true} keeps the
  // box's alignment and normal background.
  auto part = [&](const char* key, GUIStyle& st) {
    auto n = root[key];
    if (!n) return;
    if (n.IsScalar()) {
      try {
        st = *content.Load<GUIStyle>(n.Scalar());  // a copy: the skin may change it in place
      } catch (const ContentError& e) {
        ctx.Fail(n, e.what());
      }
    } else {
      ReadStyle(n, st, content, ctx);
    }
  };
  part("label", skin->label);
  part("button", skin->button);
  part("box", skin->box);
  return skin;
}

namespace {
// The constant exists only so that its initialiser runs the registrations before they are needed;
// its value is not read.
[[maybe_unused]] const bool styleLoaderRegistered = [] {
  Content::RegisterLoader<GUIStyle>(&LoadGUIStyle);
  Content::RegisterLoader<GUISkin>(&LoadGUISkin);
  return true;
}();
}  // namespace

}  // namespace eng
