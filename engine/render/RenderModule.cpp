#include "engine/render/RenderModule.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Skybox.h"
#include "engine/ui/Picture.h"

namespace eng {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uProjTex;
uniform mat3 uNormalMat;
uniform vec4 uMainST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vProj;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vProj = uProjTex * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vProj;
uniform sampler2D uMainTex;
uniform sampler2D uReflTex;
uniform int uMainFlip;
uniform vec4 uColor;
uniform int uMode;  // 0 lit, 1 unlit, 2 mirror
uniform int uHasRefl;
uniform float uReflStrength;
uniform vec3 uAmbient;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
void main() {
  vec2 uv = uMainFlip == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
  vec4 base = uColor * texture(uMainTex, uv);
  if (uMode == 2 && uHasRefl == 1 && vProj.w > 0.0) {
    vec4 r = textureProj(uReflTex, vProj);
    base.rgb = mix(base.rgb, r.rgb, uReflStrength);
  }
  if (uMode == 0) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uDirColor * max(dot(n, -uDirDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosRange[i].xyz - vWorld;
      float dist = length(d);
      float att = clamp(1.0 - dist / max(uPointPosRange[i].w, 1e-4), 0.0, 1.0);
      light += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    base.rgb *= light;
  }
  fragColor = base;
}
)";

// The sky when a camera clears to it and has no sky of its own.
constexpr Color kDefaultSky{0.42f, 0.58f, 0.78f, 1.f};
constexpr Vector3 kAmbient{0.3f, 0.3f, 0.32f};

GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Write(std::string("renderer: shader did not compile: ") + log, Log::Level::Error);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

}  // namespace

class RenderModule::Gpu : public RenderBackend {
 public:
  bool Init() {
    if (!epoxy_has_gl_extension("GL_ARB_framebuffer_object") && epoxy_gl_version() < 30) return false;
    if (epoxy_gl_version() < 33) {
      Log::Write("renderer: OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) +
                     "." + std::to_string(epoxy_gl_version() % 10),
                 Log::Level::Error);
      return false;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      Log::Write("renderer: shader program did not link", Log::Level::Error);
      return false;
    }
    for (const char* n : {"uModel", "uViewProj", "uProjTex", "uNormalMat", "uMainST", "uMainTex", "uReflTex",
                          "uMainFlip", "uColor", "uMode", "uHasRefl", "uReflStrength", "uAmbient", "uDirDir",
                          "uDirColor", "uPointCount", "uPointPosRange", "uPointColor"})
      loc_[n] = glGetUniformLocation(program_, n);
    glUseProgram(program_);
    glUniform1i(loc_["uMainTex"], 0);
    glUniform1i(loc_["uReflTex"], 1);

    for (int p = 0; p <= static_cast<int>(PrimitiveType::Quad); ++p) meshes_[p] = Upload(BuildPrimitive(static_cast<PrimitiveType>(p)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }

  void Shutdown() {
    for (auto& m : meshes_) {
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
      glDeleteVertexArrays(1, &m.vao);
      m = {};
    }
    for (auto& [id, pic] : pictures_) {
      GLuint t = static_cast<GLuint>(id);
      glDeleteTextures(1, &t);
      (void)pic;
    }
    pictures_.clear();
    for (auto& [pic, id] : panels_) glDeleteTextures(1, &id);
    panels_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (program_) glDeleteProgram(program_);
    screen_.reset();
    white_ = program_ = 0;
  }

  std::uintptr_t TextureOf(const Picture& p) {
    const bool pixels = p.hasPixels() && p.width > 0 && p.height > 0 &&
                        p.pixels.size() >= static_cast<std::size_t>(p.width) * p.height * 4;
    if (pixels && p.textureId) {
      auto it = pictures_.find(p.textureId);
      if (it != pictures_.end() && it->second == &p) return p.textureId;
    }
    if (!pixels)
      if (auto it = panels_.find(&p); it != panels_.end()) return it->second;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    if (pixels) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Rows top first, as the interface draws them; the 3D shader flips v.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
      // A flat panel samples as its fill colour.
      const std::uint8_t c[4] = {static_cast<std::uint8_t>(Mathf::Clamp01(p.color.r) * 255.f + 0.5f),
                                 static_cast<std::uint8_t>(Mathf::Clamp01(p.color.g) * 255.f + 0.5f),
                                 static_cast<std::uint8_t>(Mathf::Clamp01(p.color.b) * 255.f + 0.5f),
                                 static_cast<std::uint8_t>(Mathf::Clamp01(p.color.a) * 255.f + 0.5f)};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, c);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (pixels) {
      p.textureId = t;
      pictures_[t] = &p;
    } else {
      // A flat panel keeps no texture name of its own: the interface draws
      // it with its border and caption.
      panels_[&p] = t;
    }
    return t;
  }

  RenderTexture& ScreenTarget(int w, int h) {
    if (!screen_ || screen_->width() != w || screen_->height() != h) {
      screen_ = std::make_shared<RenderTexture>(w, h, 24);
      screen_->name = "screen";
    }
    screen_->EnsureCreated();
    return *screen_;
  }
  RenderTexture* screen() const { return screen_.get(); }

  void DrawCamera(Camera& cam, const std::vector<MeshRenderer*>& visible) override {
    GLuint fbo;
    if (cam.targetTexture) {
      if (!cam.targetTexture->EnsureCreated()) return;
      fbo = cam.targetTexture->fbo();
    } else {
      if (!screen_ || !screen_->IsCreated()) return;
      fbo = screen_->fbo();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Rect pr = cam.pixelRect();
    const GLint x = static_cast<GLint>(pr.x), y = static_cast<GLint>(pr.y);
    const GLsizei w = static_cast<GLsizei>(pr.width), h = static_cast<GLsizei>(pr.height);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags) {
      case CameraClearFlags::Skybox: {
        Color sky = kDefaultSky;
        if (auto* sb = cam.GetComponent<Skybox>(); sb && sb->enabled() && sb->material)
          sky = sb->material->HasProperty("_Tint") ? sb->material->GetColor("_Tint") : sb->material->color();
        glClearColor(sky.r, sky.g, sky.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClearFlags::Nothing: break;
    }

    const Matrix4x4 view = cam.worldToCameraMatrix();
    const Matrix4x4 viewProj = cam.projectionMatrix() * view;
    const Vector3 camPos = Vector3(glm::inverse(view)[3]);
    GatherLights();

    glUseProgram(program_);
    glUniformMatrix4fv(loc_["uViewProj"], 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(loc_["uAmbient"], kAmbient.x, kAmbient.y, kAmbient.z);
    glUniform3f(loc_["uDirDir"], dirDir_.x, dirDir_.y, dirDir_.z);
    glUniform3f(loc_["uDirColor"], dirColor_.x, dirColor_.y, dirColor_.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise fronts in the game's left-handed world; a mirrored view flips it.
    glFrontFace(GL::invertCulling() ? GL_CCW : GL_CW);

    std::vector<std::pair<float, MeshRenderer*>> transparent;
    glDisable(GL_BLEND);
    for (MeshRenderer* r : visible) {
      if (r->drawnColor().a < 0.999f) {
        transparent.emplace_back(glm::length(r->transform().position() - camPos), r);
        continue;
      }
      Draw(*r);
    }
    if (!transparent.empty()) {
      std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (auto& [d, r] : transparent) Draw(*r);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  void BindScreen() {
    if (!screen_ || !screen_->IsCreated()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo());
    glViewport(0, 0, screen_->width(), screen_->height());
  }

 private:
  GpuMesh Upload(const MeshData& m) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshData::Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshData::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, uv)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m.indices.size());
    return g;
  }

  void GatherLights() {
    lights_.clear();
    dirDir_ = Vector3(0);
    dirColor_ = Vector3(0);
    bool anyLight = false;
    float bestDir = -1;
    for (Light* l : Engine::current().world().FindObjectsOfType<Light>()) {
      anyLight = true;
      if (l->type == LightType::Directional) {
        if (l->intensity > bestDir) {
          bestDir = l->intensity;
          dirDir_ = SafeNormalize(l->transform().forward());
          dirColor_ = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        }
      } else {
        lights_.push_back(l);
      }
    }
    if (!anyLight) {
      // A scene without lights still shows its shapes.
      dirDir_ = SafeNormalize(Vector3(0.3f, -1.f, 0.6f));
      dirColor_ = Vector3(0.8f);
    }
  }

  void BindTexture(int unit, const Texture& t, bool& flip) {
    glActiveTexture(GL_TEXTURE0 + unit);
    flip = true;
    if (t.renderTexture && t.renderTexture->EnsureCreated()) {
      glBindTexture(GL_TEXTURE_2D, t.renderTexture->colorTexture());
      flip = false;  // rendered bottom row first
    } else if (t.picture) {
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(TextureOf(*t.picture)));
    } else {
      glBindTexture(GL_TEXTURE_2D, white_);
    }
    glActiveTexture(GL_TEXTURE0);
  }

  void Draw(MeshRenderer& r) {
    const GpuMesh& mesh = meshes_[static_cast<int>(r.mesh)];
    const Matrix4x4& model = r.transform().localToWorldMatrix();
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(loc_["uModel"], 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(loc_["uNormalMat"], 1, GL_FALSE, &normalMat[0][0]);

    const Material* m = r.drawnMaterial();
    const Color c = r.drawnColor();
    glUniform4f(loc_["uColor"], c.r, c.g, c.b, c.a);
    int mode = 0;
    bool flip = true;
    if (m) {
      const ShaderInfo* s = Shader::Find(m->shader());
      if (s && !s->lit) mode = 1;
      if (m->shader() == "Mirror") mode = 2;
      const Vector2 sc = m->mainTextureScale(), off = m->mainTextureOffset();
      glUniform4f(loc_["uMainST"], sc.x, sc.y, off.x, off.y);
      BindTexture(0, m->mainTexture(), flip);
      if (mode == 2) {
        const Texture refl = m->GetTexture("_ReflectionTex");
        bool unused;
        BindTexture(1, refl, unused);
        const Matrix4x4 pm = m->GetMatrix("_ProjMatrix");
        glUniformMatrix4fv(loc_["uProjTex"], 1, GL_FALSE, &pm[0][0]);
        glUniform1i(loc_["uHasRefl"], refl ? 1 : 0);
        glUniform1f(loc_["uReflStrength"], m->floats().count("_ReflectionStrength") ? m->GetFloat("_ReflectionStrength") : 1.f);
      }
    } else {
      glUniform4f(loc_["uMainST"], 1, 1, 0, 0);
      BindTexture(0, Texture{}, flip);
    }
    glUniform1i(loc_["uMainFlip"], flip ? 1 : 0);
    glUniform1i(loc_["uMode"], mode);

    if (mode == 0) {
      // The nearest point lights in reach, as many as the quality allows.
      Vector3 p;
      float radius;
      r.WorldBoundingSphere(p, radius);
      std::vector<std::pair<float, Light*>> near;
      for (Light* l : lights_) {
        const float d = glm::length(l->transform().position() - p);
        if (d < l->range + radius) near.emplace_back(d, l);
      }
      std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
      const int n = std::min<int>({static_cast<int>(near.size()), 4, QualitySettings::pixelLightCount()});
      std::array<Vector4, 4> posRange{};
      std::array<Vector3, 4> colors{};
      for (int i = 0; i < n; ++i) {
        Light* l = near[i].second;
        posRange[i] = Vector4(l->transform().position(), l->range);
        colors[i] = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
      }
      glUniform1i(loc_["uPointCount"], n);
      glUniform4fv(loc_["uPointPosRange"], 4, &posRange[0][0]);
      glUniform3fv(loc_["uPointColor"], 4, &colors[0][0]);
    }
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  }

  GLuint program_ = 0, white_ = 0;
  std::map<std::string, GLint> loc_;
  std::array<GpuMesh, 6> meshes_{};
  std::map<std::uintptr_t, const Picture*> pictures_;
  std::map<const Picture*, GLuint> panels_;
  std::shared_ptr<RenderTexture> screen_;
  std::vector<Light*> lights_;
  Vector3 dirDir_{0}, dirColor_{0};
};

RenderModule::RenderModule(Engine& engine) : engine_(engine) {}

RenderModule::~RenderModule() { DetachContext(); }

bool RenderModule::AttachContext() {
  if (gl_) return true;
  render_detail::SetGlAvailable(true);
  auto gl = std::make_unique<Gpu>();
  if (!gl->Init()) {
    gl->Shutdown();
    render_detail::SetGlAvailable(false);
    return false;
  }
  gl_ = std::move(gl);
  render_detail::SetBackend(gl_.get());
  return true;
}

void RenderModule::DetachContext() {
  if (!gl_) return;
  // Render textures still held by scripts lose their GL side now.
  for (Camera* c : Camera::allCameras())
    if (c->targetTexture) c->targetTexture->Release();
  gl_->Shutdown();
  render_detail::SetBackend(nullptr);
  render_detail::SetGlAvailable(false);
  gl_.reset();
}

bool RenderModule::hasContext() const { return static_cast<bool>(gl_); }

void RenderModule::RenderFrame() {
  if (!gl_) return;
  for (MeshRenderer* r : engine_.world().FindObjectsOfType<MeshRenderer>(true)) r->visible_ = false;
  RenderTexture& screen = gl_->ScreenTarget(std::max(1, Screen::width()), std::max(1, Screen::height()));
  if (!screen.IsCreated()) return;

  auto cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    const bool at = static_cast<bool>(a->targetTexture), bt = static_cast<bool>(b->targetTexture);
    if (at != bt) return at;
    return a->depth < b->depth;
  });
  gl_->BindScreen();
  if (std::none_of(cams.begin(), cams.end(), [](Camera* c) { return !c->targetTexture; })) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cams) {
    // An earlier camera's script may have destroyed or disabled this one.
    if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    c->Render();
  }
  gl_->BindScreen();
  if (interfacePass_) interfacePass_();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++framesDrawn_;
}

void RenderModule::Present(unsigned fbo, int width, int height) {
  if (!gl_ || !gl_->screen() || !gl_->screen()->IsCreated()) return;
  RenderTexture* s = gl_->screen();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s->fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glBlitFramebuffer(0, 0, s->width(), s->height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

bool RenderModule::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!gl_ || !gl_->screen()) return false;
  RenderTexture* s = gl_->screen();
  auto px = s->ReadPixels();
  if (px.empty()) return false;
  width = s->width();
  height = s->height();
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(px.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  return true;
}

bool RenderModule::SaveScreenshot(const std::filesystem::path& file) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!ReadScreen(px, w, h)) return false;
  return WritePng(file, px, w, h);
}

std::uintptr_t RenderModule::TextureOf(const Picture& picture) { return gl_ ? gl_->TextureOf(picture) : 0; }

void RenderModule::Finish() {
  if (gl_) glFinish();
}

void RenderModule::OnPhase(Phase p) {
  if (p == Phase::Render) RenderFrame();
}

void RenderModule::OnQuit() {}

RenderModule* InstallRender(Engine& engine) {
  if (auto* m = engine.Get<RenderModule>()) return m;
  return engine.AddModule(std::make_unique<RenderModule>(engine));
}

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace eng
