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
  // build() in two halves: start() hands the sources to the driver and asks nothing back, so
  // several programs compile at once (in the browser, while the page goes on with other work)
  // until finish() waits for the result. `name` must outlive finish().
  void start(const char* name, const char* vertexSource, const char* fragmentSource, const char* prefix = nullptr);
  bool finish(std::string& error);
  void release();
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
  GLuint vertex_ = 0, fragment_ = 0;  // between start() and finish()
  const char* name_ = "";
};

}  // namespace eng::gles3
