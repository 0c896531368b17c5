/*
 * Shows the recorded pages of a report in a modal dialog, one page at a time inside a dark scroll
 * area, with a toolbar for zoom, page choice and the range to print. The slider's value is the
 * zero-based page index; the page label and TPagePanel both read it, and the zoom box's value is
 * an index into kPreviewZooms. Redraw sizes the scrolled area and places the page and its shadow
 * from PreviewPageRect. It runs on zoom or slider changes, on "Rigenera", on show and on each
 * viewport resize. Prepare must run once the pages are recorded, so that the ranges match the page
 * count.
 */
#include "ui/report/PreviewForm.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

#include "report/Preview.h"
#include "ui/app/Prompts.h"
#include "ui/report/QtReportPrinter.h"

namespace cavora {

namespace {

// The shadow is the page rectangle moved right and down by kShadowOffset pixels. kBorder is the
// dark margin kept past the page's right and bottom edges, so scrolling to the end still shows the
// shadow.
constexpr int kShadowOffset = 4;
constexpr int kBorder = 10;

// The zoom steps, shown as percentages.
class TZoomBox : public QSpinBox {
public:
    explicit TZoomBox(QWidget* parent) : QSpinBox(parent)
    {
        // The value is an index into kPreviewZooms, not a percentage, so Prepare and the default
        // action set an index; textFromValue turns it into the shown text.
        setRange(0, static_cast<int>(std::size(kPreviewZooms)) - 1);
        setValue(kPreviewDefaultZoom);
        lineEdit()->setReadOnly(true);
    }

protected:
    QString textFromValue(int value) const override
    {
        // A step of 1.5 would show "150%"; rounding keeps steps such as 0.333 readable.
        return QStringLiteral("%1%").arg(qRound(kPreviewZooms[value] * 100));
    }
    int valueFromText(const QString& text) const override
    {
        // Strips the sign and matches the rounded percentage against each step. Text that matches
        // no step keeps the current index instead of jumping to another zoom.
        const int percent = QString(text).remove(QLatin1Char('%')).trimmed().toInt();
        for (int i = 0; i < static_cast<int>(std::size(kPreviewZooms)); ++i) {
            if (qRound(kPreviewZooms[i] * 100) == percent) return i;
        }
        return value();
    }
};

// A page number chosen with the arrows only.
class TPageBox : public QSpinBox {
public:
    explicit TPageBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

// The white page with the recorded page stretched over it.
class TPagePanel : public QWidget {
public:
    TPagePanel(QtReportPrinter& printer, const QSlider& slider, QWidget* parent)
        : QWidget(parent), printer_(printer), slider_(slider)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int page = slider_.value();
        // The slider's value is a zero-based page index. Before Prepare, or with no recorded
        // pages, the panel stays plain white.
        if (page < 0 || page >= printer_.RecordedPages()) return;
        // Lines of one printer pixel stay visible at any zoom when not smoothed away.
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The page is stretched over the whole widget, so the zoom comes only from the size that
        // Redraw gives this panel.
        printer_.DrawRecordedPage(painter, page, rect());
    }

private:
    QtReportPrinter& printer_;
    const QSlider& slider_;
};

// Plain QWidgets paint no background unless autofill is on; the Window role is the colour they
// fill with.
void Fill(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

TxPreviewForm::TxPreviewForm(QtReportPrinter& printer, QWidget* owner)
    : QDialog(owner), printer_(printer)
{
    setWindowTitle(QStringLiteral("Anteprima..."));
    setModal(true);

    auto* bar = new QToolBar(this);
    redraw_ = bar->addAction(QStringLiteral("Rigenera"));
    defaultZoom_ = bar->addAction(QStringLiteral("Zoom default"));
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("Zoom +/- "), bar));
    zoom_ = new TZoomBox(bar);
    zoom_->setToolTip(QStringLiteral("Zoom +/-"));
    bar->addWidget(zoom_);
    bar->addSeparator();
    slider_ = new QSlider(Qt::Horizontal, bar);
    slider_->setToolTip(QStringLiteral("Seleziona pagina"));
    slider_->setMinimumWidth(100);
    // A page step of 1 makes a click on the groove move one page, not several.
    slider_->setPageStep(1);
    bar->addWidget(slider_);
    pageLabel_ = new QLabel(bar);
    // Wide enough for four-digit counts, so the toolbar does not shift as the text changes.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(
        QStringLiteral(" 9999/9999 ")));
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    first_ = new TPageBox(bar);
    first_->setToolTip(QStringLiteral("Prima pagina da stampare"));
    bar->addWidget(first_);
    last_ = new TPageBox(bar);
    last_->setToolTip(QStringLiteral("Ultima pagina da stampare"));
    bar->addWidget(last_);
    print_ = bar->addAction(QStringLiteral("Stampa"));

    scroll_ = new QScrollArea(this);
    // The scroll area must not resize area_; Redraw sets its size, which may exceed the viewport
    // so that scroll bars appear.
    scroll_->setWidgetResizable(false);
    Fill(scroll_->viewport(), QColor(0x40, 0x40, 0x40));
    area_ = new QWidget;
    Fill(area_, QColor(0x40, 0x40, 0x40));
    shadow_ = new QWidget(area_);
    Fill(shadow_, Qt::black);
    // The panel holds the slider, not a copy of its value, so each repaint shows the page
    // currently selected.
    page_ = new TPagePanel(printer_, *slider_, area_);
    scroll_->setWidget(area_);
    // Viewport resizes reach eventFilter, which redraws so the page is placed again for the new
    // size.
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);

    connect(redraw_, &QAction::triggered, this, &TxPreviewForm::Redraw);
    connect(defaultZoom_, &QAction::triggered, this,
            [this] { zoom_->setValue(kPreviewDefaultZoom); });
    connect(zoom_, &QSpinBox::valueChanged, this, &TxPreviewForm::Redraw);
    connect(slider_, &QSlider::valueChanged, this, &TxPreviewForm::Redraw);
    connect(print_, &QAction::triggered, this, &TxPreviewForm::PrintRange);

    // Most of the owner's screen: a page is tall.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // At least the toolbar's width, so every control stays visible. For example, an available
    // 1920x1040 gives 1440x910.
    resize(std::max(available.width() * 3 / 4, bar->sizeHint().width()),
           available.height() * 7 / 8);
}

void TxPreviewForm::Prepare()
{
    const int count = printer_.RecordedPages();
    // With zero pages the slider range is 0..0 and both page boxes are 1..1; setValue(count) with
    // 0 is clamped to 1.
    slider_->setRange(0, std::max(0, count - 1));
    slider_->setValue(0);
    first_->setRange(1, std::max(1, count));
    first_->setValue(1);
    last_->setRange(1, std::max(1, count));
    last_->setValue(count);
    // Setting the zoom only emits valueChanged when the value changes, so the explicit Redraw
    // below covers the case where it was already the default.
    zoom_->setValue(kPreviewDefaultZoom);
    Redraw();
}

void TxPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        // Centres the dialog on the owner's top-level frame, not on the owner widget itself.
        move(frame.center() - rect().center());
    }
    // The viewport has its final size only once the dialog is shown.
    Redraw();
}

bool TxPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) Redraw();
    // The event is passed on, not consumed, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TxPreviewForm::Redraw()
{
    const int count = printer_.RecordedPages();
    // The label is one-based: slider value 0 with 3 pages shows "1/3".
    pageLabel_->setText(QStringLiteral("%1/%2").arg(slider_->value() + 1).arg(count));

    const QSize pageSize = printer_.PageSizePx();
    const QSize client = scroll_->viewport()->size();
    const TRect r = PreviewPageRect(pageSize.width(), pageSize.height(), client.width(),
                                    client.height(), zoom_->value());
    const QRect pageRect(r.left, r.top, r.Width(), r.Height());
    // The area is at least the viewport's size, so the dark colour fills it. A larger page reaches
    // to its edge plus kBorder: a page whose right edge is 799 needs an area 810 wide.
    area_->resize(std::max(client.width(), pageRect.right() + 1 + kBorder),
                  std::max(client.height(), pageRect.bottom() + 1 + kBorder));
    shadow_->setGeometry(pageRect.translated(kShadowOffset, kShadowOffset));
    page_->setGeometry(pageRect);
    // Geometry may not change when only the page index did, so a repaint is requested explicitly.
    page_->update();
}

void TxPreviewForm::PrintRange()
{
    const int first = first_->value();
    const int last = last_->value();
    // A reversed range prints nothing and shows no message.
    if (last < first) return;
    if (printer_.PrintRecordedPages(first, last)) {
        // Once set, printed_ stays true for the life of the window, even if a later print fails.
        printed_ = true;
    } else {
        Prompts().message(this, QStringLiteral("Impossibile avviare la stampa."));
    }
}

}  // namespace cavora
