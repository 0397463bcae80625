/*
 * Builds GLSL programs and sets their uniforms through plain functions on a glsl_program. The
 * usual order is create, set both sources, bind attribute locations, link, use, then set uniforms.
 * The uniform setters look up the location in the given program, but GL writes to the program in
 * use, so glsl_use() has to come first. Most failures are not returned: they leave a text and a
 * flag in per-thread storage, which later calls overwrite, so read them right after the call in
 * question.
 */
#include "render/gl/GlslShader.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

namespace oal {

namespace {

// A compile or link error belongs to the thread whose call failed: the
// engine's GPU context and the application's views compile on threads of
// their own.
thread_local char g_lastError[kGlslErrorCapacity];
thread_local bool g_hasError = false;

// Programs in use belong to the context current on a thread: one stack per thread.
thread_local GLuint g_programStack[kGlslProgramStackCapacity];
// Number of saved programs, and so also the index of the next free slot.
thread_local std::uint16_t g_programDepth = 0;

const char* const kNotLinked = "Program object was not linked before!\n";
const char* const kNotValid = "Not a valid program object!\n";
const char* const kNoParameters = "The program has no parameters or they are not in use!\n";
const char* const kWrongShaderType = "Wrong shader type !\n";

// Takes a single error off the queue, so the check before a wrapped call removes at most one older
// error.
void reportGlError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        std::fprintf(stderr, "OpenGL Error at %s:%d, error: %d\n", file, line, int(error));
}

// The few calls whose failure would otherwise go unnoticed (making the program,
// handing over a source, compiling) report the GL error queue on standard error,
// before and after, so that an error left by earlier code is not blamed on them.
#define QP_GLSL_CHECKED(...)                                                                                 \
    do {                                                                                                     \
        reportGlError("(pre) " __FILE__, __LINE__);                                                          \
        __VA_ARGS__;                                                                                         \
        reportGlError(__FILE__, __LINE__);                                                                   \
    } while (0)

#if defined(__GNUC__)
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
#endif
// Replaces the previous message. Text longer than the buffer is cut off and stays terminated.
void report(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(g_lastError, sizeof g_lastError, format, arguments);
    va_end(arguments);
    g_hasError = true;
}

void reportParameter(const char* name)
{
    report("The parameter %s not exists or is not used\n", name ? name : "(null)");
}

// The flag follows the text: an empty log counts as no error.
void copyShaderLog(GLuint shader)
{
    // Cleared first, so that old text cannot pass for this shader's log if GL writes nothing.
    glsl_clear_error();
    glGetShaderInfoLog(shader, GLsizei(sizeof g_lastError), nullptr, g_lastError);
    g_lastError[sizeof g_lastError - 1] = '\0';
    g_hasError = g_lastError[0] != '\0';
}

// Also called after steps that succeeded, so a mere note from the driver in the program log raises
// the error flag.
void copyProgramLog(GLuint program)
{
    glsl_clear_error();
    glGetProgramInfoLog(program, GLsizei(sizeof g_lastError), nullptr, g_lastError);
    g_lastError[sizeof g_lastError - 1] = '\0';
    g_hasError = g_lastError[0] != '\0';
}

// Records name, type, size and location of the active uniforms, which exist only after a
// successful link. A program without active uniforms gets no table here, and the setters then
// report that it has no parameters.
void buildUniformTable(glsl_program* p)
{
    GLint count = 0;
    glGetProgramiv(p->program, GL_ACTIVE_UNIFORMS, &count);
    if (count < 1)
        return;
    std::unique_ptr<glsl_uniform_info[]> table(new glsl_uniform_info[std::size_t(count)]);
    std::memset(table.get(), 0, sizeof(glsl_uniform_info) * std::size_t(count));
    for (GLint i = 0; i < count; ++i) {
        glsl_uniform_info& info = table[std::size_t(i)];
        glGetActiveUniform(
            p->program, GLuint(i), GLsizei(sizeof info.name), nullptr, &info.size, &info.type, info.name);
        // Can be -1 for an active uniform, namely for members of uniform blocks and for built-in
        // ones.
        info.location = glGetUniformLocation(p->program, info.name);
    }
    // Handed over once it is completely filled; a table from an earlier link is freed by the
    // assignment.
    p->uniforms = std::move(table);
    p->uniform_count = count;
}

// Detaches a stage and deletes it unless that already happened: clones share
// their stages, and the GL frees a flagged shader at its last detach, after
// which its name may be handed out again.
void releaseShader(GLuint program, GLuint shader)
{
    if (shader == 0)
        return;
    if (program != 0)
        glDetachShader(program, shader);
    // When a program and its clone share a shader, the first release flags it and the clone's
    // attachment keeps it alive. The clone's own release then detaches it, GL frees it, and this
    // test skips a second delete.
    if (glIsShader(shader))
        glDeleteShader(shader);
}

GLint uniformLocation(const glsl_program* p, const char* name)
{
    return name ? glGetUniformLocation(p->program, name) : -1;
}

// The checks every uniform setter makes; false when there is nothing to write.
bool checkedLocation(const glsl_program* p, const char* name, GLint& location)
{
    if (!p->linked) {
        report("%s", kNotLinked);
        return false;
    }
    if (p->program == 0) {
        report("%s", kNotValid);
        reportParameter(name);
        return false;
    }
    if (!p->uniforms) {
        report("%s", kNoParameters);
        reportParameter(name);
        return false;
    }
    location = uniformLocation(p, name);
    if (location == -1) {
        reportParameter(name);
        return false;
    }
    return true;
}

} // namespace

// Returns null only when memory runs out. If GL cannot make a program, the object comes back with
// program 0, which the later functions refuse. The caller owns the result and frees it with
// glsl_destroy_program().
glsl_program* glsl_create_program()
{
    glsl_program* p = new (std::nothrow) glsl_program();
    if (!p)
        return nullptr;
    QP_GLSL_CHECKED(p->program = glCreateProgram());
    if (p->program == 0)
        report("Cannot create program object !!!\n Check if OpenGL subsystem is online.\n");
    else
        glsl_clear_error();
    return p;
}

// Makes a second GL program from the same compiled shaders, so the clone has uniform values of its
// own. Those start at their initial values; what was set on the source is not carried over.
glsl_program* glsl_clone_program(const glsl_program* source)
{
    if (!source)
        return nullptr;
    glsl_program* p = new (std::nothrow) glsl_program();
    if (!p)
        return nullptr;
    p->uniform_count = source->uniform_count;
    p->linked = source->linked;
    p->fragment_shader = source->fragment_shader;
    p->vertex_shader = source->vertex_shader;
    if (source->uniforms && source->uniform_count > 0) {
        p->uniforms.reset(new glsl_uniform_info[std::size_t(source->uniform_count)]);
        std::memcpy(p->uniforms.get(), source->uniforms.get(),
            sizeof(glsl_uniform_info) * std::size_t(source->uniform_count));
    }

    QP_GLSL_CHECKED(p->program = glCreateProgram());
    if (p->program == 0) {
        report("Cannot create program object !!!\n Check if OpenGL subsystem is online.\n");
        return p;
    }
    if (p->fragment_shader != 0)
        glAttachShader(p->program, p->fragment_shader);
    if (p->vertex_shader != 0)
        glAttachShader(p->program, p->vertex_shader);

    // Each attribute keeps the location it has in the source program, so that
    // callers that bound locations before linking can draw with the clone.
    GLint attributeCount = 0;
    if (source->program != 0)
        glGetProgramiv(source->program, GL_ACTIVE_ATTRIBUTES, &attributeCount);
    for (GLint i = attributeCount - 1; i >= 0; --i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(source->program, GLuint(i), GLsizei(sizeof name), nullptr, &size, &type, name);
        const GLint location = glGetAttribLocation(source->program, name);
        if (location < 0 || std::strncmp(name, "gl_", 3) == 0)
            continue; // built-in inputs have no location to bind
        // Has to come before the link below, because GL applies attribute bindings only when it
        // links.
        glBindAttribLocation(p->program, GLuint(location), name);
    }
    glLinkProgram(p->program);
    GLint linked = GL_FALSE;
    glGetProgramiv(p->program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        p->linked = true;
        buildUniformTable(p);
    }
    glsl_clear_error();
    return p;
}

// Accepts null. The shaders go through releaseShader(), so clones that still have them attached
// keep working.
void glsl_destroy_program(glsl_program* p)
{
    if (!p)
        return;
    releaseShader(p->program, p->fragment_shader);
    releaseShader(p->program, p->vertex_shader);
    if (p->program != 0)
        glDeleteProgram(p->program);
    delete p;
}

// Compiles the text and attaches it as the program's vertex or fragment stage. If compiling fails,
// the earlier stage stays attached and the compiler's log becomes the last error. A new stage
// takes effect at the next link.
void glsl_set_shader_source(glsl_program* p, const char* text, int length, int kind)
{
    if (!p)
        return;
    if (kind != EGlslShaderKind_Vertex && kind != EGlslShaderKind_Fragment) {
        report("%s", kWrongShaderType);
        return;
    }
    if (p->program == 0) {
        report("%s", kNotValid);
        return;
    }
    if (!text) {
        report("No shader source!\n");
        return;
    }

    const GLenum stage = kind == EGlslShaderKind_Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    GLuint shader = 0;
    QP_GLSL_CHECKED(shader = glCreateShader(stage));
    // The explicit length lets the text do without a terminator; GL reads a negative length as
    // terminated text.
    const GLint sourceLength = length;
    QP_GLSL_CHECKED(glShaderSource(shader, 1, &text, &sourceLength));
    QP_GLSL_CHECKED(glCompileShader(shader));
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log belongs to the shader object, so it is copied before the shader is deleted.
        copyShaderLog(shader);
        glDeleteShader(shader);
        return;
    }

    // A new source replaces the stage: two stages of one kind would not link.
    GLuint& slot = kind == EGlslShaderKind_Vertex ? p->vertex_shader : p->fragment_shader;
    releaseShader(p->program, slot);
    glAttachShader(p->program, shader);
    slot = shader;
    copyProgramLog(p->program);
}

void glsl_set_vertex_source(glsl_program* p, const char* text, int length)
{
    glsl_set_shader_source(p, text, length, EGlslShaderKind_Vertex);
}

void glsl_set_fragment_source(glsl_program* p, const char* text, int length)
{
    glsl_set_shader_source(p, text, length, EGlslShaderKind_Fragment);
}

void glsl_load_shader_file(glsl_program* p, const char* path, GLenum stage)
{
    if (stage != GL_VERTEX_SHADER && stage != GL_FRAGMENT_SHADER) {
        report("%s", kWrongShaderType);
        return;
    }
    if (!p)
        return;
    if (p->program == 0) {
        report("%s", kNotValid);
        return;
    }
    std::ifstream file(path ? path : "", std::ios::in | std::ios::binary);
    std::string text;
    if (file)
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened. An empty file passes and is compiled as empty text.
    if (!file && !file.eof()) {
        report("Can not open the shader file \"%s\" \n", path ? path : "");
        return;
    }
    // The length is handed on as an int, which a larger file would overflow.
    if (text.size() > std::size_t(INT_MAX)) {
        report("Can not open the shader file \"%s\" \n", path);
        return;
    }
    glsl_set_shader_source(p, text.data(), int(text.size()),
        stage == GL_VERTEX_SHADER ? EGlslShaderKind_Vertex : EGlslShaderKind_Fragment);
}

// GL applies the location at the next link, so a program that is already linked is linked again at
// once. That relink sets its uniforms back to their initial values, and they have to be set anew.
void glsl_bind_attribute(glsl_program* p, GLuint location, const char* name)
{
    if (!p || !name)
        return;
    if (p->program == 0) {
        report("%s", kNotValid);
        return;
    }
    glBindAttribLocation(p->program, location, name);
    if (p->linked)
        glsl_link(p);
}

void glsl_link(glsl_program* p)
{
    if (!p)
        return;
    if (p->program == 0) {
        report("%s", kNotValid);
        return;
    }
    glLinkProgram(p->program);
    GLint linked = GL_FALSE;
    glGetProgramiv(p->program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        copyProgramLog(p->program);
        return;
    }
    // Set before the table is built; the setters require both the flag and the table.
    p->linked = true;
    glsl_clear_error();
    buildUniformTable(p);
}

// Does nothing for a null or unlinked program, in which case the program used before stays in use.
void glsl_use(const glsl_program* p)
{
    if (p && p->program != 0 && p->linked)
        glUseProgram(p->program);
}

// Puts no program in use if p is linked. It does not compare p with the program currently in use.
void glsl_unuse(const glsl_program* p)
{
    if (p && p->program != 0 && p->linked)
        glUseProgram(0);
}

void glsl_use_none()
{
    glUseProgram(0);
}

// Saves the program in use on this thread and returns the new depth. The saved program stays in
// use until another is chosen.
int glsl_push_program()
{
    // On a full stack the depth steps back by one, so the current program overwrites the newest
    // entry and the depth ends at the capacity again.
    if (g_programDepth >= kGlslProgramStackCapacity)
        g_programDepth = kGlslProgramStackCapacity - 1;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    g_programStack[g_programDepth] = GLuint(current);
    ++g_programDepth;
    return g_programDepth;
}

void glsl_pop_program()
{
    // A pop without a push leaves the current program alone.
    if (g_programDepth == 0)
        return;
    --g_programDepth;
    glUseProgram(g_programStack[g_programDepth]);
}

// Returns -1 for a null or unlinked program, a null name, or an attribute the linked program does
// not use.
GLint glsl_attribute_location(const glsl_program* p, const char* name)
{
    if (!p)
        return -1;
    if (!p->linked) {
        report("%s", kNotLinked);
        return -1;
    }
    return name ? glGetAttribLocation(p->program, name) : -1;
}

void glsl_uniform_location(const glsl_program* p, const char* name, glsl_uniform_info* out)
{
    if (!out)
        return;
    // Preset so that the caller can tell a failed lookup. Type and name are written only when a
    // table entry matches.
    out->location = -1;
    out->size = 0;
    if (!p)
        return;
    if (p->program == 0 || !p->linked) {
        report("%s", kNotValid);
        return;
    }
    if (!p->uniforms) {
        report("%s", kNoParameters);
        return;
    }
    out->location = uniformLocation(p, name);
    if (!name)
        return;
    // Asking for "lights" finds the entry "lights[0]". Asking for "lights[2]" can still yield a
    // location above, but matches no entry, so size stays 0.
    const std::string arrayName = std::string(name) + "[0]"; // how the GL names arrays
    for (std::int32_t i = 0; i < p->uniform_count; ++i) {
        const glsl_uniform_info& info = p->uniforms[std::size_t(i)];
        if (std::strcmp(info.name, name) == 0 || arrayName == info.name) {
            out->type = info.type;
            out->size = info.size;
            std::memcpy(out->name, info.name, sizeof out->name);
            break;
        }
    }
}

// Counts 1 to 4 write one float or vector. Any other count writes an array of single floats, so 16
// sets sixteen elements of a float array and not a matrix. Null values are accepted only with a
// count of 0.
void glsl_set_uniform_floats(glsl_program* p, const char* name, std::uint8_t count, const GLfloat* values)
{
    GLint location = -1;
    if (!p || !checkedLocation(p, name, location))
        return;
    if (!values && count > 0) {
        reportParameter(name);
        return;
    }
    switch (count) {
    case 1:
        glUniform1fv(location, 1, values);
        break;
    case 2:
        glUniform2fv(location, 1, values);
        break;
    case 3:
        glUniform3fv(location, 1, values);
        break;
    case 4:
        glUniform4fv(location, 1, values);
        break;
    default:
        glUniform1fv(location, count, values);
        break;
    }
    // Replaces the last error with the program's log, so a message from an earlier call does not
    // survive a successful write.
    copyProgramLog(p->program);
}

void glsl_set_uniform_ints(glsl_program* p, const char* name, std::uint8_t count, const GLint* values)
{
    GLint location = -1;
    if (!p || !checkedLocation(p, name, location))
        return;
    if (!values) {
        reportParameter(name);
        return;
    }
    switch (count) {
    case 1:
        glUniform1iv(location, 1, values);
        break;
    case 2:
        glUniform2iv(location, 1, values);
        break;
    case 3:
        glUniform3iv(location, 1, values);
        break;
    case 4:
        glUniform4iv(location, 1, values);
        break;
    default:
        // Unlike the float version, other counts are not taken as arrays; nothing is written and
        // no message is left.
        return;
    }
    copyProgramLog(p->program);
}

// The size is the number of values: 16, 9 or 4 for a square matrix of 4, 3 or 2 columns. Other
// sizes are ignored. GL reads the values column by column unless transpose is set.
void glsl_set_uniform_matrix(
    glsl_program* p, const char* name, std::uint8_t size, const GLfloat* values, bool transpose)
{
    GLint location = -1;
    if (!p || !checkedLocation(p, name, location))
        return;
    if (!values) {
        reportParameter(name);
        return;
    }
    const GLboolean transposed = transpose ? GL_TRUE : GL_FALSE;
    switch (size) {
    case 16:
        glUniformMatrix4fv(location, 1, transposed, values);
        break;
    case 9:
        glUniformMatrix3fv(location, 1, transposed, values);
        break;
    case 4:
        glUniformMatrix2fv(location, 1, transposed, values);
        break;
    default:
        return;
    }
    copyProgramLog(p->program);
}

// Writes one integer, which also serves sampler uniforms, whose value is a texture unit.
void glsl_set_uniform_int(glsl_program* p, const char* name, GLint value)
{
    if (!p)
        return;
    if (!p->linked || p->program == 0) {
        report("%s", kNotLinked);
        return;
    }
    if (!p->uniforms) {
        report("%s", kNoParameters);
        reportParameter(name);
        return;
    }
    const GLint location = uniformLocation(p, name);
    if (location == -1) {
        reportParameter(name);
        return;
    }
    glUniform1i(location, value);
    copyProgramLog(p->program);
}

void glsl_set_uniform_vec4(glsl_program* p, const char* name, const GLfloat* values)
{
    glsl_set_uniform_floats(p, name, 4, values);
}

void glsl_set_uniform_float(glsl_program* p, const char* name, GLfloat value)
{
    glsl_set_uniform_floats(p, name, 1, &value);
}

void glsl_set_uniform_1i(glsl_program* p, const char* name, GLint value)
{
    glsl_set_uniform_ints(p, name, 1, &value);
}

void glsl_set_uniform_matrix4(glsl_program* p, const char* name, const GLfloat* values, bool transpose)
{
    glsl_set_uniform_matrix(p, name, 16, values, transpose);
}

void glsl_set_uniform_matrix3(glsl_program* p, const char* name, const GLfloat* values, bool transpose)
{
    glsl_set_uniform_matrix(p, name, 9, values, transpose);
}

// Points into this thread's buffer, which the next report or clear overwrites; copy the text to
// keep it.
const char* glsl_last_error()
{
    return g_lastError;
}

bool glsl_has_error()
{
    return g_hasError;
}

void glsl_clear_error()
{
    std::memset(g_lastError, 0, sizeof g_lastError);
    g_hasError = false;
}

// An array counts as one uniform, because GL lists it as one active entry.
int glsl_uniform_count(const glsl_program* p)
{
    return p ? p->uniform_count : 0;
}

} // namespace oal
