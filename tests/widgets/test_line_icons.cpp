// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/line_icons.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace taktora;

// Every icon the screens name must draw something; an unknown name draws nothing, so a typo
// in a view shows as a missing icon here rather than as an empty square on screen.
class TestLineIcons : public QObject
{
    Q_OBJECT

    static QImage draw(IconSet set, const QString &name, bool filled, bool *known)
    {
        // Starts fully transparent, so any alpha afterwards was put there by the icon.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        *known = drawLineIcon(painter, set, name, Qt::white, filled, 48);
        return image;
    }

    // Counts the faint pixels along smoothed edges as well, so it measures whether something was
    // drawn and not how strong it is.
    static int inkedPixels(const QImage &image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    }

private slots:
    // Each set is asked for its own names. "plus" and "minus" are in both lists and are tested
    // once per set.
    void drawsEveryName_data()
    {
        QTest::addColumn<IconSet>("set");
        QTest::addColumn<QString>("name");
        const char *main[] = {"play", "stop",   "plus", "minus",   "up",       "down",
                              "menu", "pip",    "pin",  "timer",   "speaker",  "speakerMuted",
                              "list", "expand", "lock", "radioOn", "radioOff", "mic"};
        for (const char *name : main)
            QTest::addRow("main %s", name) << IconSet::Main << QString::fromLatin1(name);
        const char *panel[] = {"save",    "saveFilled", "delete", "sliders", "equalizer",
                               "restart", "minus",      "plus",   "globe",   "barChart"};
        for (const char *name : panel)
            QTest::addRow("panel %s", name) << IconSet::Panel << QString::fromLatin1(name);
    }

    void drawsEveryName()
    {
        QFETCH(IconSet, set);
        QFETCH(QString, name);
        // Starts as the opposite of what is expected, here and in the next test, so the check
        // depends on the drawing call's answer.
        bool known = false;
        const QImage image = draw(set, name, false, &known);
        QVERIFY(known);
        // More than 20 of the 2304 pixels, which a stray dot would not reach.
        QVERIFY(inkedPixels(image) > 20);
    }

    // "lock" belongs to the main set. Asking the panel set for it shows that a name from one set
    // is not looked up in the other.
    void unknownNameDrawsNothing()
    {
        bool known = true;
        const QImage image = draw(IconSet::Panel, QStringLiteral("lock"), false, &known);
        QVERIFY(!known);
        QCOMPARE(inkedPixels(image), 0);
    }

    // The same pixel is empty in the outline and fully opaque in the filled pin, so the flag must
    // change the shape itself.
    void filledPinIsSolid()
    {
        // The middle of the pin's head, on the 48 px drawing.
        const QPoint inside(24, 16);
        bool known = false;
        QCOMPARE(qAlpha(draw(IconSet::Main, QStringLiteral("pin"), false, &known).pixel(inside)),
                 0);
        QCOMPARE(qAlpha(draw(IconSet::Main, QStringLiteral("pin"), true, &known).pixel(inside)),
                 255);
    }
};

// Painting into a QImage needs no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLineIcons)
#include "test_line_icons.moc"
