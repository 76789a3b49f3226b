#include "stats/led_glow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace taktora {

namespace {

// Separable Gaussian blur in place, every byte channel of a 32-bit image on its own (premultiplied
// colour blurs like coverage).
void blurInPlace(QImage &image, double sigma)
{
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (std::size_t tap = 0; tap < kernel.size(); ++tap) {
        const double i = double(tap) - radius;
        const auto weight = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[tap] = weight;
        sum += weight;
    }
    for (float &weight : kernel)
        weight /= sum;
    const float *centre = kernel.data() + radius; // centre[k] weighs the tap k pixels away

    constexpr int kChannels = 4;
    const int w = image.width();
    const int h = image.height();
    std::vector<float> line(static_cast<std::size_t>(std::max(w, h)));
    const auto pass = [&](int count, int length, auto at) {
        for (int c = 0; c < count; ++c) {
            for (int channel = 0; channel < kChannels; ++channel) {
                for (int i = 0; i < length; ++i) {
                    float acc = 0;
                    // Taps past either edge read nothing: the canvas is transparent there.
                    const int first = std::max(0, i - radius);
                    const int last = std::min(length - 1, i + radius);
                    for (int j = first; j <= last; ++j)
                        acc += centre[j - i] * at(c, j, channel);
                    line[static_cast<std::size_t>(i)] = acc;
                }
                for (int i = 0; i < length; ++i)
                    at(c, i, channel) = static_cast<uchar>(
                        std::lround(std::min(255.0f, line[static_cast<std::size_t>(i)])));
            }
        }
    };
    pass(h, w, [&](int row, int x, int channel) -> uchar & {
        return image.scanLine(row)[x * kChannels + channel];
    });
    pass(w, h, [&](int column, int y, int channel) -> uchar & {
        return image.scanLine(y)[column * kChannels + channel];
    });
}

} // namespace

QImage ledGlow(QSize size, qreal devicePixelRatio, double sigma,
               const std::function<void(QPainter &)> &draw)
{
    QImage glow((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(devicePixelRatio, devicePixelRatio);
        draw(p);
    }
    blurInPlace(glow, sigma * devicePixelRatio);
    glow.setDevicePixelRatio(devicePixelRatio);
    return glow;
}

} // namespace taktora
