// tarvofl: the software renderer. Everything is drawn in software into 16-bit frames of
// 800 x 600 pixels (red at bit 11, green at bit 6, blue at bit 0, five bits each) with a
// 16-bit depth buffer (larger = nearer, 0 = cleared). The interface is a flat set of
// free functions in the style of OpenGL: capability switches, begin/vertex/end, bound
// textures; plus a 2D family (lower-case verbs) that the widget toolkit draws with.
//
// The library keeps one set of state for the process and is driven from one thread,
// except that texture slots may be registered and loaded from a loading thread while
// the main thread draws.
#pragma once

#include <tarvofl/flTypes.h>

// ---------------------------------------------------------------------------------
// Display surface, frame buffers and swap
//
// The host is the client's window (platform::video::Window) or any other presenter;
// each successful flSwapBuffer hands it the finished 800 x 600 frame. flSwitcher
// switches that window between its 800 x 600 size and the scaled desktop full screen.
// ---------------------------------------------------------------------------------
void flInit(HWND host, HINSTANCE instance);
void flUninit();
int flSwapBuffer(HDC dc);                               // 1 shown, 0 while a display switch is in progress
void flSwitcher();                                      // windowed <-> scaled desktop full screen
void flResize(unsigned int width, unsigned int height); // resets fog and projection
HWND flGetScreenWnd();
void flRenderPrimary();
void flRenderBack();
void flSetCurrentBufferDCWidthHeight(unsigned char* buffer, HDC dc, int width, int height);
void flgetTranspColor(unsigned short& out);
void flSetPrimaryBuffer(unsigned char* p);
unsigned char* flGetPrimaryBuffer();
unsigned char* flGetCurrentBuffer();
// Whether drawing goes to the primary buffer: asked without handing out a pointer, which
// a caller might write through and so makes every row count as changed.
bool flIsDrawingPrimary();
unsigned char* flGetCurrentZBuffer();
void flCopyPrimaryToBack();
void flCopyBackToPrimary();
unsigned short flTrueColor2SixteenColor(unsigned int r, unsigned int g, unsigned int b);
void flKPT();                       // glow on the back colour buffer
void flBlur(unsigned char* buffer); // 800 x 600 cells of 4 bytes, in place
void flPickColor(int x, int y, unsigned char* buffer, unsigned char* r, unsigned char* g, unsigned char* b);
// Frame signatures. Between flBeginFrameSignature and flEndFrameSignature every drawing
// operation is folded, with the state it draws with and the generation of the texture
// pixels, into one hash. With draw false the operations into the primary buffer are
// only hashed, not drawn: a caller whose primary holds a frame drawn under a signature
// learns whether the next frame would come out the same and may keep the old one.
// flEndFrameSignature is false when the hash cannot stand for the frame: a read of the
// primary's depth or pixels while only hashing, a whole-buffer copy or effect, or (for
// a hashing-only signature) anything drawn into the primary outside a drawing one.
void flBeginFrameSignature(bool draw);
bool flEndFrameSignature(unsigned long long* hash);
// Whether the frame the last signature stood for still stands: nothing drawn into the
// primary or the back buffer outside a signature and no texture pixels or colour table
// rewritten since it ended. A caller that keeps its frame without even hashing the next
// asks this first.
bool flFrameSignatureHolds();

// ---------------------------------------------------------------------------------
// 3D state, transforms and immediate mode
// ---------------------------------------------------------------------------------
void flEnable(unsigned int cap);
void flDisable(unsigned int cap);
bool flIsEnabled(unsigned int cap);
void flCullFace(unsigned int mode);
void flPolygonMode(unsigned int face, unsigned int mode);
void flDepthMask(unsigned char flag);
void flMultiMapping(bool on);
void flAlphaProcess(char mode);
void flAlphaRatio(float src, float dst);
void flFogf(unsigned int pname, float value);
void flFogfv(int pname, float* rgb);
void flViewport(int x, int y, int w, int h);
void flScissor(int x, int y, int w, int h);
void flClear(unsigned int mask);
void flFrustum(float left, float right, float bottom, float top, float nearValue, float farValue);
void flOrtho(float left, float right, float bottom, float top, float nearValue, float farValue);
void fluPerspective(float fovY, float aspect, float nearValue, float farValue);
void flGet(unsigned int pname, void* out);
// The projection as flFrustum or flOrtho last took it (left, right, bottom, top, near,
// far, as given), so that it can be set again; true when it is orthographic.
bool flGetProjection(float out[6]);
int flGetFovX();
int flGetFovY();
bool flProjection(int x, int y, int z, int& sx, int& sy);
void flReverseProjection(int sx, int sy, float& x, float& y, float& z);
bool flZbufferCheck(float x, float y, float z);     // true: something nearer is drawn there
bool flBackZbufferCheck(float x, float y, float z); // the same against the back depth buffer
bool flCullingInFrustum(float x, float y, float z);
void flBegin(unsigned int mode);
void flTexCoord2f(float s, float t);
void flAlphaCoord2f(float s, float t);
void flColor(float r, float g, float b);
void flColor3f(float r, float g, float b);
void flColor4f(float r, float g, float b, float a);
void flVertex3f(float x, float y, float z);
void flEnd();
// Triangles over shared corners (at most 16 corners, indices three to a triangle): each
// triangle is drawn as flBegin(GL_TRIANGLES), then per corner flTexCoord2f, flAlphaCoord2f,
// flColor3f with its grey and flVertex3f, then flEnd would draw it; each corner is
// converted once.
void flDrawCornerTriangles(const FLCorner* corners, int cornerCount, const unsigned char* indices, int triangles);
// The same for cells over a grid: each grid point is converted (and, where no triangle on
// it needs clipping, projected) once for all the cells that share it, then each cell's
// triangles are drawn from its corners' texture coordinates (taken with the textures
// bound at the draw) and converted points.
void flConvertGridPoints(const FLGridPoint* points, int count, FLGridPointDone* out);
void flDrawGridTriangles(const FLGridCorner* corners, int cornerCount, const unsigned char* indices, int triangles);
// A triangle of a model whose vertices were converted once by flConvertGridPoints:
// drawn as flBegin(GL_TRIANGLES), then per corner flTexCoord2f with its coordinates
// (where `texCoords`), flColor3f (where `opaque`) or flColor with its colour, and
// flVertex3f with its point's position, then flEnd would draw it. Nothing is drawn
// when a corner has no point.
void flDrawModelTriangle(const FLModelCorner* corners, bool texCoords, bool opaque);
// Whether such a triangle over these points can draw or record anything: false only
// while nothing is recorded and the three points, projected and needing no clip, lie
// beyond one side of the viewport. Drawing it then only leaves its corners as the
// primitive being made, which the next primitive's own replace.
bool flModelTriangleShows(const FLGridPointDone* a, const FLGridPointDone* b, const FLGridPointDone* c);
void flVertexPointerEx(float* xyz, int count);
void flColorPointer(float* rgb, int count);
void flDrawSMDElements(unsigned int mode, FLTriangleVertex* tri);
// The elements of the arrays given last, each drawn as flDrawSMDElements draws it; an
// element naming a vertex from `vertexCount` on or a colour from `colourCount` on is left
// out. Where every cell the arrays' projected vertices could reach already holds a nearer
// depth, the triangles are recorded and hashed, but not rasterised one by one: they would
// draw nothing.
void flDrawSMDElementArray(unsigned int mode, const FLTriangleVertex* elements, int count, int vertexCount,
                           int colourCount);
// Whether an array whose vertices all lie in the view-space box from lo to hi would draw
// nothing: every vertex outside the depth range, or every vertex inside it and projected
// beyond one and the same side of the viewport. When true, the state is as
// flVertexPointerEx, flColorPointer and (if `elements`) flDrawSMDElements with `mode`
// would leave it for such an array, and the caller need not make the array nor send it.
// False where that is not sure, and while triangles are recorded (a recording takes
// every array).
bool flArrayOutOfView(const float lo[3], const float hi[3], unsigned int mode, bool elements);
void flSetTransform();
void flTestValue(int value);
void flActiveTextureARB(unsigned int texture);
void flClientActiveTextureARB(unsigned int texture);
void flMultiTexCoord2fARB(unsigned int texture, float s, float t);
void flFilter256();
void fluOrtho2D(double left, double right, double bottom, double top);

// ---------------------------------------------------------------------------------
// Colour tables
// ---------------------------------------------------------------------------------
void flSetSaturation(int effect, int a, int b, int c, int d);

// ---------------------------------------------------------------------------------
// Texture store: 15500 slots, ids 0..15499
// ---------------------------------------------------------------------------------
bool flOpenJPEG(const char* name, unsigned int id);
bool flOpenGIF(const char* name, int id);
void flTexImage2D(unsigned int target, int id, int level, int width, int height, int border, unsigned int format,
                  unsigned int type, const void* pixels);
void flBindTexture(unsigned int target, unsigned int id);
void flBindAlpha(unsigned int id);
int flTexWidth(int id);
int flTexHeight(int id);
// The slot's RGB pixels. Writing them is seen by the 2D sprites drawn after the writer's
// last call here (the sprites keep their own packed copy, remade after each call).
unsigned char* flTexBuffer(int id);
bool flReleaseTexture(unsigned int id);
void flCutTexture(int col, int row, int source, int target);

// ---------------------------------------------------------------------------------
// Screenshots
// ---------------------------------------------------------------------------------
void flCaptureScreen(const char* path);
void flCaptureScreenPortionToTGA(const char* path, int x, int y, int width, int height);

// ---------------------------------------------------------------------------------
// 2D drawing on the current target. COLORREF is 0x00BBGGRR; pixels take the top five
// bits of each byte. Functions marked (origin) add the 2D origin to their coordinates.
// ---------------------------------------------------------------------------------
void flSet2DOrigin(POINT& p);
void flGet2DOrigin(POINT& p);
void flAdd2DOrigin(int dx, int dy);
void flsetClipRectangle(int left, int top, int right, int bottom); // inclusive bounds
void flgetClipRectangle(int& left, int& top, int& right, int& bottom);
void flsetForeground(COLORREF c);
void flgetForeground(COLORREF& c);
void flsetBackground(COLORREF c);
void flgetBackground(COLORREF& c);
void flsetTextFont(HFONT font);
void flsetTextBack(bool opaque);
void flsetLineStyle(unsigned int style); // 0 solid, 1 dotted, 2 dashed
void flsetStipple(unsigned int pattern);
void flgetTranspClip(bool& hit);
bool flDraw2DSprite(int x, int y, int w, int h, int mode, int id);       // (origin)
bool flDraw2DSpriteAlpha(int x, int y, int w, int h, int mode, int id);  // (origin) additive
bool flDraw2DSpriteShaded(int x, int y, int w, int h, int mode, int id); // (origin) highlighted
bool flDraw2DFillRectangle(int x, int y, int w, int h, COLORREF colour); // (origin)
bool flDraw2DLine(int x0, int y0, int x1, int y1, COLORREF colour);      // (origin)
bool flDraw2DRectangle(int x, int y, int w, int h, COLORREF colour);     // (origin)
void fldrawLine(int x0, int y0, int x1, int y1);
void flfillRectangle(int x, int y, int w, int h);
void fldrawRectangle(int x, int y, int w, int h);
void flfillPolygon(POINT* points, int count);                                      // (origin), at most 5 points
void fldrawText(int x, int y, const char* text, int length);                       // (origin)
void fldrawTextEx(int x, int y, const char* text, int length, unsigned int style); // (origin)
bool flDraw2DText(int x, int y, int unused, COLORREF colour, const char* format, ...) RHM_PRINTF(5, 6);
void fldrawCircle(int cx, int cy, int r);
void fldrawEllipse(int cx, int cy, int rx, int ry);
void flfillEllipse(int cx, int cy, int rx, int ry);
void fldrawArc(int cx, int cy, int rx, int ry, float a0, float a1); // (origin)
void flfillArc(int cx, int cy, int rx, int ry, float a0, float a1); // (origin)
void fldrawRoundRectangle(int x, int y, int w, int h, int r);       // (origin)
void flfillRoundRectangle(int x, int y, int w, int h, int r);       // (origin)
int inArea(int x, int y, RECT r);
int inArea(int x, int y, int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------------
// Additions of this platform
// ---------------------------------------------------------------------------------
// Folder the texture names ("Data\Wall.JPG") are resolved under; the working folder
// until set.
void flSetInstallRoot(const char* root);
// A device context that enables text on any target (see HDC in flTypes.h).
HDC flGetDisplayDC();
// Number of successful swaps so far.
unsigned int flGetFrameCount();
