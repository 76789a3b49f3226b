// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial_items.h"

#include "widgets/led_dial_painter.h"
#include "widgets/led_glow_image.h"

#include <QFileInfo>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace taktora {

namespace {

// Puts a dial's painted body and its glow into the Qt Quick scene graph. The canvas compares each
// new frame with the last, marks pictures stale, repaints them with QPainter during polish and
// uploads them when its node is synchronised. The glow keeps one child node per bloom, with
// textures cached by shape and flash level. Both draw squares through one material that blends two
// textures, so a flash mostly changes uniforms rather than pixels. Where that material cannot run,
// the canvas shows a single plain image; the glow draws nothing if the shader files are absent.
const QString kLayerVertex = QStringLiteral(":/shaders/dial_layers.vert.qsb");
const QString kLayerFragment = QStringLiteral(":/shaders/dial_layers.frag.qsb");

// Byte offsets in the std140 block shared by both stages of the layer program.
constexpr int kMatrixOffset = 0;
// The matrix is 16 floats, 64 bytes, so the opacity follows at 64 and the three material floats at
// 68, 72 and 76, for 80 bytes in all. They have to be plain scalars in the shader: std140 would
// push a vec3 to 80 and space array elements 16 bytes apart.
constexpr int kOpacityOffset = 64;
constexpr int kUniformsOffset = 68;
constexpr int kBlockSize = kUniformsOffset + 3 * 4;

// Two textures blended by `mix`, colour scaled by `gain`, coverage by `alpha`.
class LayerMaterial : public QSGMaterial
{
public:
    // Makes the renderer draw the square as translucent, blended over what lies beneath it.
    LayerMaterial() { setFlag(Blending); }

    QSGMaterialType *type() const override
    {
        // The address of this static is the identity of the material class. One object shared by
        // all instances lets them use the same shader.
        static QSGMaterialType type;
        return &type;
    }

    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;

    // The renderer compares only materials whose type() matches, which the cast relies on. A
    // result of 0 permits drawing both with one material's state, so whatever the shader reads
    // from the material must take part here. The uniforms compare element by element: {0, 1, 1}
    // sorts before {0.5, 1, 1}.
    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const LayerMaterial *>(other);
        if (first != o->first)
            return first < o->first ? -1 : 1;
        if (second != o->second)
            return second < o->second ? -1 : 1;
        if (uniforms != o->uniforms)
            return uniforms < o->uniforms ? -1 : 1;
        return 0;
    }

    // Borrowed pointers: the node that holds the material owns the textures and must keep them
    // alive while it is drawn.
    QSGTexture *first = nullptr;
    QSGTexture *second = nullptr;
    std::array<float, 3> uniforms{0.0f, 1.0f, 1.0f}; // mix, gain, alpha
};

class LayerShader : public QSGMaterialShader
{
public:
    LayerShader()
    {
        setShaderFileName(VertexStage, kLayerVertex);
        setShaderFileName(FragmentStage, kLayerFragment);
    }

    // Matrix and opacity are written only when dirty, since the buffer keeps its earlier contents.
    // The material's floats are copied on each call without looking at the old material, hence the
    // unconditional true at the end.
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
        const auto *material = static_cast<LayerMaterial *>(newMaterial);
        std::memcpy(buf->data() + kUniformsOffset, material->uniforms.data(),
                    sizeof(material->uniforms));
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture,
                            QSGMaterial *newMaterial, QSGMaterial *) override
    {
        const auto *material = static_cast<LayerMaterial *>(newMaterial);
        // Binding 1 samples the first texture and any other binding the second, so the numbers
        // must agree with the fragment shader.
        QSGTexture *t = binding == 1 ? material->first : material->second;
        if (!t)
            return;
        // Queues a pending upload into this frame's batch; without it a freshly created texture
        // would have no pixels when it is sampled.
        t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }
};

QSGMaterialShader *LayerMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    // The renderer takes ownership of the returned shader.
    return new LayerShader;
}

// A square drawn with the layer material, optionally turned about its centre.
class LayerNode : public QSGGeometryNode
{
public:
    // Geometry and material are members, and the ownership flags stay unset so that the node does
    // not also try to delete them.
    LayerNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }

    // Draws `part` of the picture (in texture coordinates) where it lies within `rect`: the
    // parts a layer leaves dark cost a software renderer as much as the lit ones.
    void setRect(const QRectF &rect, double turn = 0.0, const QRectF &part = QRectF(0, 0, 1, 1))
    {
        const QPointF c = rect.center();
        const double cs = std::cos(turn);
        const double sn = std::sin(turn);
        // Clockwise on screen (y points down).
        const auto at = [&](double x, double y) {
            // With a turn of a quarter circle, a point one unit right of the centre (dx 1, dy 0)
            // lands at (0, 1), directly below it.
            const double dx = x - c.x();
            const double dy = y - c.y();
            return QPointF(c.x() + dx * cs - dy * sn, c.y() + dx * sn + dy * cs);
        };
        // The part is cut out before turning: with rect.left() 10, a width of 200 and part.left()
        // 0.25, the left edge is at 60.
        const double left = rect.left() + part.left() * rect.width();
        const double right = rect.left() + part.right() * rect.width();
        const double top = rect.top() + part.top() * rect.height();
        const double bottom = rect.top() + part.bottom() * rect.height();
        // Top left, bottom left, top right, bottom right is the order in which a triangle strip
        // fills the square. The texture coordinates below use the same order and are not turned,
        // so the picture turns with its corners.
        const QPointF corners[4] = {at(left, top), at(left, bottom), at(right, top),
                                    at(right, bottom)};
        const QPointF uv[4] = {part.topLeft(), part.bottomLeft(), part.topRight(),
                               part.bottomRight()};
        QSGGeometry::TexturedPoint2D *v = m_geometry.vertexDataAsTexturedPoint2D();
        for (int i = 0; i < 4; ++i)
            v[i].set(float(corners[i].x()), float(corners[i].y()), float(uv[i].x()),
                     float(uv[i].y()));
        markDirty(DirtyGeometry);
    }

    void show(QSGTexture *first, QSGTexture *second, float mix, float gain, float alpha)
    {
        m_material.first = first;
        // A missing second texture is replaced by the first, so both samplers have something to
        // read whenever the first exists.
        m_material.second = second ? second : first;
        m_material.uniforms = {mix, gain, alpha};
        markDirty(DirtyMaterial);
    }

private:
    QSGGeometry m_geometry;
    LayerMaterial m_material;
};

// The caller owns the result, which may be null. It has to be called while the scene graph is
// being synchronised, as both updatePaintNode methods do.
QSGTexture *upload(QQuickWindow *window, const QImage &image)
{
    QSGTexture *texture = window->createTextureFromImage(image);
    if (texture)
        texture->setFiltering(QSGTexture::Linear);
    return texture;
}

// The body's node on a hardware scene graph: the rest and lit pictures.
class BodyNode : public LayerNode
{
public:
    // The textures go with the node, so deleting the node when the drawing mode changes also frees
    // them.
    ~BodyNode() override
    {
        delete rest;
        delete lit;
    }
    QSGTexture *rest = nullptr;
    QSGTexture *lit = nullptr;
};

} // namespace

LedDialCanvas::LedDialCanvas(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick would not call updatePaintNode.
    setFlag(ItemHasContents);
}

void LedDialCanvas::setFrame(const dial::Frame &frame)
{
    // Both copies get a boost of zero, so a frame that differs only in its flash does not count as
    // a change of the body. A real change also sets the peak to -1, which makes the next positive
    // boost repaint the lit picture.
    dial::Frame calmBefore = m_frame;
    dial::Frame calmAfter = frame;
    calmBefore.boost = calmAfter.boost = 0.0;
    if (dial::redrawFor(calmBefore, calmAfter).body) {
        m_restStale = true;
        m_peak = -1.0;
    }
    // Has to be read before m_frame is overwritten. For boosts of 0.4, 1.0 and 0.6, each polished
    // in turn, the lit picture is painted at 0.4 and again at 1.0; 0.6 reuses it.
    const bool boostChanged = frame.boost != m_frame.boost;
    m_frame = frame;
    if (m_frame.boost > 0.0 && m_frame.boost > m_peak)
        m_peakStale = true;
    // Without blending the one picture contains the flash itself, so any change of boost repaints
    // it.
    if (boostChanged && !m_blend)
        m_restStale = true;
    // Polish runs before the scene graph synchronises, so the pictures are ready when
    // updatePaintNode asks for them.
    polish();
    update();
}

QImage LedDialCanvas::paintFrame(const dial::Frame &frame)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole device pixels: a width of 100.5 at a ratio of 1.5 gives 151. The minimum
    // of 1 keeps the image valid for an item without size.
    const QSize pixels(std::max(1, int(std::ceil(width() * dpr))),
                       std::max(1, int(std::ceil(height() * dpr))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The item extends past the dial by this margin, so the dial starts that far in and its glow
    // stays inside the image.
    const double m = dial::margin(frame.size);
    m_painter.paint(painter, frame, QPointF(m, m));
    ++m_paints;
    return image;
}

void LedDialCanvas::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // A hidden dial (the trainer's, while no run shows it) paints nothing until it is shown.
    if (change == ItemVisibleHasChanged && data.boolValue)
        polish();
}

void LedDialCanvas::updatePolish()
{
    // The stale flags survive this early return; itemChange requests another polish when the item
    // is shown.
    if (!isVisible())
        return;
    const bool blend = canRunGlowProgram(window()) && layerProgramAvailable();
    // The rest picture holds no flash in one mode and the whole frame in the other, so a change of
    // mode invalidates both pictures.
    if (blend != m_blend) {
        m_blend = blend;
        m_restStale = true;
        m_peak = -1.0;
        m_peakStale = m_frame.boost > 0.0;
    }
    const QSize pixels = m_rest.size();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Comparing device pixels catches a new item size as well as a move to a screen with another
    // pixel ratio. The size formula must stay the same as in paintFrame, or the picture would be
    // repainted on each polish.
    if (m_rest.isNull() || pixels != QSize(std::max(1, int(std::ceil(width() * dpr))),
                                           std::max(1, int(std::ceil(height() * dpr))))) {
        m_restStale = true;
        m_peak = -1.0;
        m_peakStale = m_frame.boost > 0.0;
    }
    if (!m_blend) {
        if (m_restStale) {
            m_rest = paintFrame(m_frame);
            m_restNew = true;
            m_restStale = false;
        }
        m_mix = 0.0;
        return;
    }
    if (m_restStale) {
        dial::Frame calm = m_frame;
        calm.boost = 0.0;
        m_rest = paintFrame(calm);
        m_restPart = dial::shownPart(m_rest, false);
        m_restNew = true;
        m_restStale = false;
    }
    // If the flash has ended before this polish, nothing is painted and the peak stays as it was,
    // so the next higher boost raises the flag again.
    if (m_peakStale && m_frame.boost > 0.0) {
        m_lit = paintFrame(m_frame);
        m_litPart = dial::shownPart(m_lit, false);
        m_litNew = true;
        m_peak = m_frame.boost;
    }
    m_peakStale = false;
    // A boost of 0.3 against a peak of 0.6 gives a mix of 0.5. A negative peak means no lit
    // picture and gives 0 without dividing.
    m_mix = m_peak > 0.0 ? std::clamp(m_frame.boost / m_peak, 0.0, 1.0) : 0.0;
}

QSGNode *LedDialCanvas::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_rest.isNull() || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // The old node's class cannot be told from its pointer, so m_nodeBlends remembers it; the
    // casts below depend on this check.
    if (oldNode && m_nodeBlends != m_blend) {
        delete oldNode;
        oldNode = nullptr;
    }
    const QRectF rect(0, 0, width(), height());
    if (!m_blend) {
        auto *node = static_cast<QSGImageNode *>(oldNode);
        if (!node) {
            node = window()->createImageNode();
            // The image node then deletes its previous texture whenever a new one is set.
            node->setOwnsTexture(true);
            m_restNew = true;
        }
        if (m_restNew) {
            node->setTexture(upload(window(), m_rest));
            m_restNew = false;
        }
        node->setRect(rect);
        node->setFiltering(QSGTexture::Linear);
        m_nodeBlends = false;
        return node;
    }
    auto *node = static_cast<BodyNode *>(oldNode);
    if (!node) {
        node = new BodyNode;
        m_restNew = true;
        // A fresh node has no textures, so existing pictures are uploaded again. The lit one
        // counts only while the peak is positive; otherwise it belongs to an earlier body.
        m_litNew = !m_lit.isNull() && m_peak > 0.0;
    }
    if (m_restNew) {
        delete node->rest;
        node->rest = upload(window(), m_rest);
        m_restNew = false;
    }
    if (m_litNew) {
        delete node->lit;
        node->lit = upload(window(), m_lit);
        m_litNew = false;
    }
    const bool lit = node->lit && m_peak > 0.0 && m_mix > 0.0;
    // Outside a flash both samplers read the rest picture with a mix of 0. This call also replaces
    // the material's pointers to textures deleted just above.
    node->show(node->rest, lit ? node->lit : node->rest, lit ? float(m_mix) : 0.0f, 1.0f, 1.0f);
    // During a flash the drawn part must hold both pictures, or the wider lit glow would be cut
    // off.
    node->setRect(rect, 0.0, lit ? m_restPart | m_litPart : m_restPart);
    m_nodeBlends = true;
    return node;
}

namespace {

// The flash levels each bloom's light is computed at; the frames between blend two of them.
constexpr std::array<double, 3> kFlashLevels{0.0, 0.6, 1.0};

// One bloom's light: its textures for each flash level, computed when first needed.
class GlowLayer : public LayerNode
{
public:
    ~GlowLayer() override { clear(); }

    void show(QQuickWindow *window, const dial::Bloom &bloom, double time)
    {
        const qreal dpr = window->effectiveDevicePixelRatio();
        const double h = bloom.halfSide();
        const int pixels = std::max(1, int(std::ceil(2.0 * h * dpr)));
        // Flash, start angle and centre are left out because blending, turning and placing the
        // square handle them; a change of those keeps the textures.
        const Key key{bloom.radius, bloom.sweep,    bloom.color.rgba(),
                      bloom.rest,   bloom.perFlash, pixels};
        if (!(key == m_key)) {
            clear();
            m_key = key;
        }
        const double flash = std::clamp(bloom.flash, 0.0, 1.0);
        // A flash of 0.3 uses levels 0 and 0.6 with a mix of 0.5; 0.8 uses 0.6 and 1.0, also with
        // 0.5. The loop bound keeps low at 1 or less, so high stays inside the table. At 0 both
        // indices are equal and only one texture is needed.
        std::size_t low = 0;
        while (low + 2 < kFlashLevels.size() && flash > kFlashLevels[low + 1])
            ++low;
        const std::size_t high = flash > 0.0 ? low + 1 : low;
        const double span = kFlashLevels[high] - kFlashLevels[low];
        const double mix = span > 0.0 ? (flash - kFlashLevels[low]) / span : 0.0;
        // The coverage of 0 makes premultiplied blending add the light instead of hiding what is
        // beneath. The breath changes only the gain and needs no new texture.
        LayerNode::show(texture(window, bloom, low), texture(window, bloom, high), float(mix),
                        float(dial::glowBreath(time) * dial::kGlowHeadroom), 0.0f);
        // Must follow the texture() calls, which fill in m_parts for the two levels.
        setRect(QRectF(bloom.centre - QPointF(h, h), QSizeF(2 * h, 2 * h)), bloom.start,
                m_parts[low] | m_parts[high]);
    }

private:
    struct Key
    {
        // A negative radius keeps the default key from matching an ordinary bloom, so the first
        // one stores its key.
        double radius = -1.0;
        double sweep = 0.0;
        QRgb colour = 0;
        double rest = 0.0;
        double perFlash = 0.0;
        int pixels = 0;
        bool operator==(const Key &) const = default;
    };

    QSGTexture *texture(QQuickWindow *window, const dial::Bloom &bloom, std::size_t level)
    {
        QSGTexture *&slot = m_textures[level];
        if (!slot) {
            // The light is computed with a start of zero and turned by the geometry, so a bloom
            // that moves to another angle reuses its texture.
            dial::Bloom unturned = bloom.atFlash(kFlashLevels[level]);
            unturned.start = 0.0;
            const QImage image = dial::glowImage(unturned, m_key.pixels);
            m_parts[level] = dial::shownPart(image, true);
            slot = upload(window, image);
        }
        return slot;
    }

    void clear()
    {
        // Null slots make texture() compute a level again, and its entry in m_parts is rewritten
        // at the same time.
        for (QSGTexture *&t : m_textures) {
            delete t;
            t = nullptr;
        }
    }

    Key m_key;
    std::array<QSGTexture *, kFlashLevels.size()> m_textures{};
    // Where each texture has any light: only that part is drawn (a beat's bloom lights one
    // arc of its square).
    std::array<QRectF, kFlashLevels.size()> m_parts{};
};

// The pointers name child nodes owned by the tree; deleting the root deletes them too.
class GlowRoot : public QSGNode
{
public:
    GlowLayer *knob = nullptr;
    GlowLayer *beat = nullptr;
};

// Creates, updates or removes one bloom's node; the knob's node stays first.
void sync(QQuickWindow *window, GlowRoot *root, GlowLayer *&slot,
          const std::optional<dial::Bloom> &bloom, double time, bool first)
{
    if (!bloom) {
        if (slot) {
            root->removeChildNode(slot);
            delete slot;
            slot = nullptr;
        }
        return;
    }
    // Prepending keeps the knob beneath the beat even when the beat's node was created first.
    if (!slot) {
        slot = new GlowLayer;
        if (first)
            root->prependChildNode(slot);
        else
            root->appendChildNode(slot);
    }
    slot->show(window, *bloom, time);
}

} // namespace

LedDialGlow::LedDialGlow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void LedDialGlow::setBlooms(const std::optional<dial::Bloom> &knob,
                            const std::optional<dial::Bloom> &beat, double time, double dialSide)
{
    // Only stores the values; textures and nodes are touched later, in updatePaintNode.
    m_knob = knob;
    m_beat = beat;
    m_time = time;
    m_side = dialSide;
    update();
}

QSGNode *LedDialGlow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *root = static_cast<GlowRoot *>(oldNode);
    if ((!m_knob && !m_beat) || !layerProgramAvailable()) {
        delete root;
        return nullptr;
    }
    if (!root)
        root = new GlowRoot;
    sync(window(), root, root->knob, m_knob, m_time, true);
    sync(window(), root, root->beat, m_beat, m_time, false);
    return root;
}

bool canRunGlowProgram(QQuickWindow *window)
{
    // An item that is not in a window yet counts as unable to blend.
    if (!window)
        return false;
    const QSGRendererInterface *renderer = window->rendererInterface();
    return renderer && QSGRendererInterface::isApiRhiBased(renderer->graphicsApi());
}

bool layerProgramAvailable()
{
    // Evaluated once per process and then fixed. Static initialisation runs once even if the GUI
    // and render threads arrive together. An empty shader file counts as absent.
    static const bool available = [] {
        const QFileInfo vertex(kLayerVertex);
        const QFileInfo fragment(kLayerFragment);
        return vertex.exists() && vertex.size() > 0 && fragment.exists() && fragment.size() > 0;
    }();
    return available;
}

} // namespace taktora
