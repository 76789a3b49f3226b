// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/preference_store.h"
#include "platform/settings_preference_store.h"

#include <QCoreApplication>
#include <QTest>

using namespace taktora;

// Values read back from an INI file arrive as text; typed getters must accept what they can
// read in full and refuse the rest, so callers fall back to defaults.
class TestPreferenceStore : public QObject
{
    Q_OBJECT
private slots:
    // An invalid QVariant in an expected column means that getter must return nothing; in the
    // stored column it means the key is never set. So the text "125" reads as 125 and as 125.0 but
    // not as a bool, 0.5 is refused as an int rather than rounded, and a bool does not pass for a
    // number.
    void typedReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("asInt");
        QTest::addColumn<QVariant>("asDouble");
        QTest::addColumn<QVariant>("asBool");
        const QVariant none;
        QTest::newRow("int") << QVariant(120) << QVariant(120) << QVariant(120.0) << none;
        QTest::newRow("int as text") << QVariant("125") << QVariant(125) << QVariant(125.0) << none;
        QTest::newRow("real") << QVariant(0.5) << none << QVariant(0.5) << none;
        QTest::newRow("real as text") << QVariant("0.25") << none << QVariant(0.25) << none;
        QTest::newRow("bool") << QVariant(true) << none << none << QVariant(true);
        QTest::newRow("bool as text") << QVariant("false") << none << none << QVariant(false);
        QTest::newRow("garbage") << QVariant("fast") << none << none << none;
        QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << none << none << none;
        QTest::newRow("absent") << none << none << none << none;
    }

    void typedReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, asInt);
        QFETCH(QVariant, asDouble);
        QFETCH(QVariant, asBool);
        MemoryPreferenceStore store;
        if (stored.isValid())
            store.setRaw("k", stored);
        const auto i = store.getInt("k");
        // Presence is compared before the value, so a getter that wrongly returns nothing fails
        // here instead of slipping past the check below.
        QCOMPARE(i.has_value(), asInt.isValid());
        if (i)
            QCOMPARE(*i, asInt.toInt());
        const auto d = store.getDouble("k");
        QCOMPARE(d.has_value(), asDouble.isValid());
        if (d)
            QCOMPARE(*d, asDouble.toDouble());
        const auto b = store.getBool("k");
        QCOMPARE(b.has_value(), asBool.isValid());
        if (b)
            QCOMPARE(*b, asBool.toBool());
    }

    void settingsRoundTripThroughFile()
    {
        {
            // Cleared first, since values from an earlier run could otherwise satisfy the checks.
            // The inner scope destroys this store after its sync, and the reads below go through a
            // new one.
            SettingsPreferenceStore store;
            store.clear();
            store.setInt("bpm", 133);
            store.setDouble("masterVolume", 0.75);
            store.setBool("flashEnabled", false);
            // In an INI file a list of one item looks just like plain text, so it is tested beside
            // a list of two.
            store.setStringList("one", {"only"});
            store.setStringList("two", {"a", "b"});
            store.sync();
        }
        SettingsPreferenceStore store;
        QCOMPARE(store.getInt("bpm"), std::optional<int>(133));
        QCOMPARE(store.getDouble("masterVolume"), std::optional<double>(0.75));
        QCOMPARE(store.getBool("flashEnabled"), std::optional<bool>(false));
        QCOMPARE(store.getStringList("one"), std::optional<QStringList>(QStringList{"only"}));
        QCOMPARE(store.getStringList("two"), std::optional<QStringList>(QStringList{"a", "b"}));
        store.remove("bpm");
        QVERIFY(!store.contains("bpm"));
        // The key "two" was read successfully above, so its absence afterwards is the work of
        // clear and not of the earlier remove.
        store.clear();
        QVERIFY(!store.contains("two"));
    }
};

// Written out instead of using a QTest main macro so that the organization and application names
// are set before the test runs; QSettings derives its default location from them.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Taktora");
    QCoreApplication::setApplicationName("Taktora");
    TestPreferenceStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_preference_store.moc"
