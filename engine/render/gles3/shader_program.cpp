// Shader compilation with readable failure messages.
#include "engine/render/gles3/shader_program.h"

#include <vector>

namespace eng::gles3 {

namespace {

// Builds a GL program in two steps: start() compiles both shaders and links without querying a
// status, and finish() reads the results, turns a failure into a message and drops the shader
// objects. build() runs the two in turn. A nonzero vertex_ marks a build still awaiting finish(),
// and id_ stays nonzero afterwards only if the link succeeded.
std::string infoLog(GLuint object, bool program) {
  GLint len = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  // The reported length counts the terminating null, so 1 means an empty log.
  if (len <= 1) return "(no message)";
  std::vector<char> text(static_cast<std::size_t>(len));
  if (program)
    glGetProgramInfoLog(object, len, nullptr, text.data());
  else
    glGetShaderInfoLog(object, len, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(GLenum type, const char* prefix, const char* source) {
  GLuint s = glCreateShader(type);
  // The prefix goes first because #version must precede all other code in GLSL ES. The null
  // lengths below make GL read both parts as null-terminated strings.
  const char* parts[2] = {prefix ? prefix : "", source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  return s;
}

bool compiled(GLuint shader, std::string& error) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  GLint type = 0;
  glGetShaderiv(shader, GL_SHADER_TYPE, &type);
  error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
  return false;
}

}  // namespace

bool ShaderProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
                          const char* prefix) {
  start(name, vertexSource, fragmentSource, prefix);
  return finish(error);
}

void ShaderProgram::start(const char* name, const char* vertexSource, const char* fragmentSource, const char* prefix) {
  release();
  name_ = name;
  vertex_ = compile(GL_VERTEX_SHADER, prefix, vertexSource);
  fragment_ = compile(GL_FRAGMENT_SHADER, prefix, fragmentSource);
  id_ = glCreateProgram();
  glAttachShader(id_, vertex_);
  glAttachShader(id_, fragment_);
  glLinkProgram(id_);
}

bool ShaderProgram::finish(std::string& error) {
  if (!vertex_) return id_ != 0;  // finished already
  GLint linked = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &linked);
  // A shader that did not compile says more than the link that failed for it.
  std::string why;
  // Short-circuiting reports the vertex shader first; the fragment shader is queried only when the
  // vertex shader compiled. If both did, the link log is used.
  if (!linked && (!compiled(vertex_, why) || !compiled(fragment_, why)))
    error = std::string(name_) + ": " + why;
  else if (!linked)
    error = std::string(name_) + ": link: " + infoLog(id_, true);
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  // Zeroes id_, so a repeated finish() after a failure returns false.
  if (!linked) release();
  return linked != 0;
}

void ShaderProgram::release() {
  for (GLuint* shader : {&vertex_, &fragment_})
    if (*shader) glDeleteShader(*shader), *shader = 0;
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

}  // namespace eng::gles3
