#pragma once
// The main window the document-window tests start from: on the test library, with the
// settings kept in memory, shown, and one document open.
#include <QString>
#include <QtTest>

#include <memory>

#include "app/Settings.h"
#include "ui/app/MainWindow.h"
#include "ui/editor/ChildWindow.h"

namespace cavora::test {

// The window, or nullptr when it did not show or the document did not open; `child` is the
// document's window.
inline std::unique_ptr<TFMain> ShowMainWindow(const QString& library, ISettingsStore& store,
                                              const QString& document, TFChild*& child)
{
    TFMainOptions o;
    o.libraryPath = library;
    o.store = &store;
    auto main = std::make_unique<TFMain>(o);
    main->resize(1200, 800);
    main->show();
    child = main->OpenDocument(document);
    if (!child || !QTest::qWaitForWindowExposed(main.get())) return nullptr;
    main->UpdateActions();
    return main;
}

}  // namespace cavora::test
