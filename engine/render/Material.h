#pragma once
// A material: a shader by name, a main colour and texture, and named
// properties that shaders read (floats, colours, matrices, textures with their
// offset and scale). Loaded from content/materials/NAME.yaml:
//
//   shader: Lit               # Lit, Flat, FlatPicture, Mirror
//   color: [1, 0.5, 0, 1]     # or "#ff8000"
//   mainTexture: wood         # a picture under content/pictures
//   mainTextureOffset: [0, 0]
//   mainTextureScale: [1, 1]
//   floats: {_Shine: 0.3}
//   colors: {_Glow: [0, 0, 0, 1]}
//   textures: {_Pattern: dots}
//
// A renderer's materials are shared until a script asks the renderer for its
// own instance (MeshRenderer::material()), which copies it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Picture;
class RenderTexture;

// Whatever a material can sample: a picture or a render texture.
struct Texture {
  std::shared_ptr<const Picture> picture;
  std::shared_ptr<RenderTexture> renderTexture;
  Texture() = default;
  Texture(std::shared_ptr<const Picture> p) : picture(std::move(p)) {}
  Texture(std::shared_ptr<RenderTexture> rt) : renderTexture(std::move(rt)) {}
  explicit operator bool() const { return picture || renderTexture; }
  bool operator==(const Texture& o) const { return picture == o.picture && renderTexture == o.renderTexture; }
  int width() const;
  int height() const;
};

// A shader as materials see it: its name and the properties it declares.
struct ShaderInfo {
  std::string name;
  std::vector<std::string> properties;  // "_Tint", "_MainTex", ...
  bool lit = true;
};

class Shader {
 public:
  // The built-in shaders; null for an unknown name.
  static const ShaderInfo* Find(std::string_view name);
  static const std::vector<ShaderInfo>& All();
};

class Material {
 public:
  explicit Material(std::string shaderName = "Lit");
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  const std::string& shader() const { return shader_; }
  void SetShader(std::string name) { shader_ = std::move(name); }

  // "_Tint" and "_MainTex".
  Color color() const { return GetColor("_Tint"); }
  void SetColor(Color c) { SetColor("_Tint", c); }
  Texture mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture t) { SetTexture("_MainTex", std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

  // Declared by the shader, or set on this material (or in its file).
  bool HasProperty(std::string_view name) const;

  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;  // 0 when unset
  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  Color GetColor(const std::string& name) const;  // unset: white for "_Tint", else (0, 0, 0, 0)
  void SetVector(const std::string& name, Vector4 v) { vectors_[name] = v; }
  Vector4 GetVector(const std::string& name) const;
  void SetMatrix(const std::string& name, const Matrix4x4& m) { matrices_[name] = m; }
  Matrix4x4 GetMatrix(const std::string& name) const;  // identity when unset
  void SetTexture(const std::string& name, Texture t) { textures_[name] = std::move(t); }
  Texture GetTexture(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vector2 o) { offsets_[name] = o; }
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetTextureScale(const std::string& name, Vector2 s) { scales_[name] = s; }
  Vector2 GetTextureScale(const std::string& name) const;  // (1, 1) when unset

  // Parses a material file's text; throws ContentError naming `fileName`.
  // `picture` turns a picture name into a texture (it may throw ContentError).
  static std::shared_ptr<Material> Parse(const std::string& text, const std::string& fileName,
                                         const std::function<Texture(const std::string&)>& picture);

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Texture>& textures() const { return textures_; }

 private:
  std::string shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Vector4> vectors_;
  std::map<std::string, Matrix4x4> matrices_;
  std::map<std::string, Texture> textures_;
  std::map<std::string, Vector2> offsets_;
  std::map<std::string, Vector2> scales_;
};

}  // namespace eng
