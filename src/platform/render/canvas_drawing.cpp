/*
 * Draws a canvas list, made of batches of textured quads, over the default framebuffer with OpenGL
 * ES 3. Draw uploads the vertices only when the list's revision differs from the uploaded one,
 * then binds each batch's texture, sets its clip rectangle and draws its range of a shared index
 * buffer. Textures are created on first use, refreshed while marked as changed, and deleted once a
 * new list no longer names them. SameAsDrawn compares a list with what Draw last recorded. The
 * constructor, Draw and the destructor all make GL calls, so they need the GL context to be
 * current.
 */
#include "platform/render/canvas_drawing.h"

#include "platform/core/log.h"
#include "platform/render/texture.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <unordered_set>

namespace Engine {
namespace {

// Positions are in the list's screen units from the bottom left: on a screen 800 wide, x = 400
// lands at 0 in clip space. Decode turns an sRGB colour linear, with the straight segment up to
// 0.04045 and the power curve above; alpha is left as it is. The version directive must stay the
// very first thing in the string, so no line break may come before it.
constexpr const char* vertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform bool uLinear;
out vec2 vUv;
out vec4 vColor;

vec3 Decode(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

void main() {
    vUv = aUv;
    vColor = uLinear ? vec4(Decode(aColor.rgb), aColor.a) : aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* fragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;

void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Returns a shader the caller must delete. On failure the shader is deleted before the throw,
// after its log has been copied; a log longer than the buffer is cut short.
GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("The canvas shader does not compile: {}", log.data()));
    }
    return shader;
}

} // namespace

CanvasDrawing::CanvasDrawing(bool srgbScreen) : srgbScreen(srgbScreen) {
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion and lives as long as the program
    // needs it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        throw std::runtime_error(fmt::format("The canvas shader does not link: {}", log.data()));
    }
    screenLocation = glGetUniformLocation(program, "uScreen");
    // Uniform values belong to the program and last, so these two are set once; only the screen
    // size is set at each draw.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "uLinear"), srgbScreen ? 1 : 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    constexpr GLsizei stride = sizeof(CanvasVertex);
    // Attribute indices 0, 1 and 2 match the layout locations in the vertex shader. Each pointer
    // call records the vertex buffer bound at that moment, so the buffer has to be bound first.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, color)));
    // The element buffer is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindVertexArray(0);
}

CanvasDrawing::~CanvasDrawing() {
    for (const auto& [id, texture] : textures)
        glDeleteTextures(1, &texture.handle);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

void CanvasDrawing::Draw(const CanvasDrawList& list, int width, int height, RenderStats& stats) {
    const bool fresh = uploadedRevision != list.revision;
    // Noted even when nothing gets drawn, so SameAsDrawn also recognises an empty list.
    drawnRevision = list.revision;
    drawnWidth = width;
    drawnHeight = height;
    if (list.batches.empty() || list.vertices.empty() || width <= 0 || height <= 0) {
        // Nothing to draw: whatever was kept for an earlier list goes.
        if (fresh)
            DropUnused(list);
        // Forgetting the upload makes the next drawable list upload again, even one of the same
        // revision: a list first seen while the window had no size never reached the buffers.
        uploadedRevision.reset();
        stats.canvasTextures = static_cast<int>(textures.size());
        return;
    }
    // Has to come before Upload, which fills the index buffer through the vertex array's element
    // binding.
    glBindVertexArray(vertexArray);
    if (fresh)
        Upload(list);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glUseProgram(program);
    // The list is laid out for its screen; should the window have changed since, it is stretched to the new one.
    const float listWidth = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
    const float listHeight = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
    glUniform2f(screenLocation, listWidth, listHeight);
    // The shader stretches the vertices by itself, but glScissor takes window pixels, so clip
    // rectangles are scaled here: a list 800 wide in a window 1600 wide gives 2.
    const float scaleX = static_cast<float>(width) / listWidth;
    const float scaleY = static_cast<float>(height) / listHeight;

    // With no depth test, the order of the batches alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Straight alpha; the screen's own alpha gathers coverage, which nothing reads.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    const CanvasTexture* bound = nullptr;
    for (const CanvasBatch& batch : list.batches) {
        if (!batch.texture || batch.vertexCount < 4)
            continue;
        if (batch.texture != bound || batch.texture->changed) {
            if (!Bind(*batch.texture))
                continue;
            bound = batch.texture;
        }
        if (batch.clipped) {
            // Rounded outwards so that partly covered pixels stay in: at scale 1, a clip from 10.4
            // to 20.2 becomes 10 to 21, a width of 11. An empty or inverted rectangle skips the
            // batch, as glScissor rejects negative sizes.
            const int left = static_cast<int>(std::floor(batch.clipMin.x * scaleX));
            const int bottom = static_cast<int>(std::floor(batch.clipMin.y * scaleY));
            const int right = static_cast<int>(std::ceil(batch.clipMax.x * scaleX));
            const int top = static_cast<int>(std::ceil(batch.clipMax.y * scaleY));
            if (right <= left || top <= bottom)
                continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(left, bottom, right - left, top - bottom);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Four vertices make a quad and six indices draw it. A batch of 8 vertices starting at
        // vertex 8 begins at quad 2, so at index 12 (byte 48), and draws 12 indices. A batch must
        // therefore start on a multiple of four.
        const auto firstIndex = static_cast<std::size_t>(batch.firstVertex / 4) * 6;
        glDrawElements(GL_TRIANGLES, (batch.vertexCount / 4) * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.canvasBatches;
    }
    // The scissor test and the depth mask also limit glClear, so they are put back for whatever
    // clears next. Depth testing and face culling remain off on return.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // The set of textures in use can change only with the list, so an unchanged one needs no
    // sweep.
    if (fresh)
        DropUnused(list);
    stats.canvasTextures = static_cast<int>(textures.size());
}

// A texture with new pixels counts as a difference even when the list itself is the same, since
// the picture on screen would change.
bool CanvasDrawing::SameAsDrawn(const CanvasDrawList& list, int width, int height) const {
    if (drawnRevision != list.revision || drawnWidth != width || drawnHeight != height)
        return false;
    return std::none_of(list.batches.begin(), list.batches.end(),
                        [](const CanvasBatch& batch) { return batch.texture && batch.texture->changed; });
}

// Replaces the whole vertex buffer, while the index buffer only ever grows. Expects this object's
// vertex array to be bound.
void CanvasDrawing::Upload(const CanvasDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(CanvasVertex)),
                 list.vertices.data(), GL_DYNAMIC_DRAW);
    const std::size_t quads = list.vertices.size() / 4;
    if (quads > indexedQuads) {
        // Every quad is drawn as 0-1-2 and 0-2-3 of its corners, so one list of indices serves all lists.
        indexedQuads = std::max(quads, indexedQuads * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(indexedQuads * 6);
        for (std::uint32_t quad = 0; quad < indexedQuads; ++quad) {
            const std::uint32_t first = quad * 4;
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    uploadedRevision = list.revision;
}

// Binds the texture to the active unit, creating and filling it as needed. Returns 0 as long as no
// image has been uploaded for it, and the caller then skips the batch. If a later reload yields no
// pixels, the image uploaded earlier stays in use.
unsigned CanvasDrawing::Bind(const CanvasTexture& texture) {
    // Four bytes a pixel: 64 by 32 makes 8192. A negative side counts as 0, and with a size of 0
    // nothing is uploaded.
    const std::size_t size = static_cast<std::size_t>(std::max(texture.width, 0)) *
                             static_cast<std::size_t>(std::max(texture.height, 0)) * 4;
    GpuTexture& gpu = textures[texture.id];
    if (!gpu.handle) {
        glGenTextures(1, &gpu.handle);
        glBindTexture(GL_TEXTURE_2D, gpu.handle);
        // The default minifying filter expects mipmaps; with none uploaded, the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Whatever it held before this texture object existed has to come up once.
        texture.changed = true;
    } else {
        glBindTexture(GL_TEXTURE_2D, gpu.handle);
    }
    std::vector<std::uint8_t> decoded;
    // Pixels held in memory come first, and a buffer too short for the stated size counts as none,
    // since GL would read past its end. The file is decoded only when they are missing.
    const std::uint8_t* pixels = texture.pixels.size() >= size ? texture.pixels.data() : nullptr;
    if (texture.changed && size > 0 && !pixels && !texture.file.empty()) {
        try {
            int width = 0;
            int height = 0;
            decoded = DecodePicture(texture.file, width, height);
            // The upload below uses the texture's stated size, so a picture of any other size
            // cannot be taken.
            if (width == texture.width && height == texture.height)
                pixels = decoded.data();
        } catch (const ContentError& error) {
            Log::Error(error.what());
        }
        // A file that has gone bad since it was read is reported once, and the quads are drawn without it.
        if (!pixels)
            texture.changed = false;
    }
    if (texture.changed && size > 0 && pixels) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage of the same size is reused and only its contents are replaced; a first upload or
        // a new size allocates it again.
        if (gpu.width == texture.width && gpu.height == texture.height) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        } else {
            // Bottom row first, as GL takes it. An sRGB screen takes linear colour, so the texels are decoded when
            // sampled; otherwise they stay sRGB, as the vertex colours are.
            glTexImage2D(GL_TEXTURE_2D, 0, srgbScreen ? GL_SRGB8_ALPHA8 : GL_RGBA8, texture.width, texture.height, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            gpu.width = texture.width;
            gpu.height = texture.height;
        }
        texture.changed = false;
    }
    // The width is set only after an upload, so above 0 it means there is an image to sample.
    return gpu.width > 0 ? gpu.handle : 0;
}

// Deletes the GL textures that no batch of the list names. One that returns in a later list gets a
// new texture object in Bind, which marks it as changed so that its pixels are uploaded again.
void CanvasDrawing::DropUnused(const CanvasDrawList& list) {
    std::unordered_set<std::uint64_t> used;
    for (const CanvasBatch& batch : list.batches)
        if (batch.texture)
            used.insert(batch.texture->id);
    for (auto it = textures.begin(); it != textures.end();) {
        if (used.contains(it->first)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.handle);
        // Erasing invalidates the current iterator, so the loop goes on from the one erase
        // returns.
        it = textures.erase(it);
    }
}

} // namespace Engine
