// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/confetti_model.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace taktora::confetti;

namespace {

// Hands out a fixed list of reals (cycling) and colour indexes, recording how often each is asked.
class ScriptedSource : public UniformSource
{
public:
    explicit ScriptedSource(QList<double> reals, int colour = 0)
        : m_reals(std::move(reals)), m_colour(colour)
    {
    }
    // m_next keeps counting and only the index wraps, so reals() gives the total number of draws.
    // The list must not be empty, or the modulo divides by zero.
    double nextReal() override { return m_reals[m_next++ % m_reals.size()]; }
    int nextInt(int bound) override
    {
        lastBound = bound;
        ++ints;
        return m_colour;
    }
    int reals() const { return m_next; }
    int lastBound = 0;
    int ints = 0;

private:
    QList<double> m_reals;
    int m_colour;
    int m_next = 0;
};

} // namespace

class TestConfettiModel : public QObject
{
    Q_OBJECT

private slots:
    // Each property is a straight line in its draw u: speed 420 + 620u, width 3.2 + 3.4u, length 9
    // + 9u, spin -11 + 22u, rotation 2 pi u and spread 1.1(u - 0.5). At u = 1/2 the speed is 420 +
    // 310 = 730.
    void launchParameters_data()
    {
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("spin");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("spread"); // radians off each launcher's aim
        QTest::newRow("all draws 0") << 0.0 << 420.0 << 3.2 << 9.0 << -11.0 << 0.0 << -0.55;
        QTest::newRow("all draws 1/2")
            << 0.5 << 730.0 << 4.9 << 13.5 << 0.0 << std::numbers::pi << 0.0;
        QTest::newRow("all draws near 1")
            << 0.999999 << 1039.99938 << 6.5999966 << 17.999991 << 10.999978
            << 2 * std::numbers::pi * 0.999999 << 0.5499989;
    }
    void launchParameters()
    {
        QFETCH(double, u);
        QFETCH(double, speed);
        QFETCH(double, width);
        QFETCH(double, length);
        QFETCH(double, spin);
        QFETCH(double, rotation);
        QFETCH(double, spread);
        ScriptedSource random({u}, 5);
        const auto strips = launch(random);
        QCOMPARE(int(strips.size()), 190);
        // Six draws per strip. They all return the same u here, so a swapped order would go
        // unseen; drawsInOrderPerStrip covers the first two.
        QCOMPARE(random.reals(), 190 * 6);
        QCOMPARE(random.ints, 190);
        QCOMPARE(random.lastBound, 7);
        // y grows downward, so up is -pi/2. The two aims lean 0.38 toward the middle from either
        // side, while the spread has the same sign for both. The angles stay between about -2.5
        // and -0.64, clear of the jump in atan2 at pi.
        const double up = -std::numbers::pi / 2.0;
        for (size_t i = 0; i < strips.size(); i += 95) { // one even, one odd strip
            const Strip &s = strips[i];
            QCOMPARE(s.fromLeft, i % 2 == 0);
            const double aim = (s.fromLeft ? 0.38 : -0.38) + up + spread;
            QVERIFY(std::abs(std::atan2(s.velocity.y(), s.velocity.x()) - aim) < 1e-6);
            QVERIFY(std::abs(std::hypot(s.velocity.x(), s.velocity.y()) - speed) < 1e-3);
            QVERIFY(std::abs(s.width - width) < 1e-5);
            QVERIFY(std::abs(s.length - length) < 1e-5);
            QVERIFY(std::abs(s.spin - spin) < 1e-4);
            QVERIFY(std::abs(s.rotation - rotation) < 1e-5);
            QCOMPARE(s.color, QColor(0xFF7A6CF2u)); // palette entry 5, violet
        }
    }

    void drawsInOrderPerStrip()
    {
        // u1 steers, u2 sets the speed: the order matters for a reproducible burst.
        ScriptedSource random({0.5 - 0.38 / 1.1, 580.0 / 620.0, 0.0, 0.0, 0.5, 0.0});
        // The first draw gives 1.1 * (0.1545 - 0.5) = -0.38, which cancels the left launcher's
        // lean, and the second gives 420 + 580 = 1000.
        const Strip s = launch(random).front();
        QVERIFY(std::abs(s.velocity.x()) < 1e-9);
        QVERIFY(std::abs(s.velocity.y() + 1000.0) < 1e-9);
    }

    // The strip starts at (36, 780 - 20). Drag shortens the climb to 1000 * (1 - exp(-0.575)) /
    // 1.15 = 380.3 and the fall takes back 253 * 0.25 = 63.3, leaving 20 + 380.3 - 63.3 = 337
    // above the bottom.
    void straightUpStripAtHalfASecond()
    {
        Strip s;
        s.fromLeft = true;
        s.velocity = QPointF(0.0, -1000.0);
        const std::vector<Strip> strips{s};
        const auto placed = place(strips, 0.5, 640, 780);
        QCOMPARE(int(placed.size()), 1);
        QVERIFY(std::abs(placed[0].centre.x() - 36.0) < 1e-9);
        const double aboveBottom = 780.0 - placed[0].centre.y();
        QVERIFY2(std::abs(aboveBottom - 337.0) < 0.1, qPrintable(QString::number(aboveBottom)));
    }

    void positionsAndTurns_data()
    {
        QTest::addColumn<bool>("fromLeft");
        QTest::addColumn<QPointF>("velocity");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QPointF>("centre");
        // Distance covered after 1 s per unit of launch speed under drag, about 0.594.
        const double e1 = (1.0 - std::exp(-1.15)) / 1.15;
        QTest::newRow("right launcher, 1 s") << false << QPointF(-300, -800) << 1.0 << true
                                             << QPointF(640 - 36 - 300 * e1, 760 - 800 * e1 + 253);
        // Rises about 354 but falls 253 * 9 = 2277, far below the window, so place leaves it out.
        QTest::newRow("fallen below the window is skipped")
            << true << QPointF(100, -420) << 3.0 << false << QPointF();
        // At this t the fall is 40, so y = 760 + 40 = 800, 20 past the window's 780, and the strip
        // must still be placed.
        QTest::newRow("just inside the bottom margin")
            << true << QPointF(0, 0) << std::sqrt(40.0 / 253.0) << true << QPointF(36, 800);
    }
    void positionsAndTurns()
    {
        QFETCH(bool, fromLeft);
        QFETCH(QPointF, velocity);
        QFETCH(double, t);
        QFETCH(bool, shown);
        QFETCH(QPointF, centre);
        Strip s;
        s.fromLeft = fromLeft;
        s.velocity = velocity;
        s.rotation = 0.5;
        s.spin = -2.0;
        const std::vector<Strip> strips{s};
        const auto placed = place(strips, t, 640, 780);
        QCOMPARE(placed.size() == 1, shown);
        if (!shown)
            return;
        QVERIFY(std::abs(placed[0].centre.x() - centre.x()) < 1e-6);
        QVERIFY(std::abs(placed[0].centre.y() - centre.y()) < 1e-6);
        // Turning is linear in time, without the drag that slows the flight.
        QVERIFY(std::abs(placed[0].rotation - (0.5 - 2.0 * t)) < 1e-12);
    }

    void nothingAtOrBeforeTheStart()
    {
        const std::vector<Strip> strips(3);
        QVERIFY(place(strips, 0.0, 640, 780).empty());
        QVERIFY(place(strips, -1.0, 640, 780).empty());
        QVERIFY(place({}, 1.0, 640, 780).empty());
    }

    // Full opacity lasts until 2.3 s and then falls in a line over 0.9 s: at 3 s it is 1 - 0.7 /
    // 0.9 = 0.22. Past 3.2 s it stays at 0 instead of going negative.
    void fade_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("opacity");
        QTest::newRow("launch") << 0.0 << 1.0;
        QTest::newRow("just before the fade") << 2.299 << 1.0;
        QTest::newRow("3 s") << 3.0 << 1.0 - 0.7 / 0.9;
        QTest::newRow("end") << 3.2 << 0.0;
        QTest::newRow("after the end") << 5.0 << 0.0;
    }
    void fade()
    {
        QFETCH(double, t);
        QFETCH(double, opacity);
        QVERIFY(std::abs(opacityAt(t) - opacity) < 1e-9);
    }

    // The upper ends are excluded: with the bound of 7 that launch passes, the largest colour
    // index is 6.
    void systemSourceStaysInRange()
    {
        SystemUniformSource random;
        for (int i = 0; i < 2000; ++i) {
            const double u = random.nextReal();
            QVERIFY(u >= 0.0 && u < 1.0);
            const int c = random.nextInt(7);
            QVERIFY(c >= 0 && c < 7);
        }
    }
};

QTEST_APPLESS_MAIN(TestConfettiModel)
#include "test_confetti_model.moc"
