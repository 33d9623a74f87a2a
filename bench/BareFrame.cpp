// The bare window beside the host: a Qt window with an OpenGL 3.3 core context that draws the same
// number of draws and triangles with the same buffer formats (positions, normals and texture
// coordinates, 16-bit indices) and the fixed-function shader, each draw in a cell of its own over
// the screen. It writes the same statistics as the host's frame-statistics switch. What it stands
// for is what a window alone costs: its time to the first frame, its main thread's CPU per frame
// and its resident memory. (The host's frame itself is set against its own GL calls replayed.)
// It draws into a back buffer of its own with SAMPLES samples per pixel (0: not multisampled),
// resolved and copied into the window, as the host's device does:
//   bench_bareframe DRAWS TRIANGLES SAMPLES SECONDS STATS-FILE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>
#include <QWindow>

#include "d3d/FixedFunctionShaders.h"
#include "d3d/ProcessFigures.h"

namespace {

using TolvekPlatform::Milliseconds;
using TolvekPlatform::PeakResidentKb;
using TolvekPlatform::ProcessStartMs;

GLuint Compile(QOpenGLFunctions_3_3_Core* gl, GLenum eKind, const char* szSource) {
  const GLuint uShader = gl->glCreateShader(eKind);
  gl->glShaderSource(uShader, 1, &szSource, nullptr);
  gl->glCompileShader(uShader);
  return uShader;
}

struct SDraw {
  GLuint uVertexArray = 0;
  GLsizei nIndices = 0;
  float afWorld[16] = {};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DRAWS TRIANGLES SAMPLES SECONDS STATS-FILE\n", argv[0]);
    return 2;
  }
  const int iDraws = std::max(1, std::atoi(argv[1]));
  const int iTriangles = std::max(iDraws, std::atoi(argv[2]));
  const int iSamples = std::max(0, std::atoi(argv[3]));
  const double dSeconds = std::atof(argv[4]);
  const std::string sStatsFile = argv[5];

  QGuiApplication app(argc, argv);
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(0);  // the window's own framebuffer has colour alone, as the host's
  format.setSwapInterval(0);
  QWindow window;
  window.setSurfaceType(QSurface::OpenGLSurface);
  window.setFormat(format);
  window.setTitle("Bare frame");
  window.showFullScreen();
  // The back buffer takes the window's size once the window manager has given it the whole
  // screen (as the host's device does), not the size the window was made with; without a window
  // manager the window keeps its first size.
  QElapsedTimer waited;
  waited.start();
  while ((!window.isExposed() || window.size() != window.screen()->size()) && waited.elapsed() < 3000) {
    app.processEvents();
    QThread::msleep(5);
  }
  QOpenGLContext context;
  context.setFormat(format);
  if (!context.create() || !context.makeCurrent(&window)) {
    std::fprintf(stderr, "no OpenGL 3.3 core context\n");
    return 1;
  }
  auto* gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
  gl->initializeOpenGLFunctions();

  // The fixed-function program made for the state drawn with: lit by one directional light,
  // material colours, the texture modulated by the diffuse colour.
  TolvekPlatform::SFixedFunctionVariant variant;
  variant.iLighting = 1;
  variant.iLightCount = 1;
  variant.aiLightType[0] = 3;
  const int aiStage[6] = {4, 2, 0, 2, 2, 0};  // modulate texture and diffuse colour, texture alpha
  std::copy(aiStage, aiStage + 6, variant.aiStage);
  variant.iTextureBound = 1;
  const GLuint uProgram = gl->glCreateProgram();
  gl->glAttachShader(
      uProgram, Compile(gl, GL_VERTEX_SHADER, TolvekPlatform::FixedFunctionVertexShader(variant).c_str()));
  gl->glAttachShader(uProgram, Compile(gl, GL_FRAGMENT_SHADER,
                                       TolvekPlatform::FixedFunctionFragmentShader(variant).c_str()));
  gl->glBindAttribLocation(uProgram, 0, "aPosition");
  gl->glBindAttribLocation(uProgram, 2, "aNormal");
  gl->glBindAttribLocation(uProgram, 3, "aTexCoord0");
  gl->glLinkProgram(uProgram);
  GLint iLinked = 0;
  gl->glGetProgramiv(uProgram, GL_LINK_STATUS, &iLinked);
  if (!iLinked) {
    std::fprintf(stderr, "the fixed-function program does not link\n");
    return 1;
  }
  gl->glUseProgram(uProgram);
  auto at = [&](const char* szName) { return gl->glGetUniformLocation(uProgram, szName); };
  // Matrices go as the platform sends them: rows of a row-vector matrix, transposed by OpenGL.
  const float afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  gl->glUniformMatrix4fv(at("uView"), 1, GL_TRUE, afIdentity);
  gl->glUniformMatrix4fv(at("uProjection"), 1, GL_TRUE, afIdentity);
  gl->glUniform4f(at("uGlobalAmbient"), 0.2f, 0.2f, 0.2f, 1);
  const float afMaterial[16] = {0.8f, 0.8f, 0.8f, 1, 0.3f, 0.3f, 0.3f, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  gl->glUniform4fv(at("uMaterial"), 4, afMaterial);
  gl->glUniform4f(at("uLightDiffuse[0]"), 1, 1, 1, 1);
  gl->glUniform3f(at("uLightDirection[0]"), 0, 0, 1);
  gl->glUniform1i(at("uTexture0"), 0);
  const GLint iWorld = at("uWorld[0]");

  // A 256 x 256 texture, as the rooms' textures are sampled.
  std::vector<unsigned> texels(256 * 256);
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = ((i / 256 / 32 + i % 256 / 32) % 2) ? 0xff808080u : 0xffc0c0c0u;
  GLuint uTexture = 0;
  gl->glGenTextures(1, &uTexture);
  gl->glBindTexture(GL_TEXTURE_2D, uTexture);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  gl->glGenerateMipmap(GL_TEXTURE_2D);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);

  // Each draw a mesh of its own: a grid of triangles of even size over a cell of a grid over the
  // screen, as a room's surfaces are made (long thin triangles, such as a fan's, would cost the
  // software rasterizer far more per sample than the rooms' do).
  std::vector<SDraw> draws(iDraws);
  const int iColumns = static_cast<int>(std::ceil(std::sqrt(iDraws)));
  for (int d = 0; d < iDraws; ++d) {
    const int iMeshTriangles = iTriangles / iDraws + (d < iTriangles % iDraws ? 1 : 0);
    const int iQuadsAcross = std::max(1, static_cast<int>(std::ceil(std::sqrt(iMeshTriangles / 2.0))));
    const int iQuadsDown = std::max(1, (iMeshTriangles + 2 * iQuadsAcross - 1) / (2 * iQuadsAcross));
    std::vector<float> vertices;  // x y z, nx ny nz, u v
    std::vector<unsigned short> indices;
    for (int y = 0; y <= iQuadsDown; ++y)
      for (int x = 0; x <= iQuadsAcross; ++x) {
        const float u = static_cast<float>(x) / iQuadsAcross, v = static_cast<float>(y) / iQuadsDown;
        vertices.insert(vertices.end(), {2 * u - 1, 2 * v - 1, 0, 0, 0, -1, u, v});
      }
    for (int t = 0; t < iMeshTriangles; ++t) {
      const int iQuad = t / 2, x = iQuad % iQuadsAcross, y = iQuad / iQuadsAcross;
      const auto corner = [&](int cx, int cy) {
        return static_cast<unsigned short>(cy * (iQuadsAcross + 1) + cx);
      };
      if (t % 2 == 0)
        indices.insert(indices.end(), {corner(x, y), corner(x + 1, y), corner(x + 1, y + 1)});
      else
        indices.insert(indices.end(), {corner(x, y), corner(x + 1, y + 1), corner(x, y + 1)});
    }
    SDraw& draw = draws[d];
    draw.nIndices = static_cast<GLsizei>(indices.size());
    gl->glGenVertexArrays(1, &draw.uVertexArray);
    gl->glBindVertexArray(draw.uVertexArray);
    GLuint auBuffers[2];
    gl->glGenBuffers(2, auBuffers);
    gl->glBindBuffer(GL_ARRAY_BUFFER, auBuffers[0]);
    gl->glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, auBuffers[1]);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
    const GLsizei iStride = 8 * sizeof(float);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, iStride, nullptr);
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, iStride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl->glEnableVertexAttribArray(3);
    gl->glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, iStride, reinterpret_cast<void*>(6 * sizeof(float)));
    gl->glBindVertexArray(0);
    // Row-vector world matrix: scale to the cell, move to its centre.
    const float fCell = 2.0f / iColumns;
    float* m = draw.afWorld;
    m[0] = m[5] = fCell * 0.4f;  // about the area of the circle the cell held before
    m[10] = m[15] = 1;
    m[12] = -1 + fCell * (d % iColumns + 0.5f);
    m[13] = -1 + fCell * (d / iColumns + 0.5f);
  }

  // The back buffer: colour and depth-stencil, multisampled when asked.
  const GLsizei iWidth = window.width() * window.devicePixelRatio();
  const GLsizei iHeight = window.height() * window.devicePixelRatio();
  GLuint auFramebuffers[1] = {0}, auRenderbuffers[2] = {0, 0};
  gl->glGenFramebuffers(1, auFramebuffers);
  gl->glGenRenderbuffers(2, auRenderbuffers);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, auFramebuffers[0]);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, auRenderbuffers[0]);
  gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, iSamples, GL_RGBA8, iWidth, iHeight);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, auRenderbuffers[0]);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, auRenderbuffers[1]);
  gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, iSamples, GL_DEPTH24_STENCIL8, iWidth, iHeight);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                auRenderbuffers[1]);
  gl->glEnable(GL_DEPTH_TEST);
  gl->glClearColor(0.1f, 0.1f, 0.2f, 1);
  const double dStartMs = ProcessStartMs();
  double dFirstFrameMs = -1, dFirstPresentMs = 0, dMeasureStartMs = 0, dMeasureStartCpuMs = 0, dLastMs = 0,
         dLastCpuMs = 0, dMeasureStartProcessCpuMs = 0, dLastProcessCpuMs = 0;
  long long iFrames = 0, iMeasured = -1;
  for (;;) {
    app.processEvents();
    if (!context.makeCurrent(&window)) break;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, auFramebuffers[0]);
    gl->glViewport(0, 0, iWidth, iHeight);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const SDraw& draw : draws) {
      gl->glUniformMatrix4fv(iWorld, 1, GL_TRUE, draw.afWorld);
      gl->glBindVertexArray(draw.uVertexArray);
      gl->glDrawElements(GL_TRIANGLES, draw.nIndices, GL_UNSIGNED_SHORT, nullptr);
    }
    gl->glBindVertexArray(0);
    // The samples are resolved straight into the window, as the device does when the window has
    // its back buffer's size.
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, auFramebuffers[0]);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context.defaultFramebufferObject());
    gl->glBlitFramebuffer(0, 0, iWidth, iHeight, 0, 0, iWidth, iHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    context.swapBuffers(&window);
    const double dNow = Milliseconds(CLOCK_BOOTTIME), dCpu = Milliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double dProcessCpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    if (iFrames++ == 0) {
      dFirstPresentMs = dNow;
      dFirstFrameMs = dNow - dStartMs;
    }
    if (iMeasured < 0 && dNow - dFirstPresentMs >= 2000) {
      iMeasured = 0;
      dMeasureStartMs = dNow;
      dMeasureStartCpuMs = dCpu;
      dMeasureStartProcessCpuMs = dProcessCpu;
    } else if (iMeasured >= 0) {
      ++iMeasured;
    }
    dLastMs = dNow;
    dLastCpuMs = dCpu;
    dLastProcessCpuMs = dProcessCpu;
    if (dNow - dFirstPresentMs >= dSeconds * 1000) break;
  }
  std::ofstream out(sStatsFile);
  out << "first_frame_ms " << dFirstFrameMs << "\nframes " << iFrames << "\ndraws_per_frame " << iDraws
      << "\ntriangles_per_frame " << iTriangles << "\nframe_ms "
      << (iMeasured > 0 ? (dLastMs - dMeasureStartMs) / iMeasured : 0) << "\ncpu_ms_per_frame "
      << (iMeasured > 0 ? (dLastCpuMs - dMeasureStartCpuMs) / iMeasured : 0) << "\nprocess_cpu_ms_per_frame "
      << (iMeasured > 0 ? (dLastProcessCpuMs - dMeasureStartProcessCpuMs) / iMeasured : 0) << "\nsamples "
      << iSamples << "\npeak_rss_kb " << PeakResidentKb() << "\n";
  return out ? 0 : 1;
}
