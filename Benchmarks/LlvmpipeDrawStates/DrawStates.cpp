// One window-filling quad drawn under a chosen GL state, frame after frame,
// so that callgrind counts what Mesa's llvmpipe spends on each state: which
// draws its linear path takes (the per-row C fetch functions) and which run
// the general compiled fragment program. Built and run by
// Benchmarks/llvmpipe-draw-states.sh, which names the cases (kept out of the
// Google Benchmark programs the folder above builds); not part of the engine.
//
// usage: draw-states FRAMES CASE...
// A case is a string of letters, each one state (see DrawState); "none"
// draws nothing, the frame's clear and present alone. Every case draws three
// frames first (its programs compiled, its texture uploaded), then zeroes
// callgrind's counters, draws FRAMES frames and dumps them under its name.
#include <X11/Xlib.h>
#include <GL/glx.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int kWidth = 1136, kHeight = 640;

struct DrawState
{
    bool highp = false;         // 'f': the fragment program in full precision
    bool bgra = false;          // 'b': the texture stored BGRA (else RGBA)
    bool bilinear = false;      // 'l': linear filtering (else nearest)
    bool mipmaps = false;       // 'M': a mip chain and a mip min filter
    bool repeat = false;        // 'R': repeat wrapping (else clamp to edge)
    bool pot = false;           // 'p': a 1024 x 512 texture (else 1000 x 500)
    bool blend = false;         // 'x': source-alpha blending (else opaque)
    bool premultiplied = false; // 'P': with 'x', one / one-minus-source-alpha
    bool vertexColour = false;  // 'c': texel times a varying colour
    bool highpColour = false;   // 'h': with 'c', the varying in full precision
    bool uniformColour = false; // 'u': texel times a uniform colour
    bool texelPerPixel = false; // '1': one texel a pixel (else 0.8 of the texture stretched)
    bool none = false;          // "none": no draw
};

DrawState ParseState(const char* name)
{
    DrawState s;
    s.none = std::strcmp(name, "none") == 0;
    for (const char* c = name; !s.none && *c != 0; ++c)
        switch (*c)
        {
        case 'f':
            s.highp = true;
            break;
        case 'b':
            s.bgra = true;
            break;
        case 'l':
            s.bilinear = true;
            break;
        case 'M':
            s.mipmaps = true;
            break;
        case 'R':
            s.repeat = true;
            break;
        case 'p':
            s.pot = true;
            break;
        case 'x':
            s.blend = true;
            break;
        case 'P':
            s.premultiplied = true;
            break;
        case 'c':
            s.vertexColour = true;
            break;
        case 'h':
            s.highpColour = true;
            break;
        case 'u':
            s.uniformColour = true;
            break;
        case '1':
            s.texelPerPixel = true;
            break;
        default:
            break; // 'n' (nearest), 'm' (medium precision), 'o' (opaque) are the defaults
        }
    return s;
}

GLuint Compile(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        std::exit(1);
    }
    return shader;
}

GLuint MakeProgram(const DrawState& s)
{
    const std::string colourPrecision = s.highpColour ? "highp" : "lowp";
    std::string vertex = "attribute highp vec4 p; attribute mediump vec2 t; varying mediump vec2 v;\n";
    if (s.vertexColour)
        vertex += "attribute lowp vec4 k; varying " + colourPrecision + " vec4 vc;\n";
    vertex +=
        std::string("void main() { gl_Position = p; v = t; ") + (s.vertexColour ? "vc = k; " : "") + "}\n";
    std::string fragment = std::string("precision ") + (s.highp ? "highp" : "mediump") + " float;\n" +
                           "varying mediump vec2 v;\nuniform " + (s.highp ? "highp" : "lowp") +
                           " sampler2D s;\n";
    if (s.vertexColour)
        fragment += "varying " + colourPrecision + " vec4 vc;\n";
    if (s.uniformColour)
        fragment += "uniform lowp vec4 uc;\n";
    fragment += std::string("void main() { gl_FragColor = texture2D(s, v)") +
                (s.vertexColour    ? " * vc"
                 : s.uniformColour ? " * uc"
                                   : "") +
                "; }\n";
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "p");
    glBindAttribLocation(program, 1, "t");
    glBindAttribLocation(program, 2, "k");
    glLinkProgram(program);
    return program;
}

GLuint MakeTexture(const DrawState& s, int width, int height)
{
    std::vector<unsigned char> texels(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i)
    {
        texels[i * 4 + 0] = static_cast<unsigned char>(i * 7);
        texels[i * 4 + 1] = static_cast<unsigned char>(i * 13);
        texels[i * 4 + 2] = static_cast<unsigned char>(i >> 3);
        texels[i * 4 + 3] = s.blend ? static_cast<unsigned char>(i * 3) : 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum format = s.bgra ? GL_BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
    if (s.mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    const GLint magnify = s.bilinear ? GL_LINEAR : GL_NEAREST;
    const GLint minify = !s.mipmaps   ? magnify
                         : s.bilinear ? GL_LINEAR_MIPMAP_LINEAR
                                      : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return texture;
}

// The window's config as the player's: 8 bits of red and alpha, no depth,
// no stencil, double-buffered, so llvmpipe's colour buffer is BGRA.
GLXFBConfig FindConfig(Display* display)
{
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    auto value = [display](GLXFBConfig config, int attribute)
    {
        int v = 0;
        glXGetFBConfigAttrib(display, config, attribute, &v);
        return v;
    };
    for (int i = 0; i < count; ++i)
        if (value(configs[i], GLX_RED_SIZE) == 8 && value(configs[i], GLX_ALPHA_SIZE) == 8 &&
            value(configs[i], GLX_DEPTH_SIZE) == 0 && value(configs[i], GLX_STENCIL_SIZE) == 0 &&
            value(configs[i], GLX_DOUBLEBUFFER) && (value(configs[i], GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT))
            return configs[i];
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s FRAMES CASE...\n", argv[0]);
        return 1;
    }
    const int frames = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const GLXFBConfig config = FindConfig(display);
    if (config == nullptr)
    {
        std::fprintf(stderr, "no 8-bit BGRA window config without depth\n");
        return 1;
    }
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    XSetWindowAttributes attributes = {};
    attributes.colormap =
        XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
    const Window window =
        XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, kWidth, kHeight, 0, visual->depth,
                      InputOutput, visual->visual, CWColormap | CWBorderPixel, &attributes);
    XMapWindow(display, window);
    using CreateContext = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
    const auto create = reinterpret_cast<CreateContext>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    const int contextAttributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,   2,   GLX_CONTEXT_MINOR_VERSION_ARB, 0, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_ES2_PROFILE_BIT_EXT, None};
    const GLXContext context = create(display, config, nullptr, True, contextAttributes);
    glXMakeCurrent(display, window, context);
    glViewport(0, 0, kWidth, kHeight);

    for (int c = 2; c < argc; ++c)
    {
        const DrawState s = ParseState(argv[c]);
        const int width = s.pot ? 1024 : 1000, height = s.pot ? 512 : 500;
        const GLuint program = MakeProgram(s);
        glUseProgram(program);
        if (s.uniformColour)
            glUniform4f(glGetUniformLocation(program, "uc"), 1.0f, 0.8f, 0.6f, 1.0f);
        const GLuint texture = MakeTexture(s, width, height);
        if (s.blend)
        {
            glEnable(GL_BLEND);
            glBlendFunc(s.premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        const float u0 = s.texelPerPixel ? 0.0f : 0.1f, v0 = u0;
        const float u1 = s.texelPerPixel ? float(kWidth) / width : 0.9f;
        const float v1 = s.texelPerPixel ? float(kHeight) / height : 0.9f;
        const float quad[] = {-1, -1, u0, v0, 1, -1, u1, v0, -1, 1, u0, v1, 1, 1, u1, v1};
        const float white[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, quad);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, quad + 2);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        if (s.vertexColour)
        {
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 0, white);
            glEnableVertexAttribArray(2);
        }
        for (int f = 0; f < 3 + frames; ++f)
        {
            if (f == 3)
            {
                glFinish();
                CALLGRIND_ZERO_STATS;
            }
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            if (!s.none)
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glXSwapBuffers(display, window);
        }
        glFinish();
        CALLGRIND_DUMP_STATS_AT(argv[c]);
        glDisableVertexAttribArray(2);
        glDisable(GL_BLEND);
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
    }
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
