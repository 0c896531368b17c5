/*
 * Tests the save and save-as flows against a scripted window. TFakeWindow turns queued dialog
 * paths and partial-read answers into the three TSaveFlowSteps callbacks and records every call,
 * so each case can compare the dialogs opened, the files asked about and the paths written.
 * Documents are opened from files written into a temporary directory: one stops being read after
 * its first node, the other is read whole. Each case builds its own document and window, because
 * the queues are used up as the flow runs, and an empty queue answers as a cancelled dialog or as
 * Cancel.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "app/SaveFlow.h"
#include "model/Document.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

// Answers queued in advance; every question, dialog and write recorded.
struct TFakeWindow {
    // Consumed front to back, one entry per dialog; an empty optional in the queue stands for a
    // dialog the user cancelled.
    std::deque<std::optional<std::string>> paths;  // nothing: the dialog was cancelled
    // One answer is taken per partial-read question; an answer still queued at the end means the
    // flow asked fewer questions than the case scripted.
    std::deque<TPartialReadAnswer> answers;
    // Returned by every write call, so a case can make the save fail after the path is settled.
    bool writeSucceeds = true;
    int dialogs = 0;
    std::vector<std::string> asked;
    std::vector<std::string> written;

    // The callbacks capture this, so the window must outlive them; each test keeps it on the stack
    // for the whole flow call.
    TSaveFlowSteps Steps()
    {
        TSaveFlowSteps s;
        // The dialog is counted before the queue is checked, so a dialog opened with nothing
        // queued still counts and returns nullopt, which reads as cancelled.
        s.choosePath = [this]() -> std::optional<std::string> {
            ++dialogs;
            if (paths.empty()) return std::nullopt;
            auto p = paths.front();
            paths.pop_front();
            return p;
        };
        // Records the path exactly as the flow passes it, so a second spelling of the same file
        // shows up as a separate entry.
        s.askPartialRead = [this](const std::string& path) {
            asked.push_back(path);
            if (answers.empty()) return TPartialReadAnswer::Cancel;
            const TPartialReadAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        s.write = [this](const std::string& path) {
            written.push_back(path);
            return writeSucceeds;
        };
        return s;
    }
};

// The context answers 2 for any integer and ignores any string; the tests only need Open to read
// the file and keep its path.
std::unique_ptr<TDocument> Opened(const std::string& path)
{
    auto doc = std::make_unique<TDocument>(TDocumentContext{
        [](int) -> std::optional<int> { return 2; }, [](const std::string&) {}});
    doc->Open(path);
    return doc;
}

}  // namespace

TEST(SaveFlow, AFileReadInPartIsNotWrittenOverWithoutAsking)
{
    test::TTempDir dir("cavora-saveflow");
    const std::string stopped = (dir.Path() / "fermo.kvx").string();
    // A different string for the same file, through a "." component: the cases expect the flow to
    // recognise it and ask again.
    const std::string sameFile = (dir.Path() / "." / "fermo.kvx").string();
    const std::string other = (dir.Path() / "altro.kvx").string();
    // A malformed number stops the reading after the first node.
    test::WriteBytes(stopped, "<node x='0' y='0' id='12'/><node type='3' q='1.5'/><node/>");

    using A = TPartialReadAnswer;
    using P = std::optional<std::string>;
    // Each row gives the flow to run, the queued dialog paths and answers, and the expected
    // result, dialog count, questions in order and paths written.
    const struct {
        const char* name;
        bool saveAs;
        std::vector<P> paths;
        std::vector<A> answers;
        bool saved;
        int dialogs;
        std::vector<std::string> asked;
        std::vector<std::string> written;
    } cases[] = {
        {"overwrite", false, {}, {A::Overwrite}, true, 0, {stopped}, {stopped}},
        {"cancel", false, {}, {A::Cancel}, false, 0, {stopped}, {}},
        {"another name", false, {other}, {A::SaveAs}, true, 1, {stopped}, {other}},
        {"another name, dialog cancelled", false, {P{}}, {A::SaveAs}, false, 1, {stopped}, {}},
        // Choosing the same file again, under another spelling, asks again.
        {"same file chosen", false, {sameFile, other}, {A::SaveAs, A::SaveAs}, true, 2,
         {stopped, sameFile}, {other}},
        {"same file, then overwrite", false, {sameFile}, {A::SaveAs, A::Overwrite}, true, 1,
         {stopped, sameFile}, {sameFile}},
        {"save as elsewhere", true, {other}, {}, true, 1, {}, {other}},
        {"save as over it", true, {stopped}, {A::Overwrite}, true, 1, {stopped}, {stopped}},
        {"save as over it, cancel", true, {stopped}, {A::Cancel}, false, 1, {stopped}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Opened(stopped);
        // Precondition for every row: the document reports that saving to its own path would
        // overwrite a partial read, or no question would be asked.
        ASSERT_TRUE(doc->OverwritesPartialRead(stopped));
        TFakeWindow w;
        w.paths.assign(c.paths.begin(), c.paths.end());
        w.answers.assign(c.answers.begin(), c.answers.end());
        const bool saved = c.saveAs ? RunSaveAsFlow(*doc, w.Steps()) : RunSaveFlow(*doc, w.Steps());
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(w.dialogs, c.dialogs);
        EXPECT_EQ(w.asked, c.asked);
        EXPECT_EQ(w.written, c.written);
        EXPECT_TRUE(w.answers.empty()) << "a question was not asked";
    }
}

TEST(SaveFlow, OtherDocumentsAreWrittenWithoutAQuestion)
{
    test::TTempDir dir("cavora-saveflow");
    const std::string whole = (dir.Path() / "intero.kvx").string();
    const std::string chosen = (dir.Path() / "scelto.kvx").string();
    // A well-formed file read to the end, so saving it under its own path needs no question and no
    // dialog.
    test::WriteBytes(whole, "<graph><node x='0' y='0' id='12'/></graph>");

    // Read whole: saved under its own path.
    auto doc = Opened(whole);
    TFakeWindow w;
    EXPECT_TRUE(RunSaveFlow(*doc, w.Steps()));
    EXPECT_EQ(w.written, std::vector<std::string>{whole});
    EXPECT_EQ(w.dialogs, 0);
    EXPECT_TRUE(w.asked.empty());

    // A missing file is no partial read: nothing of it can be lost.
    auto missing = Opened((dir.Path() / "manca.kvx").string());
    TFakeWindow m;
    EXPECT_TRUE(RunSaveFlow(*missing, m.Steps()));
    EXPECT_TRUE(m.asked.empty());
    EXPECT_EQ(m.written, std::vector<std::string>{missing->Path()});

    // Never saved: the path is chosen; a cancelled dialog or an empty name writes nothing.
    TDocument fresh;
    // A cancelled dialog and an empty name are both rejected, each after exactly one dialog and
    // with no write.
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        TFakeWindow n;
        n.paths = {answer};
        EXPECT_FALSE(RunSaveFlow(fresh, n.Steps()));
        EXPECT_EQ(n.dialogs, 1);
        EXPECT_TRUE(n.written.empty());
    }
    TFakeWindow n;
    n.paths = {chosen};
    EXPECT_TRUE(RunSaveFlow(fresh, n.Steps()));
    EXPECT_EQ(n.written, std::vector<std::string>{chosen});

    // A failed write is reported as not saved.
    TFakeWindow failing;
    // The whole-file document again; the write is attempted with its path, but the false result
    // makes the flow report not saved.
    failing.writeSucceeds = false;
    EXPECT_FALSE(RunSaveFlow(*doc, failing.Steps()));
    EXPECT_EQ(failing.written, std::vector<std::string>{whole});
}

TEST(SaveFlow, TheQuestionNamesTheFileAndTheLoss)
{
    // The question must quote the path and contain the two phrases checked, and the choices must
    // have these three captions in this order.
    const std::string q = PartialReadQuestion("/case/rete.kvx");
    EXPECT_NE(q.find("\"/case/rete.kvx\""), std::string::npos) << q;
    EXPECT_NE(q.find("non è stato letto per intero"), std::string::npos) << q;
    EXPECT_NE(q.find("andrà persa"), std::string::npos) << q;
    std::vector<std::string> captions;
    for (const TPartialReadChoice& c : kPartialReadChoices) captions.emplace_back(c.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Salva con nome...", "Sovrascrivi", "Annulla"}));
}
