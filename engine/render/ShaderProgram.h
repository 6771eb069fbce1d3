#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once.
// Needs a current GL context.
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace eng {

// A uniform's location, looked up once so draws need no name search.
struct Uniform {
    int location = -1;
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with a log line naming `label` and the compiler's message.
    bool build(const std::string& label, const std::string& vertexSource, const std::string& fragmentSource);
    void use() const;
    void release();
    bool valid() const { return program_ != 0; }

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const Vec2& v);
    void set(const char* name, const Vec3& v);
    void set(const char* name, const Vec4& v);
    void set(const char* name, const Color& c) { set(name, c.vec()); }
    void set(const char* name, const glm::mat3& m);
    void set(const char* name, const Mat4& m);

    Uniform uniform(const char* name) { return {location(name)}; }
    void set(Uniform u, int v);
    void set(Uniform u, float v);
    void set(Uniform u, const Vec2& v);
    void set(Uniform u, const Vec3& v);
    void set(Uniform u, const Vec4& v);
    void set(Uniform u, const Mat4& m);

private:
    int location(const char* name);
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
