#pragma once
// "Anteprima...": the recorded pages of a report one at a time, zoomed, with a page range to
// print. The window borrows the pages and the printer from QtReportPrinter.
#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace cavora {

class QtReportPrinter;

class TxPreviewForm : public QDialog {
    Q_OBJECT
public:
    TxPreviewForm(QtReportPrinter& printer, QWidget* owner);

    // Page slider at the first page, label "1/n", pages 1 .. n to print.
    void Prepare();
    // Whether a range of pages was printed while the window was open.
    bool Printed() const { return printed_; }

    // The controls, for the tests that drive the window.
    QSlider* PageSlider() const { return slider_; }
    QLabel* PageLabel() const { return pageLabel_; }
    QSpinBox* ZoomBox() const { return zoom_; }
    QSpinBox* FirstPageBox() const { return first_; }
    QSpinBox* LastPageBox() const { return last_; }
    QAction* RedrawAction() const { return redraw_; }
    QAction* DefaultZoomAction() const { return defaultZoom_; }
    QAction* PrintAction() const { return print_; }
    QWidget* PagePanel() const { return page_; }
    QWidget* ShadowPanel() const { return shadow_; }
    QScrollArea* ScrollArea() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the page and its shadow for the area's size and the zoom, then repaints.
    void Redraw();
    void PrintRange();

    QtReportPrinter& printer_;
    QSlider* slider_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QSpinBox* zoom_ = nullptr;
    QSpinBox* first_ = nullptr;
    QSpinBox* last_ = nullptr;
    QAction* redraw_ = nullptr;
    QAction* defaultZoom_ = nullptr;
    QAction* print_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* area_ = nullptr;
    QWidget* shadow_ = nullptr;
    QWidget* page_ = nullptr;
    bool printed_ = false;
};

}  // namespace cavora
