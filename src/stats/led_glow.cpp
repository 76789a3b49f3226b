// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/led_glow.h"

#include <QPainter>
#include <algorithm>
#include <array>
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

    // Straight on the pixel bytes: going through QImage per pixel costs more than the blur.
    constexpr int kChannels = 4;
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    std::vector<std::array<float, kChannels>> line(
        static_cast<std::size_t>(std::max(image.width(), image.height())));
    const auto pass = [&](int count, int length, qsizetype lineStep, qsizetype pixelStep) {
        for (int c = 0; c < count; ++c) {
            uchar *const start = bits + c * lineStep;
            for (int i = 0; i < length; ++i) {
                std::array<float, kChannels> acc{};
                // Taps past either edge read nothing: the canvas is transparent there.
                const int first = std::max(0, i - radius);
                const int last = std::min(length - 1, i + radius);
                for (int j = first; j <= last; ++j) {
                    const uchar *pixel = start + j * pixelStep;
                    const float weight = centre[j - i];
                    for (int channel = 0; channel < kChannels; ++channel)
                        acc[std::size_t(channel)] += weight * float(pixel[channel]);
                }
                line[std::size_t(i)] = acc;
            }
            for (int i = 0; i < length; ++i) {
                uchar *pixel = start + i * pixelStep;
                for (int channel = 0; channel < kChannels; ++channel)
                    pixel[channel] = static_cast<uchar>(
                        std::lround(std::min(255.0f, line[std::size_t(i)][std::size_t(channel)])));
            }
        }
    };
    pass(image.height(), image.width(), stride, kChannels);
    pass(image.width(), image.height(), kChannels, stride);
}

} // namespace

QImage ledGlow(QSize size, qreal devicePixelRatio, double sigma,
               const std::function<void(QPainter &)> &draw)
{
    // A blur this wide hides detail finer than a few pixels: it is made at half resolution,
    // an eighth of the work, and scaled up smoothly.
    constexpr double kWorkScale = 0.5;
    const QSize full = (QSizeF(size) * devicePixelRatio).toSize();
    if (full.isEmpty())
        return {};
    const double scale = devicePixelRatio * kWorkScale;
    QImage glow((QSizeF(size) * scale).toSize().expandedTo(QSize(1, 1)),
                QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        draw(p);
    }
    blurInPlace(glow, sigma * scale);
    glow = glow.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    glow.setDevicePixelRatio(devicePixelRatio);
    return glow;
}

} // namespace taktora
