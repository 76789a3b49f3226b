// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_services.h"
#include "quick_test_util.h"
#include "shell/localizer.h"
#include "tuner/headstock_icon_painter.h"
#include "tuner/tuner_page_state.h"

#include <QPainter>
#include <QQuickItem>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;
using taktora::test::findItem;

namespace {

// The steady colour of the active string's bar, the same value that the page state test expects
// from activeBarColor().
constexpr QRgb kAccent = 0xFF3EE7F2;

// True when the colours differ by at most `tolerance` in every channel.
bool near(QRgb a, QRgb b, int tolerance = 24)
{
    // Alpha is left out of the comparison, so places that must stay empty are checked with
    // qAlpha() instead.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// The tuner page as the main screen shows it: rows, highlight, pickers and the quick-bar icon.
class TestTunerPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Picker texts such as "Drop D" and "5 strings" are compared in English below.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{u"en"_s}; });
    }

    // Qt Test calls this before each test function and each data row, so a selection saved by one
    // of them does not carry over into the next.
    void init()
    {
        auto store = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move: PlatformServices owns the store from then on, and m_store merely
        // borrows it until the next init().
        m_store = store.get();
        PlatformServices::instance().setPreferences(std::move(store));
    }

    void pages_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<int>("count");
        // Index of the row to click, with string 6 at index 5; −1 leaves the page untouched and
        // just takes its picture.
        QTest::addColumn<int>("tapString");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("guitar6_string6_active")
            << u"guitar"_s << 6 << 5 << QStringList{"E4", "B3", "G3", "D3", "A2", "E2"};
        QTest::newRow("guitar8") << u"guitar"_s << 8 << -1
                                 << QStringList{"E4", "B3", "G3", "D3", "A2", "E2", "B1", "F#1"};
        // Rows follow the string order, not the pitch: G4 comes last although it is higher than C4
        // and E4.
        QTest::newRow("ukulele") << u"ukulele"_s << 4 << -1 << QStringList{"A4", "E4", "C4", "G4"};
    }

    void pages()
    {
        QFETCH(QString, instrument);
        QFETCH(int, count);
        QFETCH(int, tapString);
        QFETCH(QStringList, notes);
        // Has to be stored before loadView(), because the page takes up the saved selection while
        // it loads.
        m_store->setString(u"tunerInstrument"_s, instrument);
        m_store->setInt(u"tunerCount"_s, count);

        auto view = test::loadView("import Taktora\nTunerPage {}");
        QVERIFY(view);
        auto *state = view->rootObject()->property("state").value<TunerPageState *>();
        QVERIFY(state);
        QCOMPARE(state->stringCount(), count);

        QStringList shown;
        for (int i = 0; i < count; ++i) {
            auto *row = findItem(view->rootObject(), u"stringRow%1"_s.arg(i));
            QVERIFY(row);
            shown << row->property("modelData").toMap().value(u"note"_s).toString();
            // The row height is clamped to 40 to 66; between these limits it follows the window,
            // so no exact value is expected here.
            QVERIFY(row->height() >= 40 && row->height() <= 66);
        }
        QCOMPARE(shown, notes);

        if (tapString >= 0) {
            auto *row = findItem(view->rootObject(), u"stringRow%1"_s.arg(tapString));
            const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
            QCOMPARE(state->activeString(), tapString);
            // Let the pluck flash end so the picture shows the steady highlight.
            QTRY_VERIFY(!state->pluckFlash());
            const QImage shot =
                test::grabAndMaybeSave(*view, u"tuner_"_s + QTest::currentDataTag());
            auto *bar = findItem(row, u"bar"_s);
            QVERIFY(bar);
            const QPoint barMid =
                bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
            // Item positions are logical, the grabbed image is in device pixels: at a ratio of 2
            // the point (100, 50) is pixel (200, 100).
            const qreal dpr = shot.devicePixelRatio();
            QVERIFY(near(shot.pixel(barMid * dpr), kAccent));
            // The same row again stops the repetition.
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
            QCOMPARE(state->activeString(), -1);
        } else {
            test::grabAndMaybeSave(*view, u"tuner_"_s + QTest::currentDataTag());
        }
    }

    void shortWindowKeepsMinimumRows()
    {
        // No instrument is stored, so the page opens with the guitar, which offers eight strings.
        // Eight rows of 40 need 320, more than the window's height of 300, and still must not get
        // lower than that.
        m_store->setInt(u"tunerCount"_s, 8);
        auto view = test::loadView("import Taktora\nTunerPage {}", QSize(640, 300));
        QVERIFY(view);
        for (int i = 0; i < 8; ++i) {
            auto *row = findItem(view->rootObject(), u"stringRow%1"_s.arg(i));
            QVERIFY(row);
            QCOMPARE(row->height(), 40.0);
        }
        test::grabAndMaybeSave(*view, u"tuner_short_window"_s);
    }

    void pickersDriveTheState()
    {
        auto view = test::loadView("import Taktora\nTunerPage {}");
        QVERIFY(view);
        auto *root = view->rootObject();
        auto *state = root->property("state").value<TunerPageState *>();
        auto *bass = findItem(root, u"instrument1"_s);
        QVERIFY(bass);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            bass->mapToScene(QPointF(bass->width() / 2, bass->height() / 2)).toPoint());
        QCOMPARE(state->instrument(), 1);
        QCOMPARE(m_store->getString(u"tunerInstrument"_s), u"bass"_s);

        auto *tuning = findItem(root, u"tuningPicker"_s);
        QVERIFY(tuning);
        // The list belongs to the four-string bass now; the six-string guitar has eight tunings.
        QCOMPARE(tuning->property("count").toInt(), 3);
        // Emits the picker's signal, as a choice in its list would, without opening the list. The
        // text checked afterwards shows that the picker follows the state.
        QVERIFY(QMetaObject::invokeMethod(tuning, "activated", Q_ARG(int, 1)));
        QCOMPARE(state->tuningIndex(), 1);
        QCOMPARE(tuning->property("currentText").toString(), u"Drop D"_s);

        auto *count = findItem(root, u"stringCountPicker"_s);
        // The argument is a position in the list, not a number of strings: the bass begins at 4,
        // so index 1 is 5.
        QVERIFY(QMetaObject::invokeMethod(count, "activated", Q_ARG(int, 1)));
        QCOMPARE(state->stringCount(), 5);
        QCOMPARE(count->property("currentText").toString(), u"5 strings"_s);
        // A new string count puts the tuning back to the first one; Drop D is not kept.
        QCOMPARE(tuning->property("currentText").toString(), u"Standard"_s);
    }

    void closeButtonPopsThePage()
    {
        // The empty Item is the page underneath, so the tuner sits at depth 2 and closing it
        // leaves 1. Immediate skips the transition, which makes the page's items usable right
        // after loading.
        auto view = test::loadView(R"(
            import QtQuick
            import QtQuick.Controls
            import Taktora
            StackView {
                initialItem: Item {}
                Component { id: tuner; TunerPage {} }
                Component.onCompleted: push(tuner, { engine: null }, StackView.Immediate)
            })");
        QVERIFY(view);
        auto *stack = view->rootObject();
        QCOMPARE(stack->property("depth").toInt(), 2);
        auto *row = findItem(stack, u"stringRow0"_s);
        QVERIFY(row);
        // Starts a repeating tone first, so the page is closed while its timers are running.
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        auto *close = findItem(stack, u"tunerClose"_s);
        QVERIFY(close);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
    }

    void headstockIcon()
    {
        // Drawn at twice the grid: one grid unit is two pixels.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the alpha checks below need a clear background.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            HeadstockIconPainter::drawIcon(painter, 2.0);
        }
        const QRgb grey = HeadstockIconPainter::kColor;
        // Takes grid units and cuts off to whole pixels: (4.6, 7.0) reads pixel (9, 14). The grid
        // is 24 units wide, so 4.6 and 19.4 mirror each other about the centre at 12.
        const auto at = [&](double x, double y) {
            return image.pixel(int(x * 2), int(y * 2));
        };
        for (double y : {7.0, 12.0, 17.0}) {
            QVERIFY(near(at(4.6, y), grey, 2));  // left peg
            QVERIFY(near(at(19.4, y), grey, 2)); // right peg
            QVERIFY(near(at(7.0, y), grey, 40)); // left link
            QCOMPARE(qAlpha(at(2.0, y)), 0);     // nothing beyond the pegs
        }
        QVERIFY(near(at(12, 3), grey, 2));  // top edge
        QVERIFY(near(at(12, 21), grey, 2)); // bottom edge
        QCOMPARE(qAlpha(at(12, 12)), 0);    // the outline is not filled
        QCOMPARE(qAlpha(at(12, 23.5)), 0);
        // The picture is written just when the variable names a folder, enlarged four times.
        if (!qEnvironmentVariableIsEmpty("TAKTORA_SHOTS"))
            image.scaled(192, 192).save(qEnvironmentVariable("TAKTORA_SHOTS") +
                                        u"/headstock_icon.png"_s);
    }

private:
    MemoryPreferenceStore *m_store = nullptr;
};

// Needs a full GUI application, since the tests open windows, send clicks and grab pictures.
QTEST_MAIN(TestTunerPage)
#include "test_tuner_page.moc"
