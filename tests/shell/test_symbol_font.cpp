// SPDX-License-Identifier: GPL-3.0-or-later
// The symbols of the first screen and its menus are drawn by the interface font or the small
// symbol font shipped with the program, never by a system fallback face: in English no whole
// CJK face is loaded for one ideographic space or one note.
#include "audio/click_synth.h"
#include "shell/app_main.h"
#include "shell/l10n/app_localizations.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

using namespace taktora;

class TestSymbolFont : public QObject
{
    Q_OBJECT

    QString m_interface;

private slots:
    void initTestCase()
    {
        useSymbolFont();
        m_interface = QFontInfo(QGuiApplication::font()).family();
    }

    void drawnWithoutSystemFallback_data()
    {
        QTest::addColumn<QString>("text");
        for (Subdivision sub : allSubdivisions) {
            const std::string_view symbol = label(sub);
            QTest::newRow(name(sub).data())
                << QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size()));
        }
        const AppLocalizationsEn en;
        QTest::newRow("keyboard hint") << en.keyboardHint();
        QTest::newRow("menu detail") << en.menuDetailOpen() + QStringLiteral("4 beats)");
        QTest::newRow("preset range") << QStringLiteral("60 → 120 BPM");
        QTest::newRow("wheel keys") << QStringLiteral("← / → = BPM −1 / +1");
    }
    void drawnWithoutSystemFallback()
    {
        QFETCH(QString, text);
        for (int pixels : {12, 14, 24}) {
            QFont font = QGuiApplication::font();
            font.setPixelSize(pixels);
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            QVERIFY(!runs.isEmpty());
            for (const QGlyphRun &run : runs) {
                const QString family = run.rawFont().familyName();
                QVERIFY2(family == m_interface || family == QLatin1String("Taktora Symbols"),
                         qPrintable(family));
            }
        }
    }
};

QTEST_MAIN(TestSymbolFont)
#include "test_symbol_font.moc"
