// Preview canvases: a framed rectangle of a dialog in which one 3D model is drawn
// through the render view with the canvas's own camera (eye, target, up), scale and
// spin. The dress canvas draws without fog and turns releases into click messages.
#pragma once

#include <functional>

#include "app/Maths.h"
#include "tarvofox/FXFrame.h"

class CYGraphicObject;
class CRenderView;

class FXYCanvas : public FXFrame {
    TFX_DECLARE(FXYCanvas)
public:
    FXYCanvas(FXComposite* p, CYGraphicObject* model, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl = 0,
              FXint pr = 0, FXint pt = 0, FXint pb = 0);

    void setEye(float x, float y, float z);
    void setTarget(float x, float y, float z);
    void setUp(float x, float y, float z);
    const Matrix4x4& getView() const { return m_view; }
    // The matrix the model is drawn with: view x scale x spin.
    Matrix4x4 modelViewMatrix() const;

    CYGraphicObject* model = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    float spin = 0.0f; // radians about the vertical axis
    bool dirty = true;

    // The render view the canvases draw through (the game's by default).
    static void SetRenderView(CRenderView* rv);
    // Called with every viewport a canvas sets (tests).
    static void SetViewportProbe(std::function<void(int, int, int, int)> probe);

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdAnswer(FXObject*, FXSelector, void*);

protected:
    FXYCanvas() = default;
    void rebuildView();
    // Before the model is drawn (the dress canvas turns the fog off).
    virtual void beforeRender() {}
    Matrix4x4 m_view = Matrix4x4::Identity();
    Vec3 m_eye{600.0f, 0.0f, 600.0f};
    Vec3 m_lookAt{0.0f, 0.0f, 0.0f};
    Vec3 m_up{0.0f, 0.0f, 1.0f};
};

class FXDressYCanvas : public FXYCanvas {
    TFX_DECLARE(FXDressYCanvas)
public:
    FXDressYCanvas(FXComposite* p, CYGraphicObject* model, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                   FXint w, FXint h, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0);
    bool modelLoaded = false;
    long onDeactivate(FXObject*, FXSelector, void*);

protected:
    FXDressYCanvas() = default;
    void beforeRender() override;
};
