// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/range_picker.h"
#include "home/trainer/trainer_view.h"
#include "shell/localizer.h"

#include <QtTest>

using namespace taktora;

namespace {

// A trainer view over plain settings, with the main screen's range setters.
struct ViewFixture
{
    // Declared before run and view because lambdas in both read or write it through this. Members
    // are destroyed in reverse order, so it outlives both.
    TrainerSettings settings;
    // Counts calls of the two range setters, even those that store the same range again, so a test
    // can tell "not written" from "written with no change".
    int rangeWrites = 0;
    // The timer factory yields null, and audio, renderer and coach are empty, so only the settings
    // getter gives the run anything. It returns the current settings on each call, so a change
    // made through the view is seen at the next read.
    TrainerRun run{
        TrainerServices{[](std::function<void()>) -> std::unique_ptr<Timer> { return nullptr; },
                        nullptr,
                        nullptr,
                        [this] { return settings; },
                        {}}};
    TrainerView view{&run, TrainerSettingsAccess{[this] { return settings; },
                                                 [this](int m) { settings.practiceMinutes = m; },
                                                 [this](double s) { settings.smoothness = s; },
                                                 [this](int v) {
                                                     // The callback receives one tempo and rangeWithStart
                                                     // works out the whole pair from it and the stored
                                                     // range, so moving one end can move the other as
                                                     // well.
                                                     ++rangeWrites;
                                                     settings.practiceRange =
                                                         rangeWithStart(settings.practiceRange, v);
                                                 },
                                                 [this](int v) {
                                                     ++rangeWrites;
                                                     settings.practiceRange =
                                                         rangeWithEnd(settings.practiceRange, v);
                                                 },
                                                 [this] { run.start(); },
                                                 [] {},
                                                 {},
                                                 {},
                                                 {}}};
};

} // namespace

// Slots that need stored settings build their own ViewFixture, so no range or write count carries
// over from one data row to the next.
class TestTrainerSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the language before any slot runs. Labels such as "Stepped" are compared as
        // English literals and would otherwise depend on the machine's locale.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en-US"}; });
    }

    void formatSeconds_data()
    {
        // The column type must match both the LL literals in the rows and the type in QFETCH,
        // since Qt Test checks them by exact type.
        QTest::addColumn<long long>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("five minutes four") << 304LL << "5:04";
        QTest::newRow("under a minute") << 59LL << "0:59";
        // Minutes run past 59 with no hours field: 3600 / 60 gives 60:00. Only the seconds are
        // padded to two digits, as 304 = 5 * 60 + 4 gives 5:04.
        QTest::newRow("an hour") << 3600LL << "60:00";
        QTest::newRow("zero") << 0LL << "0:00";
    }

    void formatSeconds()
    {
        QFETCH(long long, seconds);
        QFETCH(QString, text);
        QCOMPARE(taktora::formatSeconds(seconds), text);
    }

    void settingsTexts_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("smoothness");
        QTest::addColumn<int>("storedMinutes");
        QTest::addColumn<QString>("label");
        // Minutes are rounded to a whole number before they are stored: 0.6 gives 1, 5.5 gives 6
        // and 29.49 gives 29, while 45 stops at 30. The smoothness values sit on both sides of the
        // label limits, 0.33 against 0.34 and 0.66 against 0.67.
        QTest::newRow("lowest") << 0.6 << 0.0 << 1 << "Stepped";
        QTest::newRow("below medium") << 1.4 << 0.33 << 1 << "Stepped";
        QTest::newRow("medium from 0.34") << 5.5 << 0.34 << 6 << "Medium";
        QTest::newRow("still medium") << 29.49 << 0.66 << 29 << "Medium";
        QTest::newRow("smooth from 0.67") << 30.0 << 0.67 << 30 << "Smooth";
        QTest::newRow("beyond the ends") << 45.0 << 1.5 << 30 << "Smooth";
    }

    void settingsTexts()
    {
        QFETCH(double, minutes);
        QFETCH(double, smoothness);
        QFETCH(int, storedMinutes);
        QFETCH(QString, label);
        ViewFixture f;
        f.view.setPracticeMinutes(minutes);
        f.view.setSmoothness(smoothness);
        // Read from the settings and not from the view, which shows that the setter's callback
        // received the rounded and limited value.
        QCOMPARE(f.settings.practiceMinutes, storedMinutes);
        QCOMPARE(f.view.smoothnessText(), label);
        // Matters for the row with 1.5, where the label alone would not show whether the stored
        // value had been limited to 1.
        QVERIFY(f.settings.smoothness >= 0.0 && f.settings.smoothness <= 1.0);
    }

    void planSummaryOfTheDefaults()
    {
        ViewFixture f;
        // The expected text comes from the same catalog, so the test fixes the numbers and not the
        // wording. The second argument is the number of stages, 11 for the default 60 to 120 BPM.
        QCOMPARE(f.view.planSummary(),
                 Localizer::instance()->catalog().planSummary(6, 11, QStringLiteral("5:04")));
        QCOMPARE(f.view.minutesText(), Localizer::instance()->catalog().minutesValue(5));
    }

    void typedNumbersAreClamped_data()
    {
        QTest::addColumn<bool>("startField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Every row starts from the default range of 60 to 120. A typed 5 rises to the lowest
        // tempo, 20, and 999 falls to the highest, 400; the field that was not typed in keeps its
        // value.
        QTest::newRow("5 in the start field") << true << "5" << 20 << 120;
        QTest::newRow("999 in the target field") << false << "999" << 60 << 400;
        // A typed end stops at the other one and never moves it.
        QTest::newRow("50 in the target field stops at the start") << false << "50" << 60 << 60;
        QTest::newRow("5 in the target field stops at the start") << false << "5" << 60 << 60;
        QTest::newRow("150 in the start field stops at the target") << true << "150" << 120 << 120;
        // Empty text is no number, so committing it leaves the range alone and the field shows the
        // stored tempo again.
        QTest::newRow("empty start field") << true << "" << 60 << 120;
        QTest::newRow("empty target field") << false << "" << 60 << 120;
    }

    void typedNumbersAreClamped()
    {
        QFETCH(bool, startField);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        ViewFixture f;
        RangePicker picker;
        picker.setTrainer(&f.view);
        // Typed, then committed by a tap outside the field (it loses the focus).
        if (startField) {
            // The order matters: the field takes the focus, receives the text, and commits it when
            // the focus goes.
            picker.setStartFocused(true);
            picker.setStartText(text);
            picker.setStartFocused(false);
        } else {
            picker.setEndFocused(true);
            picker.setEndText(text);
            picker.setEndFocused(false);
        }
        QCOMPARE(f.view.rangeStart(), start);
        QCOMPARE(f.view.rangeEnd(), end);
        // Wheel items count from the lowest tempo, so item 0 is 20 BPM and 60 BPM is item 40.
        QCOMPARE(picker.startIndex(), start - 20);
        QCOMPARE(picker.endIndex(), end - 20);
        // The fields show what was stored, not what was typed: after "999" the target field reads
        // "400".
        QCOMPARE(picker.startText(), QString::number(start));
        QCOMPARE(picker.endText(), QString::number(end));
    }

    void enterCommitsAndOkCommitsWhatIsTyped()
    {
        ViewFixture f;
        RangePicker picker;
        picker.setTrainer(&f.view);
        picker.setEndFocused(true);
        picker.setEndText("130");
        picker.commitText(false); // Enter: the field keeps its focus
        QCOMPARE(f.view.rangeEnd(), 130);
        QVERIFY(picker.endFocused());
        // What was kept shows in the focused field at once.
        picker.setEndText("5");
        // 5 lies below the start, so the end stops at 60. The text is rewritten although the field
        // still has the focus, because a commit has just taken place.
        picker.commitText(false);
        QCOMPARE(f.view.rangeEnd(), 60);
        QCOMPARE(f.view.rangeStart(), 60);
        QCOMPARE(picker.endText(), "60");
        // Moves the end back above 90. With the end at 60, the start typed below would stop there
        // and never reach 90.
        picker.setEndText("130");
        picker.commitText(false);

        picker.setStartFocused(true);
        picker.setStartText("90");
        // Typing alone stores nothing; the range changes only at the commit.
        QCOMPARE(f.view.rangeStart(), 60);
        // Commits the pending text without an Enter first, and takes the focus from the field.
        picker.accept();
        QCOMPARE(f.view.rangeStart(), 90);
        QVERIFY(!picker.startFocused());
    }

    // Moving the start wheel past the end carries the end along, unlike a typed number. In the
    // summary, 5 minutes at 150 BPM are 750 beats or 187.5 bars, rounded up to 188; at 1600 ms a
    // bar that is 300800 ms, shown in whole seconds as 5:00.
    void wheelsFollowWithoutReportingBack()
    {
        ViewFixture f;
        RangePicker picker;
        picker.setTrainer(&f.view);
        // As the sheet does: a moved wheel reports its item to the picker.
        int reports = 0;
        // The handler calls back into the picker while the start wheel's change is still being
        // handled. That report carries the item the picker already has and must not count as a
        // user's move.
        connect(&picker, &RangePicker::endIndexChanged, &picker, [&] {
            ++reports;
            picker.onEndWheel(picker.endIndex());
        });
        picker.onStartWheel(150 - 20);
        QCOMPARE(f.view.rangeStart(), 150);
        QCOMPARE(f.view.rangeEnd(), 150);
        QCOMPARE(picker.endIndex(), 130);
        QCOMPARE(reports, 1);
        // The one write is the start wheel's own. A second would mean that the end wheel's report
        // had reached the setter.
        QCOMPARE(f.rangeWrites, 1); // the target wheel's move was not reported back
        QCOMPARE(picker.endText(), "150");
        // 150 BPM for 5 minutes: one stage of 188 bars, 300800 ms.
        QCOMPARE(f.view.planSummary(),
                 Localizer::instance()->catalog().planSummary(6, 1, QStringLiteral("5:00")));
    }

    // A stored start above the target (each is clamped on its own when read) is shown as it
    // is; only a moved wheel or a typed number changes the range.
    void openingLeavesTheStoredRange()
    {
        ViewFixture f;
        f.settings.practiceRange = {150, 100};
        RangePicker picker;
        // As the sheet does: every wheel reports its item to the picker.
        connect(&picker, &RangePicker::startIndexChanged, &picker,
                [&] { picker.onStartWheel(picker.startIndex()); });
        // Both connections are made before setTrainer, so that index changes made while the picker
        // loads the range are reported back as well.
        connect(&picker, &RangePicker::endIndexChanged, &picker,
                [&] { picker.onEndWheel(picker.endIndex()); });
        picker.setTrainer(&f.view);
        picker.open();
        QCOMPARE(picker.startIndex(), 130);
        QCOMPARE(picker.endIndex(), 80);
        QCOMPARE(picker.startText(), "150");
        QCOMPARE(picker.endText(), "100");
        // One write here would have pulled the two ends together, since a moved wheel does not
        // leave the start above the end.
        QCOMPARE(f.rangeWrites, 0);
        QCOMPARE(f.settings.practiceRange, std::make_pair(150.0, 100.0));
        // The same item reported again is no move either.
        picker.onStartWheel(130);
        QCOMPARE(f.rangeWrites, 0);
    }

    void focusedFieldKeepsWhatIsBeingTyped()
    {
        ViewFixture f;
        RangePicker picker;
        picker.setTrainer(&f.view);
        picker.setEndFocused(true);
        picker.setEndText("1");
        // Item 80 is 100 BPM. The start field has no focus and follows the wheel, while the
        // half-typed "1" must survive the refresh.
        picker.onStartWheel(100 - 20);
        QCOMPARE(picker.startText(), "100");
        QCOMPARE(picker.endText(), "1");
    }

    void dialSizes()
    {
        // The size has a ceiling of 316 and a floor of 240; between them, 280 gives 264, which is
        // 16 less.
        QCOMPARE(TrainerView::dialSize(600), 316);
        QCOMPARE(TrainerView::dialSize(280), 264);
        QCOMPARE(TrainerView::dialSize(100), 240);
        // The larger font begins exactly at 290.
        QCOMPARE(TrainerView::centerFontSize(290), 48);
        QCOMPARE(TrainerView::centerFontSize(289), 40);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include must follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTrainerSettings)
#include "test_trainer_settings.moc"
