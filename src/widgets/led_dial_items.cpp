#include "widgets/led_dial_items.h"

#include "widgets/led_dial_painter.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGRendererInterface>
#include <cstring>

namespace taktora {

LedDialCanvas::LedDialCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LedDialCanvas::setFrame(const dial::Frame &frame)
{
    m_frame = frame;
    update();
}

void LedDialCanvas::paint(QPainter *painter)
{
    const double m = dial::margin(m_frame.size);
    m_painter.paint(*painter, m_frame, QPointF(m, m));
}

namespace {

// Byte offsets in the std140 block shared by both shader stages.
constexpr int kMatrixOffset = 0;
constexpr int kOpacityOffset = 64;
constexpr int kUniformsOffset = 68;
constexpr int kBlockSize = kUniformsOffset + 11 * 4;

class GlowMaterial : public QSGMaterial
{
public:
    GlowMaterial() { setFlag(Blending); }

    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }

    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;

    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const GlowMaterial *>(other);
        for (std::size_t i = 0; i < uniforms.size(); ++i) {
            if (uniforms[i] != o->uniforms[i])
                return uniforms[i] < o->uniforms[i] ? -1 : 1;
        }
        return 0;
    }

    std::array<float, 11> uniforms{};
};

class GlowMaterialShader : public QSGMaterialShader
{
public:
    GlowMaterialShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/shaders/led_glow.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/shaders/led_glow.frag.qsb"));
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        if (buf->size() < kBlockSize)
            return false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(buf->data() + kMatrixOffset, m.constData(), 64);
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(buf->data() + kOpacityOffset, &opacity, 4);
        }
        const auto *material = static_cast<GlowMaterial *>(newMaterial);
        std::memcpy(buf->data() + kUniformsOffset, material->uniforms.data(),
                    sizeof(material->uniforms));
        return true;
    }

    // Light adds up: the glow brightens what lies below it and never darkens it.
    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *,
                                     QSGMaterial *) override
    {
        ps->blendEnable = true;
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }
};

QSGMaterialShader *GlowMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new GlowMaterialShader;
}

class GlowNode : public QSGGeometryNode
{
public:
    GlowNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }

    void set(const dial::Bloom &bloom, double time, double side)
    {
        const double h = bloom.halfSide();
        QSGGeometry::updateTexturedRectGeometry(
            &m_geometry, QRectF(bloom.centre - QPointF(h, h), QSizeF(2 * h, 2 * h)),
            QRectF(0, 0, 1, 1));
        m_material.uniforms = bloom.uniforms(time, side);
        markDirty(DirtyGeometry | DirtyMaterial);
    }

private:
    QSGGeometry m_geometry;
    GlowMaterial m_material;
};

class GlowRoot : public QSGNode
{
public:
    GlowNode *knob = nullptr;
    GlowNode *beat = nullptr;
};

// Creates, updates or removes one bloom's node; the knob's node stays first.
void sync(GlowRoot *root, GlowNode *&slot, const std::optional<dial::Bloom> &bloom, double time,
          double side, bool first)
{
    if (!bloom) {
        if (slot) {
            root->removeChildNode(slot);
            delete slot;
            slot = nullptr;
        }
        return;
    }
    if (!slot) {
        slot = new GlowNode;
        if (first)
            root->prependChildNode(slot);
        else
            root->appendChildNode(slot);
    }
    slot->set(*bloom, time, side);
}

} // namespace

LedDialGlow::LedDialGlow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void LedDialGlow::setBlooms(const std::optional<dial::Bloom> &knob,
                            const std::optional<dial::Bloom> &beat, double time, double dialSide)
{
    m_knob = knob;
    m_beat = beat;
    m_time = time;
    m_side = dialSide;
    update();
}

QSGNode *LedDialGlow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *root = static_cast<GlowRoot *>(oldNode);
    if (!m_knob && !m_beat) {
        delete root;
        return nullptr;
    }
    if (!root) {
        root = new GlowRoot;
        root->setFlag(QSGNode::OwnedByParent);
    }
    sync(root, root->knob, m_knob, m_time, m_side, true);
    sync(root, root->beat, m_beat, m_time, m_side, false);
    return root;
}

bool canRunGlowProgram(QQuickWindow *window)
{
    if (!window)
        return false;
    const QSGRendererInterface *renderer = window->rendererInterface();
    return renderer && QSGRendererInterface::isApiRhiBased(renderer->graphicsApi());
}

} // namespace taktora
