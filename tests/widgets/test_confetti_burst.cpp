// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_test_util.h"
#include "widgets/confetti_burst.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace taktora;

namespace {

// A button under a full-window confetti layer that starts with trigger 3.
const QByteArray kScene = R"(
import QtQuick
import Taktora
Rectangle {
    id: root
    color: "black"
    property int clicks: 0
    MouseArea { x: 400; y: 600; width: 100; height: 60; onClicked: root.clicks++ }
    ConfettiBurst { objectName: "confetti"; anchors.fill: parent; trigger: 3 }
}
)";

constexpr double kAimUp = 0.5 - 0.38 / 1.1; // the left launcher's strips fly straight up
constexpr double kSpeed1000 = 580.0 / 620.0;

// Every burst gets the same draws: left strips rise straight up at 1000 px/s, upright, yellow.
class FixedSource : public confetti::UniformSource
{
public:
    double nextReal() override
    {
        static const double draws[] = {kAimUp, kSpeed1000, 0.5, 0.5, 0.5, 0.0};
        return draws[m_next++ % 6];
    }
    int nextInt(int) override { return 2; }

private:
    int m_next = 0;
};

struct Fixture
{
    std::unique_ptr<QQuickView> view;
    ConfettiBurst *confetti = nullptr;
    qint64 nowMs = 10000;
    int bursts = 0;

    Fixture()
    {
        view = test::loadView(kScene);
        if (!view)
            return;
        confetti = view->rootObject()->findChild<ConfettiBurst *>(QStringLiteral("confetti"));
        confetti->setClock([this] { return nowMs; });
        confetti->setRandomFactory([this] {
            ++bursts;
            return std::make_unique<FixedSource>();
        });
    }

    QImage frameAt(double seconds, qint64 startMs)
    {
        nowMs = startMs + qint64(seconds * 1000);
        confetti->update();
        return view->grabWindow();
    }
};

bool allBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    return true;
}

} // namespace

class TestConfettiBurst : public QObject
{
    Q_OBJECT

private slots:
    void startingValueFiresNothing()
    {
        Fixture f;
        QVERIFY(f.confetti);
        QCOMPARE(f.bursts, 0);
        QVERIFY(!f.confetti->running());
        QVERIFY(f.confetti->strips().empty());
        QVERIFY(allBlack(f.view->grabWindow()));
        f.confetti->setTrigger(3);
        QCOMPARE(f.bursts, 0);
    }

    void burstFliesAndFades()
    {
        Fixture f;
        QVERIFY(f.confetti);
        f.confetti->setTrigger(4);
        QCOMPARE(f.bursts, 1);
        QVERIFY(f.confetti->running());
        QCOMPARE(int(f.confetti->strips().size()), 190);
        const qint64 start = f.nowMs;
        const int h = f.view->height();

        // Half a second in, the upright yellow strips of the left launcher stand 337 px up.
        const QImage half = f.frameAt(0.5, start);
        const QPoint strip(36, h - 337);
        QCOMPARE(half.pixelColor(strip), QColor(0xFFFFD166u));
        QCOMPARE(half.pixelColor(strip + QPoint(0, 12)), QColor(Qt::black));

        // Any moment can be drawn directly: at 1 s the same strips stand at y = H − 20 − 593.4 +
        // 253.
        const QImage later = f.frameAt(1.0, start);
        QCOMPARE(later.pixelColor(QPoint(36, h - 361)), QColor(0xFFFFD166u));
        QCOMPARE(later.pixelColor(strip), QColor(Qt::black));

        // After 3.2 s the burst ends and nothing is left on screen.
        f.nowMs = start + 3300;
        f.confetti->update();
        QTRY_VERIFY(!f.confetti->running());
        QTRY_VERIFY(allBlack(f.view->grabWindow()));
    }

    void newTriggerReplacesTheRunningBurst()
    {
        Fixture f;
        QVERIFY(f.confetti);
        f.confetti->setTrigger(1);
        f.nowMs += 1000;
        QCOMPARE(f.confetti->elapsedSeconds(), 1.0);
        f.confetti->setTrigger(2);
        QCOMPARE(f.bursts, 2);
        QCOMPARE(f.confetti->elapsedSeconds(), 0.0);
        f.confetti->setTrigger(2); // a rebuild with the same value
        QCOMPARE(f.bursts, 2);
        f.confetti->setTrigger(0); // back to the start value: no celebration
        QCOMPARE(f.bursts, 2);
    }

    void clicksPassThroughDuringABurst()
    {
        Fixture f;
        QVERIFY(f.confetti);
        f.confetti->setTrigger(1);
        f.frameAt(0.5, f.nowMs);
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(450, 630));
        QCOMPARE(f.view->rootObject()->property("clicks").toInt(), 1);
    }
};

QTEST_MAIN(TestConfettiBurst)
#include "test_confetti_burst.moc"
