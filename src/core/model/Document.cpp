#include "model/Document.h"

#include <filesystem>

#include "model/TextFile.h"
#include "text/NumberFormat.h"

namespace cavora {

std::string GraphErrorMessage(int problems)
{
    return problems == 0 ? std::string() : "Graph Error: " + std::to_string(problems);
}

TDocument::TDocument(TDocumentContext context) : context_(std::move(context))
{
    TReadContext read;
    // Without a lookup the reader gives components the pins the document names.
    if (context_.pinCount) read.pinCount = context_.pinCount;
    read.setCustomer = [this](const std::string& s) { customer = s; };
    read.setDescription = [this](const std::string& s) { description = s; };
    read.message = [this](const std::string& s) {
        if (context_.message) context_.message(s);
    };
    graph_ = std::make_unique<graph>(MakeGraphReader(std::move(read)));
    history_.Push(*graph_);
}

std::vector<std::string> TOpenReport::Messages() const
{
    std::vector<std::string> messages;
    if (!error.empty()) messages.push_back(error);
    if (problems != 0) messages.push_back(GraphErrorMessage(problems));
    return messages;
}

TOpenReport TDocument::Open(const std::string& path)
{
    TOpenReport report;
    try {
        report.problems = OpenFile(path);
    } catch (const EFileError& e) {
        report.status = TOpenStatus::Unreadable;
        report.error = e.what();
    } catch (const EConvertError& e) {
        report.status = TOpenStatus::Stopped;
        report.error = e.what();
    } catch (const EListError& e) {
        report.status = TOpenStatus::Stopped;
        report.error = e.what();
    } catch (const ENotADocument& e) {
        report.status = TOpenStatus::Unreadable;
        report.error = "Il file \"" + path + "\" " + e.what();
    }
    return report;
}

int TDocument::LoadText(std::string_view text)
{
    graph_->Read(text);
    return graph_->ReadResult();
}

bool TDocument::OverwritesPartialRead(const std::string& path) const
{
    if (incompleteFile_.empty()) return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(incompleteFile_, path, ec);
    return ec ? incompleteFile_ == path : same;
}

int TDocument::OpenFile(const std::string& path)
{
    path_ = path;
    incompleteFile_.clear();
    readProblems_ = 0;
    try {
        const std::string text = ReadTextFile(path);
        const int problems = LoadText(text);
        readProblems_ = problems;
        // What the reader counted as a problem (a cut text, a cable to a pin that is not
        // there) is not in the drawing: writing it back would drop it from the file too.
        if (problems != 0) incompleteFile_ = path;
        RestartHistory();
        return problems;
    } catch (const EFileError&) {
        RestartHistory();
        throw;
    } catch (...) {
        // The file was read but not all of it taken (a malformed value, or no document at
        // all): it is not written over without asking. What was read stays, and undo starts
        // from it rather than from an empty drawing.
        incompleteFile_ = path;
        RestartHistory();
        throw;
    }
}

void TDocument::RestartHistory()
{
    graph_->selection.Clear();
    graph_->selectedVertices.clear();
    history_.Clear();
    history_.Push(*graph_);
}

void TDocument::SaveFile(const std::string& path)
{
    path_ = path;
    WriteTextFile(path, Text());
    incompleteFile_.clear();
}

std::string TDocument::Text() { return DocumentText(*graph_, customer, description); }

bool TDocument::IsModified()
{
    if (path_.empty()) return true;
    // The file holds the text as writing leaves it: CR LF line ends.
    return ReadTextFile(path_) != NormalizeLineEnds(Text());
}

}  // namespace cavora
