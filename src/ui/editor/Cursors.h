#pragma once
// The pointer shapes of the drawing.
#include <QCursor>

#include "editor/EditorHost.h"

namespace cavora {

// The program's own cross, shown over anything the pointer can take: drawn once, with a white
// rim so that it shows on the grid and on black symbols alike.
const QCursor& HitCursor();
QCursor CursorFor(TCursorShape shape);

}  // namespace cavora
