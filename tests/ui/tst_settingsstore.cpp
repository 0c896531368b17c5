/*
 * Checks that TQtSettingsStore keeps named byte-string values across store objects: a written
 * value reads back byte for byte from a fresh store, a missing key or a value that is not one text
 * reads as nothing, and a whole TSettings survives SaveSettings followed by the start-up loads.
 * initTestCase points the user-scope QSettings paths at a temporary folder and stops the run if
 * the native file does not land there. init then clears the application's settings before every
 * test, so no value written by one test is seen by the next.
 */
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Settings.h"
#include "ui/app/QtSettingsStore.h"

using namespace cavora;

// Every test runs against a throw-away folder: the user's real settings are never touched.
class TstSettingsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        // Both formats are redirected so that whichever one the store uses writes under dir_, and
        // the probe below confirms it before any test writes.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("Brevant"), QStringLiteral("Cavora"));
        QVERIFY2(probe.fileName().startsWith(dir_.path()), qPrintable(probe.fileName()));
    }

    void init()
    {
        // The temporary is destroyed at the end of the statement; clearing every key here means
        // that, for example, "Options" = "second" from one test cannot make
        // missingValueReadsAsNothing fail.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevant"),
                  QStringLiteral("Cavora"))
            .clear();
    }

    void missingValueReadsAsNothing()
    {
        TQtSettingsStore store;
        QVERIFY(!store.ReadValue("Options").has_value());
        QVERIFY(!store.ReadValue("MRUFile").has_value());
    }

    // Each row carries text a settings file format could otherwise alter: empty, CRLF line ends,
    // backslashes, commas, quotes, semicolons, tabs and multi-byte UTF-8.
    void textsReadBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("settings text") << QByteArray(
            "[General]\r\nRule=0\r\nEdge_Length=12,5\r\nPath=C:\\Progetti\r\n\r\n"
            "[Draw]\r\nGrid=0\r\n\r\n");
        QTest::newRow("non-ASCII") << QByteArray("Città – perché € ø 日本");
        QTest::newRow("recent files")
            << QByteArray("/home/anna/impianto, nord.kvx\r\n/home/anna/Caffè.kvx\r\n");
        QTest::newRow("blanks, quotes, semicolons")
            << QByteArray("  \"a\" ; b = c \\ d  \n\tx");
    }

    void textsReadBackAsWritten()
    {
        QFETCH(QByteArray, text);
        const std::string written = text.toStdString();
        TQtSettingsStore store;
        QVERIFY(store.WriteValue("Options", written));
        // A fresh store object reads what is on disk, not a cached copy.
        const std::optional<std::string> back = TQtSettingsStore().ReadValue("Options");
        // Even the "empty" row must come back as a present value holding "", not as nothing.
        QVERIFY(back.has_value());
        QCOMPARE(QByteArray::fromStdString(*back), text);
    }

    void writingReplacesAndKeepsOtherValues()
    {
        TQtSettingsStore store;
        QVERIFY(store.WriteValue("Options", "first"));
        QVERIFY(store.WriteValue("MRUFile", "/tmp/a.kvx\r\n"));
        QVERIFY(store.WriteValue("Options", "second"));
        QCOMPARE(QString::fromStdString(store.ReadValue("Options").value_or("?")),
                 QStringLiteral("second"));
        QCOMPARE(QString::fromStdString(store.ReadValue("MRUFile").value_or("?")),
                 QStringLiteral("/tmp/a.kvx\r\n"));
    }

    void aValueThatIsNotOneTextReadsAsNothing()
    {
        {
            // The inner braces destroy raw, which writes its list to disk before the store reads
            // the same key.
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral("Brevant"), QStringLiteral("Cavora"));
            raw.setValue(QStringLiteral("Options"), QStringList{QStringLiteral("a"),
                                                                QStringLiteral("b")});
        }
        TQtSettingsStore store;
        QVERIFY(!store.ReadValue("Options").has_value());

        // The settings then keep their factory values.
        TSettings s;
        // A value other than the default, so the check below shows that a key reading as nothing
        // leaves the field untouched.
        s.fontSize = 14;
        LoadSettingsFromUser(s, store);
        QCOMPARE(s.fontSize, 14);
    }

    void settingsSurviveASaveAndTheNextStart()
    {
        TSettings saved;
        saved.rule = 0;
        saved.edgeLength = 2.75;
        saved.path = "/home/anna/Progetti città";
        saved.grid = false;
        saved.fontName = "DejaVu Sans";
        TQtSettingsStore store;
        QVERIFY(SaveSettings(saved, store));

        TSettings loaded;
        // Loaded as at start-up: the library step first, then the user's stored values, which must
        // bring every field back equal to saved.
        LoadSettingsFromLibrary(loaded, "");
        LoadSettingsFromUser(loaded, store);
        QVERIFY(loaded == saved);
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TstSettingsStore)
#include "tst_settingsstore.moc"
