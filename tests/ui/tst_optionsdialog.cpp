/*
 * Tests the options dialog by building a library from fixtures, opening TFOptions on a copy of the
 * factory settings and driving its controls, mostly from inside the Prompts().runDialog hook that
 * RunOptionsDialog calls. Each test then checks the settings copy, the keys written to a memory
 * store, or the association files under a per-test data folder. initTestCase builds and opens the
 * library once and points QSettings and the standard paths into the temporary folder. init reloads
 * factory_ and hands out a fresh place_, so tests must start from those and not from each other's
 * results.
 */
#include "app/Settings.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "ui/app/FileAssociation.h"
#include "ui/app/MainWindow.h"
#include "ui/app/OptionsDialog.h"
#include "ui/app/PickerControls.h"
#include "ui/app/Prompts.h"
#include "ui/controls/TxSQLComboBox.h"
#include "ui/editor/ChildWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

// The keys of the user's value, in their order.
const QStringList kSavedKeys = {
    "Rule", "Cable", "CableSKSK", "CableSKFC", "Edge_ColorStd", "Edge_ColorAlt",
    "Edge_ColorTP", "Edge_Confirm", "Edge_Length", "Modulation", "Path", "AutoOpen",
    "Grid", "GridLine", "Ortho", "Node_Label", "Edge_Label", "TP", "FontName", "FontSize"};

// Splits on CR LF and keeps the text before the first '=' of each line, in order and with repeats,
// so comparing with kSavedKeys checks order and count alike; "Rule=0\r\nCable=100" gives {"Rule",
// "Cable"}, while a line with no '=' or starting with '=' is dropped.
QStringList KeysOf(const std::string& text)
{
    QStringList keys;
    for (const QString& line : QString::fromStdString(text).split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(QChar('='));
        if (eq > 0) keys << line.left(eq);
    }
    return keys;
}

// An unreadable or absent file gives an empty string, so the contains() checks on it fail rather
// than the test stopping.
QString ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Finds the button by object name "bOk", not by its text.
void ClickOk(QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("bOk"))->click(); }

// Clicks every button of the dialog's first button box whose text is "Annulla".
void ClickCancel(QDialog& dialog)
{
    for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons())
        if (b->text() == QStringLiteral("Annulla")) b->click();
}

}  // namespace

class TstOptionsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode and the QSettings path keep every read and write inside dir_, away from the
        // user's real configuration.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path() + "/cfg");
        // One library file built from the fixtures serves all tests; the folder must exist before
        // BuildLibrary writes into it.
        libraryPath_ = dir_.path() + QStringLiteral("/Data/library.idb");
        QDir().mkpath(dir_.path() + QStringLiteral("/Data"));
        std::string error;
        QVERIFY2(BuildLibrary((kFixtures + "/library").toStdString(), libraryPath_.toStdString(),
                              error),
                 error.c_str());
        QVERIFY(library_.Open(libraryPath_.toStdString()));
        // Messages are collected so tests can count what the user was told; starting a window is
        // made to do nothing.
        Prompts().message = [this](QWidget*, const QString& t) { messages_ << t; };
        Prompts().startWindow = [](QWidget*, const QString&) {};
    }

    void init()
    {
        messages_.clear();
        // factory_ is reloaded from the library's options before each test, because tests copy it
        // and compare against it.
        LoadSettingsFromLibrary(factory_, library_.Options());
        // The counter gives each test its own data folder, data-1, data-2 and so on, so
        // association files never carry over; the folder is not created here, which
        // cancelChangesNothing relies on.
        place_ = TAssociationPlace{dir_.path() + QStringLiteral("/data-") +
                                       QString::number(++placeCount_),
                                   QStringLiteral("/opt/cavora prova/bin/cavora")};
    }

    void opensOnTheFirstPageWithTheSettings()
    {
        TSettings s = factory_;
        s.edgeColorAlt = 0x123456;
        s.path = "/srv/progetti";
        s.gridLine = false;
        TFOptions d(library_, s, place_);
        QCOMPARE(d.windowTitle(), QStringLiteral("Opzioni..."));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("headerTitle"))->text(), QStringLiteral("Impostazioni"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("headerSubtitle"))->text(),
                 QStringLiteral("Impostazioni generali del programma"));
        QCOMPARE(d.Pages()->currentIndex(), int(kOptionsGeneral));
        QCOMPARE(d.Pages()->tabText(kOptionsGeneral), QStringLiteral("Generale"));
        QCOMPARE(d.Pages()->tabText(kOptionsDrawing), QStringLiteral("Disegno"));
        QCOMPARE(d.Pages()->tabText(kOptionsFibre), QStringLiteral("Autocomposizione Fibra Ottica"));
        // The fibre page exists but cannot be chosen; nothingIsCutOff skips it for that reason.
        QVERIFY(!d.Pages()->isTabEnabled(kOptionsFibre));

        QCOMPARE(d.RuleList()->currentText(), QStringLiteral("Solvera"));
        QCOMPARE(d.ModulationList()->currentText(), QStringLiteral("COFDM"));
        QCOMPARE(d.ModulationList()->count(), 4);
        QCOMPARE(d.CableList(kCableListRf)->ID(), 100);
        QCOMPARE(d.CableList(kCableListRf)->currentText(), QStringLiteral("CX 5"));
        QCOMPARE(d.CableList(kCableListSkSk)->currentText(), QStringLiteral("FO SK-SK"));
        QCOMPARE(d.CableList(kCableListSkFc)->currentText(), QStringLiteral("FO SK-FC"));
        // Each cable list holds only its own kind.
        QCOMPARE(d.CableList(kCableListRf)->count(), 1);
        QCOMPARE(d.LengthEdit()->value(), 10.0);
        QCOMPARE(d.LengthEdit()->singleStep(), 0.1);
        QVERIFY(d.ConfirmCheck()->isChecked());
        QCOMPARE(d.ColorStd()->Color(), 32768);
        QCOMPARE(d.ColorAlt()->Color(), 0x123456);
        QCOMPARE(d.PathEdit()->Folder(), QStringLiteral("/srv/progetti"));
        QCOMPARE(d.RecentCount()->value(), 4);
        // With these settings the recent-file count and auto-open controls are shown but disabled.
        QVERIFY(!d.RecentCount()->isEnabled());
        QVERIFY(!d.AutoOpenCheck()->isEnabled());
        QVERIFY(!d.AssociationCheck()->isChecked());
        QVERIFY(d.GridCheck()->isChecked());
        QVERIFY(d.DotRadio()->isChecked());
        QCOMPARE(d.FontSizeEdit()->minimum(), 4);
        QCOMPARE(d.FontSizeEdit()->maximum(), 24);
        QCOMPARE(d.ColorTP()->Color(), 65280);
    }

    // Open, change, "Ok": the settings hold the new values and the store the twenty keys.
    void okCopiesTheValuesAndTheTwentyKeysAreStored()
    {
        TSettings s = factory_;
        // With cable -1 the RF list opens with no row selected, as the hook checks, and "Ok"
        // stores the ID picked there.
        s.cable = -1;  // nothing chosen yet
        const QString font = AnyScreenFont();
        bool ran = false;
        Prompts().runDialog = [&](QDialog& dialog) {
            ran = true;
            auto& d = static_cast<TFOptions&>(dialog);
            QCOMPARE(d.CableList(kCableListRf)->currentIndex(), -1);
            d.RuleList()->setCurrentIndex(0);
            d.ModulationList()->SetID(4);
            d.CableList(kCableListRf)->SetID(100);
            d.LengthEdit()->setValue(12.5);
            d.ConfirmCheck()->setChecked(false);
            d.ColorStd()->SetColor(0x0000FF);
            d.PathEdit()->Edit()->setText(QStringLiteral("/srv/impianti"));
            d.GridCheck()->setChecked(false);
            d.OrthoCheck()->setChecked(true);
            d.TPCheck()->setChecked(false);
            d.ColorTP()->SetColor(0x00FFFF);
            d.FontList()->setCurrentText(font);
            d.FontSizeEdit()->setValue(18);
            ClickOk(d);
        };
        QVERIFY(RunOptionsDialog(nullptr, library_, s, place_));
        QVERIFY(ran);
        QCOMPARE(s.rule, 0);
        QCOMPARE(s.modulation, 4);
        QCOMPARE(s.cable, 100);
        // The SK-SK list was not touched, so this is the value it was loaded with.
        QCOMPARE(s.cableSKSK, 101);
        QCOMPARE(s.edgeLength, 12.5);
        QVERIFY(!s.edgeConfirm);
        QCOMPARE(s.edgeColorStd, 0x0000FF);
        QCOMPARE(s.path, std::string("/srv/impianti"));
        QVERIFY(!s.grid);
        QVERIFY(s.ortho);
        QVERIFY(!s.tp);
        QCOMPARE(s.edgeColorTP, 0x00FFFF);
        QCOMPARE(QString::fromStdString(s.fontName), font);
        QCOMPARE(s.fontSize, 18);
        // Unchanged controls give back what they were loaded with.
        QCOMPARE(s.edgeColorAlt, factory_.edgeColorAlt);
        QCOMPARE(s.nodeLabel, factory_.nodeLabel);
        QCOMPARE(s.gridLine, factory_.gridLine);

        // Round trip: the saved value must hold exactly the twenty keys in order, and loading it
        // over a factory copy must give s back.
        TMemorySettingsStore store;
        QVERIFY(SaveSettings(s, store));
        QCOMPARE(KeysOf(store.values.at(kOptionsValue)), kSavedKeys);
        TSettings back = factory_;
        LoadSettingsFromUser(back, store);
        QCOMPARE(back, s);
        QVERIFY(messages_.isEmpty());
    }

    void cancelChangesNothing()
    {
        TSettings s = factory_;
        s.fontName = AnyScreenFont().toStdString();
        const TSettings before = s;
        Prompts().runDialog = [](QDialog& dialog) {
            auto& d = static_cast<TFOptions&>(dialog);
            d.RuleList()->setCurrentIndex(0);
            d.GridCheck()->setChecked(false);
            d.FontSizeEdit()->setValue(5);
            d.AssociationCheck()->setChecked(true);
            // Cancel must discard every change, the association tick included, and leave the data
            // folder uncreated.
            ClickCancel(d);
        };
        QVERIFY(!RunOptionsDialog(nullptr, library_, s, place_));
        QCOMPARE(s, before);
        QVERIFY(!GetAssociation(place_));
        QVERIFY(!QDir(place_.dataHome).exists());
    }

    void okWithoutChangesKeepsEverySetting()
    {
        TSettings s = factory_;
        s.fontName = AnyScreenFont().toStdString();
        // The top byte is set, so this is not a plain RGB value; "Ok" must give it back unchanged,
        // not masked to 24 bits.
        s.edgeColorAlt = int(0xFF00000F);  // not a plain colour: kept whole
        const TSettings before = s;
        Prompts().runDialog = [](QDialog& dialog) { ClickOk(dialog); };
        QVERIFY(RunOptionsDialog(nullptr, library_, s, place_));
        QCOMPARE(s, before);
    }

    void untickingTheGridDisablesLineAndDotAtOnce()
    {
        TSettings s = factory_;
        TFOptions d(library_, s, place_);
        QVERIFY(d.GridCheck()->isChecked());
        QVERIFY(d.LineRadio()->isEnabled());
        QVERIFY(d.DotRadio()->isEnabled());
        // Clicking the grid box, not only setting it, must switch both radios at once, both ways.
        d.GridCheck()->click();
        QVERIFY(!d.LineRadio()->isEnabled());
        QVERIFY(!d.DotRadio()->isEnabled());
        d.GridCheck()->click();
        QVERIFY(d.LineRadio()->isEnabled());

        // A dialog opened with the grid off starts with both radios disabled.
        s.grid = false;
        TFOptions closed(library_, s, place_);
        QVERIFY(!closed.LineRadio()->isEnabled());
        QVERIFY(!closed.DotRadio()->isEnabled());
    }

    void unknownFontAndRuleKeepTheirStoredValues()
    {
        TSettings s = factory_;
        s.fontName = "Carattere che non esiste";
        s.rule = 5;
        {
            TFOptions d(library_, s, place_);
            // A font not in the list leaves no row selected and shows its name as the placeholder;
            // rule 5 matches no row either.
            QCOMPARE(d.FontList()->currentIndex(), -1);
            QCOMPARE(d.FontList()->placeholderText(), QStringLiteral("Carattere che non esiste"));
            QCOMPARE(d.RuleList()->currentIndex(), -1);
        }
        Prompts().runDialog = [](QDialog& dialog) {
            static_cast<TFOptions&>(dialog).OrthoCheck()->setChecked(true);
            ClickOk(dialog);
        };
        // "Ok" with another change must still keep the stored font and rule instead of blanking
        // them.
        QVERIFY(RunOptionsDialog(nullptr, library_, s, place_));
        QCOMPARE(s.fontName, std::string("Carattere che non esiste"));
        QCOMPARE(s.rule, 5);
        QVERIFY(s.ortho);
    }

    void associationIsSetAndRemoved()
    {
        TSettings s = factory_;
        // An installation in the same data folder must survive the association going.
        const QString installed = place_.dataHome + QStringLiteral("/mime/packages/cavora.xml");
        QDir().mkpath(QFileInfo(installed).absolutePath());
        { QFile f(installed); QVERIFY(f.open(QIODevice::WriteOnly)); f.write("<mime-info/>"); }

        const QString mime = place_.dataHome + QStringLiteral("/mime/packages/cavora-kvx.xml");
        const QString entry = place_.dataHome + QStringLiteral("/applications/cavora-kvx.desktop");
        // Returns whether the box was shown ticked, or false when the dialog was not accepted.
        auto run = [&](bool tick) {
            bool shown = false;
            Prompts().runDialog = [&](QDialog& dialog) {
                auto& d = static_cast<TFOptions&>(dialog);
                shown = d.AssociationCheck()->isChecked();
                d.AssociationCheck()->setChecked(tick);
                ClickOk(d);
            };
            if (!RunOptionsDialog(nullptr, library_, s, place_)) return false;
            return shown;
        };
        // No association yet, so the box opens unticked; ticking it writes the MIME and desktop
        // files checked below.
        QVERIFY(!run(true));
        QVERIFY(GetAssociation(place_));
        QVERIFY(ReadAll(mime).contains(QStringLiteral("<glob pattern=\"*.kvx\"/>")));
        QVERIFY(ReadAll(mime).contains(QStringLiteral("type=\"application/x-cavora\"")));
        const QString text = ReadAll(entry);
        // The executable path contains a space, so Exec must quote it.
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/cavora prova/bin/cavora\" %f\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nMimeType=application/x-cavora;\n")));
        QVERIFY(text.contains(QStringLiteral("\nNoDisplay=true\n")));

        QVERIFY(run(false));  // shown ticked, as it exists
        QVERIFY(!GetAssociation(place_));
        QVERIFY(!QFile::exists(mime));
        QVERIFY(!QFile::exists(entry));
        QVERIFY(QFile::exists(installed));
        // After removal the box opens unticked again.
        QVERIFY(!run(false));
        QVERIFY(messages_.isEmpty());
    }

    // A data folder that cannot be written: the user is told, the settings still change.
    void associationThatCannotBeWrittenIsReported()
    {
        TSettings s = factory_;
        { QFile f(place_.dataHome); QVERIFY(f.open(QIODevice::WriteOnly)); }
        Prompts().runDialog = [](QDialog& dialog) {
            auto& d = static_cast<TFOptions&>(dialog);
            d.AssociationCheck()->setChecked(true);
            d.OrthoCheck()->setChecked(true);
            ClickOk(d);
        };
        // The dialog still returns accepted and applies the ortho change, with one message about
        // the failed write.
        QVERIFY(RunOptionsDialog(nullptr, library_, s, place_));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].startsWith(QStringLiteral("Impossibile scrivere il file")),
                 qPrintable(messages_[0]));
        QVERIFY(s.ortho);
        QVERIFY(!GetAssociation(place_));
    }

    // "Opzioni..." of the main window: stored on "Ok" only.
    void optionsActionStoresOnOkOnly()
    {
        TMemorySettingsStore store;
        TFMainOptions o;
        o.libraryPath = libraryPath_;
        o.store = &store;
        // A main window backed by the memory store, so what it saves can be read back directly.
        TFMain w(o);
        QAction* options = w.Action(QStringLiteral("aOptions"));
        QVERIFY(options->isEnabled());

        Prompts().runDialog = [](QDialog& dialog) {
            static_cast<TFOptions&>(dialog).GridCheck()->setChecked(false);
            ClickCancel(dialog);
        };
        // Cancel leaves the window's grid setting on and writes no options value at all.
        options->trigger();
        QVERIFY(w.Settings().grid);
        QVERIFY(store.values.find(kOptionsValue) == store.values.end());

        Prompts().runDialog = [](QDialog& dialog) {
            static_cast<TFOptions&>(dialog).GridCheck()->setChecked(false);
            ClickOk(dialog);
        };
        options->trigger();
        QVERIFY(!w.Settings().grid);
        QCOMPARE(KeysOf(store.values.at(kOptionsValue)), kSavedKeys);
        // Grid written as 0, between CR LF line ends, so neither first nor last in the value.
        QVERIFY(QString::fromStdString(store.values.at(kOptionsValue)).contains(QStringLiteral("\r\nGrid=0\r\n")));
    }

    // Every text of both pages fits its control, in the size the dialog opens with.
    void nothingIsCutOff()
    {
        TSettings s = factory_;
        TFOptions d(library_, s, place_);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Only the two enabled pages are checked; the fibre page is disabled.
        for (int page : {int(kOptionsGeneral), int(kOptionsDrawing)}) {
            d.Pages()->setCurrentIndex(page);
            // Lets the layout of the newly shown page settle before sizes are read.
            QCoreApplication::processEvents();
            VerifyTextsFit(d.Pages()->currentWidget());
        }
        VerifyTextsFit(d.findChild<QWidget*>(QStringLiteral("header")));
    }

private:
    static QString AnyScreenFont()
    {
        const std::vector<std::string> fonts = ScreenFonts();
        // The last screen font, or an empty string when there is none.
        return fonts.empty() ? QString() : QString::fromStdString(fonts.back());
    }

    // Each visible label and button must be at least as wide and as tall as its size hint; a
    // failure names the widget and its text.
    static void VerifyTextsFit(QWidget* root)
    {
        QVERIFY(root);
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height(),
                         qPrintable(w->objectName() + QStringLiteral(" ") +
                                    (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                              : qobject_cast<QAbstractButton*>(w)->text())));
        }
    }

    QTemporaryDir dir_;
    QString libraryPath_;
    TLibrary library_;
    TSettings factory_;
    // Data folder and executable path for the association; replaced in each init.
    TAssociationPlace place_;
    // Numbers the per-test data folders.
    int placeCount_ = 0;
    // Texts passed to Prompts().message; cleared in init.
    QStringList messages_;
};

QTEST_MAIN(TstOptionsDialog)
#include "tst_optionsdialog.moc"
