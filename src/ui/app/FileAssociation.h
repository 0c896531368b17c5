#pragma once
// The association of ".kvx" documents with this program, for the current user. On Linux it
// is a shared-mime-info package and a desktop entry in the user's data folder, registered with
// the freedesktop tools when they are installed; on Windows the classes keys of the user.
#include <QString>

namespace cavora {

inline constexpr const char* kDocumentMimeType = "application/x-cavora";
// The user's association files, named apart from the installed ones so that turning the
// association off never removes what an installation put in the same folder.
inline constexpr const char* kAssociationMimeFile = "cavora-kvx.xml";
inline constexpr const char* kAssociationDesktopFile = "cavora-kvx.desktop";

struct TAssociationPlace {
    // The user's data folder; empty: $XDG_DATA_HOME or its standard default.
    QString dataHome;
    // The program documents open with; empty: this program.
    QString programPath;
};

// Whether the association exists: both files are there (on Windows, the ".kvx" key).
bool GetAssociation(const TAssociationPlace& place = {});

// Sets (on) or removes (off) the association; on failure, an Italian message saying what
// could not be written or removed, empty on success.
QString DoAssociation(bool on, const TAssociationPlace& place = {});

}  // namespace cavora
