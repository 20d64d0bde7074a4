// The renderer's shaders: the GLSL sources, compiling and linking, and the mesh programs built
// per variant on first use.
#include "engine/core/Log.h"
#include "engine/render/GpuState.h"
#include "engine/render/Light.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace engine::render::gpu {

namespace {

// Has no #version line of its own: MeshProgramFor puts one, followed by the variant's defines, in
// front of this text and of kMeshFS. The lobe is a sharpness for exp2, with 1.4427 = 1 / ln 2
// turning it into a natural exponential: smoothness 0.5 gives exp2(6) * 1.4427, about 92, which
// falls off roughly like a power of 64. With metallic 0 the same object gets a specular strength
// of 0.04 * 0.5 = 0.02. Under SWAY a base height of zero or less bends the whole object fully,
// which also avoids a division by zero.
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iBase;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iParams;  // dither, metallic, smoothness, cutoff
layout(location = 11) in vec3 iInvScaleSq;  // 1 / scale^2 per axis, for the normals
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
#if TEXTURED
uniform vec4 uMainTexST;  // scale xy, offset zw
#endif
#if SWAY
uniform mat4 uSway;        // _Transform: the bend, about the object's origin in world axes
uniform float uBaseHeight; // _BaseHeight: the height above the origin that bends fully
#endif
// Every varying costs set-up work per triangle: a variant passes only what its fragments use.
#if LIT || FOG
out vec3 vWorld;
#endif
#if LIT
out vec3 vNormal;
#endif
#if LIT && SHADOW_MODE != 0
out vec3 vShadow;
#endif
#if TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
flat out vec4 vEmission;  // emission, specular strength
flat out vec4 vParams;    // dither, diffuse scale, specular lobe, cutoff
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 world = m * vec4(aPos, 1.0);
#if SWAY
    // The base stays put and the bend grows with the height above the object's origin.
    vec3 rel = world.xyz - m[3].xyz;
    float bend = uBaseHeight > 0.0 ? clamp(rel.y / uBaseHeight, 0.0, 1.0) : 1.0;
    world.xyz = m[3].xyz + mix(rel, (uSway * vec4(rel, 1.0)).xyz, bend);
#endif
#if LIT || FOG
    vWorld = world.xyz;
#endif
#if LIT
    // For a rotation-and-scale matrix M = R S the normal matrix R S^-1 equals M S^-2.
    vNormal = mat3(m) * (aNormal * iInvScaleSq);
#if SWAY
    vNormal = mix(vNormal, mat3(uSway) * vNormal, bend);
#endif
#endif
#if LIT && SHADOW_MODE != 0
    // The light's projection is orthographic: its coordinates interpolate exactly.
    vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
#if TEXTURED
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
#endif
    vColor = aColor * iBase;
    // The material terms are the same for every pixel of an object: worked out once here.
    float smoothness = clamp(iParams.z, 0.0, 1.0);
    float lobe = exp2(10.0 * smoothness + 1.0) * 1.4427;  // a spherical Gaussian of the shininess
    vEmission = vec4(iEmission.rgb, mix(0.04, 0.6, iParams.y) * smoothness);
    vParams = vec4(iParams.x, 1.0 - 0.5 * iParams.y, lobe, iParams.w);
    gl_Position = uViewProj * world;
}
)";

// Compiled per variant: software rasterisers run both sides of every branch and all of a
// loop's iterations for each fragment, so a branch on a uniform costs as much as the work it
// guards. The defines (LIT, TEXTURED, CLIP, FOG, SHADOW_MODE 0 none / 1 one filtered tap / 2 four,
// DIR_COUNT, POINT_COUNT) leave out what a draw does not use.
const char* kMeshFS = R"(
#if LIT || FOG
in vec3 vWorld;
#endif
#if LIT
in vec3 vNormal;
#endif
#if LIT && SHADOW_MODE != 0
in vec3 vShadow;
#endif
#if TEXTURED
in vec2 vUV;
#endif
in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vParams;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
// Directional light 0 takes the shadow.
uniform vec3 uDirDir[2];       // the direction the light travels
uniform vec3 uDirColor[2];
uniform vec4 uPointPos[4];     // position, 1 / range
uniform vec3 uPointColor[4];
uniform vec2 uFog;             // start, end
uniform vec3 uFogColor;
out vec4 fragColor;

#if CLIP
// 4x4 ordered-dither threshold from bit operations (an array lookup would be per-fragment
// memory traffic on software rasterisers).
float Bayer4(vec2 p) {
    int x = int(p.x) & 3, y = int(p.y) & 3, a = x ^ y;
    int m = ((a & 1) << 3) | ((y & 1) << 2) | (a & 2) | ((y & 2) >> 1);
    return (float(m) + 0.5) / 16.0;
}
#endif

#if LIT && SHADOW_MODE != 0
float ShadowFactor(vec3 n, vec3 l) {
    // Passed from the vertex stage: a varying's set-up per triangle costs far less than a
    // matrix product for every pixel.
    vec3 p = vShadow;
    float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0008);
    p.z -= bias;
#if SHADOW_MODE == 1
    float lit = texture(uShadowMap, p);
#else
    // Four bilinear comparisons half a texel apart: a 3x3-texel filtered edge.
    vec2 o = uShadowTexel * 0.5;
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-o.x, -o.y, 0.0)) + texture(uShadowMap, p + vec3(o.x, -o.y, 0.0)) +
                        texture(uShadowMap, p + vec3(-o.x, o.y, 0.0)) + texture(uShadowMap, p + vec3(o.x, o.y, 0.0)));
#endif
    // Outside the map (or beyond its far side) nothing shadows.
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    return inside ? mix(1.0, lit, uShadowStrength) : 1.0;
}
#endif

void main() {
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTex, vUV);
#endif
#if CLIP
    if (vParams.x > 0.0 && vParams.x >= Bayer4(gl_FragCoord.xy)) discard;
    if (base.a < vParams.w) discard;
#endif
    vec3 color = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    float specStrength = vEmission.w;
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    // Specular lobe as a spherical Gaussian: one exp2 instead of pow's log2 + exp2.
    float lobe = vParams.z;
    for (int i = 0; i < DIR_COUNT; ++i) {
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        float atten = 1.0;
#if SHADOW_MODE != 0
        if (i == 0) atten = ShadowFactor(n, l);
#endif
        float ndh = max(dot(n, normalize(l + v)), 0.0);
        diffuse += uDirColor[i] * (ndl * atten);
        specular += uDirColor[i] * (exp2(lobe * (ndh - 1.0)) * specStrength * atten * step(0.0001, ndl));
    }
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float invDist = inversesqrt(max(dot(d, d), 1e-8));
        vec3 l = d * invDist;
        float k = clamp(1.0 - dot(d, d) * invDist * uPointPos[i].w, 0.0, 1.0);
        float atten = k * k;
        float ndl = max(dot(n, l), 0.0);
        float ndh = max(dot(n, normalize(l + v)), 0.0);
        diffuse += uPointColor[i] * (ndl * atten);
        specular += uPointColor[i] * (exp2(lobe * (ndh - 1.0)) * specStrength * atten * step(0.0001, ndl));
    }
    color = base.rgb * diffuse * vParams.y + specular;
#endif
    color += vEmission.rgb;
#if FOG
    float f = clamp((uFog.y - distance(uCameraPos, vWorld)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    color = mix(uFogColor, color, f);
#endif
    fragColor = vec4(color, base.a);
}
)";

// Carries its own #version line because Link puts nothing in front of a vertex source by default.
// The position and the four matrix columns sit at the same locations as in kMeshVS, so one set of
// instance attributes can feed both; a location changed in one has to change in the other and in
// SetupInstanceAttributes.
const char* kDepthVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Writes no colour: the depth comes from the rasteriser, not from the shader. It samples no
// texture and never discards, so dither and alpha cut-off have no effect on what is drawn with it.
const char* kDepthFS = R"(
void main() {}
)";

// World-space (3D sprites, billboards) or screen-space (2D list) coloured, textured triangles.
const char* kQuadVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fully transparent pixels are discarded rather than blended, so they leave no trace in the depth
// buffer either when depth writes are on.
const char* kQuadFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
    if (fragColor.a <= 0.0) discard;
}
)";

// Edge smoothing of the finished scene into the composed frame, in place of multisampling
// where that is slow (software rasterisers): the edge direction comes from the luma of the four
// diagonal neighbours and the pixel blends two bilinear taps along it (flat areas get the
// pixel back). The taps are worked out from the nine texels around the pixel: a software
// rasteriser's filtered fetch costs several times an exact one, so nine exact fetches are
// cheaper than four plus two filtered. A wider four-tap blend smoothed long edges slightly
// more for half as much again.
const char* kSmoothVS = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;  // one big triangle
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Traced for a vertical edge, white on the left and black on the right: nw = sw = 1 and ne = se =
// 0 give dir = (0, 2), reduce = 0.0625 and scale = 16, so o clamps to (0, 1) and the result is the
// mean of the pixels above and below, along the edge and not across it. Equal corners give o = 0
// and return the centre. The 1/128 floor keeps the division finite where all corners are black.
// Only the neighbour fetches are clamped, so the scene texture must be at least as large as the
// area drawn.
const char* kSmoothFS = R"(
uniform sampler2D uScene;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(ivec2 p, ivec2 size) { return texelFetch(uScene, clamp(p, ivec2(0), size), 0).rgb; }
void main() {
    ivec2 size = textureSize(uScene, 0) - 1;
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 cNW = At(p + ivec2(-1, 1), size), cNE = At(p + ivec2(1, 1), size);
    vec3 cSW = At(p + ivec2(-1, -1), size), cSE = At(p + ivec2(1, -1), size);
    float nw = Luma(cNW), ne = Luma(cNE), sw = Luma(cSW), se = Luma(cSE);
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    // The two taps sit at +-o pixels; within a pixel their bilinear weights add up to the centre,
    // both axis neighbours and one diagonal pair, all from the 3x3 block.
    vec2 o = clamp(dir * (scale / 6.0), vec2(-1.0), vec2(1.0));
    vec2 w = abs(o);
    vec3 c = texelFetch(uScene, p, 0).rgb;
    vec3 ew = At(p + ivec2(1, 0), size) + At(p + ivec2(-1, 0), size);
    vec3 ns = At(p + ivec2(0, 1), size) + At(p + ivec2(0, -1), size);
    vec3 diag = o.x * o.y >= 0.0 ? cNE + cSW : cNW + cSE;
    vec3 a = c * ((1.0 - w.x) * (1.0 - w.y)) +
             0.5 * (ew * (w.x * (1.0 - w.y)) + ns * ((1.0 - w.x) * w.y) + diag * (w.x * w.y));
    fragColor = vec4(a, 1.0);
}
)";

// The scene drawn at a lower resolution, stretched over the composed frame (filtered).
const char* kStretchFS = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;  // of the composed frame
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, gl_FragCoord.xy * uTexel).rgb, 1.0); }
)";

// Untextured 2D items (panels, dimmers): no texture fetch for every pixel they cover.
const char* kPlainFS = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns the shader object even when compilation failed: the error is only logged, and the link
// that follows fails and logs in turn. The caller owns the object and deletes it.
GLuint Compile(GLenum type, const char* src, const char* label) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts a longer log to fit and terminates it, so the buffer can be printed as it is.
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader '{}' failed to compile: {}", label, log);
    }
    return s;
}

// Both prefixes go in front of the source text because #version has to come before any other
// statement and defines have to precede the #if lines they steer. The defaults suit the fixed
// programs, whose vertex sources carry a #version line and whose fragment sources do not. A failed
// link still returns the program's name, so the caller gets no sign of it beyond the log.
GLuint Link(const char* vs, const char* fs, const char* label, const std::string& vsPrefix = {},
            const std::string& fsPrefix = "#version 330 core\n") {
    GLuint p = glCreateProgram();
    // The joined texts are named locals so that the c_str() pointers stay valid through both
    // compilations; GL keeps its own copy of the source.
    std::string vsText = vsPrefix + vs, fsText = fsPrefix + fs;
    GLuint v = Compile(GL_VERTEX_SHADER, vsText.c_str(), label), f = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), label);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is still attached is only marked for deletion here. It goes away together with
    // the program, so nobody has to keep track of the two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader program '{}' failed to link: {}", label, log);
    }
    return p;
}

}  // namespace

// Needs g_gpu set and a current GL context. Uniform locations are looked up once and cached, since
// they stay fixed until a program is linked again. The mesh programs are left out: MeshProgramFor
// builds them on demand.
void LinkPrograms() {
    Gpu& g = *g_gpu;
    g.depthProgram = Link(kDepthVS, kDepthFS, "depth");
    g.depthViewProj = glGetUniformLocation(g.depthProgram, "uViewProj");
    g.quadProgram = Link(kQuadVS, kQuadFS, "quad");
    g.quadViewProj = glGetUniformLocation(g.quadProgram, "uViewProj");
    g.quadTex = glGetUniformLocation(g.quadProgram, "uTex");
    // Shares the quad vertex shader, so the same vertex buffer layout serves textured and plain
    // items. There is no sampler to set up for it.
    g.plainProgram = Link(kQuadVS, kPlainFS, "plain 2D");
    g.plainViewProj = glGetUniformLocation(g.plainProgram, "uViewProj");
    // glUniform calls write to the program in use, so each program is bound before its sampler is
    // set. The value is stored in the program, and texture unit 0 therefore has to be given only
    // once.
    glUseProgram(g.quadProgram);
    glUniform1i(g.quadTex, 0);
    // The vertex shader derives its corners from gl_VertexID and reads no attributes: vertices 0,
    // 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole viewport
    // without a diagonal seam. The stretch program uses it too.
    g.smoothProgram = Link(kSmoothVS, kSmoothFS, "edge smoothing");
    glUseProgram(g.smoothProgram);
    glUniform1i(glGetUniformLocation(g.smoothProgram, "uScene"), 0);
    g.stretchProgram = Link(kSmoothVS, kStretchFS, "stretch");
    g.stretchTexel = glGetUniformLocation(g.stretchProgram, "uTexel");
    glUseProgram(g.stretchProgram);
    glUniform1i(glGetUniformLocation(g.stretchProgram, "uScene"), 0);
    glUseProgram(0);
}

// Needs the GL context still current. Names that are 0 are ignored by GL, so programs that were
// never built do no harm. The fields and map entries keep their old values, which makes this a
// teardown step for the whole Gpu object.
void DeletePrograms() {
    Gpu& g = *g_gpu;
    for (const auto& [key, m] : g.meshPrograms) glDeleteProgram(m.id);
    glDeleteProgram(g.depthProgram);
    glDeleteProgram(g.quadProgram);
    glDeleteProgram(g.plainProgram);
    glDeleteProgram(g.smoothProgram);
    glDeleteProgram(g.stretchProgram);
}

namespace {

// The map key packs the variant into 12 bits: lit, textured, one shadow tap, one directional and
// two point lights give 1 + 2 + 16 + 64 + 512 = 0x253. The packing stays unique only while
// shadowMode and dirCount are at most 3 and pointCount at most 7; the shader's arrays limit the
// lights further, to 2 and 4. The returned reference survives later insertions, because an
// unordered_map does not move its elements when it rehashes.
MeshProgram& MeshProgramFor(const MeshVariant& v) {
    Gpu& g = *g_gpu;
    // One lookup both finds and inserts: a new variant gets an empty entry that the rest of the
    // function fills in.
    auto [it, added] = g.meshPrograms.try_emplace(v.Key());
    MeshProgram& m = it->second;
    if (!added) return m;
    // Both stages get the same defines, because the varyings one writes and the other reads are
    // switched by them and would otherwise not match at link time.
    std::string defines = fmt::format(
        "#version 330 core\n#define LIT {}\n#define TEXTURED {}\n#define CLIP {}\n#define FOG {}\n"
        "#define SHADOW_MODE {}\n#define DIR_COUNT {}\n#define POINT_COUNT {}\n#define SWAY {}\n",
        int(v.lit), int(v.textured), int(v.clip), int(v.fog), v.shadowMode, v.dirCount, v.pointCount, int(v.sway));
    std::string label = fmt::format("mesh {:03x}", v.Key());
    m.id = Link(kMeshVS, kMeshFS, label.c_str(), defines, defines);
    // A uniform that the variant leaves out, or that the linker dropped as unused, yields -1, and
    // GL silently ignores uploads to location -1. That is why no lookup here needs a condition.
    // For an array the plain name gives the location of element 0.
    auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
    m.viewProj = u("uViewProj");
    m.lightViewProj = u("uLightViewProj");
    m.shadowStrength = u("uShadowStrength");
    m.shadowTexel = u("uShadowTexel");
    m.cameraPos = u("uCameraPos");
    m.ambient = u("uAmbient");
    m.dirDir = u("uDirDir");
    m.dirColor = u("uDirColor");
    m.pointPos = u("uPointPos");
    m.pointColor = u("uPointColor");
    m.fog = u("uFog");
    m.fogColor = u("uFogColor");
    m.mainTexST = u("uMainTexST");
    m.sway = u("uSway");
    m.baseHeight = u("uBaseHeight");
    glUseProgram(m.id);
    glUniform1i(u("uTex"), 0);
    // The shadow map needs a unit of its own: two samplers of different types must not point at
    // the same texture unit when drawing.
    glUniform1i(u("uShadowMap"), 1);
    return m;
}

}  // namespace

// Binds on every call but uploads only when the program last saw another camera stamp. Fog,
// ambient light and shadow values are sent under the same stamp, so a change to them reaches a
// program only once the stamp changes too. A new program starts at stamp 0, so a camera in use
// needs a non-zero one. The texture scale and offset and the sway uniforms are not set here: they
// differ per draw, and the caller sets them through the returned locations.
const MeshProgram& UseMeshProgram(const MeshVariant& v) {
    Gpu& g = *g_gpu;
    MeshProgram& prog = MeshProgramFor(v);
    glUseProgram(prog.id);
    if (prog.cameraStamp == g.camera.stamp) return prog;
    prog.cameraStamp = g.camera.stamp;
    const CameraValues& c = g.camera;
    glUniformMatrix4fv(prog.viewProj, 1, GL_FALSE, glm::value_ptr(c.viewProj));
    glUniform3fv(prog.cameraPos, 1, glm::value_ptr(c.position));
    // The shader keeps the full colour up to the start distance and reaches the fog colour at the
    // end: with a range of 10 to 50, a point 20 away keeps (50 - 20) / 40 = 0.75 of its own
    // colour.
    if (v.fog) {
        glUniform2f(prog.fog, RenderSettings::fogStart(), RenderSettings::fogEnd());
        Vector3 fc(RenderSettings::fogColor());
        glUniform3fv(prog.fogColor, 1, glm::value_ptr(fc));
    }
    // What follows feeds only the LIT blocks of the shader. The stamp is already recorded, so an
    // unlit program is complete at this point.
    if (!v.lit) return prog;
    if (v.shadowMode) {
        glUniformMatrix4fv(prog.lightViewProj, 1, GL_FALSE, glm::value_ptr(g.lightViewProj));
        glUniform1f(prog.shadowStrength, g.shadowStrength);
        // One texel in the 0 to 1 coordinates of the map, so 1/1024 for a size of 1024; the
        // four-tap filter offsets by half of it. The test avoids dividing by zero while there is
        // no map.
        float texel = g.shadowSize ? 1.0f / float(g.shadowSize) : 0.0f;
        glUniform2f(prog.shadowTexel, texel, texel);
    }
    // The count comes from the camera while the shader's loop runs to the variant's DIR_COUNT, so
    // the two have to agree: a loop that ran further would read values left from an earlier
    // upload. The arrays go up in one call because their elements are tightly packed floats.
    if (c.dirCount) {
        glUniform3fv(prog.dirDir, c.dirCount, glm::value_ptr(c.dirDir[0]));
        glUniform3fv(prog.dirColor, c.dirCount, glm::value_ptr(c.dirColor[0]));
    }
    // The w component holds 1 / range, which the shader turns into a squared falloff: for a range
    // of 10, a point 5 away gets (1 - 0.5)^2 = 0.25 of the light and one at 10 gets none.
    if (c.pointCount) {
        glUniform4fv(prog.pointPos, c.pointCount, glm::value_ptr(c.pointPos[0]));
        glUniform3fv(prog.pointColor, c.pointCount, glm::value_ptr(c.pointColor[0]));
    }
    Vector3 amb(RenderSettings::ambientLight());
    glUniform3fv(prog.ambient, 1, glm::value_ptr(amb));
    return prog;
}

}  // namespace engine::render::gpu
