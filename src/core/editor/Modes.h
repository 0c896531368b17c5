#pragma once
// The document window's interaction modes, the command codes of its dispatcher SetMode, which
// the main window's mode and insertion actions send to the active document, and the pages of
// the main window's side panel, which decide what the drawing answers to.
#include <cstdint>

namespace cavora {

// Interaction modes, held in TDraw::mode.
enum TMode : int32_t {
    mSelect = 1,
    mConnect = 3,      // a cable is being drawn from a pin
    mRubberBand = 5,   // a selection rectangle is being drawn
    mAfterDesign = 7,  // left by the automatic design: the next left press only returns to mSelect
};

// SetMode codes. A code that names no command is taken as an interaction mode; that is how
// the select code puts the window in mSelect.
enum TCommand : int {
    kCommandSelect = mSelect,
    kCommandAlignAll = 6,    // every node and cable vertex onto the grid
    kCommandDesign = 7,      // automatic fibre network design
    kCommandShowAll = 8,     // ZoomAll on the whole drawing
    kCommandText = 9,        // insert a text
    kCommandPage = 10,       // insert a print area
    kCommandTestPoint = 11,  // insert a test point on the context pin
};

// Pages of the main window's side panel. The drawing is edited only while the library page
// shows; the analysis page makes it answer to hovering, zoom, pan and drops only.
enum TSidePanelPage : int {
    kPageLibrary = 0,
    kPageAnalysis = 1,
};

}  // namespace cavora
