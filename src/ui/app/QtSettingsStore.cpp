#include "ui/app/QtSettingsStore.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace cavora {
namespace {

const QString kOrganisation = QStringLiteral("Brevant");
const QString kApplication = QStringLiteral("Cavora");

}  // namespace

std::optional<std::string> TQtSettingsStore::ReadValue(const std::string& name)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                          kApplication);
    const QVariant value = store.value(QString::fromStdString(name));
    // Something other than one text (a number in the registry, a list in an INI file that
    // was edited by hand) is not ours to guess at.
    if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

bool TQtSettingsStore::WriteValue(const std::string& name, const std::string& text)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    if (!store.isWritable()) return false;
    store.setValue(QString::fromStdString(name), QString::fromStdString(text));
    store.sync();
    return store.status() == QSettings::NoError;
}

}  // namespace cavora
