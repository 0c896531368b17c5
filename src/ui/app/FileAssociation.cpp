#include "ui/app/FileAssociation.h"

#include <QCoreApplication>
#include <QDir>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include "app/DesktopEntry.h"
#include "model/FileSave.h"
#include "model/SystemError.h"
#endif

namespace cavora {
namespace {

QString ProgramPath(const TAssociationPlace& place)
{
    return QDir::toNativeSeparators(place.programPath.isEmpty()
                                        ? QCoreApplication::applicationFilePath()
                                        : place.programPath);
}

#ifdef Q_OS_WIN

// Per user: the machine-wide classes key cannot be written without administrator rights, and
// Windows merges the user's classes over it.
constexpr const char* kClassesKey = "HKEY_CURRENT_USER\\Software\\Classes";
constexpr const char* kExtension = ".kvx";

}  // namespace

bool GetAssociation(const TAssociationPlace&)
{
    QSettings classes(QString::fromLatin1(kClassesKey), QSettings::NativeFormat);
    return classes.childGroups().contains(QString::fromLatin1(kExtension), Qt::CaseInsensitive);
}

QString DoAssociation(bool on, const TAssociationPlace& place)
{
    QSettings classes(QString::fromLatin1(kClassesKey), QSettings::NativeFormat);
    const QString ext = QString::fromLatin1(kExtension);
    if (on) {
        const QString program = ProgramPath(place);
        classes.setValue(ext + QStringLiteral("/Default"), ext);
        classes.sync();
        // The program's path quoted as well, so that a folder with blanks in its name cannot
        // start another program.
        classes.setValue(ext + QStringLiteral("/shell/open/command/Default"),
                         QStringLiteral("\"%1\" \"%2\"").arg(program, QStringLiteral("%1")));
        classes.sync();
        classes.setValue(ext + QStringLiteral("/DefaultIcon/Default"), program + QStringLiteral(",0"));
        classes.sync();
    } else {
        classes.remove(ext);
        classes.sync();
    }
    if (classes.status() != QSettings::NoError)
        return QStringLiteral("Impossibile modificare l'associazione dei file %1").arg(ext);
    return QString();
}

#else

const QString kMimeSource = QStringLiteral(":/desktop/cavora.xml");
const QString kDesktopSource = QStringLiteral(":/desktop/cavora.desktop.in");

QString DataHome(const TAssociationPlace& place)
{
    if (!place.dataHome.isEmpty()) return place.dataHome;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString MimeFolder(const QString& home) { return home + QStringLiteral("/mime"); }
QString MimeFile(const QString& home)
{
    return MimeFolder(home) + QStringLiteral("/packages/") + QString::fromLatin1(kAssociationMimeFile);
}
QString DesktopFolder(const QString& home) { return home + QStringLiteral("/applications"); }
QString DesktopFile(const QString& home)
{
    return DesktopFolder(home) + QChar('/') + QString::fromLatin1(kAssociationDesktopFile);
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const std::string target = path.toStdString();
    try {
        SaveThroughTemporary(target, [&](const std::string&, int fd) {
            if (!WriteAll(fd, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
                throw EFileError(SaveFailedMessage(target, SystemErrorText(errno)));
            return true;
        });
    } catch (const EFileError& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// `removed` tells whether there was a file to remove.
QString RemoveFile(const QString& path, bool& removed)
{
    QFile file(path);
    if (!file.exists()) return QString();
    if (!file.remove())
        return QStringLiteral("Impossibile eliminare il file \"%1\": %2").arg(path, file.errorString());
    removed = true;
    return QString();
}

QByteArray Resource(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The desktop's caches follow the files; a tool that is not installed is skipped, since the
// files alone are what the freedesktop rules read.
void RunTool(const QString& name, const QStringList& arguments, const QString& home)
{
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty()) return;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    process.setProcessEnvironment(env);
    process.setProgram(exe);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (process.waitForStarted()) process.waitForFinished();
}

void RefreshDesktop(bool on, const QString& home)
{
    RunTool(QStringLiteral("update-mime-database"), {MimeFolder(home)}, home);
    RunTool(QStringLiteral("update-desktop-database"), {DesktopFolder(home)}, home);
    if (on)
        RunTool(QStringLiteral("xdg-mime"),
                {QStringLiteral("default"), QString::fromLatin1(kAssociationDesktopFile),
                 QString::fromLatin1(kDocumentMimeType)},
                home);
}

}  // namespace

bool GetAssociation(const TAssociationPlace& place)
{
    const QString home = DataHome(place);
    return QFileInfo::exists(MimeFile(home)) && QFileInfo::exists(DesktopFile(home));
}

QString DoAssociation(bool on, const TAssociationPlace& place)
{
    const QString home = DataHome(place);
    if (home.isEmpty()) return QStringLiteral("Cartella dei dati dell'utente sconosciuta");
    QString error;
    if (on) {
        const std::string entry =
            DesktopEntryText(Resource(kDesktopSource).toStdString(),
                             ProgramPath(place).toStdString(), true);
        error = WriteFile(MimeFile(home), Resource(kMimeSource));
        if (error.isEmpty())
            error = WriteFile(DesktopFile(home), QByteArray::fromStdString(entry));
        RefreshDesktop(error.isEmpty(), home);
    } else {
        bool removed = false;
        error = RemoveFile(DesktopFile(home), removed);
        const QString mimeError = RemoveFile(MimeFile(home), removed);
        if (error.isEmpty()) error = mimeError;
        // Nothing removed, nothing for the desktop to learn.
        if (removed) RefreshDesktop(false, home);
    }
    return error;
}

#endif

}  // namespace cavora
