/*
 * Joins the symbol dialog's widgets to a TSymbolEditor that holds the data. The list model reads
 * the editor's rows on demand, the field and memo slots push the user's edits into the editor, and
 * a change of row goes through SelectRow before the fields are filled again. The editor draws onto
 * a QImage through a QtCanvas over a QPainter that stays open for the dialog's whole life, and the
 * preview label shows a copy of that image. The syncing_ flag marks the dialog's own updates of
 * the list and fields so their signals are not taken as user edits, and done stores the pending
 * edit once, however the dialog closes.
 */
#include "ui/symbols/SymbolDialog.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/app/Prompts.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

// Column indices of the table; kColumnCount bounds columnCount and gives the last column index
// used in dataChanged.
constexpr int kColumnIds = 0;
constexpr int kColumnDescription = 1;
constexpr int kColumnCount = 2;
// Starting pixel widths of the two columns; the list's minimum width is their sum plus 24, so 46 +
// 120 + 24 = 190.
constexpr int kWidthIds = 46;
constexpr int kWidthDescription = 120;

}  // namespace

// ---- List --------------------------------------------------------------------------------

TSymbolListModel::TSymbolListModel(const TSymbolEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor)
{
}

// A flat table: only the invisible root has children, one row per editor row, read from the editor
// afresh on every call.
int TSymbolListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(editor_.Rows().size());
}

int TSymbolListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

// Guards against an index beyond the editor's current row count and answers only display and edit
// roles; column 0 gives the IDs and any other column falls through to the description.
QVariant TSymbolListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TSharedSymbol& row = editor_.Rows()[static_cast<size_t>(index.row())];
    if (index.column() == kColumnIds) return row.IDs;
    return Q(row.Description);
}

// Only horizontal display headers have text; a section past the two columns gets an empty variant.
QVariant TSymbolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == kColumnIds) return QStringLiteral("ID");
    if (section == kColumnDescription) return QStringLiteral("Descrizione");
    return {};
}

// An empty begin/end pair: the rows live in the editor, so this only makes attached views drop
// their indexes and read rowCount and data again.
void TSymbolListModel::Reset()
{
    beginResetModel();
    endResetModel();
}

void TSymbolListModel::AllChanged()
{
    // With no rows, index(-1, ...) would be invalid, so nothing is emitted.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

void TSymbolListModel::RowChanged(int row)
{
    // Current() can be -1 when no row is current; that and any row past the end are ignored.
    if (row < 0 || row >= rowCount()) return;
    Q_EMIT dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

// ---- Dialog ------------------------------------------------------------------------------

TFSymbol::TFSymbol(TLibrary& library, const TSettings& settings, ISymbolSource* symbols,
                   QWidget* parent)
    : QDialog(parent),
      image_(kSymbolPreviewWidth, kSymbolPreviewHeight, QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Simboli..."));
    setObjectName(QStringLiteral("TFSymbol"));
    image_.fill(Qt::white);
    // The painter begins on the white image before the canvas wraps it, and the canvas exists
    // before the editor, which is given it.
    painter_.begin(&image_);
    canvas_ = std::make_unique<QtCanvas>(painter_);
    editor_ = std::make_unique<TSymbolEditor>(library, *canvas_, settings, symbols);

    // The model holds the editor by reference, so it can only be made once the editor exists.
    model_ = new TSymbolListModel(*editor_, this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("cxGrid1"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(false);
    list_->verticalHeader()->hide();
    // One line per symbol: a long description is cut, not wrapped.
    list_->setWordWrap(false);
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height of the font's line height plus 6 pixels instead of sizing to their
    // content.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setSectionsMovable(false);
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->setColumnWidth(kColumnIds, kWidthIds);
    list_->setColumnWidth(kColumnDescription, kWidthDescription);
    list_->setMinimumWidth(kWidthIds + kWidthDescription + 24);

    ids_ = new QLineEdit(this);
    ids_->setObjectName(QStringLiteral("cxDBTextEdit1"));
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("cxDBTextEdit2"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("cxMemo1"));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Image1"));
    preview_->setFixedSize(kSymbolPreviewWidth, kSymbolPreviewHeight);
    render_ = new QPushButton(QStringLiteral("Anteprima"), this);
    render_->setObjectName(QStringLiteral("cxButton10"));
    // With autoDefault off, the preview button never becomes the default on focus, so Enter in a
    // field triggers Chiudi.
    render_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("Chiudi"), this);
    close_->setObjectName(QStringLiteral("cxButtonOk"));
    close_->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("ID"), ids_);
    fields->addRow(QStringLiteral("Descrizione"), description_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(preview_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(render_);
    buttons->addStretch();
    buttons->addWidget(close_);
    bottom->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(memo_, 1);
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(right, 1);
    resize(620, 420);

    // Both user clicks and ShowCurrent's setCurrentIndex land here; the ones from ShowCurrent are
    // dropped by the syncing_ check in CurrentRowChanged.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { CurrentRowChanged(current.row()); });
    // textEdited fires only for typing, not for ShowCurrent's setText, so no syncing_ check is
    // needed; RowChanged then repaints the current row's cells with the edited value.
    connect(ids_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_->SetIdsText(text.toStdString());
        model_->RowChanged(editor_->Current());
    });
    connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_->SetDescription(text.toStdString());
        model_->RowChanged(editor_->Current());
    });
    // textChanged also fires for setPlainText in ShowCurrent, so the syncing_ check keeps a refill
    // from being stored back as an edit.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!syncing_) editor_->SetMemo(memo_->toPlainText().toStdString());
    });
    connect(render_, &QPushButton::clicked, this, &TFSymbol::Render);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // Show runs before the model reset, so the view reads the rows as Show leaves them;
    // ShowCurrent then selects the current row and fills the fields.
    editor_->Show();
    model_->Reset();
    ShowCurrent();
}

TFSymbol::~TFSymbol()
{
    // The editor draws on the painter: it goes first, then the painter lets the image go.
    editor_.reset();
    canvas_.reset();
    painter_.end();
}

// closed_ makes Close run only once even if done is reached again; Chiudi's accept and every other
// close path pass here. A failed Close is reported, and the dialog closes anyway.
void TFSymbol::done(int result)
{
    if (!closed_) {
        closed_ = true;
        Report(editor_->Close());
    }
    QDialog::done(result);
}

void TFSymbol::CurrentRowChanged(int row)
{
    if (syncing_) return;
    const TSymbolStoreResult result = editor_->SelectRow(row);
    // A refused store keeps the list on the row whose edit is still pending.
    Report(result);
    // AllChanged repaints every row; ShowCurrent then moves the list to the editor's current row
    // under syncing_, so the slot it re-enters returns at once.
    model_->AllChanged();
    ShowCurrent();
}

void TFSymbol::Render()
{
    // The editor draws into image_ through the canvas, and ShowPreview then puts the result on the
    // label.
    editor_->Render();
    ShowPreview();
}

void TFSymbol::ShowCurrent()
{
    syncing_ = true;
    const int row = editor_->Current();
    if (row >= 0) list_->setCurrentIndex(model_->index(row, kColumnIds));
    // With no current row (-1) the two line edits are disabled.
    ids_->setEnabled(row >= 0);
    description_->setEnabled(row >= 0);
    ids_->setText(Q(editor_->IdsText()));
    description_->setText(Q(editor_->Description()));
    memo_->setPlainText(Q(editor_->Memo()));
    syncing_ = false;
    ShowPreview();
}

// copy hands the pixmap a detached snapshot of the image the painter still has open.
void TFSymbol::ShowPreview() { preview_->setPixmap(QPixmap::fromImage(image_.copy())); }

void TFSymbol::Report(const TSymbolStoreResult& result)
{
    // Only failures reach the user; a successful result stays silent.
    if (!result.Ok()) Prompts().message(this, Q(result.message));
}

}  // namespace cavora
