// The element dialogs: what each element of a drawing opens on a double click or "Proprietà...",
// and how the answers are written back; the replacement of one article by another.
#include <string>
#include <vector>

#include "editor/CommandRules.h"
#include "editor/Editor.h"
#include "symbols/SymbolSource.h"

namespace cavora {

namespace {

constexpr const char* kFoundPrefix = "Trovate ";
constexpr const char* kFoundSuffix = " occorrenze";

// A hit that still names an element of the graph, or nothing.
bool Names(const graph& g, const THitInfo& hit)
{
    if (hit.Element > 0) return hit.Element <= g.NodeCount();
    if (hit.Element < 0) return -hit.Element <= g.EdgeCount();
    return true;
}

}  // namespace

void TEditor::EditElement(const THitInfo& hit)
{
    graph& g = Graph();
    // A hit kept from before the drawing changed opens nothing rather than another element.
    if (!Names(g, hit)) return;
    if (hit.Element == 0) {
        host_.EditProject();
    } else if (hit.Element > 0 && hit.Grip != 0) {
        EditSources(hit.Element, hit.Grip < 0 ? -hit.Grip : hit.Grip);
    } else if (hit.Element < 0) {
        EditCable(*g.EdgeAt(-hit.Element));
    } else {
        node& v = *g.NodeAt(hit.Element);
        switch (v.Element().type) {
        case kNodeComponent: EditComponent(v); break;
        case kNodeText: EditText(v); break;
        case kNodePage: EditPage(v); break;
        case kNodeTestPoint: EditTestPoint(v); break;
        default: break;  // a part-list entry has no dialog
        }
    }
    host_.Repaint();
    document_.PushHistory();
}

void TEditor::EditSources(int nodeNumber, int pin)
{
    TGDNode& n = Graph().NodeAt(nodeNumber)->Element();
    if (pin < 1 || pin > static_cast<int>(n.pins.size())) return;
    TPin& p = n.pins[static_cast<size_t>(pin - 1)];
    std::vector<TXS> rows;
    for (const TXS& s : p.signals)
        if (s.user == 1) rows.push_back(s);
    const std::optional<std::vector<TXS>> answer = host_.AskSources(rows);
    if (!answer) return;
    p.signals.clear();
    for (TXS s : *answer) {
        s.user = 1;
        p.signals.push_back(std::move(s));
    }
    // A pin joined to a cable stays connected whatever rows it holds.
    if (p.state != kPinConnected) p.state = p.signals.empty() ? kPinFree : kPinSource;
}

void TEditor::EditCable(edge& e)
{
    TGDEdge& cable = e.Element();
    TPropertiesRequest request;
    request.cable = true;
    request.article = cable.id;
    request.length = cable.length;
    const std::optional<TPropertiesAnswer> answer = host_.AskProperties(request);
    if (!answer) return;
    cable.id = answer->article;
    // An article the library lacks shows no length to confirm: the cable keeps its own.
    if (answer->articleFound) cable.length = answer->length;
}

void TEditor::EditComponent(node& v)
{
    TGDNode& n = v.Element();
    TPropertiesRequest request;
    request.article = n.id;
    request.regulation = n.regulation;
    const std::optional<TPropertiesAnswer> answer = host_.AskProperties(request);
    if (!answer || !answer->articleFound) return;
    if (answer->article != n.id) {
        AssignArticle(Graph(), &v, answer->article,
                      host_.ArticlePinCount(answer->article).value_or(0));
        // Cables on pins the new article lacks are gone: numbers kept by hits are stale.
        GraphReplaced();
    }
    for (int group = 0; group < kRegulationGroups; ++group) {
        const auto i = static_cast<size_t>(group);
        if (answer->regulationShown[i]) n.regulation[i] = answer->regulation[i];
    }
}

void TEditor::EditText(node& v)
{
    const std::optional<std::string> text = host_.AskText(v.Element().text);
    if (!text) return;
    if (text->empty()) {
        DeleteNode(Graph(), &v);
        GraphReplaced();
    } else {
        v.Element().text = *text;
    }
}

void TEditor::EditPage(node& v)
{
    TGDNode& n = v.Element();
    TPageValues values;
    values.portrait = n.r() != 0;
    values.description = n.text;
    values.page = n.id;
    values.zoom = n.q;
    const std::optional<TPageValues> answer = host_.AskPage(values);
    if (!answer) return;
    // Only what the user changed is written back: a page keeps the orientation code, number
    // and size it was stored with (a size without "q", values outside what the dialog offers)
    // when "Ok" confirms them as shown.
    if (answer->portrait != values.portrait) n.SetR(answer->portrait ? 1 : 0);
    if (answer->description != values.description) n.text = answer->description;
    if (answer->page != values.page) n.id = answer->page;
    if (answer->zoom != values.zoom) n.q = answer->zoom;
}

void TEditor::EditTestPoint(node& v)
{
    const std::optional<std::string> name = host_.AskTestPointName(v.Element().text);
    if (!name) return;
    if (name->empty()) {
        // Its link goes with it.
        DeleteNode(Graph(), &v);
        GraphReplaced();
    } else {
        v.Element().text = *name;
    }
}

void TEditor::FindInLibrary()
{
    const THitInfo& context = ContextHit();
    if (context.Element <= 0) return;
    const TGDNode& n = Graph().NodeAt(context.Element)->Element();
    ISymbolSource* library = draw_.Symbols();
    if (!library) return;
    if (const std::optional<std::string> code = library->ArticleName(n.id))
        host_.FindInLibrary(*code);
}

void TEditor::Replace()
{
    const THitInfo context = ContextHit();
    if (context.Element == 0) return;
    graph& g = Graph();
    const bool components = context.Element > 0;
    const int old = components ? g.NodeAt(context.Element)->Element().id
                               : g.EdgeAt(-context.Element)->Element().id;
    const std::optional<TReplaceChoice> choice = host_.AskReplacement(old);
    if (!choice) return;
    ReplaceArticle(old, choice->article, components, choice->selectionOnly);
    Changed();
}

void TEditor::ReplaceArticle(int oldArticle, int newArticle, bool components, bool selectionOnly)
{
    if (oldArticle == newArticle) return;
    graph& g = Graph();
    int count = 0;
    if (components) {
        const int pins = host_.ArticlePinCount(newArticle).value_or(0);
        std::vector<node*> targets;
        if (selectionOnly) targets.assign(g.selection.begin(), g.selection.end());
        else
            for (int i = 1; i <= g.NodeCount(); ++i) targets.push_back(g.NodeAt(i));
        for (node* v : targets) {
            const TGDNode& n = v->Element();
            if (n.type != kNodeComponent || n.id != oldArticle) continue;
            AssignArticle(g, v, newArticle, pins);
            ++count;
        }
        if (count > 0) GraphReplaced();
    } else if (const std::optional<TLengthBounds> bounds = host_.ArticleLengthBounds(newArticle)) {
        std::vector<edge*> targets;
        if (selectionOnly) {
            const THitInfo& context = ContextHit();
            if (context.Element < 0) targets.push_back(g.EdgeAt(-context.Element));
        } else {
            for (int i = 1; i <= g.EdgeCount(); ++i)
                if (g.EdgeAt(i)->Element().id == oldArticle) targets.push_back(g.EdgeAt(i));
        }
        const bool fixedLength = bounds->Min && bounds->Max && *bounds->Min == *bounds->Max;
        for (edge* e : targets) {
            TGDEdge& cable = e->Element();
            cable.id = newArticle;
            if (fixedLength) cable.length = *bounds->Min;
            ++count;
        }
    }
    host_.Message(kFoundPrefix + std::to_string(count) + kFoundSuffix);
}

}  // namespace cavora
