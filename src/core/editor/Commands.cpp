#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

#include "editor/Editor.h"
#include "editor/CommandRules.h"
#include "editor/Painter.h"
#include "model/DocumentText.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

// A new print area: portrait, size factor 3, no page number, no description.
constexpr int32_t kNewPageOrientation = 1;
constexpr double kNewPageSize = 3;
constexpr int32_t kNewPageNumber = 0;

constexpr const char* kTestPointPreset = "TP_";
constexpr const char* kJoinCaption = "Unisci segmento";
constexpr const char* kSplitCaption = "Dividi segmento";
// Completes the reader's "non è un documento Cavora" for a paste.
constexpr const char* kClipboardSubject = "Il testo degli appunti ";

// The point copy and paste measure from: the press point, or the middle of the visible
// drawing when the window was never pressed (its press point is still the corner it starts
// at) or the press lies outside the drawing, so that a paste always lands in view.
TPoint ClipboardAnchor(const TDraw& draw, const TRect& area)
{
    const TPoint d = draw.DownPos;
    const bool inside =
        d.x >= area.left && d.x < area.right && d.y >= area.top && d.y < area.bottom;
    if (inside && d != TPoint{}) return draw.ScreenToWorld(d.x, d.y);
    return draw.ScreenToWorld(area.left + area.Width() / 2, area.top + area.Height() / 2);
}

// Each node once, however often a list names it: a node deleted twice would be freed twice.
std::vector<node*> Distinct(const TNodeList& list)
{
    std::vector<node*> out;
    std::unordered_set<const node*> seen;
    for (node* v : list)
        if (seen.insert(v).second) out.push_back(v);
    return out;
}

// The context element, checked. Checking forgets one that no longer exists, which drops only
// a stale number: asking whether an action is enabled stays a question.
const THitInfo& CheckedContext(const TEditor& editor)
{
    return const_cast<TEditor&>(editor).ContextHit();
}

void DeleteLoneTestPoints(graph& g)
{
    std::vector<node*> lone;
    for (int i = 1; i <= g.NodeCount(); ++i) {
        node* v = g.NodeAt(i);
        if (v->Element().type == kNodeTestPoint && v->IncidentCount() == 0) lone.push_back(v);
    }
    for (node* v : lone) DeleteNode(g, v);
}

}  // namespace

bool TEditor::ActionEnabled(TEditorTag tag) const
{
    const THitInfo& context = CheckedContext(*this);
    const graph& g = document_.Graph();
    const bool selected = !g.selection.Empty();
    switch (tag) {
    case kTagSelectAll:
    case kTagSelectInvert:
    case kTagPaste:
    case kTagProperty:
    case kTagPage:
    case kTagText:
        return true;
    case kTagCut:
    case kTagCopy:
    case kTagRotateLeft:
    case kTagRotateRight:
    case kTagMirrorX:
    case kTagMirrorY:
        return selected;
    case kTagDelete:
        return context.Element != 0 || selected;
    case kTagVertex:
        return CanJoinOrSplit(g, context);
    case kTagReverse:
        return ContextCable(g, context) != nullptr;
    case kTagAlign:
        return AlignTargetOf(g, context) != TAlignTarget::None;
    case kTagFind:
        return context.Element > 0;
    case kTagReplace:
        return context.Element != 0;
    case kTagTestPoint:
        return context.Element > 0 && context.Pin != 0;
    default:
        return false;
    }
}

std::string TEditor::ActionCaption(TEditorTag tag) const
{
    if (tag == kTagVertex && ActionEnabled(tag))
        return CheckedContext(*this).Grip > 0 ? kJoinCaption : kSplitCaption;
    const TEditorAction* action = FindEditorAction(tag);
    return action ? std::string(action->caption) : std::string();
}

void TEditor::Action(TEditorTag tag)
{
    // A key can reach an action before the window has updated it.
    if (!ActionEnabled(tag)) return;
    contextMenuUsed_ = true;
    RecordMove();
    switch (tag) {
    case kTagSelectAll: SelectAll(); break;
    case kTagSelectInvert: InvertSelection(); break;
    case kTagCut: Cut(); break;
    case kTagCopy: Copy(); break;
    case kTagPaste: Paste(); break;
    case kTagDelete: Delete(); break;
    case kTagVertex: JoinOrSplit(); break;
    case kTagReverse: ReverseCable(); break;
    case kTagRotateLeft:
    case kTagRotateRight:
    case kTagMirrorX:
    case kTagMirrorY: RotateOrMirror(tag); break;
    case kTagAlign: AlignOne(); break;
    case kTagFind: FindInLibrary(); break;
    case kTagReplace: Replace(); break;
    case kTagProperty: EditElement(ContextHit()); break;
    case kTagTestPoint: SetMode(kCommandTestPoint); break;
    case kTagPage: SetMode(kCommandPage); break;
    case kTagText: SetMode(kCommandText); break;
    default: break;
    }
}

void TEditor::SetMode(int code)
{
    RecordMove();
    switch (code) {
    case kCommandAlignAll: AlignAll(); break;
    case kCommandDesign:
        Design();
        return;
    case kCommandShowAll: ZoomAll(nullptr); break;
    case kCommandText: InsertText(); break;
    case kCommandPage: InsertPage(); break;
    case kCommandTestPoint: InsertTestPoint(); break;
    default:
        draw_.DownHit.Element = 0;  // no cable in progress
        draw_.mode = code;
        host_.Repaint();
        return;
    }
    host_.RunSelectAction();
}

void TEditor::ZoomAll(const node* page)
{
    // The window's view stays where the zoom steps can leave it again.
    cavora::ZoomAll(draw_, document_.Graph(), page, host_.DrawingArea(),
                    TZoomBounds{kZoomMin, kZoomMax});
    host_.Repaint();
}

void TEditor::ContextMenuClosed()
{
    if (!contextMenuUsed_) draw_.ContextHit = THitInfo{};
}

bool TEditor::Undo()
{
    RecordMove();
    if (!document_.Undo()) return false;
    GraphReplaced();
    host_.Repaint();
    return true;
}

bool TEditor::Redo()
{
    RecordMove();
    if (!document_.Redo()) return false;
    GraphReplaced();
    host_.Repaint();
    return true;
}

// ---- Library drag and drop --------------------------------------------------------------

bool TEditor::DragOver(const TDraggedArticle& article)
{
    // The refusal is told while the article is still held over the drawing.
    dragging_ = true;
    const bool taken = PlaceableOnDrawing(article.idType);
    if (!taken && article.idType == kArticleKindLoad) host_.Message(kLoadRefusedMessage);
    // A cable has no place of its own: it is drawn between two pins.
    if (!taken && IsCableKind(article.idType)) host_.SetHint(kCableDropHint);
    dragging_ = taken;
    return taken;
}

void TEditor::DragEnded() { dragging_ = false; }

void TEditor::DragDrop(const TDraggedArticle& article, int x, int y)
{
    DragEnded();
    if (!PlaceableOnDrawing(article.idType)) return;
    RecordMove();
    const THitInfo h = HitTest(x, y);
    if (h.Element < 0) return;
    graph& g = Graph();
    node* target = nullptr;
    if (h.Element > 0) {
        target = g.NodeAt(h.Element);
    } else {
        const TPoint at = draw_.ScreenToWorld(x, y);
        target = g.AddNode(std::make_unique<TGDNode>(kNodeComponent, at.x, at.y, 0, std::string()));
    }
    const int cables = g.EdgeCount();
    AssignArticle(g, target, article.id, article.n.value_or(0));
    // Cables cut from the target renumber the later ones.
    if (g.EdgeCount() != cables) GraphReplaced();
    g.selection.Clear();
    g.selection.Add(target);
    Changed();
}

// ---- Selection and clipboard ------------------------------------------------------------

void TEditor::SelectAll()
{
    graph& g = Graph();
    g.selection.Clear();
    g.selectedVertices.clear();
    for (int i = 1; i <= g.NodeCount(); ++i) g.selection.Add(g.NodeAt(i));
    host_.Repaint();
}

void TEditor::InvertSelection()
{
    graph& g = Graph();
    const std::unordered_set<const node*> selected(g.selection.begin(), g.selection.end());
    g.selection.Clear();
    for (int i = 1; i <= g.NodeCount(); ++i) {
        node* v = g.NodeAt(i);
        if (!selected.contains(v)) g.selection.Add(v);
    }
    host_.Repaint();
}

void TEditor::Copy()
{
    shared_.copyOrigin = ClipboardAnchor(draw_, host_.DrawingArea());
    host_.SetClipboardText(SelectionText(Graph()));
}

void TEditor::Cut()
{
    Copy();
    graph& g = Graph();
    for (node* v : Distinct(g.selection)) DeleteNode(g, v);
    g.selection.Clear();
    g.selectedVertices.clear();
    GraphReplaced();
    Changed();
}

void TEditor::Paste()
{
    graph& g = Graph();
    const TPoint at = ClipboardAnchor(draw_, host_.DrawingArea());
    const TPoint offset = Difference(at, shared_.copyOrigin);
    const std::string text = host_.ClipboardText();
    const int32_t keptDx = g.readDx;
    const int32_t keptDy = g.readDy;
    g.readDx = offset.x;
    g.readDy = offset.y;
    int problems = 0;
    std::string error;
    // What was read before a malformed value stays, as in a document, and is selected.
    try {
        problems = document_.LoadText(text);
    } catch (const ENotADocument& e) {
        error = std::string(kClipboardSubject) + e.what();
    } catch (const EConvertError& e) {
        error = e.what();
    } catch (const EListError& e) {
        error = e.what();
    }
    g.readDx = keptDx;
    g.readDy = keptDy;
    if (!error.empty()) host_.Message(error);
    if (problems != 0) host_.Message(GraphErrorMessage(problems));
    Changed();
}

void TEditor::Delete()
{
    graph& g = Graph();
    const THitInfo context = ContextHit();
    if (context.Element < 0) {
        DeleteEdge(g, g.EdgeAt(-context.Element));
    } else {
        if (!g.selection.Empty()) {
            for (node* v : Distinct(g.selection)) DeleteNode(g, v);
            g.selection.Clear();
            g.selectedVertices.clear();
        } else if (context.Element > 0) {
            DeleteNode(g, g.NodeAt(context.Element));
        } else {
            return;
        }
        DeleteLoneTestPoints(g);
    }
    // Every later node or cable has a new number: no hit may name one by the old.
    GraphReplaced();
    Changed();
}

// ---- Insertion --------------------------------------------------------------------------

void TEditor::InsertText()
{
    const std::optional<std::string> text = host_.AskText(std::string());
    if (!text || text->empty()) return;
    const TPoint at = PressPoint();
    Graph().AddNode(std::make_unique<TGDNode>(kNodeText, at.x, at.y, 0, *text));
    Changed();
}

void TEditor::InsertPage()
{
    draw_.mode = mSelect;
    const TPoint at = PressPoint();
    auto page = std::make_unique<TGDNode>(kNodePage, at.x, at.y, kNewPageNumber, std::string());
    page->SetR(kNewPageOrientation);
    page->q = kNewPageSize;
    Graph().AddNode(std::move(page));
    Changed();
}

void TEditor::InsertTestPoint()
{
    const THitInfo context = ContextHit();
    if (context.Element <= 0 || context.Pin == 0) return;
    const std::optional<std::string> name = host_.AskTestPointName(kTestPointPreset);
    if (!name || name->empty()) return;
    graph& g = Graph();
    node* component = g.NodeAt(context.Element);
    const TPoint at = TestPointAnchor(TestPointSurroundings(*component, context.Pin),
                                      TestPointBoxSize(*name));
    node* point = g.AddNode(std::make_unique<TGDNode>(kNodeTestPoint, at.x, at.y, 0, *name));
    // The link occupies no pin: the component pin keeps its state.
    const TPoint ends[2]{};
    edge* link = g.AddEdge(component, point,
                           std::make_unique<TGDEdge>(context.Pin, 0, 2, ends, 0.0, 0));
    link->Element().penWidth = EdgePenWidthSetting();
    Changed();
}

TTestPointSurroundings TEditor::TestPointSurroundings(node& component, int pin)
{
    const TGDNode& n = component.Element();
    TTestPointSurroundings around;
    around.pin = PinPosition(draw_, n, pin);
    around.body = {n.x, n.y};
    around.bodyRadius = n.hitRadius;
    for (edge* e : component.incident) {
        const TGDEdge& cable = e->Element();
        const bool onPin = (e->from == &component && cable.fromPin == pin) ||
                           (e->to == &component && cable.toPin == pin);
        if (!onPin) continue;
        // The ends follow their pins only at the next paint.
        Prepare(draw_, *e);
        const int count = std::clamp(cable.pointCount, 2, kMaxCablePoints);
        around.cables.emplace_back(cable.points.begin(), cable.points.begin() + count);
    }
    return around;
}

TSize TEditor::TestPointBoxSize(const std::string& name)
{
    // The box is as large as its text: measured on screen and taken back to world units.
    Canvas* canvas = draw_.GetCanvas();
    if (!canvas || draw_.zoom <= 0) return kTestPointBoxFallback;
    const TRect r = canvas->MeasureTextBox(TRect{}, name);
    return {static_cast<int>(std::ceil(r.Width() / draw_.zoom)),
            static_cast<int>(std::ceil(r.Height() / draw_.zoom))};
}

void TEditor::Design()
{
    if (const std::optional<TDesignInput> input = host_.AskDesign()) {
        const TDesignResult result =
            RunFibreDesign(Graph(), shared_.pinCache, *input, PressPoint(), host_.DesignContext());
        if (result.outcome == TDesignOutcome::Refused)
            host_.Message(DesignErrorMessage(result.refusal));
        // The design adds nodes and cables without an undo snapshot; the next command that
        // records one takes them in.
        GraphReplaced();
        host_.Repaint();
    }
    // Left by the design, drawn or not: the next left press only returns to select mode.
    draw_.DownHit.Element = 0;
    draw_.mode = mAfterDesign;
}

}  // namespace cavora
