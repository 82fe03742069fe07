// The GL entry points the graphics devices call, one line each:
// GL_FUNCTION(return type, name without "gl", (parameters), (arguments)).
// Every device call goes through the table built from this list, so a test
// can put a recording wrapper in front of each entry. The optional entries
// at the end are extension functions; they stay null when the context does
// not have them.
// clang-format off
#define GL_CORE_FUNCTIONS(GL_FUNCTION) \
    GL_FUNCTION(void, ActiveTexture, (GLenum texture), (texture)) \
    GL_FUNCTION(void, AttachShader, (GLuint program, GLuint shader), (program, shader)) \
    GL_FUNCTION(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name), (program, index, name)) \
    GL_FUNCTION(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
    GL_FUNCTION(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
    GL_FUNCTION(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
    GL_FUNCTION(void, BindTexture, (GLenum target, GLuint texture), (target, texture)) \
    GL_FUNCTION(void, BlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha)) \
    GL_FUNCTION(void, BlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha)) \
    GL_FUNCTION(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), (target, size, data, usage)) \
    GL_FUNCTION(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data), (target, offset, size, data)) \
    GL_FUNCTION(GLenum, CheckFramebufferStatus, (GLenum target), (target)) \
    GL_FUNCTION(void, Clear, (GLbitfield mask), (mask)) \
    GL_FUNCTION(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    GL_FUNCTION(void, ClearDepthf, (GLfloat d), (d)) \
    GL_FUNCTION(void, ClearStencil, (GLint s), (s)) \
    GL_FUNCTION(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
    GL_FUNCTION(void, CompileShader, (GLuint shader), (shader)) \
    GL_FUNCTION(void, CompressedTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data), (target, level, internalformat, width, height, border, imageSize, data)) \
    GL_FUNCTION(void, CompressedTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void* data), (target, level, xoffset, yoffset, width, height, format, imageSize, data)) \
    GL_FUNCTION(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
    GL_FUNCTION(GLuint, CreateProgram, (void), ()) \
    GL_FUNCTION(GLuint, CreateShader, (GLenum type), (type)) \
    GL_FUNCTION(void, CullFace, (GLenum mode), (mode)) \
    GL_FUNCTION(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers)) \
    GL_FUNCTION(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers)) \
    GL_FUNCTION(void, DeleteProgram, (GLuint program), (program)) \
    GL_FUNCTION(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers)) \
    GL_FUNCTION(void, DeleteShader, (GLuint shader), (shader)) \
    GL_FUNCTION(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures)) \
    GL_FUNCTION(void, DepthFunc, (GLenum func), (func)) \
    GL_FUNCTION(void, DepthMask, (GLboolean flag), (flag)) \
    GL_FUNCTION(void, DetachShader, (GLuint program, GLuint shader), (program, shader)) \
    GL_FUNCTION(void, Disable, (GLenum cap), (cap)) \
    GL_FUNCTION(void, DisableVertexAttribArray, (GLuint index), (index)) \
    GL_FUNCTION(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
    GL_FUNCTION(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices), (mode, count, type, indices)) \
    GL_FUNCTION(void, Enable, (GLenum cap), (cap)) \
    GL_FUNCTION(void, EnableVertexAttribArray, (GLuint index), (index)) \
    GL_FUNCTION(void, Finish, (void), ()) \
    GL_FUNCTION(void, Flush, (void), ()) \
    GL_FUNCTION(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
    GL_FUNCTION(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
    GL_FUNCTION(void, FrontFace, (GLenum mode), (mode)) \
    GL_FUNCTION(void, GenBuffers, (GLsizei n, GLuint* buffers), (n, buffers)) \
    GL_FUNCTION(void, GenerateMipmap, (GLenum target), (target)) \
    GL_FUNCTION(void, GenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers)) \
    GL_FUNCTION(void, GenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers)) \
    GL_FUNCTION(void, GenTextures, (GLsizei n, GLuint* textures), (n, textures)) \
    GL_FUNCTION(void, GetActiveAttrib, (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name), (program, index, bufSize, length, size, type, name)) \
    GL_FUNCTION(void, GetActiveUniform, (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name), (program, index, bufSize, length, size, type, name)) \
    GL_FUNCTION(GLint, GetAttribLocation, (GLuint program, const GLchar* name), (program, name)) \
    GL_FUNCTION(GLenum, GetError, (void), ()) \
    GL_FUNCTION(void, GetFloatv, (GLenum pname, GLfloat* data), (pname, data)) \
    GL_FUNCTION(void, GetIntegerv, (GLenum pname, GLint* data), (pname, data)) \
    GL_FUNCTION(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog), (program, bufSize, length, infoLog)) \
    GL_FUNCTION(void, GetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params)) \
    GL_FUNCTION(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog), (shader, bufSize, length, infoLog)) \
    GL_FUNCTION(void, GetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params)) \
    GL_FUNCTION(const GLubyte*, GetString, (GLenum name), (name)) \
    GL_FUNCTION(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name)) \
    GL_FUNCTION(void, LinkProgram, (GLuint program), (program)) \
    GL_FUNCTION(void, PixelStorei, (GLenum pname, GLint param), (pname, param)) \
    GL_FUNCTION(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units)) \
    GL_FUNCTION(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels), (x, y, width, height, format, type, pixels)) \
    GL_FUNCTION(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
    GL_FUNCTION(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    GL_FUNCTION(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length), (shader, count, string, length)) \
    GL_FUNCTION(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
    GL_FUNCTION(void, StencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask), (face, func, ref, mask)) \
    GL_FUNCTION(void, StencilMask, (GLuint mask), (mask)) \
    GL_FUNCTION(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
    GL_FUNCTION(void, StencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass), (face, sfail, dpfail, dppass)) \
    GL_FUNCTION(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels), (target, level, internalformat, width, height, border, format, type, pixels)) \
    GL_FUNCTION(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    GL_FUNCTION(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    GL_FUNCTION(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
    GL_FUNCTION(void, Uniform1fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
    GL_FUNCTION(void, Uniform1i, (GLint location, GLint v0), (location, v0)) \
    GL_FUNCTION(void, Uniform1iv, (GLint location, GLsizei count, const GLint* value), (location, count, value)) \
    GL_FUNCTION(void, Uniform2fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
    GL_FUNCTION(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
    GL_FUNCTION(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
    GL_FUNCTION(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value), (location, count, transpose, value)) \
    GL_FUNCTION(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value), (location, count, transpose, value)) \
    GL_FUNCTION(void, UseProgram, (GLuint program), (program)) \
    GL_FUNCTION(void, VertexAttrib4fv, (GLuint index, const GLfloat* v), (index, v)) \
    GL_FUNCTION(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer), (index, size, type, normalized, stride, pointer)) \
    GL_FUNCTION(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    /* OpenGL ES 3.0 core; the ES 2.0 device never calls these. */ \
    GL_FUNCTION(void, BindVertexArray, (GLuint array), (array)) \
    GL_FUNCTION(void, BindBufferRange, (GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size), (target, index, buffer, offset, size)) \
    GL_FUNCTION(void, BeginTransformFeedback, (GLenum primitiveMode), (primitiveMode)) \
    GL_FUNCTION(void, BindTransformFeedback, (GLenum target, GLuint id), (target, id)) \
    GL_FUNCTION(void, BlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
    GL_FUNCTION(void, CompressedTexImage3D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLsizei imageSize, const void* data), (target, level, internalformat, width, height, depth, border, imageSize, data)) \
    GL_FUNCTION(void, DeleteTransformFeedbacks, (GLsizei n, const GLuint* ids), (n, ids)) \
    GL_FUNCTION(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays)) \
    GL_FUNCTION(void, DrawBuffers, (GLsizei n, const GLenum* bufs), (n, bufs)) \
    GL_FUNCTION(void, DrawRangeElements, (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices), (mode, start, end, count, type, indices)) \
    GL_FUNCTION(void, EndTransformFeedback, (void), ()) \
    GL_FUNCTION(void, FramebufferTextureLayer, (GLenum target, GLenum attachment, GLuint texture, GLint level, GLint layer), (target, attachment, texture, level, layer)) \
    GL_FUNCTION(void, GenTransformFeedbacks, (GLsizei n, GLuint* ids), (n, ids)) \
    GL_FUNCTION(void, GenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays)) \
    GL_FUNCTION(const GLubyte*, GetStringi, (GLenum name, GLuint index), (name, index)) \
    GL_FUNCTION(GLuint, GetUniformBlockIndex, (GLuint program, const GLchar* uniformBlockName), (program, uniformBlockName)) \
    GL_FUNCTION(void, InvalidateFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum* attachments), (target, numAttachments, attachments)) \
    GL_FUNCTION(void, ProgramParameteri, (GLuint program, GLenum pname, GLint value), (program, pname, value)) \
    GL_FUNCTION(void, ReadBuffer, (GLenum src), (src)) \
    GL_FUNCTION(void, TexImage3D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels), (target, level, internalformat, width, height, depth, border, format, type, pixels)) \
    GL_FUNCTION(void, TexStorage2D, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height), (target, levels, internalformat, width, height)) \
    GL_FUNCTION(void, TransformFeedbackVaryings, (GLuint program, GLsizei count, const GLchar* const* varyings, GLenum bufferMode), (program, count, varyings, bufferMode)) \
    GL_FUNCTION(void, VertexAttribIPointer, (GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer), (index, size, type, stride, pointer))

// Extension and version-dependent functions, loaded by the capability setup
// of each device (ES 3.0 core names, or the ES 2.0 extension names).
#define GL_OPTIONAL_FUNCTIONS(GL_FUNCTION) \
    GL_FUNCTION(void, PushGroupMarker, (GLsizei length, const GLchar* marker), (length, marker)) \
    GL_FUNCTION(void, PopGroupMarker, (void), ()) \
    GL_FUNCTION(void, GenQueries, (GLsizei n, GLuint* ids), (n, ids)) \
    GL_FUNCTION(void, DeleteQueries, (GLsizei n, const GLuint* ids), (n, ids)) \
    GL_FUNCTION(void, BeginQuery, (GLenum target, GLuint id), (target, id)) \
    GL_FUNCTION(void, EndQuery, (GLenum target), (target)) \
    GL_FUNCTION(void, GetQueryObjectuiv, (GLuint id, GLenum pname, GLuint* params), (id, pname, params)) \
    GL_FUNCTION(void, GetProgramBinary, (GLuint program, GLsizei bufSize, GLsizei* length, GLenum* binaryFormat, void* binary), (program, bufSize, length, binaryFormat, binary)) \
    GL_FUNCTION(void, ProgramBinary, (GLuint program, GLenum binaryFormat, const void* binary, GLsizei length), (program, binaryFormat, binary, length)) \
    GL_FUNCTION(void, GetActiveUniformBlockiv, (GLuint program, GLuint uniformBlockIndex, GLenum pname, GLint* params), (program, uniformBlockIndex, pname, params)) \
    GL_FUNCTION(void, GetActiveUniformBlockName, (GLuint program, GLuint uniformBlockIndex, GLsizei bufSize, GLsizei* length, GLchar* uniformBlockName), (program, uniformBlockIndex, bufSize, length, uniformBlockName)) \
    GL_FUNCTION(void, UniformBlockBinding, (GLuint program, GLuint uniformBlockIndex, GLuint uniformBlockBinding), (program, uniformBlockIndex, uniformBlockBinding)) \
    GL_FUNCTION(void, GetActiveUniformsiv, (GLuint program, GLsizei uniformCount, const GLuint* uniformIndices, GLenum pname, GLint* params), (program, uniformCount, uniformIndices, pname, params)) \
    GL_FUNCTION(void, BindBufferBase, (GLenum target, GLuint index, GLuint buffer), (target, index, buffer)) \
    GL_FUNCTION(void*, MapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access), (target, offset, length, access)) \
    GL_FUNCTION(void, FlushMappedBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length), (target, offset, length)) \
    GL_FUNCTION(GLboolean, UnmapBuffer, (GLenum target), (target)) \
    GL_FUNCTION(void*, MapBuffer, (GLenum target, GLenum access), (target, access)) \
    GL_FUNCTION(void, DiscardFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum* attachments), (target, numAttachments, attachments)) \
    GL_FUNCTION(void, DrawBuffersNV, (GLsizei n, const GLenum* bufs), (n, bufs)) \
    GL_FUNCTION(void, RenderbufferStorageMultisample, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    GL_FUNCTION(void, ResolveMultisampleFramebuffer, (void), ()) \
    GL_FUNCTION(void, FramebufferTexture2DMultisample, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples), (target, attachment, textarget, texture, level, samples)) \
    GL_FUNCTION(void, AlphaFunc, (GLenum func, GLclampf ref), (func, ref)) \
    GL_FUNCTION(void, DebugMessageControl, (GLenum source, GLenum type, GLenum severity, GLsizei count, const GLuint* ids, GLboolean enabled), (source, type, severity, count, ids, enabled)) \
    GL_FUNCTION(void, DebugMessageCallback, (GLDEBUGPROCKHR callback, const void* userParam), (callback, userParam)) \
    GL_FUNCTION(void, QueryCounter, (GLuint id, GLenum target), (id, target)) \
    GL_FUNCTION(void, GetQueryObjectui64v, (GLuint id, GLenum pname, GLuint64* params), (id, pname, params))
// clang-format on
