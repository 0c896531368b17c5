#pragma once
// Document windows for the editor tests: each has its own document, view and fake host; all
// share the program-wide editor state, as the windows of the program do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeEditorHost.h"
#include "RecordingCanvas.h"
#include "app/Settings.h"
#include "editor/Editor.h"
#include "model/Document.h"

namespace cavora::test {

struct TEditorWindow {
    TEditorWindow(const TSettings& settings, TEditorShared& shared)
        : draw(&canvas, settings), editor(document, draw, host, shared)
    {
    }

    TDocument document;
    TRecordingCanvas canvas;
    TDraw draw;
    TFakeEditorHost host;
    TEditor editor;
};

struct EditorFixture : ::testing::Test {
    TSettings settings;
    TEditorShared shared;
    TEditorWindow window{settings, shared};
    TEditor& editor = window.editor;
    TDraw& draw = window.draw;
    TFakeEditorHost& host = window.host;
    graph& g = window.document.Graph();

    node* AddNode(int type, int x, int y, int id = 0, const std::string& text = "")
    {
        return g.AddNode(std::make_unique<TGDNode>(type, x, y, id, text));
    }
    node* AddComponent(int x, int y, int pins, int article = 1)
    {
        node* v = AddNode(kNodeComponent, x, y, article);
        v->Element().ResetPins(pins);
        return v;
    }
    // A cable between two pins, both marked connected, with the points given.
    edge* AddCable(node* a, int pinA, node* b, int pinB, std::vector<TPoint> points = {{}, {}})
    {
        edge* e = g.AddEdge(a, b,
                            std::make_unique<TGDEdge>(pinA, pinB, static_cast<int>(points.size()),
                                                      points.data(), 10.0, 56));
        a->Element().pins[static_cast<size_t>(pinA - 1)].state = kPinConnected;
        b->Element().pins[static_cast<size_t>(pinB - 1)].state = kPinConnected;
        return e;
    }
    // A test point and its link from a component pin.
    node* AddTestPoint(node* component, int pin, int x = 0, int y = 0)
    {
        node* tp = AddNode(kNodeTestPoint, x, y, 0, "TP_1");
        const TPoint ends[2]{};
        g.AddEdge(component, tp, std::make_unique<TGDEdge>(pin, 0, 2, ends, 0.0, 0));
        return tp;
    }
    int State(node* v, int pin) const
    {
        return v->Element().pins.at(static_cast<size_t>(pin - 1)).state;
    }
    // The last press of the window lands on this world point.
    void PressAt(TPoint world) { draw.DownPos = draw.WorldToScreen(world.x, world.y); }
    void Select(std::vector<node*> nodes)
    {
        g.selection.Clear();
        for (node* v : nodes) g.selection.Add(v);
    }
    int Snapshots() const { return window.document.History().Count(); }
};

}  // namespace cavora::test
