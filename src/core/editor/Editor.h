#pragma once
// The behaviour of a document window without the window: the hit test, the pointer and key
// handling, the editing commands and the placement of library articles. The window forwards
// its events here and answers the host interface; the tests drive it with a recorder.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorActions.h"
#include "editor/EditorHost.h"
#include "editor/Modes.h"
#include "editor/Placement.h"
#include "model/Document.h"
#include "symbols/Draw.h"

namespace cavora {

struct TSettings;

// State shared by every document window of the program.
struct TEditorShared {
    THitInfo rememberedHit;        // the node hit last, tested first by every window
    TPoint copyOrigin;             // world point set by cut and copy, used by paste
    TArticlePinCache pinCache;     // AddComponent's one-entry cache
};

// Buttons and modifier keys of a pointer event, as a set.
enum TMouseFlag : unsigned {
    kMouseShift = 1,
    kMouseLeft = 2,
    kMouseRight = 4,
    kMouseMiddle = 8,
};
using TMouseFlags = unsigned;

enum class TMouseButton { Left, Right, Middle };

// The arrow keys by their virtual key codes.
enum TArrowKey : int {
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
};

// Zoom steps and the interval a new zoom must fall in (both ends excluded).
inline constexpr double kZoomStep = 0.1;
inline constexpr double kZoomMin = 0.1;
inline constexpr double kZoomMax = 20;
// Cable handles answer the hit test only above this zoom.
inline constexpr double kHandleMinZoom = 0.8;
inline constexpr int kPinHitRadius = 6;
// The world size taken for a test point's box when no canvas can measure its text.
inline constexpr TSize kTestPointBoxFallback{48, 16};
inline constexpr const char* kNoConnectionMessage = "Connessione non possibile";

// Why a pin cannot end the cable in progress.
enum class TConnectRefusal {
    None,            // it ends the cable
    SamePin,         // the pin the cable starts from
    SameComponent,   // another pin of the component the cable starts from
    Occupied,        // a cable ends there already
    SourcePin,       // the pin carries signals typed by the user
    TakesNoCable,    // a pad of type "1" or "2"
    PadTypes,        // no cable joins these two pad types
    NoCableSetting,  // the options name no cable for these pad types
};

// What a pin under the pointer does to the cable in progress.
struct TCableEnd {
    int article = 0;  // the cable it ends with; 0 when refused
    TConnectRefusal refusal = TConnectRefusal::None;
    std::string message;  // the refusal as the user reads it; empty when it ends the cable
};

// What is drawn over the scene between paints: the rectangle of a rubber-band selection and
// the cable being drawn, its fixed points and the dotted segment to the pointer.
struct TOverlay {
    bool band = false;
    TRect bandRect;       // client pixels, corners in press order (may run up or left)
    bool cable = false;
    int count = 0;        // fixed world points of the cable in progress
    const TPoint* points = nullptr;
    TPoint segmentEnd;    // world end of the dotted segment (straightened when orthogonal)
};

class TEditor {
public:
    TEditor(TDocument& document, TDraw& draw, IEditorHost& host, TEditorShared& shared);

    TDocument& Document() { return document_; }
    graph& Graph() { return document_.Graph(); }
    TDraw& Draw() { return draw_; }

    // ---- Pointer and keys (client pixels) ------------------------------------------------
    void MouseDown(TMouseButton button, TMouseFlags flags, int x, int y);
    void MouseMove(TMouseFlags flags, int x, int y);
    void MouseUp(TMouseButton button, TMouseFlags flags, int x, int y);
    // delta: the wheel's turn, positive away from the user.
    void MouseWheel(int delta, int x, int y);
    // A typed character: "+" and "-" zoom about the pointer.
    void KeyPress(char c);
    // A key by its virtual code: the arrows move the selection by one world unit.
    void KeyDown(int key);
    void DoubleClick();

    THitInfo HitTest(int x, int y);
    // One zoom step (+0.1 or -0.1) keeping the client point (fx, fy) over the same world point;
    // a step landing outside (0.1, 20) is refused unless it goes back toward that interval.
    void ZoomStep(double step, int fx, int fy);
    // Moves the selection, or when nothing is selected the cable vertex pressed last, by the
    // world delta (x2 - x1, y2 - y1).
    void MoveSelection(int x2, int y2, int x1, int y1);
    void SelectInRect(const TRect& r);
    // Starts the cable in progress on a pin of a node (numbers from 1).
    void DrawEdgeStart(int node, int pin);
    // The segment from the last point of the cable in progress to a world point; commit
    // appends the point.
    void DrawEdgeTo(bool commit, TPoint world);

    TOverlay Overlay() const;
    // Draws the overlay through the draw's canvas, after the scene.
    void PaintOverlay();

    // ---- Commands ------------------------------------------------------------------------
    bool ActionEnabled(TEditorTag tag) const;
    // The caption an action shows now (aVertex changes with the context element).
    std::string ActionCaption(TEditorTag tag) const;
    void Action(TEditorTag tag);
    // The dispatcher of the main window's mode and insertion actions (TCommand codes).
    void SetMode(int code);
    // Fits the view to the whole drawing (nullptr) or to one page.
    void ZoomAll(const node* page);
    // The element the context commands work on; an element that no longer exists is cleared
    // first, so no command acts on a number that names nothing.
    const THitInfo& ContextHit();
    // The context menu closed. When it ran no command, the element it was opened on is
    // forgotten, so that a later Delete acts on the selection instead.
    void ContextMenuClosed();
    // The drawing was replaced as a whole (undo, redo, a design): hits remembered by number
    // are forgotten.
    void GraphReplaced();
    // The analysis page was emptied (a run, another document): the next pin pointed at is
    // listed even when it is the one listed before.
    void ForgetShownPin() { pinShownNode_ = rememberedPinShown_ = 0; }
    // Undo and redo of the document; a move not yet recorded becomes its own step first.
    bool Undo();
    bool Redo();

    // ---- Element dialogs ------------------------------------------------------------------
    // Runs the dialog of the element the hit names (project data for none, the source editor
    // for a free or source pin, the properties of a component or cable, the text, page or
    // test-point dialog) and applies it; ends with an undo snapshot.
    void EditElement(const THitInfo& hit);
    // Replaces an article by another on the components or the cables, of the selection only
    // or of the whole drawing; tells the user how many were replaced.
    void ReplaceArticle(int oldArticle, int newArticle, bool components, bool selectionOnly);

    // ---- Library drag and drop -----------------------------------------------------------
    // Whether the drawing takes the article entering it; a load shows kLoadRefusedMessage. A
    // drag taken is in progress until it is dropped or leaves; a refused one ends here, as the
    // window hears nothing more of it.
    bool DragOver(const TDraggedArticle& article);
    // The drag left the drawing or was dropped.
    void DragEnded();
    void DragDrop(const TDraggedArticle& article, int x, int y);
    // An article is being dragged over the drawing, or its refusal is being told: a message box
    // now would break the drag, so the window shows messages at the pointer instead.
    bool Dragging() const { return dragging_; }

private:
    // Interaction.
    void StartConnection(const THitInfo& h);
    void ConnectTo(const THitInfo& h);
    // Whether the pin hit ends the cable in progress, and with which cable or why not.
    TCableEnd CableEndAt(const THitInfo& h) const;
    void DiscardCable();
    void CreateCable(const THitInfo& h, int article);
    // A cable is being drawn and its start pin still exists (undo may have taken it).
    bool Connecting() const;
    // The hit on one node (not a part-list entry) or on a cable handle, with the hint and
    // the remembered hit set; nothing when missed.
    std::optional<THitInfo> HitNode(int number, int x, int y, const THitInfo& remembered);
    std::optional<THitInfo> HitCable(int x, int y);
    // The analysis page lists a pin's signals when the pin under the pointer changes.
    void PinHovered(int node, int pin, const THitInfo& remembered);
    void RepaintOverlayChange(const TOverlay& before);
    // Repaints the changed part of the window, or all of it when that is most of it.
    void RepaintMoved(const TRect& changed);
    bool Editing() const;

    // A drag from a cable handle: moves the bend pressed, never the selection.
    void MoveDownHitVertex(int dx, int dy);
    // Moves nodes and cable points by (dx, dy) and repaints where they were and are.
    void MoveItems(const std::vector<node*>& nodes,
                   const std::vector<std::pair<edge*, int>>& vertices, int dx, int dy);

    // A move by the pointer or the arrow keys not yet in the history: it becomes one undo step
    // at the next press, release, command, undo or redo, so that undo never takes back the
    // command before it along with it.
    void RecordMove();

    TPoint rubberEnd_;           // world end of the dotted segment of the cable in progress
    bool dragIgnored_ = false;   // the press that left mAfterDesign drags nothing
    bool moveUnrecorded_ = false;  // something moved since the last snapshot
    int pinShownNode_ = 0;       // with rememberedPinShown_: what the analysis page lists

    // Commands.
    void SelectAll();
    void InvertSelection();
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void JoinOrSplit();
    void ReverseCable();
    void RotateOrMirror(TEditorTag tag);
    void AlignOne();
    void AlignAll();
    void InsertText();
    void InsertPage();
    void InsertTestPoint();
    // What a new test point on this pin must keep clear of, and the world size of its box.
    TTestPointSurroundings TestPointSurroundings(node& component, int pin);
    TSize TestPointBoxSize(const std::string& name);
    void Design();

    // Element dialogs.
    void EditSources(int node, int pin);
    void EditCable(edge& e);
    void EditComponent(node& v);
    void EditText(node& v);
    void EditPage(node& v);
    void EditTestPoint(node& v);
    void FindInLibrary();
    void Replace();
    TPoint PressPoint() const;
    void Changed();  // repaint and record an undo snapshot

    TDocument& document_;
    TDraw& draw_;
    IEditorHost& host_;
    TEditorShared& shared_;
    int rememberedPinShown_ = 0;  // the pin the analysis page lists, for the remembered node

    bool contextMenuUsed_ = false;  // a command ran since the context menu opened

    bool dragging_ = false;  // see Dragging()
};

}  // namespace cavora
