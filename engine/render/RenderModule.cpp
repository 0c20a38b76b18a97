#include "engine/render/RenderModule.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLinePass.h"
#include "engine/render/GLProgram.h"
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

// One shader source, compiled into variants by the features a draw needs:
// llvmpipe runs every instruction of a fragment shader for every pixel, so a
// plain coloured surface must not pay for a texture fetch, the mirror's
// projection or the point-light loop.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uProjTex;
uniform mat3 uNormalMat;
uniform vec4 uMainST;
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vProj;
#if defined(LIT) && !defined(NOSHADOW)
out vec4 vShadow;
#endif
#ifdef FACETED
uniform vec3 uAmbient;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
flat out vec3 vLight;
#endif
#ifdef BATCHED
// Already in world space, each corner with its object's colour.
flat out vec4 vColor;
#define NORMAL aNormal
#else
#define NORMAL (uNormalMat * aNormal)
#endif
void main() {
#ifdef BATCHED
  vec4 w = vec4(aPos, 1.0);
  vColor = aColor;
#else
  vec4 w = uModel * vec4(aPos, 1.0);
#endif
#ifdef POINTS
  vWorld = w.xyz;
#endif
#ifdef FACETED
  // Every corner of a flat face has the face's normal: its sunlight is the
  // same at every pixel of the face (the shadow still differs).
  vec3 n = normalize(NORMAL);
  vLight = uDirColor * max(dot(n, -uDirDir), 0.0);
#elif defined(LIT)
  vNormal = NORMAL;
#endif
#if defined(LIT) && !defined(NOSHADOW)
  vShadow = uShadowMat * w;
#endif
#ifdef TEXTURED
#ifdef WORLDUV
  // Laid out in world units on the face's own plane: a texture keeps its
  // size on a wall of any length instead of stretching over it.
  vec3 an = abs(NORMAL);
  vec2 wuv = an.x > an.y && an.x > an.z ? w.zy : (an.y > an.z ? w.xz : w.xy);
  vUv = wuv * uMainST.xy + uMainST.zw;
#else
  vUv = aUv * uMainST.xy + uMainST.zw;
#endif
#endif
#ifdef MIRROR
  vProj = uProjTex * vec4(aPos, 1.0);
#endif
  gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vProj;
uniform sampler2D uMainTex;
uniform sampler2D uReflTex;
uniform int uMainFlip;
uniform vec4 uColor;
uniform int uHasRefl;
uniform float uReflStrength;
uniform vec3 uAmbient;
uniform vec3 uDirDir;
uniform vec3 uDirColor;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform sampler2DShadow uShadowMap;
uniform int uHasShadow;
#ifdef FACETED
flat in vec3 vLight;
#endif
#ifdef LIT
#ifdef NOSHADOW
// No caster's shadow can reach this surface: no lookup (a software
// rasteriser runs both sides of a branch, so only leaving it out saves it).
float Sun() { return 1.0; }
#else
in vec4 vShadow;
// 1 in the sun, 0 in the directional light's shadow; one filtered
// comparison (four texels) softens the edge.
float Sun() {
  if (uHasShadow == 0) return 1.0;
  vec3 p = vShadow.xyz;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  // The map's box holds the casters only: a surface past the farthest of
  // them (a floor that casts none) is in shadow wherever any caster is.
  p.z = min(p.z, 1.0);
  return mix(0.35, 1.0, texture(uShadowMap, p));
}
#endif
#endif
#ifdef BATCHED
flat in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec2 uv = uMainFlip == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
  vec4 base = uColor * texture(uMainTex, uv);
#elif defined(BATCHED)
  vec4 base = vColor;
#else
  vec4 base = uColor;
#endif
#ifdef MIRROR
  if (uHasRefl == 1 && vProj.w > 0.0) {
    vec4 r = textureProj(uReflTex, vProj);
    base.rgb = mix(base.rgb, r.rgb, uReflStrength);
  }
#endif
#ifdef FACETED
  base.rgb *= uAmbient + vLight * Sun();
#elif defined(LIT)
  vec3 n = normalize(vNormal);
  // A face turned from the sun takes no light from it, shadowed or not: no
  // shadow lookup for it.
  float facing = max(dot(n, -uDirDir), 0.0);
  vec3 light = uAmbient;
  if (facing > 0.0) light += uDirColor * facing * Sun();
#ifdef POINTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosRange[i].xyz - vWorld;
    float dist = length(d);
    float att = clamp(1.0 - dist / max(uPointPosRange[i].w, 1e-4), 0.0, 1.0);
    light += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
#endif
  base.rgb *= light;
#endif
  fragColor = base;
}
)";

// Depth from the directional light, for its shadow map.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";
const char* kShadowFragment = R"(
void main() {}
)";

// Edge smoothing of the screen picture, one pass over it, instead of extra
// samples a pixel (which a software rasteriser pays for at every pixel).
// Where the colour steps sharply between a pixel and the neighbour across,
// the step is followed along the row (or column) for a few pixels each way
// to where it stops; a stair of the step (a run that ends with the far
// colour spilling into this row) is shaded as a slope: the pixel next to the
// stair takes in about half of the far colour, fading to none at the middle
// of the run. Straight edges that run on, flat areas and faint texture keep
// their own pixels.
const char* kSmoothVertex = R"(
void main() {
  // One triangle over the whole screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kSmoothFragment = R"(
uniform sampler2D uScene;
out vec4 fragColor;
const int kReach = 3;  // pixels searched each way along a step
float Luma(vec3 c) { return dot(c, vec3(0.3, 0.55, 0.15)); }
vec3 At(ivec2 p) { return texelFetch(uScene, p, 0).rgb; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 c = At(p);
  vec3 cn = At(min(p + ivec2(0, 1), last)), cs = At(max(p - ivec2(0, 1), ivec2(0)));
  vec3 ce = At(min(p + ivec2(1, 0), last)), cw = At(max(p - ivec2(1, 0), ivec2(0)));
  float l = Luma(c), n = Luma(cn), s = Luma(cs), e = Luma(ce), w = Luma(cw);
  float top = max(max(max(n, s), max(e, w)), l);
  float range = top - min(min(min(n, s), min(e, w)), l);
  // The step runs along the row when the colour changes most across rows.
  bool alongRow = abs(n + s - 2.0 * l) >= abs(e + w - 2.0 * l);
  float a = alongRow ? n : e, b = alongRow ? s : w;
  vec3 ca = alongRow ? cn : ce, cb = alongRow ? cs : cw;
  ivec2 across = alongRow ? ivec2(0, 1) : ivec2(1, 0);
  ivec2 along = alongRow ? ivec2(1, 0) : ivec2(0, 1);
  float far = a;
  vec3 farColor = ca;
  if (abs(b - l) > abs(a - l)) {
    across = -across;
    far = b;
    farColor = cb;
  }
  // Along the step, the pair of this row and the far one: where the pair
  // stops straddling the step, the step ends.
  float edge = 0.5 * (l + far);
  float tol = 0.25 * abs(far - l);
  float endPos = float(kReach + 1), endNeg = float(kReach + 1);
  float lumaPos = edge, lumaNeg = edge;
  ivec2 q = clamp(p + across, ivec2(0), last);
  for (int i = kReach; i >= 1; --i) {
    ivec2 d = along * i;
    float mp = 0.5 * (Luma(At(clamp(p + d, ivec2(0), last))) + Luma(At(clamp(q + d, ivec2(0), last))));
    float mn = 0.5 * (Luma(At(clamp(p - d, ivec2(0), last))) + Luma(At(clamp(q - d, ivec2(0), last))));
    // Nearest stop wins: walk in from the far end.
    if (abs(mp - edge) > tol) { endPos = float(i); lumaPos = mp; }
    if (abs(mn - edge) > tol) { endNeg = float(i); lumaNeg = mn; }
  }
  bool posNearer = endPos <= endNeg;
  float nearEnd = posNearer ? endPos : endNeg;
  float nearLuma = posNearer ? lumaPos : lumaNeg;
  float weight = 0.0;
  // Only a run that ends on both sides is a stair; the stop nearer this
  // pixel decides whether this row or the far one takes the slope.
  if (max(endPos, endNeg) <= float(kReach) && abs(nearLuma - far) < abs(nearLuma - l)) {
    float run = endPos + endNeg - 1.0;
    weight = 0.5 - (nearEnd - 0.5) / run;
  }
  // A pixel that stands out from all four neighbours (a thin line, a
  // corner) is softened a little too.
  float lone = clamp(abs((n + s + e + w) * 0.25 - l) / max(range, 1e-4), 0.0, 1.0);
  weight = max(weight, lone * lone * 0.3);
  if (range < max(0.05, top * 0.1)) weight = 0.0;
  fragColor = vec4(mix(c, farColor, clamp(weight, 0.0, 0.5)), 1.0);
}
)";

// The sky when a camera clears to it and has no sky of its own.
constexpr Color kDefaultSky{0.42f, 0.58f, 0.78f, 1.f};
constexpr Vector3 kAmbient{0.3f, 0.3f, 0.32f};

GLuint Compile(GLenum kind, const std::string& defines, const char* body) {
  const std::string head = "#version 330 core\n" + defines;
  return gl_program::Compile(kind, {head.c_str(), body}, "renderer: shader did not compile: ");
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

// Shader variants: how a surface is shaded, whether it samples a texture,
// whether point lights reach it, and whether it is lit by the sun alone and
// made of flat faces (its light is then worked out per corner, not per pixel).
enum Shading { kLit = 0, kUnlit = 1, kMirror = 2 };
constexpr int kTextured = 1, kPointLit = 2, kFaceted = 4, kBatched = 8, kWorldUv = 16, kNoShadow = 32;
constexpr int kVariantsPerShading = 64;
constexpr int kAllFaces = 0x3f;  // the six faces of a box

// A rectangle of a box's face in the face's own coordinates: s along one
// side, t along the other, 0..1 across the face.
struct FaceRect {
  float s0, t0, s1, t1;
};

// A run of FaceRects in a list.
struct RectRange {
  std::uint32_t begin = 0, count = 0;
};
constexpr int kVariants = 3 * kVariantsPerShading;

std::string VariantDefines(int v) {
  std::string d;
  const int shading = v / kVariantsPerShading;
  if (shading == kLit) d += "#define LIT 1\n";
  if (shading == kMirror) d += "#define MIRROR 1\n";
  if (v & kTextured) d += "#define TEXTURED 1\n";
  if (shading == kLit && (v & kPointLit)) d += "#define POINTS 1\n";
  if (shading == kLit && (v & kFaceted) && !(v & kPointLit)) d += "#define FACETED 1\n";
  if (v & kBatched) d += "#define BATCHED 1\n";
  if ((v & kTextured) && (v & kWorldUv)) d += "#define WORLDUV 1\n";
  if (shading == kLit && (v & kNoShadow)) d += "#define NOSHADOW 1\n";
  return d;
}

// Plain surfaces (no texture, mirror or point light) can share one draw.
bool Batchable(int v) {
  return v / kVariantsPerShading != kMirror && !(v & (kTextured | kPointLit | kBatched | kWorldUv));
}

// Renderers that held still drawn as one mesh in world space, rebuilt only
// when one of them moves, changes or leaves the camera's view.
struct Batch {
  // What a renderer looked like when the batch was built. The pose itself,
  // not only the transform's version: a renderer made later at the same
  // address starts its versions again.
  struct Part {
    const MeshRenderer* renderer;  // compared, never followed
    Matrix4x4 pose;
    PrimitiveType mesh;
    Color color;
    bool operator==(const Part&) const = default;
  };
  std::vector<Part> parts;  // in renderer order
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  int lastFrame = 0;
};

// A rectangle of shadow-map texels, end exclusive.
struct TexelRect {
  int x0, y0, x1, y1;
};

bool FlatFaced(PrimitiveType p) {
  return p == PrimitiveType::Cube || p == PrimitiveType::Plane || p == PrimitiveType::Quad;
}

struct Program {
  GLuint id = 0;
  bool failed = false;
  unsigned pass = 0;  // the camera pass whose view and lights it holds
  GLint model = -1, viewProj = -1, projTex = -1, normalMat = -1, mainST = -1, mainFlip = -1, color = -1,
        hasRefl = -1, reflStrength = -1, ambient = -1, dirDir = -1, dirColor = -1, pointCount = -1,
        pointPosRange = -1, pointColor = -1, shadowMat = -1, hasShadow = -1;
};

// One renderer's draw, resolved before anything is drawn so that draws can
// be ordered by program and texture.
struct DrawCall {
  MeshRenderer* renderer;
  const Material* material;
  Color color;
  int variant;
  GLuint texture;  // unit 0 (0: none)
  bool flip;
  GLuint reflection;  // the mirror's unit 1 (0: none, drawn as white)
  bool hasReflection;
  float distance;
  int pointCount;
  std::array<Vector4, 4> pointPosRange;
  std::array<Vector3, 4> pointColor;
  // A box some of whose faces a shadow can reach, and others not: a bit a
  // face (those drawn with the look-up); 0 when it is all one or the other.
  int shadedFaces;
  int faces;  // the faces of a box this draw covers (0: the whole mesh)
  // Faces of `shadedFaces` that a shadow reaches only in part: the parts of
  // each (rectangles of the pass's list) that the casters' footprints cover,
  // and the rest.
  int partFaces;
  std::array<RectRange, 6> shadedRects, litRects;
  // Drawn from the pass's mesh of box parts (in the box's own space): the
  // indices partFirst .. partFirst + partCount.
  bool inParts;
  GLsizei partFirst, partCount;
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
    copyImage_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    // The other variants are built when first needed; this one shows that
    // the context can run them.
    if (!ProgramFor(kLit)) return false;

    for (int p = 0; p <= static_cast<int>(PrimitiveType::Quad); ++p) {
      meshData_[p] = BuildPrimitive(static_cast<PrimitiveType>(p));
      meshes_[p] = Upload(meshData_[p]);
      casterData_[p] = BuildPrimitive(static_cast<PrimitiveType>(p), kCasterSegments);
      casterMeshes_[p] = Upload(casterData_[p]);
    }
    partMesh_ = Upload({});
    const MeshData& cube = meshData_[static_cast<int>(PrimitiveType::Cube)];
    cubeFaces_ = cube.vertices.size() == 24 && cube.indices.size() == 36;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }

  void Shutdown() {
    const auto free = [](GpuMesh& m) {
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
      glDeleteVertexArrays(1, &m.vao);
      m = {};
    };
    free(partMesh_);
    for (auto& m : casterMeshes_) free(m);
    for (auto& m : meshes_) free(m);
    for (auto& [id, pic] : pictures_) {
      GLuint t = static_cast<GLuint>(id);
      glDeleteTextures(1, &t);
      (void)pic;
    }
    pictures_.clear();
    for (auto& [pic, id] : panels_) glDeleteTextures(1, &id);
    panels_.clear();
    if (white_) glDeleteTextures(1, &white_);
    for (Program& p : programs_)
      if (p.id) glDeleteProgram(p.id);
    for (auto& [key, b] : batches_) FreeBatch(b);
    batches_.clear();
    programs_ = {};
    FreeShadowMap();
    if (shadowProg_) glDeleteProgram(shadowProg_);
    shadowProg_ = 0;
    FreeMultisampled();
    FreeSmoothing();
    if (smoothProg_) glDeleteProgram(smoothProg_);
    if (smoothVao_) glDeleteVertexArrays(1, &smoothVao_);
    smoothProg_ = smoothVao_ = 0;
    screen_.reset();
    white_ = 0;
  }

  std::uintptr_t TextureOf(const Picture& p) {
    const bool pixels = p.hasPixels() && p.width > 0 && p.height > 0 &&
                        p.Pixels().size() >= static_cast<std::size_t>(p.width) * p.height * 4;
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
      // One mip level a sample: half the fetches of blending two, where
      // software GL pays for every fetch.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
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
    EnsureMultisampled(w, h);
    EnsureSmoothing(w, h);
    return *screen_;
  }

  // Cameras that draw on the screen draw into a multisampled picture of its
  // size (anti-aliased edges); ResolveScreen turns it into the screen's own.
  void EnsureMultisampled(int w, int h) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::min(QualitySettings::antiAliasing(), static_cast<int>(most));
    if (samples == msaaSamples_ && w == msaaW_ && h == msaaH_) return;
    FreeMultisampled();
    msaaSamples_ = samples, msaaW_ = w, msaaH_ = h;
    if (samples <= 1) return;
    glGenFramebuffers(1, &msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Drawn without anti-aliasing, then.
      FreeMultisampled();
      msaaSamples_ = samples, msaaW_ = w, msaaH_ = h;
    }
  }

  // Without extra samples, cameras that draw on the screen draw into a
  // picture of its size that the edge pass then copies onto the screen.
  void EnsureSmoothing(int w, int h) {
    const bool wanted = !msaaFbo_ && QualitySettings::edgeSmoothing() && !smoothFailed_;
    if (!wanted) {
      FreeSmoothing();
      return;
    }
    if (smoothFbo_ && w == smoothW_ && h == smoothH_) return;
    FreeSmoothing();
    if (!smoothProg_ && !BuildSmoothProgram()) return;
    glGenTextures(1, &smoothColor_);
    glBindTexture(GL_TEXTURE_2D, smoothColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    boundTexture_ = kUnknownTexture;
    glGenRenderbuffers(1, &smoothDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, smoothDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &smoothFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smoothDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Drawn straight onto the screen, then.
      FreeSmoothing();
      smoothFailed_ = true;
      return;
    }
    smoothW_ = w, smoothH_ = h;
  }

  bool BuildSmoothProgram() {
    smoothProg_ = gl_program::Link(Compile(GL_VERTEX_SHADER, "", kSmoothVertex),
                                   Compile(GL_FRAGMENT_SHADER, "", kSmoothFragment));
    if (!smoothProg_) {
      smoothFailed_ = true;
      Log::Write("renderer: the edge smoothing program did not build; drawing without it", Log::Level::Warning);
      return false;
    }
    glUseProgram(smoothProg_);
    glUniform1i(glGetUniformLocation(smoothProg_, "uScene"), 0);
    current_ = nullptr;
    glGenVertexArrays(1, &smoothVao_);
    return true;
  }

  void FreeSmoothing() {
    if (smoothFbo_) glDeleteFramebuffers(1, &smoothFbo_);
    if (smoothColor_) glDeleteTextures(1, &smoothColor_);
    if (smoothDepth_) glDeleteRenderbuffers(1, &smoothDepth_);
    smoothFbo_ = smoothColor_ = smoothDepth_ = 0;
    smoothW_ = smoothH_ = 0;
  }

  void FreeMultisampled() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
    msaaSamples_ = msaaW_ = msaaH_ = 0;
  }

  void ResolveScreen() {
    if (!screenDrawn_ || !screen_ || !screen_->IsCreated()) return;
    if (smoothFbo_) {
      SmoothOntoScreen();
      return;
    }
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen_->fbo());
    glBlitFramebuffer(0, 0, msaaW_, msaaH_, 0, 0, msaaW_, msaaH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo());
    screenDrawn_ = false;
  }

  void SmoothOntoScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo());
    glViewport(0, 0, smoothW_, smoothH_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(smoothProg_);
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smoothColor_);
    boundTexture_ = kUnknownTexture;
    glBindVertexArray(smoothVao_);
    boundVao_ = kUnknownTexture;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    screenDrawn_ = false;
  }

  bool EnsureShadowMap(int size) {
    if (shadowFailed_) return false;
    if (!shadowProg_) {
      shadowProg_ = gl_program::Link(Compile(GL_VERTEX_SHADER, "", kShadowVertex),
                                     Compile(GL_FRAGMENT_SHADER, "", kShadowFragment));
      if (!shadowProg_) {
        shadowFailed_ = true;
        Log::Write("renderer: the shadow program did not build; drawing without shadows", Log::Level::Warning);
        return false;
      }
      shadowModel_ = glGetUniformLocation(shadowProg_, "uModel");
      shadowViewProj_ = glGetUniformLocation(shadowProg_, "uLightViewProj");
    }
    if (shadowSize_ == size && shadowFbo_) return true;
    FreeShadowMap();
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundTexture_ = kUnknownTexture;
    if (!complete) {
      FreeShadowMap();
      shadowFailed_ = true;
      return false;
    }
    shadowSize_ = size;
    return true;
  }

  void FreeShadowMap() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
    if (staticTex_) glDeleteTextures(1, &staticTex_);
    shadowFbo_ = shadowTex_ = staticFbo_ = staticTex_ = 0;
    shadowSize_ = staticSize_ = 0;
    staticKey_.clear();
    shadowValid_ = false;
    composed_ = false;
    dirty_.clear();
    if (movingVbo_) glDeleteBuffers(1, &movingVbo_);
    if (movingEbo_) glDeleteBuffers(1, &movingEbo_);
    if (movingVao_) glDeleteVertexArrays(1, &movingVao_);
    movingVbo_ = movingEbo_ = movingVao_ = 0;
  }

  void SetFrameRenderers(const std::vector<MeshRenderer*>& all) { frameRenderers_.assign(all.begin(), all.end()); }

  // The directional light's depth of every opaque caster in the scene, once a
  // frame. Casters that held still since the last frame are drawn into a map
  // of their own only when that set changes (or the light turns); each frame
  // copies it and adds the moving ones (the drone, what it carries).
  void ShadowPass() {
    shadowOn_ = false;
    const int size = QualitySettings::shadowResolution();
    if (!dirShadows_ || size <= 0 || !EnsureShadowMap(size)) return;
    const Vector3 dir = dirDir_;
    if (glm::length(dir) < 0.5f) return;
    bool drawn = false;
    if (shadowFrame_ != frame_) {
      shadowFrame_ = frame_;
      if (!DrawShadowMap(dir, size)) return;
      shadowValid_ = true;
      drawn = true;
    }
    if (!shadowValid_) return;
    // Rasterised while this thread resolves and orders the camera's draws,
    // instead of when the first of them samples the map.
    if (drawn) glFlush();
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    shadowOn_ = true;
  }

  bool DrawShadowMap(Vector3 dir, int size) {
    shadowValid_ = false;
    still_casters_.clear();
    moving_casters_.clear();
    keyScratch_.clear();
    for (const MeshRenderer* r : frameRenderers_) {
      if (!r->castShadows || !r->isActiveAndEnabled() || r->drawnColor().a < 0.999f) continue;
      if (const Material* m = r->drawnMaterial())
        if (m->shader() == "Mirror") continue;
      const std::uint64_t version = r->transform().version();
      auto it = shadowSeen_.find(r);
      const bool still = it != shadowSeen_.end() && it->second == version;
      shadowSeenNext_[r] = version;
      (still ? still_casters_ : moving_casters_).push_back(r);
      if (still) keyScratch_.push_back({r, version, r->mesh});
    }
    std::swap(shadowSeen_, shadowSeenNext_);
    shadowSeenNext_.clear();
    if (still_casters_.empty() && moving_casters_.empty()) return false;
    std::sort(keyScratch_.begin(), keyScratch_.end(), [](const CasterKey& a, const CasterKey& b) {
      return std::less<const MeshRenderer*>()(a.renderer, b.renderer);
    });
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces, pushed back a little: no acne on lit faces, boxes of any winding.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    glUseProgram(shadowProg_);
    current_ = nullptr;
    if (keyScratch_ != staticKey_ || dir != staticDir_ || !staticFbo_) {
      staticKey_ = keyScratch_;
      staticDir_ = dir;
      composed_ = false;
      FitLight(dir);
      if (!EnsureStaticShadowMap(size)) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return false;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
      glViewport(0, 0, size, size);
      glClear(GL_DEPTH_BUFFER_BIT);
      glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &lightViewProj_[0][0]);
      DrawCasters(still_casters_);
    }
    // Dirty Flag: the frame's map differs from the still casters' only where
    // the moving ones were drawn into it last frame, so only those texels are
    // copied back (a whole map is a 4 MB copy on the drawing thread).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    if (!composed_) {
      CopyStill({0, 0, size, size});
      composed_ = true;
    } else {
      for (const TexelRect& r : dirty_) CopyStill(r);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &lightViewProj_[0][0]);
    DrawMovingCasters(size);
    glDisable(GL_POLYGON_OFFSET_FILL);
    BoxCasters(size);
    return true;
  }

  // Each caster's box in the map's texture space (x, y 0..1 across it, z its
  // depth), widened by the texels the filtered look-up reaches beyond it.
  // And its box in the world, widened by as much.
  void BoxCasters(int size) {
    casterBoxes_.clear();
    const float reach = 2.f / static_cast<float>(size), worldReach = 2.f * lightExtent_ / static_cast<float>(size);
    for (const auto* list : {&still_casters_, &moving_casters_})
      for (const MeshRenderer* r : *list) {
        CasterBox c{r, BoxInMap(*r), {}};
        c.map.lo.x -= reach, c.map.lo.y -= reach, c.map.hi.x += reach, c.map.hi.y += reach;
        c.world = BoxThrough(r->transform().localToWorldMatrix(), *r);
        c.world.lo -= Vector3(worldReach), c.world.hi += Vector3(worldReach);
        casterBoxes_.push_back(c);
      }
  }

  struct MapBox {
    Vector3 lo, hi;
  };
  struct CasterBox {
    const MeshRenderer* renderer;  // compared, never followed
    MapBox map, world;
  };
  // The box round a renderer's mesh carried by m (affine or orthographic):
  // the lowest and highest of its eight corners.
  static MapBox BoxThrough(const Matrix4x4& m, const MeshRenderer& r) {
    const Vector3 e = MeshRenderer::LocalHalfExtents(r.mesh);
    MapBox b{Vector3(std::numeric_limits<float>::max()), Vector3(-std::numeric_limits<float>::max())};
    for (int c = 0; c < 8; ++c) {
      const Vector3 corner((c & 1 ? e.x : -e.x), (c & 2 ? e.y : -e.y), (c & 4 ? e.z : -e.z));
      const Vector3 v(m * Vector4(corner, 1.f));
      b.lo = glm::min(b.lo, v);
      b.hi = glm::max(b.hi, v);
    }
    return b;
  }
  MapBox BoxInMap(const MeshRenderer& r) const { return BoxThrough(shadowMat_ * r.transform().localToWorldMatrix(), r); }

  // Whether some other caster stands between the light and part of this
  // renderer's box (seen along the light, their boxes overlap and the
  // caster's nearest point lies nearer the light than the box's farthest).
  // A renderer is one convex shape, so its own lit faces are never in its
  // shadow: leaving itself out also spares its edges the self-shadowing
  // specks a depth map gives at grazing angles.
  bool ShadowCanReach(const MeshRenderer& r) const { return shadowOn_ && Reaches(BoxInMap(r), &r); }

  bool Reaches(const MapBox& b, const MeshRenderer* self) const {
    if (b.hi.x <= 0.f || b.lo.x >= 1.f || b.hi.y <= 0.f || b.lo.y >= 1.f) return false;  // off the map: lit
    for (const CasterBox& c : casterBoxes_)
      if (c.renderer != self && Overlap(c.map, b)) return true;
    return false;
  }

  // Seen along the light the boxes overlap, and the caster's nearest point
  // lies nearer the light than the box's farthest.
  static bool Overlap(const MapBox& c, const MapBox& b) {
    return c.lo.x < b.hi.x && b.lo.x < c.hi.x && c.lo.y < b.hi.y && b.lo.y < c.hi.y && c.lo.z < b.hi.z;
  }

  // Where other casters' shadows can fall on one face of a box (corners
  // w[0..3] in the world, w[1] and w[3] either side of w[0], facing `n`): a
  // face turned from the sun takes none of its light; else each caster's
  // widened box, carried along the light onto the face's plane, covers a
  // rectangle of it (its footprint). Appends the footprints, cut to the
  // face, in the face's coordinates (s along w[1] - w[0], t along w[3] - w[0]).
  void FaceFootprints(const Vector3 (&w)[4], Vector3 n, const MapBox& inMap, const MeshRenderer* self,
                      std::vector<FaceRect>& prints) const {
    const float across = glm::dot(dirDir_, n);
    if (across >= -1e-4f) return;
    if (inMap.hi.x <= 0.f || inMap.lo.x >= 1.f || inMap.hi.y <= 0.f || inMap.lo.y >= 1.f) return;
    const Vector3 u = w[1] - w[0], v = w[3] - w[0];
    const float uu = glm::dot(u, u), uv = glm::dot(u, v), vv = glm::dot(v, v), det = uu * vv - uv * uv;
    if (det <= 1e-12f) {
      prints.push_back({0, 0, 1, 1});  // no face to speak of: keep the look-up
      return;
    }
    for (const CasterBox& c : casterBoxes_) {
      if (c.renderer == self || !Overlap(c.map, inMap)) continue;
      // Where each corner's light ray meets the plane, in the face's own
      // coordinates (0..1 along each side).
      Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      bool ahead = false;
      for (int k = 0; k < 8; ++k) {
        const Vector3 corner(k & 1 ? c.world.hi.x : c.world.lo.x, k & 2 ? c.world.hi.y : c.world.lo.y,
                             k & 4 ? c.world.hi.z : c.world.lo.z);
        const float t = glm::dot(w[0] - corner, n) / across;
        ahead = ahead || t > 0.f;
        const Vector3 x = corner + t * dirDir_ - w[0];
        const float a = glm::dot(x, u), b = glm::dot(x, v);
        const Vector2 st((vv * a - uv * b) / det, (uu * b - uv * a) / det);
        lo = glm::min(lo, st);
        hi = glm::max(hi, st);
      }
      if (!ahead || lo.x >= 1.f || hi.x <= 0.f || lo.y >= 1.f || hi.y <= 0.f) continue;
      const FaceRect cut{std::max(lo.x, 0.f), std::max(lo.y, 0.f), std::min(hi.x, 1.f), std::min(hi.y, 1.f)};
      if (cut.s0 == 0.f && cut.t0 == 0.f && cut.s1 == 1.f && cut.t1 == 1.f) {
        prints.assign(1, cut);  // the whole face: the others add nothing
        return;
      }
      prints.push_back(cut);
    }
  }

  // Splits the unit square of a face into rectangles that some footprint
  // covers and rectangles that none does, appended to faceRects_, on the
  // grid of the footprints' own edges: each row's cells merged into runs of
  // one kind, and a run carried down the rows while the rows below repeat it.
  void SplitFace(const std::vector<FaceRect>& prints, RectRange& shaded, RectRange& lit) {
    xs_.assign({0.f, 1.f});
    ys_.assign({0.f, 1.f});
    for (const FaceRect& p : prints) {
      xs_.insert(xs_.end(), {p.s0, p.s1});
      ys_.insert(ys_.end(), {p.t0, p.t1});
    }
    for (auto* axis : {&xs_, &ys_}) {
      std::sort(axis->begin(), axis->end());
      axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
    }
    const auto at = [](const std::vector<float>& axis, float f) {
      return static_cast<int>(std::lower_bound(axis.begin(), axis.end(), f) - axis.begin());
    };
    // How many footprints cover each cell: +1 at a footprint's first cell,
    // -1 past its last, summed along both axes.
    const int nx = static_cast<int>(xs_.size()) - 1, ny = static_cast<int>(ys_.size()) - 1, stride = nx + 1;
    cover_.assign(static_cast<std::size_t>(stride) * (ny + 1), 0);
    const auto cell = [&](int i, int j) -> int& { return cover_[static_cast<std::size_t>(j) * stride + i]; };
    for (const FaceRect& p : prints) {
      const int i0 = at(xs_, p.s0), i1 = at(xs_, p.s1), j0 = at(ys_, p.t0), j1 = at(ys_, p.t1);
      ++cell(i0, j0), --cell(i1, j0), --cell(i0, j1), ++cell(i1, j1);
    }
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        cell(i, j) += (i > 0 ? cell(i - 1, j) : 0) + (j > 0 ? cell(i, j - 1) : 0) - (i > 0 && j > 0 ? cell(i - 1, j - 1) : 0);
    // Runs of the row above still growing downwards, left to right.
    open_.clear();
    shadedScratch_.clear();
    litScratch_.clear();
    const auto close = [&](const SplitRun& r, int j1) {
      (r.covered ? shadedScratch_ : litScratch_).push_back({xs_[r.i0], ys_[r.j0], xs_[r.i1], ys_[j1]});
    };
    for (int j = 0; j <= ny; ++j) {
      rowRuns_.clear();
      for (int i = 0; j < ny && i < nx;) {
        const bool covered = cell(i, j) > 0;
        int e = i + 1;
        while (e < nx && (cell(e, j) > 0) == covered) ++e;
        rowRuns_.push_back({i, e, j, covered});
        i = e;
      }
      // Both rows' runs cover the row from left to right: one walk pairs those
      // of equal extent and kind.
      next_.clear();
      std::size_t a = 0;
      for (const SplitRun& r : rowRuns_) {
        while (a < open_.size() && open_[a].i0 < r.i0) close(open_[a++], j);
        if (a < open_.size() && open_[a].i0 == r.i0 && open_[a].i1 == r.i1 && open_[a].covered == r.covered)
          next_.push_back(open_[a++]);
        else
          next_.push_back(r);
      }
      while (a < open_.size()) close(open_[a++], j);
      std::swap(open_, next_);
    }
    shaded = {static_cast<std::uint32_t>(faceRects_.size()), static_cast<std::uint32_t>(shadedScratch_.size())};
    faceRects_.insert(faceRects_.end(), shadedScratch_.begin(), shadedScratch_.end());
    lit = {static_cast<std::uint32_t>(faceRects_.size()), static_cast<std::uint32_t>(litScratch_.size())};
    faceRects_.insert(faceRects_.end(), litScratch_.begin(), litScratch_.end());
  }

  // The faces of a box (a bit each, in the order of the cube's mesh) that
  // some other caster's shadow can reach; of those it reaches in part (bits
  // of `part`), the rectangles it covers and the others.
  int FacesShadowsReach(const MeshRenderer& r, int& part, std::array<RectRange, 6>& shaded,
                        std::array<RectRange, 6>& lit) {
    const Matrix4x4& model = r.transform().localToWorldMatrix();
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    const auto& corners = meshData_[static_cast<int>(PrimitiveType::Cube)].vertices;
    int faces = 0;
    part = 0;
    for (int f = 0; f < 6; ++f) {
      Vector3 w[4];
      MapBox b{Vector3(std::numeric_limits<float>::max()), Vector3(-std::numeric_limits<float>::max())};
      for (int k = 0; k < 4; ++k) {
        w[k] = Vector3(model * Vector4(corners[static_cast<std::size_t>(f * 4 + k)].position, 1.f));
        const Vector3 p(shadowMat_ * Vector4(w[k], 1.f));
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
      }
      const Vector3 n = SafeNormalize(normalMat * corners[static_cast<std::size_t>(f * 4)].normal);
      prints_.clear();
      FaceFootprints(w, n, b, &r, prints_);
      if (prints_.empty()) continue;
      const auto i = static_cast<std::size_t>(f);
      SplitFace(prints_, shaded[i], lit[i]);
      if (!shaded[i].count) continue;  // footprints of no area
      faces |= 1 << f;
      if (lit[i].count) part |= 1 << f;
    }
    return faces;
  }

  // Appends the quads of some rectangles of face f of a box to the pass's
  // mesh of box parts, in the box's own space (s along the face's second
  // corner less its first, t along its fourth less its first), wound as the
  // face is. Each is grown a little over its neighbours (within the face):
  // rectangles that meet in a T could leave a pixel between them unshaded
  // by rounding. A quarter of a shadow texel is well inside the margin by
  // which the footprints are widened past any pixel the look-up would darken.
  void AddFaceQuads(const MeshRenderer& r, int f, RectRange range) {
    const auto& corners = meshData_[static_cast<int>(PrimitiveType::Cube)].vertices;
    const auto at = [&](int k) { return corners[static_cast<std::size_t>(f * 4 + k)].position; };
    const Vector3 c0 = at(0), u = at(1) - c0, v = at(3) - c0;
    const Vector3 n = corners[static_cast<std::size_t>(f * 4)].normal;
    const glm::mat3 model(r.transform().localToWorldMatrix());
    // Wound as the face is in the world (a mirroring transform turns it).
    const bool wound = (glm::dot(glm::cross(u, v), n) > 0.f) == (glm::determinant(model) > 0.f);
    const float grow = 0.25f * lightExtent_ / static_cast<float>(std::max(shadowSize_, 1));
    const float gs = grow / std::max(glm::length(model * u), 1e-6f);
    const float gt = grow / std::max(glm::length(model * v), 1e-6f);
    for (std::uint32_t k = range.begin; k < range.begin + range.count; ++k) {
      const FaceRect& q = faceRects_[k];
      const float s0 = std::max(q.s0 - gs, 0.f), t0 = std::max(q.t0 - gt, 0.f);
      const float s1 = std::min(q.s1 + gs, 1.f), t1 = std::min(q.t1 + gt, 1.f);
      const auto a = static_cast<std::uint32_t>(partVertices_.size()), b = a + 1, c = a + 2, e = a + 3;
      for (const Vector2 st : {Vector2(s0, t0), Vector2(s1, t0), Vector2(s1, t1), Vector2(s0, t1)})
        partVertices_.push_back({c0 + st.x * u + st.y * v, n, st});
      if (wound) partIndices_.insert(partIndices_.end(), {a, b, c, a, c, e});
      else partIndices_.insert(partIndices_.end(), {a, c, b, a, e, c});
    }
  }

  // Appends whole faces of a box (a bit each) to the pass's mesh of box
  // parts: the cube's own corners and triangles.
  void AddWholeFaces(int faces) {
    const MeshData& cube = meshData_[static_cast<int>(PrimitiveType::Cube)];
    for (int f = 0; f < 6; ++f) {
      if (!(faces & (1 << f))) continue;
      const auto base = static_cast<std::uint32_t>(partVertices_.size());
      const auto first = static_cast<std::uint32_t>(f * 4);
      for (std::uint32_t k = 0; k < 4; ++k) partVertices_.push_back(cube.vertices[first + k]);
      for (std::size_t i = static_cast<std::size_t>(f) * 6; i < static_cast<std::size_t>(f) * 6 + 6; ++i)
        partIndices_.push_back(base + cube.indices[i] - first);
    }
  }

  // Texels of the still casters' map into the frame's map: a plain copy
  // where the context has one (a blit of depth may be drawn as a quad).
  void CopyStill(const TexelRect& r) {
    if (copyImage_)
      glCopyImageSubData(staticTex_, GL_TEXTURE_2D, 0, r.x0, r.y0, 0, shadowTex_, GL_TEXTURE_2D, 0, r.x0, r.y0, 0,
                         r.x1 - r.x0, r.y1 - r.y0, 1);
    else
      glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }

  // The moving casters as one mesh in world space (one draw instead of one
  // each), and the texels each may cover, for the next frame to restore.
  void DrawMovingCasters(int size) {
    dirty_.clear();
    movingPositions_.clear();
    movingIndices_.clear();
    for (const MeshRenderer* r : moving_casters_) {
      const Matrix4x4& model = r->transform().localToWorldMatrix();
      const MapBox box = BoxThrough(lightViewProj_ * model, *r);
      const Vector2 lo(box.lo), hi(box.hi);
      // A texel or two of margin round the box's footprint for rounding.
      const float texels = static_cast<float>(size);
      TexelRect t{static_cast<int>(std::floor((lo.x * 0.5f + 0.5f) * texels)) - 2,
                  static_cast<int>(std::floor((lo.y * 0.5f + 0.5f) * texels)) - 2,
                  static_cast<int>(std::ceil((hi.x * 0.5f + 0.5f) * texels)) + 2,
                  static_cast<int>(std::ceil((hi.y * 0.5f + 0.5f) * texels)) + 2};
      t.x0 = std::max(t.x0, 0), t.y0 = std::max(t.y0, 0);
      t.x1 = std::min(t.x1, size), t.y1 = std::min(t.y1, size);
      if (t.x0 >= t.x1 || t.y0 >= t.y1) continue;  // outside the map: draws nothing
      AddDirty(t);
      const MeshData& m = casterData_[static_cast<int>(r->mesh)];
      const auto base = static_cast<std::uint32_t>(movingPositions_.size());
      for (const MeshData::Vertex& v : m.vertices) movingPositions_.push_back(Vector3(model * Vector4(v.position, 1.f)));
      for (std::uint32_t i : m.indices) movingIndices_.push_back(base + i);
    }
    if (movingIndices_.empty()) return;
    if (!movingVao_) {
      glGenVertexArrays(1, &movingVao_);
      glGenBuffers(1, &movingVbo_);
      glGenBuffers(1, &movingEbo_);
      glBindVertexArray(movingVao_);
      glBindBuffer(GL_ARRAY_BUFFER, movingVbo_);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, movingEbo_);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    } else {
      glBindVertexArray(movingVao_);
      glBindBuffer(GL_ARRAY_BUFFER, movingVbo_);
    }
    boundVao_ = movingVao_;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(movingPositions_.size() * sizeof(Vector3)),
                 movingPositions_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(movingIndices_.size() * sizeof(std::uint32_t)),
                 movingIndices_.data(), GL_STREAM_DRAW);
    const Matrix4x4 identity(1.f);
    glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, &identity[0][0]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(movingIndices_.size()), GL_UNSIGNED_INT, nullptr);
  }

  // Adds a rectangle to the dirty list, merged with those it overlaps (the
  // parts of one object), so that few copies restore them.
  void AddDirty(TexelRect t) {
    for (std::size_t i = 0; i < dirty_.size();) {
      const TexelRect& d = dirty_[i];
      if (d.x0 <= t.x1 && t.x0 <= d.x1 && d.y0 <= t.y1 && t.y0 <= d.y1) {
        t = {std::min(t.x0, d.x0), std::min(t.y0, d.y0), std::max(t.x1, d.x1), std::max(t.y1, d.y1)};
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;  // the grown rectangle may now meet one passed over
      } else {
        ++i;
      }
    }
    dirty_.push_back(t);
  }

  // An orthographic box round every caster, seen along the light.
  void FitLight(Vector3 dir) {
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Matrix4x4 view = glm::lookAt(Vector3(0), dir, up);
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto* list : {&still_casters_, &moving_casters_})
      for (const MeshRenderer* r : *list) {
        const MapBox b = BoxThrough(view * r->transform().localToWorldMatrix(), *r);
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
      }
    // Room for what moves about inside the box.
    lo -= Vector3(1.f), hi += Vector3(1.f);
    lightExtent_ = std::max(hi.x - lo.x, hi.y - lo.y);
    // The world is left-handed: the light's view looks down +z, so depth is z.
    const Matrix4x4 proj = glm::ortho(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    lightViewProj_ = proj * view;
    const Matrix4x4 toTexture =
        glm::translate(Matrix4x4(1.f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.f), Vector3(0.5f));
    shadowMat_ = toTexture * lightViewProj_;
  }

  void DrawCasters(const std::vector<const MeshRenderer*>& casters) {
    for (const MeshRenderer* r : casters) {
      const GpuMesh& mesh = casterMeshes_[static_cast<int>(r->mesh)];
      glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, &r->transform().localToWorldMatrix()[0][0]);
      if (boundVao_ != mesh.vao) {
        glBindVertexArray(mesh.vao);
        boundVao_ = mesh.vao;
      }
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
  }

  bool EnsureStaticShadowMap(int size) {
    if (staticFbo_ && staticSize_ == size) return true;
    if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
    if (staticTex_) glDeleteTextures(1, &staticTex_);
    glGenTextures(1, &staticTex_);
    glBindTexture(GL_TEXTURE_2D, staticTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &staticFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, staticTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    boundTexture_ = kUnknownTexture;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &staticFbo_);
      glDeleteTextures(1, &staticTex_);
      staticFbo_ = staticTex_ = 0;
      shadowFailed_ = true;
      return false;
    }
    staticSize_ = size;
    return true;
  }
  RenderTexture* screen() const { return screen_.get(); }

  void DrawCamera(Camera& cam, const std::vector<MeshRenderer*>& visible) override {
    GLuint fbo;
    if (cam.targetTexture) {
      if (!cam.targetTexture->EnsureCreated()) return;
      fbo = cam.targetTexture->fbo();
    } else {
      if (!screen_ || !screen_->IsCreated()) return;
      fbo = msaaFbo_ ? msaaFbo_ : smoothFbo_ ? smoothFbo_ : screen_->fbo();
      screenDrawn_ = true;
    }
    const Rect pr = cam.pixelRect();
    const GLint x = static_cast<GLint>(pr.x), y = static_cast<GLint>(pr.y);
    const GLsizei w = static_cast<GLsizei>(pr.width), h = static_cast<GLsizei>(pr.height);
    if (w <= 0 || h <= 0) return;
    // The light's map before this camera's clear: copying into it then waits
    // for no clear of the screen.
    GatherLights();
    boundVao_ = kUnknownTexture;
    ShadowPass();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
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
    viewProj_ = cam.projectionMatrix() * view;
    const Vector3 camPos = Vector3(glm::inverse(view)[3]);
    ++pass_;

    // Resolve every draw first (textures may be uploaded here), then draw.
    std::vector<std::pair<float, MeshRenderer*>> transparent;
    opaque_.clear();
    faceRects_.clear();
    partVertices_.clear();
    partIndices_.clear();
    for (MeshRenderer* r : visible) {
      if (r->drawnColor().a < 0.999f) {
        transparent.emplace_back(glm::length(r->transform().position() - camPos), r);
        continue;
      }
      DrawCall d = Resolve(*r, camPos);
      if (d.shadedFaces && !Batchable(d.variant)) {
        // Two draws that go with the other draws of their programs: the
        // faces a shadow reaches all over and the rectangles of those it
        // reaches in part where it does, with the look-up; the other faces
        // and rectangles without.
        DrawCall part = d;
        part.shadedFaces = part.partFaces = part.faces = 0;
        part.inParts = true;
        for (const bool shaded : {true, false}) {
          part.partFirst = static_cast<GLsizei>(partIndices_.size());
          AddWholeFaces(shaded ? d.shadedFaces & ~d.partFaces : kAllFaces & ~d.shadedFaces);
          for (int f = 0; f < 6; ++f)
            if (d.partFaces & (1 << f)) {
              const auto i = static_cast<std::size_t>(f);
              AddFaceQuads(*d.renderer, f, shaded ? d.shadedRects[i] : d.litRects[i]);
            }
          part.partCount = static_cast<GLsizei>(partIndices_.size()) - part.partFirst;
          part.variant = shaded ? d.variant : d.variant | kNoShadow;
          if (part.partCount) opaque_.push_back(part);
        }
        continue;
      }
      // A batch draws whole renderers: a batched box keeps the look-up on every face.
      d.shadedFaces = 0;
      opaque_.push_back(d);
    }
    // Fewer program switches; near to far inside each program's group, so
    // that hidden pixels fail the depth test before they are shaded (a
    // texture switch costs far less than shading a hidden pixel). Parts
    // with and without the shadow look-up go near to far together: a far
    // floor with the look-up drawn before the near table without it would
    // shade, dearly, what the table then covers. Batched programs stay
    // whole groups (a batch is made of one group).
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawCall& a, const DrawCall& b) {
      const auto group = [](int v) { return Batchable(v) ? v : (v & ~kNoShadow); };
      const int ga = group(a.variant), gb = group(b.variant);
      if (ga != gb) return ga < gb;
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.variant < b.variant;
    });
    if (!partIndices_.empty()) {
      glBindVertexArray(partMesh_.vao);
      glBindBuffer(GL_ARRAY_BUFFER, partMesh_.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(partVertices_.size() * sizeof(MeshData::Vertex)),
                   partVertices_.data(), GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(partIndices_.size() * sizeof(std::uint32_t)),
                   partIndices_.data(), GL_STREAM_DRAW);
      boundVao_ = partMesh_.vao;
    }
    transparentCalls_.clear();
    if (!transparent.empty()) {
      std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
      for (auto& [d, r] : transparent) transparentCalls_.push_back(Resolve(*r, camPos));
    }

    boundVao_ = kUnknownTexture;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise fronts in the game's left-handed world; a mirrored view flips it.
    glFrontFace(GL::invertCulling() ? GL_CCW : GL_CW);
    // Whatever drew since the last camera (the interface) left its own state.
    current_ = nullptr;
    boundTexture_ = kUnknownTexture;
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_BLEND);
    for (std::size_t i = 0; i < opaque_.size();) {
      std::size_t end = i;
      while (end < opaque_.size() && opaque_[end].variant == opaque_[i].variant) ++end;
      DrawGroup(cam, i, end);
      i = end;
    }
    if (!transparentCalls_.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (const DrawCall& d : transparentCalls_) Draw(d);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  // A new frame: what each renderer's transform was in the last one decides
  // which renderers hold still.
  void BeginFrame() {
    ++frame_;
    screenDrawn_ = false;
    std::swap(seen_, seenNext_);
    seenNext_.clear();
    for (auto it = batches_.begin(); it != batches_.end();) {
      if (it->second.lastFrame < frame_ - 1) {
        FreeBatch(it->second);
        it = batches_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void BindScreen() {
    if (!screen_ || !screen_->IsCreated()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo());
    glViewport(0, 0, screen_->width(), screen_->height());
  }

 private:
  static constexpr GLuint kUnknownTexture = ~0u;
  static constexpr int kShadowUnit = 2;

  // The program of a variant, built on first use; null if it cannot be.
  Program* ProgramFor(int variant) {
    Program& p = programs_[variant];
    if (p.id) return &p;
    if (p.failed) return nullptr;
    const std::string defines = VariantDefines(variant);
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines, kVertex), fs = Compile(GL_FRAGMENT_SHADER, defines, kFragment);
    const bool compiled = vs && fs;
    const GLuint prog = gl_program::Link(vs, fs);
    if (!prog) {
      if (compiled) Log::Write("renderer: shader program did not link", Log::Level::Error);
      p.failed = true;
      return nullptr;
    }
    p.id = prog;
    auto at = [prog](const char* n) { return glGetUniformLocation(prog, n); };
    p.model = at("uModel");
    p.viewProj = at("uViewProj");
    p.projTex = at("uProjTex");
    p.normalMat = at("uNormalMat");
    p.mainST = at("uMainST");
    p.mainFlip = at("uMainFlip");
    p.color = at("uColor");
    p.hasRefl = at("uHasRefl");
    p.reflStrength = at("uReflStrength");
    p.ambient = at("uAmbient");
    p.dirDir = at("uDirDir");
    p.dirColor = at("uDirColor");
    p.pointCount = at("uPointCount");
    p.pointPosRange = at("uPointPosRange");
    p.pointColor = at("uPointColor");
    p.shadowMat = at("uShadowMat");
    p.hasShadow = at("uHasShadow");
    glUseProgram(prog);
    glUniform1i(at("uMainTex"), 0);
    glUniform1i(at("uReflTex"), 1);
    glUniform1i(at("uShadowMap"), kShadowUnit);
    current_ = nullptr;
    return &p;
  }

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
    dirShadows_ = false;
    bool anyLight = false;
    float bestDir = -1;
    for (Light* l : Engine::current().world().FindObjectsOfType<Light>()) {
      anyLight = true;
      if (l->type == LightType::Directional) {
        if (l->intensity > bestDir) {
          bestDir = l->intensity;
          dirDir_ = SafeNormalize(l->transform().forward());
          dirColor_ = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
          dirShadows_ = l->shadows;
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

  // GL texture name for a material texture; 0 when it has none (or a render
  // texture that cannot be made), which draws as white.
  GLuint TextureName(const Texture& t, bool& flip) {
    flip = true;
    if (t.renderTexture && t.renderTexture->EnsureCreated()) {
      flip = false;  // rendered bottom row first
      return t.renderTexture->colorTexture();
    }
    if (t.picture) return static_cast<GLuint>(TextureOf(*t.picture));
    return 0;
  }

  DrawCall Resolve(MeshRenderer& r, Vector3 camPos) {
    DrawCall d{};
    d.renderer = &r;
    d.material = r.drawnMaterial();
    d.color = r.drawnColor();
    // How far its far side lies: the floor and the walls round the camera,
    // whose middles may lie nearer than the furniture against them, draw
    // after it (a quarter fewer pixels shaded in the mission).
    {
      Vector3 centre;
      float radius;
      r.WorldBoundingSphere(centre, radius);
      d.distance = glm::length(centre - camPos) + radius;
    }
    d.flip = true;
    int shading = kLit;
    if (const Material* m = d.material) {
      const ShaderInfo* s = Shader::Find(m->shader());
      if (s && !s->lit) shading = kUnlit;
      if (m->shader() == "Mirror") shading = kMirror;
      d.texture = TextureName(m->mainTexture(), d.flip);
      if (shading == kMirror) {
        const Texture refl = m->GetTexture("_ReflectionTex");
        bool unused;
        d.reflection = TextureName(refl, unused);
        // One that cannot be drawn (destroyed) leaves the surface's own colour.
        d.hasReflection = d.reflection != 0;
      }
    }
    d.variant = shading * kVariantsPerShading + (d.texture ? kTextured : 0);
    if (d.texture && d.material && d.material->floats().count("_WorldUV") && d.material->GetFloat("_WorldUV") > 0)
      d.variant |= kWorldUv;
    if (shading == kLit) {
      // The nearest point lights in reach, as many as the quality allows.
      Vector3 p;
      float radius;
      r.WorldBoundingSphere(p, radius);
      near_.clear();
      for (Light* l : lights_) {
        const float dist = glm::length(l->transform().position() - p);
        if (dist < l->range + radius) near_.emplace_back(dist, l);
      }
      std::sort(near_.begin(), near_.end(), [](auto& a, auto& b) { return a.first < b.first; });
      d.pointCount = std::min<int>({static_cast<int>(near_.size()), 4, QualitySettings::pixelLightCount()});
      for (int i = 0; i < d.pointCount; ++i) {
        Light* l = near_[i].second;
        d.pointPosRange[i] = Vector4(l->transform().position(), l->range);
        d.pointColor[i] = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
      }
      if (d.pointCount > 0) d.variant |= kPointLit;
      else if (FlatFaced(r.mesh)) d.variant |= kFaceted;
      if (!ShadowCanReach(r)) {
        d.variant |= kNoShadow;
      } else if (r.mesh == PrimitiveType::Cube && cubeFaces_) {
        // A shadow on a box's top leaves its front in the sun: the faces
        // none can reach draw without the look-up.
        const int faces = FacesShadowsReach(r, d.partFaces, d.shadedRects, d.litRects);
        if (faces == 0) d.variant |= kNoShadow;
        else if (faces != kAllFaces || d.partFaces) d.shadedFaces = faces;
      }
    }
    return d;
  }

  void Use(Program& p) {
    if (current_ != &p) {
      glUseProgram(p.id);
      current_ = &p;
    }
    if (p.pass != pass_) {
      // This camera's view and lights, once per program.
      p.pass = pass_;
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
      glUniform3f(p.ambient, kAmbient.x, kAmbient.y, kAmbient.z);
      glUniform3f(p.dirDir, dirDir_.x, dirDir_.y, dirDir_.z);
      glUniform3f(p.dirColor, dirColor_.x, dirColor_.y, dirColor_.z);
      if (p.hasShadow >= 0) glUniform1i(p.hasShadow, shadowOn_ ? 1 : 0);
      if (p.shadowMat >= 0) glUniformMatrix4fv(p.shadowMat, 1, GL_FALSE, &shadowMat_[0][0]);
    }
  }

  // Draws opaque_[begin, end), one program's draws: those that held still
  // since the last frame as one batch, the others one by one.
  void DrawGroup(const Camera& cam, std::size_t begin, std::size_t end) {
    const int variant = opaque_[begin].variant;
    if (!Batchable(variant)) {
      for (std::size_t i = begin; i < end; ++i) Draw(opaque_[i]);
      return;
    }
    still_.clear();
    moving_.clear();
    for (std::size_t i = begin; i < end; ++i) {
      const DrawCall& d = opaque_[i];
      const std::uint64_t version = d.renderer->transform().version();
      auto it = seen_.find(d.renderer);
      (it != seen_.end() && it->second == version ? still_ : moving_).push_back(&d);
      seenNext_[d.renderer] = version;
    }
    if (still_.size() < 2 || !DrawBatch(cam, variant)) {
      for (std::size_t i = begin; i < end; ++i) Draw(opaque_[i]);
      return;
    }
    for (const DrawCall* d : moving_) Draw(*d);
  }

  bool DrawBatch(const Camera& cam, int variant) {
    Program* prog = ProgramFor(variant | kBatched);
    if (!prog) return false;
    Batch& b = batches_[{&cam, variant}];
    b.lastFrame = frame_;
    key_.clear();
    for (const DrawCall* d : still_)
      key_.push_back({d->renderer, d->renderer->transform().localToWorldMatrix(), d->renderer->mesh, d->color});
    std::sort(key_.begin(), key_.end(), [](const Batch::Part& a, const Batch::Part& c) {
      return std::less<const MeshRenderer*>()(a.renderer, c.renderer);
    });
    if (key_ != b.parts) {
      Rebuild(b);
      b.parts = key_;
    }
    Use(*prog);
    glBindVertexArray(b.vao);
    boundVao_ = b.vao;
    glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
    return true;
  }

  // The still renderers in drawing order (near to far), in world space.
  void Rebuild(Batch& b) {
    struct Vertex {
      Vector3 position, normal;
      Vector4 color;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const DrawCall* d : still_) {
      const MeshData& m = meshData_[static_cast<int>(d->renderer->mesh)];
      const Matrix4x4& model = d->renderer->transform().localToWorldMatrix();
      const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
      const Vector4 color(d->color.r, d->color.g, d->color.b, d->color.a);
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (const MeshData::Vertex& v : m.vertices)
        vertices.push_back({Vector3(model * Vector4(v.position, 1.f)), normalMat * v.normal, color});
      for (std::uint32_t i : m.indices) indices.push_back(base + i);
    }
    if (!b.vao) {
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.vbo);
      glGenBuffers(1, &b.ebo);
      glBindVertexArray(b.vao);
      glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
      const GLsizei stride = sizeof(Vertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
      glBindVertexArray(b.vao);
      glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    b.count = static_cast<GLsizei>(indices.size());
  }

  static void FreeBatch(Batch& b) {
    if (b.vbo) glDeleteBuffers(1, &b.vbo);
    if (b.ebo) glDeleteBuffers(1, &b.ebo);
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
    b = {};
  }

  void Draw(const DrawCall& d) {
    if (d.shadedFaces) {
      DrawWith(d, d.variant, d.shadedFaces);
      DrawWith(d, d.variant | kNoShadow, kAllFaces & ~d.shadedFaces);
      return;
    }
    DrawWith(d, d.variant, d.faces);
  }

  // One renderer's draw with the program of `variant`: the whole mesh, or
  // only the given faces of a box.
  void DrawWith(const DrawCall& d, int variant, int faces) {
    Program* prog = ProgramFor(variant);
    if (!prog) return;
    Use(*prog);
    const bool inPart = d.inParts;
    const GpuMesh& mesh = inPart ? partMesh_ : meshes_[static_cast<int>(d.renderer->mesh)];
    const Matrix4x4& model = d.renderer->transform().localToWorldMatrix();
    glUniformMatrix4fv(prog->model, 1, GL_FALSE, &model[0][0]);
    if (prog->normalMat >= 0) {
      const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix3fv(prog->normalMat, 1, GL_FALSE, &normalMat[0][0]);
    }
    glUniform4f(prog->color, d.color.r, d.color.g, d.color.b, d.color.a);
    if (variant & kTextured) {
      const Vector2 sc = d.material->mainTextureScale(), off = d.material->mainTextureOffset();
      glUniform4f(prog->mainST, sc.x, sc.y, off.x, off.y);
      glUniform1i(prog->mainFlip, d.flip ? 1 : 0);
      if (boundTexture_ != d.texture) {
        glBindTexture(GL_TEXTURE_2D, d.texture);
        boundTexture_ = d.texture;
      }
    }
    if (variant / kVariantsPerShading == kMirror) {
      const Material& m = *d.material;
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, d.reflection ? d.reflection : white_);
      glActiveTexture(GL_TEXTURE0);
      const Matrix4x4 pm = m.GetMatrix("_ProjMatrix");
      glUniformMatrix4fv(prog->projTex, 1, GL_FALSE, &pm[0][0]);
      glUniform1i(prog->hasRefl, d.hasReflection ? 1 : 0);
      glUniform1f(prog->reflStrength, m.floats().count("_ReflectionMix") ? m.GetFloat("_ReflectionMix") : 1.f);
    }
    if (variant & kPointLit) {
      glUniform1i(prog->pointCount, d.pointCount);
      glUniform4fv(prog->pointPosRange, 4, &d.pointPosRange[0][0]);
      glUniform3fv(prog->pointColor, 4, &d.pointColor[0][0]);
    }
    if (boundVao_ != mesh.vao) {
      glBindVertexArray(mesh.vao);
      boundVao_ = mesh.vao;
    }
    if (inPart) {
      glDrawElements(GL_TRIANGLES, d.partCount, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(d.partFirst) * sizeof(std::uint32_t)));
    } else if (!faces) {
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    } else {
      DrawQuadRuns(static_cast<std::uint64_t>(faces), 6);
    }
  }

  // The quads of the bound mesh (six indices each, in order) whose bits are
  // set among the first n (up to six), as runs of neighbours in one call.
  static void DrawQuadRuns(std::uint64_t quads, int n) {
    GLsizei counts[6];
    const void* starts[6];
    GLsizei runs = 0;
    for (int q = 0; q < n; ++q) {
      if (!(quads & (std::uint64_t{1} << q))) continue;
      if (q > 0 && (quads & (std::uint64_t{1} << (q - 1)))) {
        counts[runs - 1] += 6;
      } else {
        counts[runs] = 6;
        starts[runs] = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(q) * 6 * sizeof(std::uint32_t));
        ++runs;
      }
    }
    if (runs) glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, starts, runs);
  }

  GLuint white_ = 0;
  std::array<Program, kVariants> programs_{};
  std::array<MeshData, 6> meshData_;
  int frame_ = 0;
  std::map<std::pair<const Camera*, int>, Batch> batches_;  // by camera (compared only) and program
  std::unordered_map<const MeshRenderer*, std::uint64_t> seen_, seenNext_;
  std::vector<const DrawCall*> still_, moving_;
  std::vector<Batch::Part> key_;
  Program* current_ = nullptr;
  unsigned pass_ = 0;
  GLuint boundTexture_ = kUnknownTexture, boundVao_ = kUnknownTexture;
  Matrix4x4 viewProj_{1.f};
  std::vector<DrawCall> opaque_, transparentCalls_;
  std::vector<std::pair<float, Light*>> near_;
  std::array<GpuMesh, 6> meshes_{};
  // The shapes as the light's map draws them: round ones with fewer sides,
  // which no shadow a few texels across can show (a third of the triangles).
  static constexpr int kCasterSegments = 12;
  std::array<MeshData, 6> casterData_;
  std::array<GpuMesh, 6> casterMeshes_{};
  // The parts of boxes a shadow reaches in part, for one camera's pass:
  // whole faces and rectangles of faces, in their boxes' own space.
  GpuMesh partMesh_{};
  std::vector<MeshData::Vertex> partVertices_;
  std::vector<std::uint32_t> partIndices_;
  std::vector<FaceRect> faceRects_, prints_, shadedScratch_, litScratch_;
  std::vector<float> xs_, ys_;
  std::vector<int> cover_;
  struct SplitRun {
    int i0, i1, j0;
    bool covered;
  };
  std::vector<SplitRun> open_, next_, rowRuns_;
  std::map<std::uintptr_t, const Picture*> pictures_;
  std::map<const Picture*, GLuint> panels_;
  std::shared_ptr<RenderTexture> screen_;
  std::vector<Light*> lights_;
  Vector3 dirDir_{0}, dirColor_{0};
  bool dirShadows_ = false;
  // The directional light's shadow map, drawn before each camera's opaque pass.
  GLuint shadowFbo_ = 0, shadowTex_ = 0, shadowProg_ = 0;
  GLint shadowModel_ = -1, shadowViewProj_ = -1;
  int shadowSize_ = 0;
  bool shadowOn_ = false, shadowFailed_ = false;
  Matrix4x4 shadowMat_{1.f}, lightViewProj_{1.f};
  struct CasterKey {
    const MeshRenderer* renderer;  // compared, never followed
    std::uint64_t version;
    PrimitiveType mesh;
    bool operator==(const CasterKey&) const = default;
  };
  GLuint staticFbo_ = 0, staticTex_ = 0;
  int staticSize_ = 0, shadowFrame_ = -1;
  bool shadowValid_ = false;
  Vector3 staticDir_{0};
  std::vector<CasterKey> staticKey_, keyScratch_;
  // The frame's map holds the still map plus the moving casters drawn in
  // `dirty_`; false until the whole still map is copied.
  bool composed_ = false, copyImage_ = false;
  bool cubeFaces_ = false;  // the cube's mesh is six faces of six indices each, in order
  std::vector<CasterBox> casterBoxes_;
  float lightExtent_ = 0;  // the widest side of the light's box, in world units
  std::vector<TexelRect> dirty_;
  std::vector<Vector3> movingPositions_;
  std::vector<std::uint32_t> movingIndices_;
  GLuint movingVao_ = 0, movingVbo_ = 0, movingEbo_ = 0;
  std::vector<const MeshRenderer*> frameRenderers_, still_casters_, moving_casters_;
  std::unordered_map<const MeshRenderer*, std::uint64_t> shadowSeen_, shadowSeenNext_;
  // The screen's multisampled picture, resolved into screen_ before the interface.
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  // The screen's picture before edge smoothing (when there are no extra samples).
  GLuint smoothFbo_ = 0, smoothColor_ = 0, smoothDepth_ = 0, smoothProg_ = 0, smoothVao_ = 0;
  int smoothW_ = 0, smoothH_ = 0;
  bool smoothFailed_ = false;
  int msaaW_ = 0, msaaH_ = 0, msaaSamples_ = 0;
  bool screenDrawn_ = false;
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
  if (engine_.options().development) {
    debugPass_ = std::make_unique<DebugLinePass>();
    if (debugPass_->Init()) DebugLines::SetEnabled(true);
    else debugPass_.reset();
  }
  return true;
}

void RenderModule::DetachContext() {
  if (!gl_) return;
  DebugLines::SetEnabled(false);
  debugLines_.clear();
  if (debugPass_) debugPass_->Shutdown();
  debugPass_.reset();
  // Render textures still held by scripts and materials lose their GL side
  // now (disabled cameras' targets too), or a later context would meet their
  // stale names.
  RenderTexture::ReleaseAll();
  gl_->Shutdown();
  render_detail::SetBackend(nullptr);
  render_detail::SetGlAvailable(false);
  gl_.reset();
}

bool RenderModule::hasContext() const { return static_cast<bool>(gl_); }

void RenderModule::RenderFrame() {
  if (!gl_) return;
  const auto renderers = engine_.world().FindObjectsOfType<MeshRenderer>(true);
  for (MeshRenderer* r : renderers) r->visible_ = false;
  gl_->BeginFrame();
  gl_->SetFrameRenderers(renderers);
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
  gl_->ResolveScreen();
  gl_->BindScreen();
  if (debugPass_) {
    // The lines given this frame, over the scene and under the interface.
    DebugLines::TakeInto(debugLines_);
    Camera* main = Camera::main();
    if (main && !main->targetTexture) debugPass_->Draw(*main, debugLines_);
    gl_->BindScreen();
  }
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
