/*
 * Turns errno values and error codes into Italian reasons.
 */
#include "model/SystemError.h"

#include <cerrno>

namespace cavora {

std::string SystemErrorText(int err)
{
    switch (err) {
    case ENOENT: return "il file o la cartella non esiste";
    case EACCES:
    case EPERM: return "permesso negato";
    case EROFS: return "il disco è in sola lettura";
    case ENOSPC:
#ifdef EDQUOT
    // Guarded because not every system defines this value.
    case EDQUOT:
#endif
        return "il disco è pieno";
    case EISDIR: return "è una cartella";
    case ENOTDIR: return "un elemento del percorso non è una cartella";
    case EEXIST: return "il file esiste già";
    case EBUSY:
    case ETXTBSY: return "il file è in uso";
    case EIO: return "errore di lettura o scrittura sul disco";
    case ENAMETOOLONG: return "il nome del file è troppo lungo";
    case ELOOP: return "troppi collegamenti simbolici nel percorso";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case EXDEV: return "il file non si può spostare su un altro disco";
    case EINVAL: return "argomento non valido";
    case ENOMEM: return "memoria insufficiente";
    case EFBIG: return "il file è troppo grande";
    // An unlisted value such as 9999 gives "errore di sistema 9999".
    default: return "errore di sistema " + std::to_string(err);
    }
}

std::string SystemErrorText(const std::error_code& ec)
{
    // Only these categories carry errno values; a code from another category is named by its
    // number, so that it cannot be read as an unrelated errno reason.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return SystemErrorText(ec.value());
    return "errore di sistema " + std::to_string(ec.value());
}

}  // namespace cavora
