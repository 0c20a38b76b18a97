/*
 * Turns pairs of coloured world-space points into GL lines over a camera's picture. Init links the
 * one program and records the vertex layout in a vertex array; each Draw flattens the lines into a
 * reused float array, uploads it whole and issues a single draw call. Draw does nothing before a
 * successful Init or after Shutdown, since the program name is 0 then.
 */
#include "engine/render/DebugLinePass.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLProgram.h"

namespace eng {

namespace {

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

bool DebugLinePass::Init() {
  const char* what = "renderer: development line shader did not compile: ";
  program_ = gl_program::Link(gl_program::Compile(GL_VERTEX_SHADER, {kLineVertex}, what),
                              gl_program::Compile(GL_FRAGMENT_SHADER, {kLineFragment}, what));
  if (!program_) {
    Log::Write("renderer: development line shader did not build", Log::Level::Error);
    return false;
  }
  viewProj_ = glGetUniformLocation(program_, "uViewProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // A vertex is 7 floats, 28 bytes: position first, colour 12 bytes in. These calls record the
  // array buffer bound at the time, so vbo_ has to be bound before them.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void DebugLinePass::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  // With the names back at 0, a second Shutdown deletes nothing.
  program_ = vao_ = vbo_ = 0;
}

void DebugLinePass::Draw(const Camera& cam, const std::vector<DebugLine>& lines) {
  if (!program_ || lines.empty()) return;
  vertices_.clear();
  // Each line becomes two vertices of 7 floats: 3 lines give 42 floats and the 6 vertices drawn
  // below.
  for (const DebugLine& l : lines)
    for (const Vector3& p : {l.from, l.to})
      vertices_.insert(vertices_.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
  const Rect r = cam.pixelRect();
  glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
             static_cast<GLsizei>(r.height));
  // Only blending is switched back at the end; depth testing and culling stay off for whatever
  // draws next.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  const Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProj[0][0]);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

}  // namespace eng
