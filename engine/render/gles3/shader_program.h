// Compiling and linking GLSL ES 3.00 programs; attribute locations come from the sources.
#pragma once
#include <string>

#include "engine/render/gles3/gl.h"

namespace eng::gles3 {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram() = default;  // release() while the context is current

  // False with the compiler's or linker's message in `error` (prefixed by `name`). A `prefix`
  // (the #version line and #defines of a variant) goes before both sources.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
             const char* prefix = nullptr);
  void release();
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace eng::gles3
