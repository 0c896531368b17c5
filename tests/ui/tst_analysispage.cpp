// The analysis page on a sample network with the supplied library: after "Analisi...", the
// pointer over a pin lists its channels by frequency in their colours beside the level chart;
// the same pin again does not rebuild the list, and a new run leaves nothing stale in it.
#include "UiTestSetup.h"
#include "app/Settings.h"
#include "library/LibraryBuilder.h"
#include "signals/PinSignals.h"
#include "symbols/Draw.h"
#include "ui/analysis/AnalysisPage.h"
#include "ui/analysis/PinSignalsView.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"

#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace cavora;

namespace {

const QString kSource = QStringLiteral(CAVORA_SOURCE_DIR);
constexpr int kPageAnalysisIndex = 1;
constexpr unsigned kNoButtons = 0;

struct TPinRef {
    int node = 0;
    int pin = 0;
};

}  // namespace

class TstAnalysisPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kSource + "/data/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        test::QuietPrompts(&messages_);
        TPrompts& p = Prompts();
        p.runDialog = [](QDialog& d) { d.reject(); };
    }

    void init()
    {
        TFMainOptions o;
        o.libraryPath = library_;
        o.store = &store_;
        main_ = std::make_unique<TFMain>(o);
        main_->resize(1280, 860);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        child_ = main_->OpenDocument(kSource + QStringLiteral("/examples/01-condominio.kvx"));
        QVERIFY(child_);
        main_->RunAnalysis();
        QVERIFY(!child_->Document().analysis.stale);
        QCOMPARE(main_->SidePanelPage(), kPageAnalysisIndex);
        page_ = main_->AnalysisPage();
    }

    void cleanup() { main_.reset(); }

    // The lines of a pin with many channels: one per radio row, ascending frequency, red when
    // out of limits and green otherwise, the article's code above them; a line chosen fills
    // the detail.
    void pointingAtAPinListsItsChannels()
    {
        const TPinRef busy = BusiestPin();
        QVERIFY(busy.node > 0);
        const TGDNode& n = Node(busy.node);
        const TPin& pin = n.pins[static_cast<size_t>(busy.pin - 1)];
        PointAt(busy);

        const std::vector<TPinSignalLine>& lines = page_->SignalModel()->Lines();
        const auto radio = std::count_if(pin.signals.begin(), pin.signals.end(),
                                         [](const TXS& s) { return s.f != kOpticalFrequency; });
        QCOMPARE(qsizetype(lines.size()), qsizetype(radio));
        QVERIFY(std::is_sorted(lines.begin(), lines.end(),
                               [](const auto& a, const auto& b) { return a.f < b.f; }));
        QCOMPARE(page_->Value("Articolo:")->text(),
                 QString::fromStdString(*main_->Library().ArticleName(n.id)));

        QTreeView* list = page_->SignalList();
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Canale (MHz)"));
        QCOMPARE(list->columnWidth(0), 100);
        QCOMPARE(list->columnWidth(1), 77);
        int red = 0;
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const QModelIndex level = list->model()->index(r, 1);
            const QColor color = level.data(Qt::ForegroundRole).value<QColor>();
            const bool out = lines[static_cast<size_t>(r)].out;
            QCOMPARE(color, out ? QColor(255, 0, 0) : QColor(0, 128, 0));
            QVERIFY(level.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
            red += out ? 1 : 0;
        }
        QCOMPARE(red, pin.mark);
        // Captions: the channel's name or "?", then the frequency with two decimals.
        const QString first = list->model()->index(0, 0).data().toString();
        QVERIFY2(first.endsWith(QStringLiteral(" (") +
                                QString::fromStdString(FormatFixed(lines[0].f, kLineDecimals)) +
                                QStringLiteral(")")),
                 qPrintable(first));
        QCOMPARE(page_->Chart()->Lines().size(), lines.size());

        list->setCurrentIndex(list->model()->index(0, 0));
        QCOMPARE(page_->Value("Emittente:")->text(), QString::fromStdString(lines[0].alias));
        QCOMPARE(page_->Value("Modulazione:")->text(),
                 QString::fromStdString(lines[0].modulation));
        QVERIFY(!page_->Value("Rapporto S/N (dB):")->isVisible());
    }

    // The same pin twice: one filling. Another pin of the component: a new one.
    void samePinTwiceDoesNotRebuild()
    {
        const TPinRef busy = BusiestPin();
        PointAt(busy);
        const int fills = page_->Refills();
        PointAt(busy);
        QCOMPARE(page_->Refills(), fills);
        const TGDNode& n = Node(busy.node);
        QVERIFY(n.pins.size() >= 2);
        PointAt({busy.node, busy.pin == 1 ? 2 : 1});
        QCOMPARE(page_->Refills(), fills + 1);
    }

    // A new run replaces the computed rows, a new document has no pin pointed at: the list,
    // the chart and the article keep nothing of the old pin. Pointing at it again shows it anew.
    void newRunOrDocumentLeavesNothingStale_data()
    {
        QTest::addColumn<bool>("newDocument");
        QTest::newRow("run") << false;
        QTest::newRow("document") << true;
    }

    void newRunOrDocumentLeavesNothingStale()
    {
        QFETCH(bool, newDocument);
        const TPinRef busy = BusiestPin();
        PointAt(busy);
        QVERIFY(page_->SignalModel()->rowCount() > 0);
        QVERIFY(page_->Value("Articolo:")->text() != QStringLiteral("0"));
        if (newDocument) main_->NewDocument();
        else main_->RunAnalysis();
        QCOMPARE(page_->SignalModel()->rowCount(), 0);
        QVERIFY(page_->Chart()->Lines().empty());
        QCOMPARE(page_->Value("Articolo:")->text(), QStringLiteral("0"));
        QCOMPARE(page_->Value("Emittente:")->text(), QStringLiteral("0"));
        if (newDocument) return;
        PointAt(busy);
        QVERIFY(page_->SignalModel()->rowCount() > 0);
        QCOMPARE(page_->Value("Articolo:")->text(),
                 QString::fromStdString(*main_->Library().ArticleName(Node(busy.node).id)));
    }

private:
    const TGDNode& Node(int number) { return child_->Document().Graph().NodeAt(number)->Element(); }

    // The component pin holding the most rows, the first such in graph order.
    TPinRef BusiestPin()
    {
        TPinRef best;
        size_t most = 0;
        const graph& g = child_->Document().Graph();
        for (int v = 1; v <= g.NodeCount(); ++v) {
            const TGDNode& n = g.NodeAt(v)->Element();
            if (n.type != kNodeComponent) continue;
            for (size_t k = 0; k < n.pins.size(); ++k)
                if (n.pins[k].signals.size() > most) {
                    most = n.pins[k].signals.size();
                    best = {v, static_cast<int>(k) + 1};
                }
        }
        return best;
    }

    // Moves the pointer over the pin through the editor, as the window forwards a move.
    void PointAt(TPinRef ref)
    {
        const TGDNode& n = Node(ref.node);
        TDraw& draw = child_->Draw();
        const TPoint offset = PadOffset(ArticleSymbol(draw.Symbols(), n.id, n.r()), ref.pin);
        const TPoint at = draw.WorldToScreen(n.x + offset.x, n.y + offset.y);
        child_->Editor().MouseMove(kNoButtons, at.x, at.y);
    }

    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    TFChild* child_ = nullptr;
    TAnalysisPage* page_ = nullptr;
    QStringList messages_;
};

QTEST_MAIN(TstAnalysisPage)
#include "tst_analysispage.moc"
