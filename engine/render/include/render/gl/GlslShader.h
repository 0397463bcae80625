#pragma once

#include "render/gl/GlHeaders.h"

#include <cstdint>
#include <memory>

// A small procedural wrapper of one GL program with a vertex and a fragment
// stage and the table of its active uniforms. It does not log: it keeps a
// last-error text per thread that callers test after setting sources and
// after linking, and log themselves.
//
//     oal::glsl_program* program = oal::glsl_create_program();
//     oal::glsl_set_vertex_source(program, vertexText, vertexLength);
//     if (oal::glsl_has_error()) log(oal::glsl_last_error());
//     oal::glsl_bind_attribute(program, 0, "aPosition");
//     oal::glsl_link(program);
//     oal::glsl_use(program); oal::glsl_set_uniform_int(program, "sTexture", 0); oal::glsl_unuse(program);
//     ...
//     oal::glsl_destroy_program(program);
//
// A null record makes every call a no-op. All calls run on the thread whose
// context is current; each thread has its own program stack, the error state
// is one for the process.
namespace oal {

// One active uniform of a linked program (140 bytes, zero-filled).
struct glsl_uniform_info {
    GLint location;
    GLenum type;
    GLint size;
    char name[128];
};
static_assert(sizeof(glsl_uniform_info) == 140, "uniform records are 140 bytes");

struct glsl_program {
    GLuint program = 0; // 0 when creating the GL program failed
    std::unique_ptr<glsl_uniform_info[]> uniforms; // built by a successful link
    std::int32_t uniform_count = 0;
    bool linked = false; // set by the first successful link
    GLuint fragment_shader = 0;
    GLuint vertex_shader = 0;
};

// Shader kinds of glsl_set_shader_source.
enum EGlslShaderKind {
    EGlslShaderKind_Vertex = 0,
    EGlslShaderKind_Fragment = 1,
};

constexpr std::size_t kGlslErrorCapacity = 4096;
constexpr int kGlslProgramStackCapacity = 64;

// Null when the record cannot be allocated. A record whose GL program could
// not be made (program 0) reports "Cannot create program object !!! ...".
glsl_program* glsl_create_program();
// A new program with the source's stages and attribute locations, linked.
glsl_program* glsl_clone_program(const glsl_program* source);
void glsl_destroy_program(glsl_program* p);

// Compiles length bytes of text (no terminator needed) as a stage of the kind
// and attaches it. A compile failure puts the compiler's log in the error state.
void glsl_set_shader_source(glsl_program* p, const char* text, int length, int kind);
void glsl_set_vertex_source(glsl_program* p, const char* text, int length);
void glsl_set_fragment_source(glsl_program* p, const char* text, int length);
// stage is GL_VERTEX_SHADER or GL_FRAGMENT_SHADER; the file is read as raw bytes.
void glsl_load_shader_file(glsl_program* p, const char* path, GLenum stage);

// Relinks a program that is already linked.
void glsl_bind_attribute(glsl_program* p, GLuint location, const char* name);
// A failure puts the program's log in the error state and keeps the record
// usable for another attempt.
void glsl_link(glsl_program* p);

void glsl_use(const glsl_program* p);
void glsl_unuse(const glsl_program* p);
void glsl_use_none();
// Saves the program in use; at most 64 are kept, a deeper push replaces the
// top entry. Returns the new depth.
int glsl_push_program();
void glsl_pop_program();

GLint glsl_attribute_location(const glsl_program* p, const char* name);
// Fills out; location -1 and size 0 when the name cannot be looked up.
void glsl_uniform_location(const glsl_program* p, const char* name, glsl_uniform_info* out);

// count 1 to 4: one vector; any other count: an array of count floats.
void glsl_set_uniform_floats(glsl_program* p, const char* name, std::uint8_t count, const GLfloat* values);
// count 1 to 4: one vector; any other count writes nothing.
void glsl_set_uniform_ints(glsl_program* p, const char* name, std::uint8_t count, const GLint* values);
// size 16, 9 or 4: one 4 x 4, 3 x 3 or 2 x 2 matrix; other sizes write nothing.
void glsl_set_uniform_matrix(
    glsl_program* p, const char* name, std::uint8_t size, const GLfloat* values, bool transpose);
// One integer, as samplers take it.
void glsl_set_uniform_int(glsl_program* p, const char* name, GLint value);
void glsl_set_uniform_vec4(glsl_program* p, const char* name, const GLfloat* values);
void glsl_set_uniform_float(glsl_program* p, const char* name, GLfloat value);
void glsl_set_uniform_1i(glsl_program* p, const char* name, GLint value);
void glsl_set_uniform_matrix4(glsl_program* p, const char* name, const GLfloat* values, bool transpose);
void glsl_set_uniform_matrix3(glsl_program* p, const char* name, const GLfloat* values, bool transpose);

const char* glsl_last_error();
bool glsl_has_error();
void glsl_clear_error();
int glsl_uniform_count(const glsl_program* p);

} // namespace oal
