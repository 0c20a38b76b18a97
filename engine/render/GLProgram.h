#pragma once
// Building the renderer's GL programs: one place for the compile, link and
// clean-up steps every pass repeats. The current context must be the one the
// program is for.
#include <epoxy/gl.h>

#include <initializer_list>

namespace eng::gl_program {

// One shader stage from its source parts, in order (a version line and
// defines before a shared body, say). On failure: 0, and an error line of
// `what` followed by the compiler's log.
GLuint Compile(GLenum kind, std::initializer_list<const char*> parts, const char* what);

// A program of the two stages, which are freed either way. 0 when either
// stage is 0 or the link fails (the caller says what is lost).
GLuint Link(GLuint vertex, GLuint fragment);

}  // namespace eng::gl_program
