/*
 * Tests RtfToHtml by converting RTF bytes to HTML, loading the result into a QTextDocument, and
 * checking the plain text and character formats. Data-driven rows cover common control words, then
 * bold and italic runs are checked, then the shipped help file must convert without leftover
 * markup.
 */
#include "ui/app/RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace cavora;

namespace {

// The text a viewer shows for the HTML.
QString Plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

}  // namespace

class TstRtfReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textOfTheCommonControls_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1 uno\\par due\\par}") << "uno\ndue";
        QTest::newRow("header groups skipped")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator x;}"
                          "{\\info{\\title T}}testo\\par}")
            << "testo";
        // The expected text needs a Windows-1252 reading of the hex escapes, in which 80 is the
        // euro sign.
        QTest::newRow("code page escapes") << QByteArray("{\\rtf1 citt\\'e0 \\'80\\par}")
                                           << QString::fromUtf8("città €");
        QTest::newRow("literal braces and backslash")
            << QByteArray("{\\rtf1 a\\{b\\}c\\\\d\\par}") << "a{b}c\\d";
        // The first blank after \b0 only ends the control word; the second is text.
        QTest::newRow("delimiter blank belongs to the word")
            << QByteArray("{\\rtf1\\b grassetto\\b0  normale\\par}") << "grassetto normale";
        QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 \\u8364?x\\par}")
                                               << QString::fromUtf8("€x");
        QTest::newRow("line break") << QByteArray("{\\rtf1 a\\line b}") << "a\nb";
        // Extra closing braces and a trailing backslash must not lose the text around them.
        QTest::newRow("unbalanced input") << QByteArray("{\\rtf1 a}}}{b\\") << "ab";
    }

    void textOfTheCommonControls()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        // Any U+2029 paragraph separator is mapped to a newline before comparing.
        QCOMPARE(Plain(RtfToHtml(rtf)).replace(QChar(0x2029), '\n'), text);
    }

    void boldAndItalicRuns()
    {
        const QString html = RtfToHtml("{\\rtf1 a{\\b b}{\\i c}\\b d\\b0 e\\par}");
        QTextDocument doc;
        doc.setHtml(html);
        const QString plain = doc.toPlainText();
        QCOMPARE(plain, QStringLiteral("abcde"));
        auto format = [&](int pos) {
            QTextCursor cur(&doc);
            // A cursor's charFormat is that of the character before it, hence pos + 1.
            cur.setPosition(pos + 1);
            return cur.charFormat();
        };
        QVERIFY(format(0).fontWeight() < QFont::Bold);
        QVERIFY(format(1).fontWeight() >= QFont::Bold);
        QVERIFY(format(2).fontItalic());
        QVERIFY(!format(2).font().bold());
        QVERIFY(format(3).fontWeight() >= QFont::Bold);
        QVERIFY(format(4).fontWeight() < QFont::Bold);
    }

    void theShippedHelpReads()
    {
        // CAVORA_SOURCE_DIR must be defined by the build as the source root.
        QFile f(QStringLiteral(CAVORA_SOURCE_DIR "/data/help/Cavora.rtf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray rtf = f.readAll();
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        const QString text = Plain(RtfToHtml(rtf));
        for (const char* topic : {"Disegnare la rete", "Analizzare la rete", "Elenco componenti",
                                  "Stampare"})
            QVERIFY2(text.contains(QLatin1String(topic)), topic);
        // No backslash and no font name may survive, so control words and header groups are not
        // shown as text.
        QVERIFY(!text.contains(QLatin1Char('\\')));
        QVERIFY(!text.contains(QStringLiteral("Arial")));
    }
};

QTEST_MAIN(TstRtfReader)
#include "tst_rtfreader.moc"
