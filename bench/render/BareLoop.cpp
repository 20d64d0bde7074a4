// The floor the renderer is measured against: the same kind of frame drawn by the smallest
// SDL2 + GL 3.3 program that can draw it. One shader with a directional light, one cube drawn
// 200 times with a matrix and colour each, one line of text rendered once to a texture and drawn
// as a blended quad. Its own window and context; the engine's context is current again after.
#include "BareLoop.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <random>

namespace bench {

namespace {

// The normal is turned by the model matrix itself, not its inverse transpose. That holds because
// Open scales each cube evenly on all axes; an uneven scale would tilt the normals.
const char* kCubeVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
})";
// uLightDir points the way the light travels, hence the minus sign, and must arrive at unit
// length. A face turned away from the light keeps 0.25 of its colour, one facing it squarely gets
// all of it.
const char* kCubeFs = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uLightDir;
out vec4 oColor;
void main() {
    float lit = max(dot(normalize(vNormal), -uLightDir), 0.0);
    oColor = vec4(uColor * (0.25 + 0.75 * lit), 1.0);
})";
const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = vec4(aPos, 0.0, 1.0); })";
// uTex is never set, so it keeps GL's initial value 0 and reads texture unit 0, the unit the text
// texture is bound to.
const char* kTextFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv); })";

// A compile error is only printed to stderr; the shader name is returned either way.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "bare loop: shader: %s\n", log);
    }
    return s;
}

GLuint Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here. GL frees it along with the program, so
    // the destructor has just the programs to delete.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// 24 vertices (position, normal), six faces of two triangles.
void CubeMesh(std::vector<float>& verts, std::vector<uint16_t>& indices) {
    // The order matters: the index picks the tangent below, Y for the X and Z faces (0, 1, 4, 5)
    // and X for the Y faces (2, 3), so that it is never parallel to the normal.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        glm::vec3 n = normals[f];
        glm::vec3 u = f < 2 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        if (f >= 4) u = glm::vec3(0, 1, 0);
        // With v = n x u, u x v points back along n, so the corners below run counter-clockwise
        // seen from outside. Frame culls back faces and would drop them if this order were
        // reversed.
        glm::vec3 v = glm::cross(n, u);
        // Six floats make a vertex, so this is the index of the face's first one: at face 2 there
        // are 48 floats, giving 8.
        auto base = uint16_t(verts.size() / 6);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            // The cube has side 1 and is centred on the origin. Face 0 has n = X, u = Y, v = Z, so
            // its first corner is (0.5, -0.5, -0.5).
            glm::vec3 p = 0.5f * (n + c[0] * u + c[1] * v);
            verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                       uint16_t(base + 3)});
    }
}

}  // namespace

// models and colors run in parallel, one entry of each per cube. The previous window and context
// are only remembered for switching back; they are not owned here.
struct BareLoop::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Window* previousWindow = nullptr;
    SDL_GLContext previousContext = nullptr;
    GLuint cubeProgram = 0, textProgram = 0;
    GLuint cubeVao = 0, cubeVbo = 0, cubeIbo = 0, textVao = 0, textVbo = 0, textTexture = 0;
    GLint uModel = -1, uColor = -1;
    std::vector<glm::mat4> models;
    std::vector<glm::vec3> colors;
    bool ttfStarted = false;
};

BareLoop::BareLoop() : impl_(std::make_unique<Impl>()) {}

// Also cleans up after an Open that failed part way: GL ignores names that are still 0. The
// deletes act on the current context, so this object's own must be current, as Open leaves it.
BareLoop::~BareLoop() {
    Impl& m = *impl_;
    if (m.context) {
        glDeleteProgram(m.cubeProgram);
        glDeleteProgram(m.textProgram);
        GLuint buffers[] = {m.cubeVbo, m.cubeIbo, m.textVbo};
        glDeleteBuffers(3, buffers);
        GLuint arrays[] = {m.cubeVao, m.textVao};
        glDeleteVertexArrays(2, arrays);
        glDeleteTextures(1, &m.textTexture);
        SDL_GL_DeleteContext(m.context);
    }
    if (m.window) SDL_DestroyWindow(m.window);
    // The engine's window sets its own attributes; leave none of ours behind for it.
    SDL_GL_ResetAttributes();
    if (m.previousContext) SDL_GL_MakeCurrent(m.previousWindow, m.previousContext);
    if (m.ttfStarted) TTF_Quit();
    // SDL counts the starts of a subsystem, so this gives back Open's one and video stays up for
    // another holder.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Builds everything Frame needs and leaves the new context current. On false, including when the
// font can't be opened, whatever was already made stays in Impl for the destructor.
bool BareLoop::Open(int width, int height, int cubes, const std::string& text) {
    Impl& m = *impl_;
    // Read before the new context is created, since creating it makes it current.
    m.previousWindow = SDL_GL_GetCurrentWindow();
    m.previousContext = SDL_GL_GetCurrentContext();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    m.window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m.window) return false;
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) return false;
    SDL_GL_MakeCurrent(m.window, m.context);
    // No waiting for vertical sync, which would otherwise hide the cost of a frame behind the
    // display's rate.
    SDL_GL_SetSwapInterval(0);

    m.cubeProgram = Program(kCubeVs, kCubeFs);
    m.textProgram = Program(kTextVs, kTextFs);
    m.uModel = glGetUniformLocation(m.cubeProgram, "uModel");
    m.uColor = glGetUniformLocation(m.cubeProgram, "uColor");

    std::vector<float> verts;
    std::vector<uint16_t> indices;
    CubeMesh(verts, indices);
    glGenVertexArrays(1, &m.cubeVao);
    glBindVertexArray(m.cubeVao);
    glGenBuffers(1, &m.cubeVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.cubeVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.cubeIbo);
    // The vertex array records this binding, so cubeVao must be bound here; Frame then binds only
    // the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.cubeIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    // The renderer benchmark's camera and spread of meshes.
    glm::mat4 proj = glm::perspective(glm::radians(60.0f), float(width) / float(height), 0.3f, 1000.0f);
    glm::mat4 view = glm::lookAt(glm::vec3(0, 9, -16), glm::vec3(0), glm::vec3(0, 1, 0));
    glUseProgram(m.cubeProgram);
    // Uniforms belong to the program and keep their values, so camera and light are sent once. The
    // program must be in use when they are set.
    glUniformMatrix4fv(glGetUniformLocation(m.cubeProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(proj * view));
    glUniform3fv(glGetUniformLocation(m.cubeProgram, "uLightDir"), 1,
                 glm::value_ptr(glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f))));
    // A fixed seed repeats the same scene from run to run. Adding or reordering draws changes
    // every cube after them.
    std::mt19937 rng(7);
    auto range = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < cubes; ++i) {
        // Each call multiplies on the right, so a vertex is scaled first, then turned about X,
        // then about Y, and moved last.
        glm::mat4 model = glm::translate(glm::mat4(1), {range(-12, 12), range(0.3f, 3), range(-6, 12)});
        model = glm::rotate(model, glm::radians(range(0, 360)), {0, 1, 0});
        model = glm::rotate(model, glm::radians(range(0, 360)), {1, 0, 0});
        model = glm::scale(model, glm::vec3(range(0.4f, 0.9f)));
        m.models.push_back(model);
        m.colors.emplace_back(range(0, 1), range(0, 1), range(0, 1));
    }

    // The text line: rendered once, as a program that changes it rarely would.
    m.ttfStarted = TTF_Init() == 0;
    // Each step yields null if the one before failed, so the single test of rgba below covers them
    // all.
    TTF_Font* font = m.ttfStarted ? TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 28) : nullptr;
    SDL_Surface* rendered = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, which is what the
    // GL_RGBA upload expects.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (font) TTF_CloseFont(font);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;
    glGenTextures(1, &m.textTexture);
    glBindTexture(GL_TEXTURE_2D, m.textTexture);
    // Surface rows may be padded, so GL is told the row length in pixels, pitch over 4 bytes. It
    // is reset after the upload because it would affect later ones.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter needs mipmaps, and with only level 0 uploaded the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A quad at the text's pixel size near the top left, in clip space.
    float x0 = -1.0f + 2.0f * 24.0f / float(width), y0 = 1.0f - 2.0f * 24.0f / float(height);
    // Clip space spans 2 units, hence the factor 2: at a width of 1920, x0 is -0.975 and a text
    // 192 pixels wide ends at -0.775.
    float x1 = x0 + 2.0f * float(rgba->w) / float(width), y1 = y0 - 2.0f * float(rgba->h) / float(height);
    SDL_FreeSurface(rgba);
    // The surface's first row is its top, so v = 0 goes with y0. These triangles run clockwise, so
    // they show only with culling off.
    const float quad[] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1};
    glGenVertexArrays(1, &m.textVao);
    glBindVertexArray(m.textVao);
    glGenBuffers(1, &m.textVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.textVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glViewport(0, 0, width, height);
    return true;
}

// Needs a successful Open and its context current. Cubes and text want opposite depth, cull and
// blend states, so each frame sets both groups again.
void BareLoop::Frame() {
    Impl& m = *impl_;
    glClearColor(0.45f, 0.62f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m.cubeProgram);
    glBindVertexArray(m.cubeVao);
    for (size_t i = 0; i < m.models.size(); ++i) {
        glUniformMatrix4fv(m.uModel, 1, GL_FALSE, glm::value_ptr(m.models[i]));
        glUniform3fv(m.uColor, 1, glm::value_ptr(m.colors[i]));
        // 36 indices: six faces of two triangles, as CubeMesh builds them.
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.textProgram);
    glBindVertexArray(m.textVao);
    glBindTexture(GL_TEXTURE_2D, m.textTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    SDL_GL_SwapWindow(m.window);
}

// Blocks until the GPU has completed all commands issued so far, so a timing that ends after it
// includes their execution.
void BareLoop::Finish() { glFinish(); }

bool BareLoop::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4), flipped(px.size());
    // After a swap the finished frame is in the front buffer and the back buffer's content is
    // undefined. Call this after Frame.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glReadBuffer(GL_BACK);
    for (int y = 0; y < h; ++y)  // GL's rows run bottom up
        std::copy_n(&px[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4, &flipped[size_t(y) * size_t(w) * 4]);
    // The surface borrows the pixels of flipped without copying, so the vector must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    bool ok = s && SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace bench
