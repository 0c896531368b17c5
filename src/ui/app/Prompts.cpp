#include "ui/app/Prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace cavora {
namespace {

void VersionWindow(QWidget* parent, const QString& title, const QString& text)
{
    QDialog box(parent);
    box.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&box);
    auto* name = new QLabel(QStringLiteral("<b>Cavora</b>"), &box);
    name->setAlignment(Qt::AlignCenter);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    name->setFont(big);
    layout->addWidget(name);
    auto* line = new QLabel(text, &box);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    auto* maker = new QLabel(QStringLiteral("Brevant"), &box);
    maker->setAlignment(Qt::AlignCenter);
    layout->addWidget(maker);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}

TPrompts Defaults()
{
    TPrompts p;
    p.message = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QStringLiteral("Cavora"), text);
    };
    p.question = [](QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
        const QMessageBox::StandardButton answer =
            QMessageBox::question(parent, QStringLiteral("Cavora"), text, buttons);
        return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
    };
    p.documentPath = [](QWidget* parent, bool save, const QString& folder) {
        const QString filter = QStringLiteral("Cavora files (*.kvx)");
        QString path = save ? QFileDialog::getSaveFileName(parent, QString(), folder, filter)
                            : QFileDialog::getOpenFileName(parent, QString(), folder, filter);
        // The default extension.
        if (save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".kvx");
        return path;
    };
    p.startWindow = [](QWidget* parent, const QString& text) {
        VersionWindow(parent, QStringLiteral("Cavora"), text);
    };
    p.about = [](QWidget* parent, const QString& text) {
        VersionWindow(parent, QStringLiteral("Informazioni su..."), text);
    };
    p.runDialog = [](QDialog& dialog) { dialog.exec(); };
    p.printerPresent = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    return p;
}

}  // namespace

TPrompts& Prompts()
{
    static TPrompts prompts = Defaults();
    return prompts;
}

void ResetPrompts() { Prompts() = Defaults(); }

}  // namespace cavora
