#pragma once
// Qt's own texts (standard buttons, file dialogs, their messages) in Italian, as the rest of
// the program speaks.
class QCoreApplication;

namespace cavora {

// Loads Qt's Italian translations into the application; false when they are not installed,
// and Qt's texts stay in English.
bool InstallTranslations(QCoreApplication& app);

}  // namespace cavora
