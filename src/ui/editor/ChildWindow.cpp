#include "ui/editor/ChildWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/Shortcuts.h"
#include "editor/Modes.h"
#include "library/Library.h"
#include "model/TextFile.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ProjectDialog.h"
#include "ui/app/Prompts.h"
#include "ui/design/WizardDialog.h"
#include "ui/editor/Cursors.h"
#include "ui/library/ArticleDrag.h"
#include "ui/library/LibraryPanel.h"
#include "ui/report/PartListView.h"
#include "ui/symbols/QtCanvas.h"
#include "ui/QtText.h"

namespace cavora {

namespace {

// The status bar's panels that the drawing writes.
constexpr int kHintPanel = 0;
constexpr int kPositionPanel = 1;
constexpr int kDesignStepsPerRefresh = 256;

TMouseFlags Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    TMouseFlags flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kMouseShift;
    if (buttons & Qt::LeftButton) flags |= kMouseLeft;
    if (buttons & Qt::RightButton) flags |= kMouseRight;
    if (buttons & Qt::MiddleButton) flags |= kMouseMiddle;
    return flags;
}

std::optional<TMouseButton> Button(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TMouseButton::Left;
    case Qt::RightButton: return TMouseButton::Right;
    case Qt::MiddleButton: return TMouseButton::Middle;
    default: return std::nullopt;
    }
}

std::optional<int> ArrowKey(int key)
{
    switch (key) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return std::nullopt;
    }
}

}  // namespace

TFChild::TFChild(TFMain& main, QWidget* parent)
    : QWidget(parent),
      main_(main),
      document_(TDocumentContext{
          [&main](int id) { return main.Library().CachedPinCount(id); },
          [this](const std::string& text) {
              Prompts().message(this, QString::fromStdString(text));
          }})
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setMinimumSize(200, 150);
    draw_ = std::make_unique<TDraw>(nullptr, main.Settings(), main.SymbolSource());
    painter_ = std::make_unique<TSchematicPainter>(*draw_);
    IEditorHost& host = *this;
    editor_ = std::make_unique<TEditor>(document_, *draw_, host, main.EditorShared());
    draw_->ortho = main.Settings().ortho;
    // The part list covers the drawing while it is shown.
    partList_ = std::make_unique<TPartListGrid>(document_.Graph(), main.Library());
    partList_->onDocumentChanged = [this] {
        PushHistory();
        main_.UpdateActions();
    };
    partListView_ = new TPartListView(*partList_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(partListView_);
    partListView_->hide();
    BuildActions();
    SetMode(kCommandSelect);
    setWindowTitle(QString());
}

TFChild::~TFChild() = default;

void TFChild::BuildActions()
{
    QMap<QString, QList<QKeySequence>> keys;
    for (const TShortcut& s : kCommandShortcuts)
        keys[Q(s.action)] << QKeySequence::fromString(Q(s.keys), QKeySequence::PortableText);
    for (const TEditorAction& a : kEditorActions) {
        auto* action = new QAction(Q(a.caption), this);
        action->setObjectName(Q(a.name));
        action->setData(static_cast<int>(a.tag));
        action->setShortcuts(keys.value(Q(a.name)));
        // The keys work while the drawing has the focus, so that two windows never claim them
        // at once.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const TEditorTag tag = a.tag;
        connect(action, &QAction::triggered, this, [this, tag] {
            editor_->Action(tag);
            UpdateActions();
        });
        addAction(action);
        actions_.insert(action->objectName(), action);
    }
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("contextMenu"));
    for (TEditorTag tag : kContextMenu) {
        if (tag == kTagNone) {
            contextMenu_->addSeparator();
            continue;
        }
        contextMenu_->addAction(actions_.value(Q(FindEditorAction(tag)->name)));
    }
    connect(contextMenu_, &QMenu::aboutToShow, this, &TFChild::UpdateActions);
    // The menu hides before the command chosen in it runs: the editor hears of the closing
    // once the command has had its turn.
    connect(contextMenu_, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A right click that closed the menu may have opened it again on another
                // element: that one stays.
                if (contextMenu_->isVisible()) return;
                editor_->ContextMenuClosed();
                UpdateActions();
            },
            Qt::QueuedConnection);
    });
    UpdateActions();
}

QAction* TFChild::Action(const QString& name) const { return actions_.value(name); }

void TFChild::UpdateActions()
{
    for (QAction* action : std::as_const(actions_)) {
        const auto tag = static_cast<TEditorTag>(action->data().toInt());
        // The drawing's commands and their keys rest while the part list hides it.
        action->setEnabled(!partListShown_ && editor_->ActionEnabled(tag));
        // aAlign is only ever seen in the context menu, under its longer name.
        action->setText(tag == kTagAlign ? Q(kAlignMenuCaption) : Q(editor_->ActionCaption(tag)));
    }
}

void TFChild::SetPath(const QString& path)
{
    path_ = path;
    setWindowTitle(path);
}

void TFChild::ShowError(const std::exception& e)
{
    Prompts().message(this, QString::fromStdString(e.what()));
}

bool TFChild::OpenFile(const QString& path)
{
    SetPath(path);
    const TOpenReport report = document_.Open(path.toStdString());
    editor_->GraphReplaced();
    update();
    for (const std::string& m : report.Messages())
        Prompts().message(this, QString::fromStdString(m));
    const bool ok = report.status == TOpenStatus::Read;
    SetMode(kCommandShowAll);
    return ok;
}

bool TFChild::SaveFile(const QString& path)
{
    SetPath(path);
    try {
        document_.SaveFile(path.toStdString());
    } catch (const std::exception& e) {
        ShowError(e);
        return false;
    }
    return true;
}

void TFChild::SetMode(int code)
{
    editor_->SetMode(code);
    // The design shows its progress in the status bar while it searches.
    main_.ProgressBar()->setVisible(false);
    UpdateActions();
}

void TFChild::PushHistory() { document_.PushHistory(); }

void TFChild::Undo()
{
    if (!editor_->Undo()) return;
    RefreshPartList();
}

void TFChild::Redo()
{
    if (!editor_->Redo()) return;
    RefreshPartList();
}

// ---- Part list -------------------------------------------------------------------------------

void TFChild::TogglePartList()
{
    if (partListShown_) {
        HidePartList();
        return;
    }
    main_.ShowSidePanelPage(kPageLibrary);
    partListShown_ = true;
    // The drawing's last hint would otherwise pop up over the grid.
    setToolTip(QString());
    RefreshPartList();
    partListView_->show();
    partListView_->Table()->setFocus(Qt::OtherFocusReason);
    UpdateActions();
}

void TFChild::HidePartList()
{
    if (!partListShown_) return;
    partListShown_ = false;
    partListView_->hide();
    // The rows are not kept: the next showing builds them anew from the document.
    partList_->Clear();
    partListView_->Reload();
    // Entry nodes the list removed have moved the numbers of the nodes after them.
    editor_->GraphReplaced();
    UpdateActions();
    setFocus(Qt::OtherFocusReason);
    update();
}

void TFChild::RefreshPartList()
{
    // Undo and redo while the list shows bring back other quantities: the rows follow them.
    if (!partListShown_) return;
    partList_->Show();
    partListView_->Reload();
}

void TFChild::CopyPartList()
{
    if (!partListShown_) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(partList_->TableText()));
}

// ---- Painting --------------------------------------------------------------------------------

void TFChild::paintEvent(QPaintEvent* event)
{
    // The part list covers the whole window.
    if (partListShown_) return;
    QPainter p(this);
    const QRect dirty = event->rect();
    p.fillRect(dirty, Qt::white);
    QtCanvas canvas(p);
    painter_->sidePanelPage = main_.SidePanelPage();
    draw_->SetCanvas(&canvas);
    TPaintOptions options;
    options.gridToggle = main_.GridToggle();
    options.sidePanelPage = painter_->sidePanelPage;
    options.width = width();
    options.height = height();
    // A part of the window: the painter clips to it through the canvas and leaves out what
    // lies wholly outside; the overlay drawn after stays inside it too.
    if (dirty != rect())
        options.dirty = TRect{dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1};
    FormPaint(*draw_, document_.Graph(), options);
    editor_->PaintOverlay();
    draw_->SetCanvas(nullptr);
}

// ---- Events ----------------------------------------------------------------------------------

void TFChild::closeEvent(QCloseEvent* event)
{
    bool close = true;
    try {
        if (document_.IsModified()) {
            switch (Prompts().question(this, QStringLiteral("Salvare le modifiche?"),
                                       QMessageBox::Yes | QMessageBox::No |
                                           QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                // A save that did not happen (path not chosen, write failed) keeps the
                // drawing open rather than losing it.
                close = main_.SaveFlow(this);
                break;
            case QMessageBox::No:
                break;
            default:
                close = false;
                break;
            }
        }
    } catch (const std::exception& e) {
        // The file can no longer be read: nothing to compare with, so nothing is discarded.
        ShowError(e);
        close = false;
    }
    main_.ShowSidePanelPage(kPageLibrary);
    if (close) event->accept();
    else event->ignore();
}

void TFChild::wheelEvent(QWheelEvent* event)
{
    const QPoint at = event->position().toPoint();
    editor_->MouseWheel(event->angleDelta().y(), at.x(), at.y());
    event->accept();
}

void TFChild::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<int> arrow = ArrowKey(event->key())) {
        editor_->KeyDown(*arrow);
        return;
    }
    const QString text = event->text();
    if (text == QLatin1String("+") || text == QLatin1String("-")) {
        editor_->KeyPress(text[0].toLatin1());
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFChild::mousePressEvent(QMouseEvent* event)
{
    const std::optional<TMouseButton> button = Button(event->button());
    if (!button) return;
    const QPoint at = event->position().toPoint();
    editor_->MouseDown(*button, Flags(event->buttons(), event->modifiers()), at.x(), at.y());
}

void TFChild::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    editor_->MouseMove(Flags(event->buttons(), event->modifiers()), at.x(), at.y());
}

void TFChild::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<TMouseButton> button = Button(event->button());
    if (!button) return;
    const QPoint at = event->position().toPoint();
    editor_->MouseUp(*button, Flags(event->buttons(), event->modifiers()), at.x(), at.y());
    UpdateActions();
}

void TFChild::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the pair already went to the editor; the second one only opens the
    // element, so that a double click on a free pin does not also start a cable.
    if (event->button() == Qt::LeftButton) editor_->DoubleClick();
}

void TFChild::dragEnterEvent(QDragEnterEvent* event)
{
    // While the part list shows, it takes the drops it wants; the hidden drawing none.
    if (partListShown_) {
        event->ignore();
        return;
    }
    const std::optional<TDraggedArticle> article = DraggedArticle(event->mimeData());
    if (article && editor_->DragOver(*article)) event->acceptProposedAction();
    else event->ignore();
}

void TFChild::dragMoveEvent(QDragMoveEvent* event)
{
    if (partListShown_) {
        event->ignore();
        return;
    }
    const std::optional<TDraggedArticle> article = DraggedArticle(event->mimeData());
    // The verdict of the entry holds for the whole visit; asking again would repeat a refusal
    // message on every move.
    if (article && PlaceableOnDrawing(article->idType)) event->acceptProposedAction();
    else event->ignore();
}

void TFChild::dragLeaveEvent(QDragLeaveEvent*)
{
    editor_->DragEnded();
}

void TFChild::dropEvent(QDropEvent* event)
{
    editor_->DragEnded();
    const std::optional<TDraggedArticle> article = DraggedArticle(event->mimeData());
    if (!article || partListShown_) return;
    const QPoint at = event->position().toPoint();
    event->acceptProposedAction();
    editor_->DragDrop(*article, at.x(), at.y());
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    UpdateActions();
}

// ---- The editor's host ------------------------------------------------------------------------

void TFChild::Repaint() { update(); }

void TFChild::RepaintRect(const TRect& r)
{
    update(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
}

void TFChild::SetCursor(TCursorShape shape) { setCursor(CursorFor(shape)); }

void TFChild::SetHint(const std::string& text)
{
    const QString hint = QString::fromStdString(text);
    if (toolTip() != hint) setToolTip(hint);
    if (QLabel* panel = main_.StatusPanel(kHintPanel)) panel->setText(hint);
}

void TFChild::SetPosition(const std::string& text)
{
    if (QLabel* panel = main_.StatusPanel(kPositionPanel))
        panel->setText(QString::fromStdString(text));
}

void TFChild::Message(const std::string& text)
{
    const QString message = QString::fromStdString(text);
    if (editor_->Dragging()) {
        // A box would break the drag in progress: the refusal is shown at the pointer.
        QToolTip::showText(QCursor::pos(), message, this);
        if (QLabel* panel = main_.StatusPanel(kHintPanel)) panel->setText(message);
        return;
    }
    Prompts().message(this, message);
}

int TFChild::SidePanelPage() const { return main_.SidePanelPage(); }

void TFChild::TakeFocus() { setFocus(Qt::MouseFocusReason); }

void TFChild::OpenContextMenu(TPoint client)
{
    UpdateActions();
    contextMenu_->popup(mapToGlobal(QPoint(client.x, client.y)));
}

std::string TFChild::ClipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void TFChild::SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

TRect TFChild::DrawingArea() const { return TRect{0, 0, width(), height()}; }

void TFChild::EditProject()
{
    RunProjectDialog(this, document_);
}

std::optional<int> TFChild::ArticlePinCount(int article)
{
    return main_.Library().PinCount(article);
}

std::optional<TLengthBounds> TFChild::ArticleLengthBounds(int article)
{
    return main_.Library().ArticleLengthBounds(article);
}

void TFChild::FindInLibrary(const std::string& code)
{
    main_.ShowSidePanelPage(kPageLibrary);
    main_.LibraryPanel()->CollapseAll();
    main_.LibraryPanel()->FocusArticleByCode(QString::fromStdString(code));
}

std::optional<TDesignInput> TFChild::AskDesign()
{
    return RunWizard(this, main_.Library(), main_.Settings());
}

TDesignContext TFChild::DesignContext()
{
    TDesignContext context;
    TLibrary& library = main_.Library();
    context.rows = [&library] { return library.DesignCandidates(); };
    context.pinCount = [&library](int id) { return library.PinCount(id); };
    context.idsSource = main_.Settings().idsSource;
    context.idsConverter = main_.Settings().idsConverter;
    context.idsCable = main_.Settings().idsCable;
    QProgressBar* bar = main_.ProgressBar();
    context.progress = [bar, steps = 0](int position, int maximum) mutable {
        // The search calls this at every step: the window is brought up to date now and then,
        // often enough to stay alive, seldom enough not to slow the search down.
        if (++steps % kDesignStepsPerRefresh != 0) return true;
        bar->setRange(0, maximum);
        bar->setValue(position);
        bar->setVisible(true);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    context.drawAnyway = [this] {
        return Prompts().titledQuestion(this, QString::fromUtf8(kNoSolutionTitle),
                                        QString::fromUtf8(kDrawAnywayQuestion),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    return context;
}

void TFChild::RunSelectAction()
{
    if (QAction* select = main_.Action(QStringLiteral("aModeNone"))) select->trigger();
    else SetMode(kCommandSelect);
}

}  // namespace cavora
