/*
 * Holds the table of known shaders, answers property lookups on a material and reads materials
 * from YAML. The loader registered at start-up turns a name into a path, reads the file and hands
 * its text to Parse, which fills a new material through its setters and gets pictures through a
 * callback. Mistakes in the text surface as a ContentError naming the file and, where known, the
 * line, so a half-read material is never returned. Lookups of unset properties give a default
 * instead of failing.
 */
#include "engine/render/Material.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Picture.h"

#include "engine/core/YamlFile.h"

namespace eng {

// A render texture takes precedence over a picture; with neither the size is 0.
int Texture::width() const {
  if (renderTexture) return renderTexture->width();
  return picture ? picture->width : 0;
}
int Texture::height() const {
  if (renderTexture) return renderTexture->height();
  return picture ? picture->height : 0;
}

const std::vector<ShaderInfo>& Shader::All() {
  // Built on the first call and constant from then on, so the pointers Find returns into it stay
  // good.
  static const std::vector<ShaderInfo> shaders = {
      {"Lit", {"_Tint", "_MainTex", "_Shine", "_Glow", "_WorldUV"}, true},
      {"Flat", {"_Tint"}, false},
      {"FlatPicture", {"_Tint", "_MainTex"}, false},
      // A flat reflective surface: the main texture tinted, blended with the
      // reflection seen through "_ProjMatrix".
      {"Mirror", {"_Tint", "_MainTex", "_ReflectionTex", "_ProjMatrix", "_ReflectionMix"}, false},
  };
  return shaders;
}

const ShaderInfo* Shader::Find(std::string_view name) {
  for (auto& s : All())
    if (s.name == name) return &s;
  return nullptr;
}

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {}

// True for a property the shader declares, even when unset, and for a value stored under a name
// the shader does not know. A texture offset or scale alone does not count.
bool Material::HasProperty(std::string_view n) const {
  if (auto* s = Shader::Find(shader_))
    for (auto& p : s->properties)
      if (p == n) return true;
  const std::string key(n);
  return floats_.count(key) || colors_.count(key) || vectors_.count(key) || matrices_.count(key) ||
         textures_.count(key);
}

float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.f : it->second;
}
Color Material::GetColor(const std::string& n) const {
  auto it = colors_.find(n);
  if (it != colors_.end()) return it->second;
  // White is neutral for a tint that is multiplied in; other unset colours come back clear.
  return n == "_Tint" ? Color::white() : Color::clear();
}
Vector4 Material::GetVector(const std::string& n) const {
  auto it = vectors_.find(n);
  return it == vectors_.end() ? Vector4(0) : it->second;
}
Matrix4x4 Material::GetMatrix(const std::string& n) const {
  auto it = matrices_.find(n);
  return it == matrices_.end() ? Matrix4x4(1.f) : it->second;
}
Texture Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? Texture{} : it->second;
}
Vector2 Material::GetTextureOffset(const std::string& n) const {
  auto it = offsets_.find(n);
  return it == offsets_.end() ? Vector2(0, 0) : it->second;
}
Vector2 Material::GetTextureScale(const std::string& n) const {
  auto it = scales_.find(n);
  return it == scales_.end() ? Vector2(1, 1) : it->second;
}

namespace {

// Being noreturn lets callers end a branch with it and return nothing. YAML marks count lines from
// 0, hence the + 1; a node without a position gives the file name alone.
[[noreturn]] void Fail(const std::string& file, const YAML::Node& at, const std::string& msg) {
  std::string where = file;
  if (at.IsDefined() && at.Mark().line >= 0) where += ":" + std::to_string(at.Mark().line + 1);
  throw ContentError(where + ": " + msg);
}

float Number(const std::string& file, const YAML::Node& n) {
  if (!n.IsScalar()) Fail(file, n, "expected a number");
  try {
    return n.as<float>();
  } catch (const YAML::Exception&) {
    Fail(file, n, "expected a number, found '" + n.Scalar() + "'");
  }
}

// Takes "#rrggbb", "#rrggbbaa" or a list of 3 or 4 numbers, with alpha 1 when left out. List
// numbers are used as they stand, on the 0..1 scale and without clamping.
Color ReadColor(const std::string& file, const YAML::Node& n) {
  if (n.IsScalar()) {
    const std::string& s = n.Scalar();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        // Reads the two digits at i: "#ff8000" gives 255/255 = 1, 128/255 = 0.502 and 0. Such a
        // value needs quotes in the file, since a bare # starts a YAML comment.
        auto hex = [&](int i) -> float {
          unsigned v = 0;
          std::istringstream in(s.substr(i, 2));
          if (!(in >> std::hex >> v)) Fail(file, n, "bad colour '" + s + "'");
          return static_cast<float>(v) / 255.f;
        };
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
      }
    }
    Fail(file, n, "expected a colour as [r, g, b, a] or \"#rrggbb\", found '" + s + "'");
  }
  if (!n.IsSequence() || (n.size() != 3 && n.size() != 4))
    Fail(file, n, "expected a colour as [r, g, b, a] or \"#rrggbb\"");
  return {Number(file, n[0]), Number(file, n[1]), Number(file, n[2]), n.size() == 4 ? Number(file, n[3]) : 1.f};
}

Vector2 ReadVector2(const std::string& file, const YAML::Node& n) {
  if (!n.IsSequence() || n.size() != 2) Fail(file, n, "expected a list of 2 numbers");
  return {Number(file, n[0]), Number(file, n[1])};
}

Vector4 ReadVector4(const std::string& file, const YAML::Node& n) {
  if (!n.IsSequence() || n.size() != 4) Fail(file, n, "expected a list of 4 numbers");
  return {Number(file, n[0]), Number(file, n[1]), Number(file, n[2]), Number(file, n[3])};
}

template <class F>
void ForEachEntry(const std::string& file, const YAML::Node& n, F&& f) {
  // A section that is absent is fine; one written with no value is null, not a map, and is refused
  // below.
  if (!n) return;
  if (!n.IsMap()) Fail(file, n, "expected a map of property names to values");
  for (auto it = n.begin(); it != n.end(); ++it) f(it->first.Scalar(), it->second);
}

}  // namespace

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& fileName,
                                          const std::function<Texture(const std::string&)>& picture) {
  YAML::Node root;
  try {
    root = ParseYaml(text);
  } catch (const YamlTrouble& t) {
    throw ContentError(fileName + ":" + std::to_string(t.line) + ": " + t.message);
  }
  if (!root.IsMap()) throw ContentError(fileName + ": a material file is a map of keys");
  // Keys outside this set are refused, so a misspelt one is reported instead of quietly ignored. A
  // new key has to be added here as well as read below.
  static const std::set<std::string> known = {"shader",  "color",  "mainTexture", "mainTextureOffset",
                                              "mainTextureScale", "floats", "colors", "vectors",
                                              "textures", "textureOffsets", "textureScales"};
  for (auto it = root.begin(); it != root.end(); ++it)
    if (!known.count(it->first.Scalar())) Fail(fileName, it->first, "unknown key '" + it->first.Scalar() + "'");

  auto m = std::make_shared<Material>();
  // Without this key the material keeps the shader it was constructed with. An unknown name fails
  // with the full list of shaders, to help correct it.
  if (auto s = root["shader"]) {
    if (!s.IsScalar() || !Shader::Find(s.Scalar())) {
      std::string all;
      for (auto& sh : Shader::All()) all += (all.empty() ? "" : ", ") + sh.name;
      Fail(fileName, s, "unknown shader '" + (s.IsScalar() ? s.Scalar() : std::string("?")) + "' (known: " + all + ")");
    }
    m->SetShader(s.Scalar());
  }
  if (auto c = root["color"]) m->SetColor(ReadColor(fileName, c));
  auto loadTexture = [&](const YAML::Node& n) {
    if (!n.IsScalar()) Fail(fileName, n, "expected a picture name");
    try {
      return picture(n.Scalar());
    } catch (const ContentError& e) {
      // Thrown anew so that the message starts with the material's file and line, followed by what
      // went wrong with the picture.
      Fail(fileName, n, e.what());
    }
  };
  if (auto t = root["mainTexture"]) m->SetMainTexture(loadTexture(t));
  if (auto o = root["mainTextureOffset"]) m->SetMainTextureOffset(ReadVector2(fileName, o));
  if (auto s = root["mainTextureScale"]) m->SetMainTextureScale(ReadVector2(fileName, s));
  // Names in these maps go to the setters as written, without a check against the shader's
  // declared properties.
  ForEachEntry(fileName, root["floats"], [&](const std::string& k, const YAML::Node& v) { m->SetFloat(k, Number(fileName, v)); });
  ForEachEntry(fileName, root["colors"], [&](const std::string& k, const YAML::Node& v) { m->SetColor(k, ReadColor(fileName, v)); });
  ForEachEntry(fileName, root["vectors"], [&](const std::string& k, const YAML::Node& v) { m->SetVector(k, ReadVector4(fileName, v)); });
  ForEachEntry(fileName, root["textures"], [&](const std::string& k, const YAML::Node& v) { m->SetTexture(k, loadTexture(v)); });
  ForEachEntry(fileName, root["textureOffsets"], [&](const std::string& k, const YAML::Node& v) { m->SetTextureOffset(k, ReadVector2(fileName, v)); });
  ForEachEntry(fileName, root["textureScales"], [&](const std::string& k, const YAML::Node& v) { m->SetTextureScale(k, ReadVector2(fileName, v)); });
  return m;
}

namespace {

// Null means the file could not be opened; a file that opens but has faulty content throws from
// Parse instead.
std::shared_ptr<Material> LoadMaterial(const std::string& name, Content& content) {
  auto path = content.PathOf("materials", name + ".yaml");
  std::ifstream in(path);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  // Pictures come through the same Content. It is captured by reference, which holds as Parse
  // calls this only while LoadMaterial is running.
  auto m = Material::Parse(text.str(), path.string(), [&content](const std::string& pic) {
    return Texture(std::shared_ptr<const Picture>(content.Load<Picture>(pic)));
  });
  m->name = name;
  return m;
}

// The lambda runs while this file's statics are initialised, registering the loader without anyone
// calling it. The constant exists only to trigger that, so nothing reads it.
[[maybe_unused]] const bool materialLoaderRegistered = [] {
  Content::RegisterLoader<Material>(&LoadMaterial);
  return true;
}();

}  // namespace

}  // namespace eng
