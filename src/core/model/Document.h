#pragma once
// The life of one network document: an empty drawing, a drawing read from a file, saving,
// the check whether it changed since its file, and its undo history.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "model/DocumentText.h"
#include "model/Graph.h"
#include "model/History.h"

namespace cavora {

// What a document needs from the program around it.
struct TDocumentContext {
    // Pin count ("N") of a library article; nothing when unknown.
    std::function<std::optional<int>(int articleId)> pinCount;
    // Notices of the reader about parts it does not decode.
    std::function<void(const std::string&)> message;
};

// "Graph Error: N" for a read that counted problems; empty when it counted none.
std::string GraphErrorMessage(int problems);

// How opening a document file went, as the program and the command-line tool both report it.
enum class TOpenStatus {
    Read,        // the whole text was read (the reader may still have counted problems)
    Stopped,     // a malformed value stopped the reading; what came before it was kept
    Unreadable,  // the file could not be read at all
};

struct TOpenReport {
    TOpenStatus status = TOpenStatus::Read;
    int problems = 0;
    std::string error;  // why the reading stopped or the file could not be read

    // What the user is told, in order: the error, then "Graph Error: N".
    std::vector<std::string> Messages() const;
};

class TDocument {
public:
    // A new, empty document with one history entry: the empty drawing.
    explicit TDocument(TDocumentContext context = {});
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    graph& Graph() { return *graph_; }
    const graph& Graph() const { return *graph_; }
    // The window title is the path; empty for a document never saved.
    const std::string& Path() const { return path_; }
    const std::string& Title() const { return path_; }

    std::string customer;
    std::string description;
    TDocumentAnalysis analysis;

    // Reads a text into the drawing without clearing it; the problem count of the reader.
    // A malformed value throws, keeping what was read.
    int LoadText(std::string_view text);

    // Title and path become the path first; then the file is read into the drawing, the
    // selection emptied and the history restarted from what is shown. Returns the reader's
    // problem count. A file that cannot be read (EFileError) or holds a malformed value
    // (EConvertError, EListError) throws after the same steps, keeping what was read.
    int OpenFile(const std::string& path);
    // OpenFile with its outcome reported instead of thrown.
    TOpenReport Open(const std::string& path);
    // Whether saving to `path` would write over the file that was not read whole: its reading
    // stopped part way, or went to the end counting problems (what the reader could not take
    // is left out of the drawing). Either way saving would lose what is only in that file.
    // Saving to any file ends the state.
    bool OverwritesPartialRead(const std::string& path) const;
    // The problems the last opening counted ("Graph Error: N"); 0 for a new document.
    int ReadProblems() const { return readProblems_; }
    // Title and path become the path, then the document text is written; throws EFileError.
    void SaveFile(const std::string& path);

    // The text the document would write now.
    std::string Text();
    // Whether closing should ask to save: always without a path, else whether the file's
    // text differs from Text(). A file that can no longer be read throws EFileError.
    bool IsModified();

    void PushHistory() { history_.Push(*graph_); }
    bool Undo() { return history_.Undo(*graph_); }
    bool Redo() { return history_.Redo(*graph_); }
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    const THistory& History() const { return history_; }

private:
    void RestartHistory();

    TDocumentContext context_;
    std::unique_ptr<graph> graph_;
    std::string path_;
    // The file not read whole (stopped, or read with problems); empty when none was.
    std::string incompleteFile_;
    int readProblems_ = 0;
    THistory history_;
};

}  // namespace cavora
