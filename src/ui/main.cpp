#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brevant"));
    QApplication::setApplicationName(QStringLiteral("Cavora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Cavora 1.60 by Brevant"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
