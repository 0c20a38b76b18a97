/*
 * Draws ImGui's lists with two programs, one textured and one flat, switching between them and
 * blending as rarely as it can. Draw uploads each list's vertices and indices, then splits every
 * command into runs of consecutive triangles that can share one kind of shading. Impl holds the GL
 * names and a record of the current program and blend state; SetUp puts GL and that record in
 * step, and Use changes only what differs from it. Init must succeed before Draw does anything,
 * and Shutdown must run while the context is still current.
 */
#include "engine/render/InterfaceDraw.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"

namespace eng {

namespace {

// Shared by both programs. The flat fragment stage does not read vUv, which GL allows.
const char* kInterfaceVertex = R"(#version 330 core
uniform mat4 uProj;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
// The colour times the texture, as the library's back end shades it.
const char* kInterfaceTextured = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";
// The white texel times the colour is the colour.
const char* kInterfaceFlat = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Both programs get the same vertex stage and so the same attribute locations, which lets one
// vertex array serve either.
GLuint LinkInterface(const char* fragment) {
  const char* what = "interface: shader did not compile: ";
  return gl_program::Link(gl_program::Compile(GL_VERTEX_SHADER, {kInterfaceVertex}, what),
                          gl_program::Compile(GL_FRAGMENT_SHADER, {fragment}, what));
}

// How a triangle may be drawn, each kind also able to draw those after it:
// with the texture and blended (any), flat and blended, flat and opaque.
enum class Shade { Textured = 0, Flat = 1, Opaque = 2 };

// Triangles smaller than this (pixels) never start a draw of their own: a
// draw call costs more than what they would save.
constexpr float kWorthADraw = 1024.f;

}  // namespace

// GL names plus a copy of the state last set. Use trusts that copy, so code that changes the
// program or blending behind its back must be followed by SetUp.
struct InterfaceDraw::Impl {
  GLuint textured = 0, flat = 0;
  GLint texturedProj = -1, flatProj = -1;
  GLuint vao = 0, vbo = 0, ebo = 0;
  // The state of the draw being issued.
  Shade program = Shade::Textured;
  bool blending = true;

  // Opaque shares the flat program and differs only in blending, so going from Flat to Opaque
  // costs one glDisable and no program change.
  void Use(Shade s) {
    const Shade p = s == Shade::Textured ? Shade::Textured : Shade::Flat;
    if (p != program) {
      glUseProgram(p == Shade::Textured ? textured : flat);
      program = p;
    }
    const bool blend = s != Shade::Opaque;
    if (blend != blending) {
      if (blend) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
      blending = blend;
    }
  }

  void SetUp(const ImDrawData& data, int w, int h) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends by source alpha, while alpha itself accumulates: 0.5 drawn over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    // Interface pixels, y down, onto the framebuffer.
    const float l = data.DisplayPos.x, r = l + data.DisplaySize.x, t = data.DisplayPos.y, b = t + data.DisplaySize.y;
    // Column by column, as GL reads it. For a display at 0,0 of 800 x 600, x = 800 maps to 2 - 1 =
    // 1, y = 0 to 1 (the top) and y = 600 to -2 + 1 = -1.
    const float proj[16] = {2.f / (r - l), 0, 0, 0, 0, 2.f / (t - b), 0, 0, 0, 0, -1.f, 0,
                            (r + l) / (l - r), (t + b) / (b - t), 0, 1.f};
    // A uniform belongs to its program, so each gets its own copy. The textured one is bound last
    // to match the record set below.
    glUseProgram(flat);
    glUniformMatrix4fv(flatProj, 1, GL_FALSE, proj);
    glUseProgram(textured);
    glUniformMatrix4fv(texturedProj, 1, GL_FALSE, proj);
    program = Shade::Textured;
    blending = true;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    // The vertex array brings its index buffer along but not the array buffer binding, which the
    // uploads in Draw need.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }
};

InterfaceDraw::InterfaceDraw() = default;
// Defined here because unique_ptr needs the whole Impl to delete it. It frees no GL objects; only
// Shutdown does.
InterfaceDraw::~InterfaceDraw() = default;

bool InterfaceDraw::Init() {
  if (impl_) return true;
  // Built aside and moved into impl_ only when complete, so Draw and Shutdown find either a full
  // set or null.
  auto m = std::make_unique<Impl>();
  m->textured = LinkInterface(kInterfaceTextured);
  m->flat = LinkInterface(kInterfaceFlat);
  if (!m->textured || !m->flat) {
    if (m->textured) glDeleteProgram(m->textured);
    if (m->flat) glDeleteProgram(m->flat);
    Log::Write("interface: its programs did not build", Log::Level::Error);
    return false;
  }
  m->texturedProj = glGetUniformLocation(m->textured, "uProj");
  m->flatProj = glGetUniformLocation(m->flat, "uProj");
  glUseProgram(m->textured);
  glUniform1i(glGetUniformLocation(m->textured, "uTex"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &m->vao);
  glGenBuffers(1, &m->vbo);
  glGenBuffers(1, &m->ebo);
  glBindVertexArray(m->vao);
  glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
  // The vertex array records this binding, so it must be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
  const GLsizei stride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Colour is four bytes, normalised so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  impl_ = std::move(m);
  return true;
}

void InterfaceDraw::Shutdown() {
  if (!impl_) return;
  glDeleteProgram(impl_->textured);
  glDeleteProgram(impl_->flat);
  glDeleteBuffers(1, &impl_->vbo);
  glDeleteBuffers(1, &impl_->ebo);
  glDeleteVertexArrays(1, &impl_->vao);
  impl_.reset();
}

void InterfaceDraw::Draw(const ImDrawData& data, int fbWidth, int fbHeight) {
  Impl* m = impl_.get();
  if (!m || fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  const ImVec2 white = atlas->TexUvWhitePixel;
  m->SetUp(data, fbWidth, fbHeight);
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  // The best a triangle can be drawn with: flat where all three corners sit
  // on the atlas's white texel, opaque where they are also of full alpha.
  const auto best = [&](const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
    // Exact comparison works because ImGui copies this very coordinate into the vertices of its
    // solid shapes.
    const auto onWhite = [&](const ImDrawVert& v) { return v.uv.x == white.x && v.uv.y == white.y; };
    if (!onWhite(a) || !onWhite(b) || !onWhite(c)) return Shade::Textured;
    // With all three corners at 255 the interpolated alpha is 1; blending would give source * 1 +
    // target * 0, so leaving it off changes nothing.
    const auto full = [](const ImDrawVert& v) { return (v.col >> IM_COL32_A_SHIFT & 0xff) == 0xff; };
    return full(a) && full(b) && full(c) ? Shade::Opaque : Shade::Flat;
  };
  const auto area = [](const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
    // Half the cross product of two edges, without its sign since either winding may come. Legs of
    // 64 and 32 give 1024, just enough to start a cheaper run.
    return 0.5f * std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
  };
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Fresh storage each list: rewriting a buffer the rasteriser still reads
    // would wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // A reset request is only a marker value and must not be called; it restores the state
        // that an earlier callback may have changed.
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) m->SetUp(data, fbWidth, fbHeight);
        else cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
      const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // The scissor box counts from the bottom, the clip rectangle from the top: with a height of
      // 600, y0 = 100 and y1 = 250 the box starts at 350 and is 150 high.
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fbHeight) - y1), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
      const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
      const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
      // The white texel means something only in the font atlas. With another texture the loop
      // below is skipped and the whole command is drawn textured.
      const bool atlasDraw = cmd.GetTexID() == atlas->TexID;
      const auto issue = [&](Shade s, unsigned first, unsigned end) {
        // Happens when the first triangle already opens a cheaper run, leaving nothing before it.
        if (end <= first) return;
        m->Use(s);
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(end - first), kIndexType,
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset + first) * sizeof(ImDrawIdx)),
                                 static_cast<GLint>(cmd.VtxOffset));
      };
      // Runs of triangles in order, each drawn with the cheapest shading
      // that serves all of them; only a large triangle opens a cheaper run.
      Shade run = Shade::Textured;
      unsigned start = 0;
      for (unsigned t = 0; atlasDraw && t + 2 < cmd.ElemCount; t += 3) {
        const ImDrawVert &a = vtx[idx[t]], &b = vtx[idx[t + 1]], &c = vtx[idx[t + 2]];
        const Shade s = best(a, b, c);
        // A triangle needing more than the run offers must end it, however small, or it would lose
        // its texture or blending. Take a large opaque panel (indices 0 to 5), text (6 to 11),
        // then a tiny opaque box: the panel opens an Opaque run at 0, the text ends it at 6, and
        // the box stays in the textured run, giving two draws.
        if (s < run || (s > run && area(a, b, c) >= kWorthADraw)) {
          issue(run, start, t);
          start = t;
          run = s;
        }
      }
      issue(run, start, cmd.ElemCount);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glUseProgram(0);
  glBindVertexArray(0);
}

}  // namespace eng
