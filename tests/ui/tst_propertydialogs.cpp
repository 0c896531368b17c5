// The properties dialog and the replace dialog, driven offscreen on the fixture library with
// a few articles of their own, alone and through a document window's commands.
#include "UiTestSetup.h"
#include "app/Settings.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"
#include "model/Document.h"
#include "editor/Placement.h"
#include "ui/analysis/PropertiesDialog.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/library/ArticleTreeModel.h"
#include "ui/library/ReplaceDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

constexpr int kAmp30 = 10;     // groups 1 (47-862) and 2 (5-47)
constexpr int kSplitter = 11;  // "PA 2"
constexpr int kOutlet = 13;
constexpr int kAmpOld = 15;    // hidden
constexpr int kCoax = 100;     // 0 to 100 m
constexpr int kFibre = 101;
constexpr int kAmp25 = 30;     // groups 2 (40-862, 950-2150) and 5 (5-40) only
constexpr int kPatch = 31;     // fixed length 1,5 m
constexpr int kApa2 = 33;      // "APA 2", listed before "PA 2"
constexpr int kMissing = 999;

// Every dialog shown and what the test does with it: true accepts it.
using TPropertiesHandler = std::function<bool(TFProperties&)>;
using TReplaceHandler = std::function<bool(TFReplace&)>;

// Shows the dialog as the user would see it.
void ShowAsTheUserSees(QDialog& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
}

// The row of an article in the replace dialog's tree.
QModelIndex RowOf(const TFReplace& d, int id)
{
    const std::optional<int> row = d.Model()->Tree().FindId(id);
    return row ? d.Model()->IndexOf(*row) : QModelIndex();
}

int CurrentId(const TFReplace& d)
{
    const TArticle* a = d.Model()->Article(d.Tree()->currentIndex());
    return a ? a->ID : 0;
}

}  // namespace

class TstPropertyDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        QFile extra(kFixtures + QStringLiteral("/properties-articles.sql"));
        QVERIFY(extra.open(QIODevice::ReadOnly));
        try {
            TSqlDatabase db(library_.toStdString(), TSqlOpen::ReadWrite);
            db.Exec(extra.readAll().toStdString());
        } catch (const ESqlError& e) {
            QFAIL(e.what());
        }

        test::QuietPrompts(&messages_);
        TPrompts& p = Prompts();
        p.runDialog = [this](QDialog& d) {
            dialogs_ << d.windowTitle();
            bool accept = false;
            if (auto* properties = qobject_cast<TFProperties*>(&d)) {
                if (onProperties_) accept = onProperties_(*properties);
            } else if (auto* replace = qobject_cast<TFReplace*>(&d)) {
                if (onReplace_) accept = onReplace_(*replace);
            }
            // A dialog that closed itself ("Ok" of the replace dialog) keeps its result.
            if (d.result() == QDialog::Accepted) return;
            if (accept) d.accept();
            else d.reject();
        };
    }

    void init()
    {
        messages_.clear();
        dialogs_.clear();
        onProperties_ = nullptr;
        onReplace_ = nullptr;
        TFMainOptions o;
        o.libraryPath = library_;
        o.store = &store_;
        main_ = std::make_unique<TFMain>(o);
        main_->resize(1200, 800);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        child_ = main_->NewDocument();
        QVERIFY(child_);
        QVERIFY(main_->Library().FindArticle(kAmp25));
    }

    void cleanup() { main_.reset(); }

    // Only the groups the article uses have a row, captioned with the group and its bands;
    // both editors start from the component's settings.
    void componentShowsItsRegulationGroups()
    {
        TFProperties d(main_->Library(), main_.get());
        TPropertiesRequest r;
        r.article = kAmp25;
        r.regulation = {1, 7, 3, 4, 11, 6, 7, 8};
        d.Open(r);
        QCOMPARE(d.windowTitle(), QStringLiteral("   Proprietà componenti..."));
        QCOMPARE(d.ArticleEdit()->text(), QStringLiteral("AMP 2-5"));
        QCOMPARE(d.findChild<QLineEdit*>("Code")->text(), QStringLiteral("AM2500"));
        QCOMPARE(d.findChild<QLineEdit*>("Price")->text(), QStringLiteral("1.234,50"));
        QVERIFY(d.findChild<QPlainTextEdit*>("DescLong")->isReadOnly());
        QVERIFY(d.findChild<QPlainTextEdit*>("DescLong")->toPlainText().startsWith("Amplificatore"));
        for (const char* name : {"CodeAlt", "Code", "DescShort", "Price"})
            QVERIFY2(d.findChild<QLineEdit*>(name)->isReadOnly(), name);

        QStringList shown;
        for (int g = 1; g <= kRegulationGroups; ++g)
            if (!d.RegulationItem(g)->isHidden()) shown << d.RegulationItem(g)->text(0);
        QCOMPARE(shown, (QStringList{"2  40 - 862, 950 - 2150", "5  5 - 40"}));
        QCOMPARE(d.RegulationSpin(2)->toolTip(), QStringLiteral("2"));
        QCOMPARE(d.RegulationSpin(2)->value(), 7);
        QCOMPARE(d.RegulationTrack(2)->value(), 7);
        QCOMPARE(d.RegulationTrack(5)->value(), 11);
        QCOMPARE(d.RegulationSpin(5)->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(d.RegulationTrack(5)->tickPosition(), QSlider::NoTicks);
        QCOMPARE(d.RegulationTrack(5)->maximum(), kRegulationMax);
        QCOMPARE(d.RegulationSpin(5)->maximum(), kRegulationMax);
        QVERIFY(d.RegulationItem(2)->parent()->text(0) == QStringLiteral("Regolazioni..."));
        QVERIFY(!d.RegulationItem(2)->parent()->isHidden());
        QVERIFY(d.LengthEdit() && CategoryHidden(d, "Aspetto"));

        ShowAsTheUserSees(d);
        CheckNothingCutOff(d);

        // A component without adjustable paths shows no regulation category at all.
        TFProperties plain(main_->Library(), main_.get());
        r.article = kSplitter;
        plain.Open(r);
        QVERIFY(CategoryHidden(plain, "Regolazioni..."));
        QVERIFY(CategoryHidden(plain, "Aspetto"));
    }

    // The spin box and the track bar of a row always agree, and the answer holds them.
    void spinBoxAndTrackBarInStep()
    {
        TFProperties d(main_->Library(), main_.get());
        TPropertiesRequest r;
        r.article = kAmp30;
        d.Open(r);
        d.RegulationTrack(2)->setValue(12);
        QCOMPARE(d.RegulationSpin(2)->value(), 12);
        d.RegulationSpin(1)->setValue(5);
        QCOMPARE(d.RegulationTrack(1)->value(), 5);
        d.RegulationSpin(1)->setValue(25);  // beyond the range: the editors stop at 20
        QCOMPARE(d.RegulationTrack(1)->value(), kRegulationMax);
        const TPropertiesAnswer a = d.Answer();
        QCOMPARE(int(a.regulation[0]), kRegulationMax);
        QCOMPARE(int(a.regulation[1]), 12);
        QVERIFY(a.regulationShown[0] && a.regulationShown[1] && !a.regulationShown[2]);
    }

    // Through the window: the track bar of group 2 moved to 12 and "Ok" stores 12; the other
    // group keeps what it had.
    void propertiesOfAComponentStoreTheRegulation()
    {
        node* amp = Component(kAmp30, 100);
        amp->Element().regulation = {3, 4, 0, 0, 0, 0, 9, 0};
        onProperties_ = [](TFProperties& d) {
            [&] {
                QCOMPARE(d.RegulationSpin(1)->value(), 3);
                QCOMPARE(d.RegulationTrack(2)->value(), 4);
                QVERIFY(d.RegulationItem(7)->isHidden());
            }();
            d.RegulationTrack(2)->setValue(12);
            return true;
        };
        Trigger("aProperty", THitInfo{1, 0, 0, 0});
        QCOMPARE(dialogs_, QStringList{"   Proprietà componenti..."});
        QVERIFY((amp->Element().regulation ==
                 std::array<uint8_t, kRegulationGroups>{3, 12, 0, 0, 0, 0, 9, 0}));
    }

    // "Annulla" after changing a regulation and the article changes nothing.
    void cancelChangesNothing()
    {
        node* amp = Component(kAmp30, 100);
        amp->Element().regulation = {3, 4, 0, 0, 0, 0, 0, 0};
        child_->PushHistory();
        const std::string before = child_->Document().Text();
        onReplace_ = [](TFReplace& d) {
            d.Tree()->setCurrentIndex(RowOf(d, kAmp25));
            d.doOk();
            return true;
        };
        onProperties_ = [](TFProperties& d) {
            d.RegulationTrack(2)->setValue(15);
            d.ArticleButton()->click();
            [&] { QCOMPARE(d.ArticleEdit()->text(), QStringLiteral("AMP 2-5")); }();
            return false;
        };
        Trigger("aProperty", THitInfo{1, 0, 0, 0});
        QCOMPARE(dialogs_.size(), 2);
        QCOMPARE(child_->Document().Text(), before);
        QCOMPARE(amp->Element().id, kAmp30);
    }

    // A cable of fixed length shows its own length, read-only, and keeps it.
    void fixedLengthCableIsReadOnly()
    {
        edge* cable = Cable(kPatch, 3);
        onProperties_ = [](TFProperties& d) {
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("   Proprietà collegamento..."));
                QVERIFY(!CategoryHidden(d, "Aspetto"));
                QVERIFY(CategoryHidden(d, "Regolazioni..."));
                QVERIFY(d.LengthEdit()->isReadOnly());
                QCOMPARE(d.LengthEdit()->value(), 3.0);
                QCOMPARE(d.LengthEdit()->text(), QStringLiteral("3,00"));
                ShowAsTheUserSees(d);
                QVERIFY(!d.LengthEdit()->hasFocus());
                CheckNothingCutOff(d);
            }();
            return true;
        };
        Trigger("aProperty", THitInfo{-1, 0, 0, 0});
        QCOMPARE(cable->Element().id, kPatch);
        QCOMPARE(cable->Element().length, 3.0);
    }

    // An editable cable's length is typed within its bounds.
    void cableLengthWithinItsBounds()
    {
        edge* cable = Cable(kCoax, 12.5);
        onProperties_ = [](TFProperties& d) {
            [&] {
                QVERIFY(!d.LengthEdit()->isReadOnly());
                QCOMPARE(d.LengthEdit()->text(), QStringLiteral("12,50"));
                QCOMPARE(d.LengthEdit()->maximum(), 100.0);
                d.show();
                QCOMPARE(d.focusWidget(), d.LengthEdit());
            }();
            d.LengthEdit()->setValue(250);
            return true;
        };
        Trigger("aProperty", THitInfo{-1, 0, 0, 0});
        QCOMPARE(cable->Element().length, 100.0);
    }

    // A length beyond the bounds, as a replacement leaves it, is shown as it is and marked;
    // the first step brings it within them.
    void cableLengthBeyondItsBoundsShownUntilEdited()
    {
        edge* cable = Cable(kCoax, 150);
        onProperties_ = [](TFProperties& d) {
            [&] {
                QCOMPARE(d.LengthEdit()->text(), QStringLiteral("150,00"));
                QVERIFY(d.LengthEdit()->toolTip().contains(QStringLiteral("100,00")));
                QCOMPARE(d.LengthEdit()->palette().color(QPalette::Text), QColor(Qt::red));
                d.LengthEdit()->stepDown();
                QCOMPARE(d.LengthEdit()->value(), 100.0);
                QCOMPARE(d.LengthEdit()->maximum(), 100.0);
                QVERIFY(d.LengthEdit()->toolTip().isEmpty());
                QVERIFY(d.LengthEdit()->palette().color(QPalette::Text) != QColor(Qt::red));
            }();
            return true;
        };
        Trigger("aProperty", THitInfo{-1, 0, 0, 0});
        QCOMPARE(cable->Element().length, 100.0);
    }

    // "..." offers the cables of the group; choosing the 1,5 m patch cable shows it with its
    // length, and "Ok" stores both.
    void choosingAFixedLengthCableThroughTheButton()
    {
        edge* cable = Cable(kCoax, 7);
        onReplace_ = [](TFReplace& d) {
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("   Sostituisci CX 5 con..."));
                QVERIFY(d.ScopeList()->isHidden());
                QCOMPARE(CurrentId(d), kCoax);
                QVERIFY(d.OkButton()->isEnabled());
                d.Tree()->setCurrentIndex(RowOf(d, kFibre));  // another kind of cable
                QVERIFY(!d.OkButton()->isEnabled());
                d.Tree()->setCurrentIndex(RowOf(d, kPatch));
                QVERIFY(d.OkButton()->isEnabled());
                ShowAsTheUserSees(d);
            }();
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            return true;
        };
        onProperties_ = [](TFProperties& d) {
            d.ArticleButton()->click();
            [&] {
                QCOMPARE(d.ArticleEdit()->text(), QStringLiteral("PATCH 1,5"));
                QCOMPARE(d.LengthEdit()->value(), 1.5);
                QVERIFY(d.LengthEdit()->isReadOnly());
            }();
            return true;
        };
        Trigger("aProperty", THitInfo{-1, 0, 0, 0});
        QCOMPARE(dialogs_, (QStringList{"   Proprietà collegamento...",
                                        "   Sostituisci CX 5 con..."}));
        QCOMPARE(cable->Element().id, kPatch);
        QCOMPARE(cable->Element().length, 1.5);
    }

    // Replace on a component that is not selected, scope "Selezione": nothing changes and the
    // count is 0; "Intero documento" replaces it.
    void replaceWithScopeSelectionAndNothingSelected()
    {
        node* amp = Component(kAmp30, 100);
        child_->Document().Graph().selection.Clear();
        int scope = kScopeSelection;
        onReplace_ = [&scope](TFReplace& d) {
            [&] {
                QVERIFY(!d.ScopeList()->isHidden());
                QCOMPARE(d.ScopeList()->count(), 2);
                QCOMPARE(d.ScopeList()->item(0)->text(), QStringLiteral("Selezione"));
                QCOMPARE(d.ScopeList()->item(1)->text(), QStringLiteral("Intero documento"));
                QCOMPARE(d.ScopeIndex(), kScopeSelection);
                if (scope == kScopeSelection)
                    ShowAsTheUserSees(d);
            }();
            d.ScopeList()->setCurrentRow(scope);
            d.Tree()->setCurrentIndex(RowOf(d, kAmp25));
            d.doOk();
            return true;
        };
        Trigger("aReplace", THitInfo{1, 0, 0, 0});
        QCOMPARE(messages_, QStringList{"Trovate 0 occorrenze"});
        QCOMPARE(amp->Element().id, kAmp30);

        scope = kScopeDocument;
        Trigger("aReplace", THitInfo{1, 0, 0, 0});
        QCOMPARE(messages_.last(), QStringLiteral("Trovate 1 occorrenze"));
        QCOMPARE(amp->Element().id, kAmp25);
        QCOMPARE(int(amp->Element().pins.size()), 3);
    }

    // "Annulla" in the replace dialog leaves the drawing and says nothing.
    void replaceCancelledChangesNothing()
    {
        Component(kAmp30, 100);
        child_->PushHistory();
        const std::string before = child_->Document().Text();
        onReplace_ = [](TFReplace& d) {
            d.Tree()->setCurrentIndex(RowOf(d, kAmp25));
            return false;
        };
        Trigger("aReplace", THitInfo{1, 0, 0, 0});
        QCOMPARE(dialogs_.size(), 1);
        QVERIFY(messages_.isEmpty());
        QCOMPARE(child_->Document().Text(), before);
    }

    // The group's articles by default, the whole visible library with "Mostra tutto"; "Ok"
    // only for an article of the same kind.
    void replaceDialogFilterAndOk()
    {
        TFReplace d(main_->Library(), true, kAmp30, main_.get());
        const TArticleTreeModel* m = d.Model();
        QCOMPARE(d.ShowAllBox()->text(), QStringLiteral("Mostra tutto"));
        QVERIFY(!d.ShowAllBox()->isChecked());
        QVERIFY(d.Tree()->isHeaderHidden());
        QVERIFY(d.Tree()->isColumnHidden(TArticleTreeModel::kColumnPrice));
        QCOMPARE(Codes(m), (QStringList{"AMP 30", "AMP 2-5"}));  // by ID
        QCOMPARE(CurrentId(d), kAmp30);
        QVERIFY(d.OkButton()->isEnabled());
        QCOMPARE(d.ResultArticle(), kAmp30);

        d.ShowAllBox()->click();
        QVERIFY(d.ShowAllBox()->isChecked());
        QVERIFY(Codes(m).contains("Amplificatori"));
        QVERIFY(Codes(m).contains("PA 2"));
        QVERIFY(!RowOf(d, kAmpOld).isValid());  // hidden stays hidden
        // Collapsed but for the way to the given article, which has the focus.
        QCOMPARE(CurrentId(d), kAmp30);
        QVERIFY(d.Tree()->isExpanded(RowOf(d, 1)));
        QVERIFY(!d.Tree()->isExpanded(RowOf(d, 2)));
        QVERIFY(m->data(RowOf(d, 1), Qt::FontRole).value<QFont>().bold());

        d.Tree()->setCurrentIndex(RowOf(d, kOutlet));  // another kind
        QVERIFY(!d.OkButton()->isEnabled());
        d.Tree()->setCurrentIndex(RowOf(d, 1));  // a group
        QVERIFY(!d.OkButton()->isEnabled());
        d.doOk();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        d.Tree()->setCurrentIndex(RowOf(d, kAmp25));
        QVERIFY(d.OkButton()->isEnabled());
        ShowAsTheUserSees(d);
        CheckNothingCutOff(d);
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.ResultArticle(), kAmp25);

        // Without the scope list the tree is 25 pixels taller.
        TFReplace withScope(main_->Library(), true, kAmp30, main_.get());
        TFReplace without(main_->Library(), false, kAmp30, main_.get());
        withScope.show();
        without.show();
        QVERIFY(QTest::qWaitForWindowExposed(&withScope));
        QVERIFY(QTest::qWaitForWindowExposed(&without));
        QCOMPARE(without.Tree()->height() - withScope.Tree()->height(), kReplaceScopeGain);
    }

    // The given article's own code may sit inside another code listed first: that one has
    // the focus. "Ok" on the given article returns it.
    void replaceFocusesTheFirstCodeHoldingTheGivenOne()
    {
        TFReplace d(main_->Library(), true, kSplitter, main_.get());
        QCOMPARE(CurrentId(d), kApa2);
        d.Tree()->setCurrentIndex(RowOf(d, kSplitter));
        d.doOk();
        QCOMPARE(d.ResultArticle(), kSplitter);
    }

    // An article the library lacks: the whole library, the plain caption, and "Ok" never.
    void replaceOfAMissingArticle()
    {
        TFReplace d(main_->Library(), true, kMissing, main_.get());
        QCOMPARE(d.windowTitle(), QStringLiteral("Sostituisci..."));
        QVERIFY(Codes(d.Model()).contains("Amplificatori"));
        for (const int id : {kAmp30, kCoax, 1}) {
            d.Tree()->setCurrentIndex(RowOf(d, id));
            QVERIFY(!d.OkButton()->isEnabled());
        }
        d.ShowAllBox()->click();
        d.Tree()->setCurrentIndex(RowOf(d, kAmp30));
        QVERIFY(!d.OkButton()->isEnabled());
    }

    // A component whose article the library lacks: an empty grid, and "Ok" changes nothing.
    void missingArticleChangesNothing()
    {
        node* v = Component(kAmp30, 100);
        v->Element().id = kMissing;
        v->Element().regulation = {5, 5, 5, 5, 5, 5, 5, 5};
        onProperties_ = [](TFProperties& d) {
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("Proprietà..."));
                QVERIFY(d.ArticleEdit()->text().isEmpty());
                QVERIFY(CategoryHidden(d, "Regolazioni..."));
            }();
            return true;
        };
        Trigger("aProperty", THitInfo{1, 0, 0, 0});
        QCOMPARE(v->Element().id, kMissing);
        QVERIFY((v->Element().regulation ==
                 std::array<uint8_t, kRegulationGroups>{5, 5, 5, 5, 5, 5, 5, 5}));
    }

private:
    static bool CategoryHidden(const TFProperties& d, const char* caption)
    {
        for (int i = 0; i < d.Grid()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d.Grid()->topLevelItem(i);
            if (item->text(0) == QString::fromUtf8(caption)) return item->isHidden();
        }
        return true;
    }

    // The window is at least as large as its contents ask and every caption of the grid or
    // tree fits its column.
    static void CheckNothingCutOff(QDialog& d)
    {
        QVERIFY(d.width() >= d.minimumSizeHint().width());
        QVERIFY(d.height() >= d.minimumSizeHint().height());
        if (auto* grid = d.findChild<QTreeWidget*>()) {
            for (QTreeWidgetItemIterator it(grid); *it; ++it) {
                if ((*it)->isHidden() || (*it)->isFirstColumnSpanned() ||
                    ((*it)->parent() && (*it)->parent()->isHidden()))
                    continue;
                const QRect cell = grid->visualItemRect(*it);
                const int needed = grid->fontMetrics().horizontalAdvance((*it)->text(0));
                QVERIFY2(grid->columnWidth(0) >= needed, qPrintable((*it)->text(0)));
                QVERIFY(cell.height() > 0);
            }
            for (QWidget* editor : grid->findChildren<QWidget*>()) {
                if (!editor->isVisible() || editor->parentWidget() != grid->viewport()) continue;
                // A fixed height (the memo's lines) is what the editor asks.
                const int wanted =
                    editor->minimumSizeHint().boundedTo(editor->maximumSize()).height();
                QVERIFY2(editor->height() >= wanted,
                         qPrintable(QStringLiteral("%1 %2 < %3").arg(editor->objectName())
                                        .arg(editor->height())
                                        .arg(wanted)));
            }
        }
    }

    static QStringList Codes(const TArticleTreeModel* m)
    {
        QStringList out;
        for (const TArticle& a : m->Tree().Articles()) out << QString::fromStdString(a.CodeAlt);
        return out;
    }

    node* Component(int article, int x)
    {
        TArticlePinCache cache([this](int id) { return main_->Library().PinCount(id); });
        return AddComponent(child_->Document().Graph(), cache, x, 100, article, 0);
    }

    // A cable from an amplifier to an outlet.
    edge* Cable(int article, double length)
    {
        node* from = Component(kAmp30, 100);
        node* to = Component(kOutlet, 300);
        return AddCable(child_->Document().Graph(), from, to, 2, 1, article, length);
    }

    void Trigger(const char* action, THitInfo context)
    {
        child_->Draw().ContextHit = context;
        child_->UpdateActions();
        QAction* a = child_->Action(QString::fromLatin1(action));
        QVERIFY(a && a->isEnabled());
        a->trigger();
    }

    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    TFChild* child_ = nullptr;
    QStringList messages_;
    QStringList dialogs_;
    TPropertiesHandler onProperties_;
    TReplaceHandler onReplace_;
};

QTEST_MAIN(TstPropertyDialogs)
#include "tst_propertydialogs.moc"
