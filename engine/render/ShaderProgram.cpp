/*
 * Compiles and links a shader pair and sets its uniforms. Call use() before set(), because the
 * glUniform calls write to whichever program is in use. Setting by name goes through the location
 * cache, while a Uniform handle skips that lookup; a handle belongs to one link and must be
 * fetched again after another build().
 */
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"

namespace eng {

namespace {
// Returns 0 after a failure, with the shader already deleted; otherwise the caller must delete the
// result.
GLuint compile(GLenum kind, const std::string& src, const std::string& label) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and passed one byte short, so the text is terminated whatever GL writes.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        Debug::logError("Renderer: shader " + label + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() { release(); }

void ShaderProgram::release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    // Locations hold only for the program just deleted; a new link may number them differently.
    locations_.clear();
}

// The old program goes first, so after a failure valid() is false and the earlier shader is not
// kept.
bool ShaderProgram::build(const std::string& label, const std::string& vs, const std::string& fs) {
    release();
    GLuint v = compile(GL_VERTEX_SHADER, vs, label);
    // Skipped when the vertex shader failed, so one failed build logs one error.
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, label) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps attached shaders until the program is deleted, so they can be given up here whether
    // or not the link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        Debug::logError("Renderer: shader " + label + " does not link: " + log);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A name GL does not know is cached as -1 too; glUniform calls ignore that location, so
    // setting an unused uniform has no effect.
    locations_.emplace(name, loc);
    return loc;
}

void ShaderProgram::set(const char* n, int v) { set(uniform(n), v); }
void ShaderProgram::set(const char* n, float v) { set(uniform(n), v); }
void ShaderProgram::set(const char* n, const Vec2& v) { set(uniform(n), v); }
void ShaderProgram::set(const char* n, const Vec3& v) { set(uniform(n), v); }
void ShaderProgram::set(const char* n, const Vec4& v) { set(uniform(n), v); }
void ShaderProgram::set(const char* n, const glm::mat3& m) {
    // GL_FALSE because glm already stores matrices by column, as GL expects.
    glUniformMatrix3fv(location(n), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::set(const char* n, const Mat4& m) { set(uniform(n), m); }

void ShaderProgram::set(Uniform u, int v) { glUniform1i(u.location, v); }
void ShaderProgram::set(Uniform u, float v) { glUniform1f(u.location, v); }
void ShaderProgram::set(Uniform u, const Vec2& v) { glUniform2fv(u.location, 1, glm::value_ptr(v)); }
void ShaderProgram::set(Uniform u, const Vec3& v) { glUniform3fv(u.location, 1, glm::value_ptr(v)); }
void ShaderProgram::set(Uniform u, const Vec4& v) { glUniform4fv(u.location, 1, glm::value_ptr(v)); }
void ShaderProgram::set(Uniform u, const Mat4& m) { glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace eng
