/*
 * Compiles shader stages and links them into programs, with 0 for failure throughout, so Compile's
 * results can go straight into Link unchecked.
 */
#include "engine/render/GLProgram.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng::gl_program {

GLuint Compile(GLenum kind, std::initializer_list<const char*> parts, const char* what) {
  const std::vector<const char*> src(parts);
  GLuint s = glCreateShader(kind);
  glShaderSource(s, static_cast<GLsizei>(src.size()), src.data(), nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[2048];
  glGetShaderInfoLog(s, sizeof log, nullptr, log);
  Log::Write(std::string(what) + log, Log::Level::Error);
  glDeleteShader(s);
  return 0;
}

GLuint Link(GLuint vertex, GLuint fragment) {
  GLuint p = 0;
  GLint ok = 0;
  if (vertex && fragment) {
    p = glCreateProgram();
    glAttachShader(p, vertex);
    glAttachShader(p, fragment);
    glLinkProgram(p);
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
  }
  // A stage still attached is only marked for deletion and goes with its program. This also frees
  // the good stage when the other is 0.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (ok) return p;
  if (p) glDeleteProgram(p);
  return 0;
}

}  // namespace eng::gl_program
