// Shader compilation with readable failure messages.
#include "engine/render/gles3/shader_program.h"

#include <vector>

namespace eng::gles3 {

namespace {

std::string infoLog(GLuint object, bool program) {
  GLint len = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  if (len <= 1) return "(no message)";
  std::vector<char> text(static_cast<std::size_t>(len));
  if (program)
    glGetProgramInfoLog(object, len, nullptr, text.data());
  else
    glGetShaderInfoLog(object, len, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(GLenum type, const char* prefix, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {prefix ? prefix : "", source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool ShaderProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
                          const char* prefix) {
  release();
  std::string why;
  GLuint vs = compile(GL_VERTEX_SHADER, prefix, vertexSource, why);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, prefix, fragmentSource, why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + ": " + why;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + ": link: " + infoLog(id_, true);
    release();
    return false;
  }
  return true;
}

void ShaderProgram::release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

}  // namespace eng::gles3
