// "Autocomposizione rete a fibra ottica...": its lists from the library settings, its ranges and
// starting values, which controls are enabled, the "Ok" rule, and the values it hands back.
#include "app/Settings.h"
#include "design/FibreDesign.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "ui/design/WizardDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);
// Fixture articles: the optical transmitter and the optical converter.
constexpr int kTransmitter = 20;
constexpr int kConverter = 21;

// Returns the combo box's item texts in order, for direct comparison with a QStringList.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

}  // namespace

// All tests share one library, built in initTestCase. Tests that change settings work on a copy of
// settings_, so later tests see the loaded values.
class TstWizard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString file = dir_.path() + QStringLiteral("/library.idb");
        std::string error;
        QVERIFY2(BuildLibrary((kFixtures + "/library").toStdString(), file.toStdString(), error),
                 error.c_str());
        QVERIFY(library_.Open(file.toStdString()));
        // The combo lists and starting counts checked below come from the options stored in the
        // fixture library.
        LoadSettingsFromLibrary(settings_, library_.Options());
    }

    void listsAndStartingValues()
    {
        TSettings settings = settings_;
        settings.idsSource = "999, 20";  // an article the library lacks is not offered
        TFWizard w(library_, settings);
        QCOMPARE(w.windowTitle(), QStringLiteral("Autocomposizione rete a fibra ottica..."));
        QStringList groups;
        for (const QGroupBox* g : w.findChildren<QGroupBox*>()) groups << g->title();
        // The group titles keep their surrounding spaces and are compared in the order
        // findChildren returns them.
        QCOMPARE(groups, (QStringList{"  Sorgente  ", "  Rete  ", "  Convertitori  "}));

        // The user level option comes first, then each article from idsSource that exists in the
        // library.
        QCOMPARE(Items(w.SourceList()),
                 (QStringList{"Livello utente (dBm)",
                              "TX OTT - Trasmettitore ottico 1310 nm"}));
        QCOMPARE(w.SourceList()->currentIndex(), 0);
        QCOMPARE(Items(w.ConverterList()), QStringList{"RX OTT - Convertitore ottico"});
        QCOMPARE(Items(w.FloorsKind()), (QStringList{"Passante", "Radiale"}));

        QCOMPARE(w.LevelEdit()->decimals(), 2);
        QCOMPARE(w.LevelEdit()->minimum(), -15.0);
        QCOMPARE(w.LevelEdit()->maximum(), 7.0);
        for (const QSpinBox* count : {w.RisersEdit(), w.FloorsEdit(), w.UnitsEdit()}) {
            QCOMPARE(count->minimum(), 1);
            QCOMPARE(count->maximum(), 16);
        }
        const TDesignInput v = w.Values();
        // The sign of a count follows its kind. Choosing Radiale makes it positive: floors 5 gives
        // 5 below, and units -4 gives 4 in runWizardAnswersOkAndCancel.
        QCOMPARE(v.counts, (TDesignCounts{2, -3, -4}));
        // The level starts at 7, the top of its range.
        QCOMPARE(v.level, 7.0);
        QCOMPARE(v.source, 0);
        QCOMPARE(v.converter, kConverter);
        QVERIFY(w.LevelEdit()->isEnabled());
        QVERIFY(w.OkButton()->isEnabled());
    }

    void okNeedsOneCountAboveOne_data()
    {
        QTest::addColumn<int>("risers");
        QTest::addColumn<int>("floors");
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("ok");
        // Ok is enabled only when at least one of the three counts is above 1.
        QTest::newRow("all one") << 1 << 1 << 1 << false;
        QTest::newRow("risers") << 2 << 1 << 1 << true;
        QTest::newRow("floors") << 1 << 2 << 1 << true;
        QTest::newRow("units") << 1 << 1 << 16 << true;
        QTest::newRow("all") << 16 << 16 << 16 << true;
    }

    void okNeedsOneCountAboveOne()
    {
        QFETCH(int, risers);
        QFETCH(int, floors);
        QFETCH(int, units);
        QFETCH(bool, ok);
        TFWizard w(library_, settings_);
        w.RisersEdit()->setValue(risers);
        w.FloorsEdit()->setValue(floors);
        w.UnitsEdit()->setValue(units);
        QCOMPARE(w.OkButton()->isEnabled(), ok);
        // A kind only for a count above 1.
        QCOMPARE(w.FloorsKind()->isEnabled(), floors != 1);
        QCOMPARE(w.UnitsKind()->isEnabled(), units != 1);
    }

    void sourceArticleAndKinds()
    {
        TFWizard w(library_, settings_);
        // Choosing the transmitter disables the level edit. Values() then reports the article's ID
        // as the source.
        w.SourceList()->setCurrentIndex(1);
        QVERIFY(!w.LevelEdit()->isEnabled());
        w.FloorsEdit()->setValue(5);
        w.FloorsKind()->setCurrentIndex(kKindRadiale);
        w.UnitsEdit()->setValue(1);
        w.LevelEdit()->setValue(9);  // held to the range
        TDesignInput v = w.Values();
        // Risers keep their starting 2, floors 5 with Radiale give 5, and units at 1 with the
        // other kind give -1.
        QCOMPARE(v.counts, (TDesignCounts{2, 5, -1}));
        QCOMPARE(v.source, kTransmitter);
        // Setting 9 is clamped to the maximum of 7.
        QCOMPARE(v.level, 7.0);

        w.SourceList()->setCurrentIndex(0);
        QVERIFY(w.LevelEdit()->isEnabled());
        w.LevelEdit()->setValue(-3.456);
        // The spin box keeps 2 decimals, so -3.456 is stored as -3.46.
        QCOMPARE(w.Values().level, -3.46);
        QCOMPARE(w.Values().source, 0);
    }

    void withoutConvertersTheDesignSaysSo()
    {
        TSettings settings = settings_;
        // No converter article matches, so the list is empty, converter is 0 and
        // PrepareFibreDesign refuses with NoConverter.
        settings.idsConverter = "999";
        TFWizard w(library_, settings);
        QCOMPARE(w.ConverterList()->count(), 0);
        const TDesignInput v = w.Values();
        QCOMPARE(v.converter, 0);
        TDesignContext context;
        context.idsCable = settings.idsCable;
        const auto prepared = PrepareFibreDesign(v, {}, context);
        QVERIFY(std::holds_alternative<TDesignRefusal>(prepared));
        QCOMPARE(std::get<TDesignRefusal>(prepared).error, TDesignError::NoConverter);
    }

    void runWizardAnswersOkAndCancel()
    {
        // The zero-delay timer fires inside RunWizard's modal loop, where the wizard is the active
        // modal widget.
        QTimer::singleShot(0, [] {
            auto* w = qobject_cast<TFWizard*>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->RisersEdit()->setValue(5);
            w->UnitsKind()->setCurrentIndex(kKindRadiale);
            QTest::mouseClick(w->OkButton(), Qt::LeftButton);
        });
        const auto v = RunWizard(nullptr, library_, settings_);
        QVERIFY(v.has_value());
        // Risers become 5, floors keep -3, and units with Radiale turn -4 into 4.
        QCOMPARE(v->counts, (TDesignCounts{5, -3, 4}));

        QTimer::singleShot(0, [] {
            auto* w = qobject_cast<TFWizard*>(QApplication::activeModalWidget());
            QVERIFY(w);
            // Rejecting the wizard makes RunWizard return an empty optional.
            w->reject();
        });
        QVERIFY(!RunWizard(nullptr, library_, settings_).has_value());
    }

private:
    QTemporaryDir dir_;
    TLibrary library_;
    TSettings settings_;
};

QTEST_MAIN(TstWizard)
#include "tst_wizard.moc"
