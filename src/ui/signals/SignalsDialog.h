#pragma once
// The channel plan and the emitter groups, "Segnali....": the modulations and channels as
// read-only grids, the supplied groups read-only and the user's own groups, which are read from
// "Cavora.dat" in the user's data folder when the dialog opens and written back when it closes.
#include <QString>

#include <optional>
#include <vector>

#include "library/Library.h"

class QWidget;

namespace cavora {

struct TSettings;

// What the selecting mode hands back: the focused row of the group page that was showing and
// every row of that page in table order, so that a group can be expanded into the emitters
// directly under it (rows with IDType 1 whose IDParent is the group's ID).
struct TSignalsChoice {
    TSignalGroup row;
    std::vector<TSignalGroup> table;
    bool userGroups = false;  // taken from "gruppi Utente   " rather than the supplied groups
};

// Shows "Segnali...." modally through Prompts().runDialog. Browsing (selecting false) offers
// only "Chiudi" and answers nothing; selecting adds "Importa", which answers the focused row.
// The user's groups are saved whichever way the dialog is left.
std::optional<TSignalsChoice> RunSignalsDialog(QWidget* parent, TLibrary& library,
                                               const TSettings& settings, bool selecting);

// Where the user's groups live: "Cavora.dat" in the user's data folder.
QString UserGroupsPath();

}  // namespace cavora
