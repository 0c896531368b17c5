// Reading, writing and analysing generated documents of 10,000 to 200,000 components, next
// to a baseline that only reads the same file and splits it into lines: the reader should
// stay a small constant factor above it and grow linearly with the document.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "BenchNetworks.h"
#include "analysis/AnalysisRun.h"
#include "model/Document.h"
#include "model/TextFile.h"

using namespace cavora;

namespace {

// Two channels keep the 200,000-component analysis within memory; the reader's work does
// not depend on them.
constexpr int kDocumentChannels = 2;

// One generated document file per size, written once.
const std::string& DocumentFile(int components)
{
    static std::map<int, std::string> files;
    auto it = files.find(components);
    if (it != files.end()) return it->second;
    const auto path = std::filesystem::temp_directory_path() /
                      ("cavora-bench-" + std::to_string(components) + ".kvx");
    auto g = bench::TreeNetwork(components, kDocumentChannels);
    WriteTextFile(path.string(), DocumentText(*g, "Cliente", "Rete generata"));
    return files.emplace(components, path.string()).first->second;
}

TDocumentContext LibraryContext()
{
    TLibrary& library = bench::BenchLibrary();
    return {[&library](int id) { return library.CachedPinCount(id); }, {}};
}

void SetBytes(benchmark::State& state, const std::string& path)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

// Reads the file and splits it into lines: the least any reader of the format has to do.
void BM_ReadBaseline(benchmark::State& state)
{
    const std::string& path = DocumentFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        std::vector<std::string_view> lines;
        size_t start = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            lines.emplace_back(bytes.data() + start, i - start);
            start = i + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, path);
}

// The file into a new graph, as opening a document does, pin counts from the library.
void BM_ReadDocument(benchmark::State& state)
{
    const std::string& path = DocumentFile(static_cast<int>(state.range(0)));
    bench::BenchLibrary();
    TReadContext context;
    TLibrary& library = bench::BenchLibrary();
    context.pinCount = [&library](int id) { return library.CachedPinCount(id); };
    for (auto _ : state) {
        auto g = std::make_unique<graph>(MakeGraphReader(context));
        g->Read(ReadTextFile(path));
        benchmark::DoNotOptimize(g->EdgeCount());
        // Freeing the drawing is not part of reading it.
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    SetBytes(state, path);
}

// The whole document text written to a file, as saving does.
void BM_WriteDocument(benchmark::State& state)
{
    const std::string& path = DocumentFile(static_cast<int>(state.range(0)));
    TDocument document(LibraryContext());
    document.OpenFile(path);
    const std::string out = path + ".out";
    for (auto _ : state) document.SaveFile(out);
    SetBytes(state, path);
    std::filesystem::remove(out);
}

// The analysis of the document as read.
void BM_AnalyseDocument(benchmark::State& state)
{
    const std::string& path = DocumentFile(static_cast<int>(state.range(0)));
    TDocument document(LibraryContext());
    document.OpenFile(path);
    TLibraryAnalysis data(bench::BenchLibrary());
    for (auto _ : state) {
        const TAnalysisResult r = RunAnalysis(document.Graph(), data, {});
        benchmark::DoNotOptimize(r.figures.components);
    }
    SetBytes(state, path);
}

// Peak resident memory of a child process that does `work`, in MiB: each figure starts from
// the same process image, so the two can be compared.
double ChildPeakMiB(const std::function<void()>& work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A 200-component tree fed with two channels whose aliases are 5 MB long: the analysis gives
// every row at every pin the alias of its source.
const std::string& LongAliasFile()
{
    static const std::string path = [] {
        auto g = bench::TreeNetwork(200, 2);
        for (TXS& row : g->NodeAt(1)->Element().pins[0].signals)
            row.alias = std::string(5 << 20, 'A');
        const auto file = std::filesystem::temp_directory_path() / "cavora-bench-long-alias.kvx";
        WriteTextFile(file.string(), DocumentText(*g, "", ""));
        return file.string();
    }();
    return path;
}

// Reading the document, then reading and analysing it, each in a child of its own; the
// analysis should need little more than the document itself.
void BM_LongAliasPeakMemory(benchmark::State& state)
{
    const std::string& path = LongAliasFile();
    const std::string libraryFile =
        (std::filesystem::temp_directory_path() / "cavora-bench-library.idb").string();
    bench::BenchLibrary();  // builds the file the children open
    auto open = [&](TLibrary& library, TDocument& document) {
        if (!library.Open(libraryFile) ||
            document.Open(path).status != TOpenStatus::Read)
            _exit(1);
    };
    double read = 0, analysed = 0;
    for (auto _ : state) {
        read = ChildPeakMiB([&] {
            TLibrary library;
            TDocument document({[&library](int id) { return library.CachedPinCount(id); }, {}});
            open(library, document);
        });
        analysed = ChildPeakMiB([&] {
            TLibrary library;
            TDocument document({[&library](int id) { return library.CachedPinCount(id); }, {}});
            open(library, document);
            TLibraryAnalysis data(library);
            const TAnalysisResult r = RunAnalysis(document.Graph(), data, {});
            if (!r.ran) _exit(1);
        });
    }
    if (read < 0 || analysed < 0) state.SkipWithError("a child process failed");
    state.counters["read_MiB"] = read;
    state.counters["analysed_MiB"] = analysed;
    state.counters["ratio"] = analysed / read;
}

}  // namespace

#define DOCUMENT_SIZES ->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadBaseline) DOCUMENT_SIZES;
BENCHMARK(BM_ReadDocument) DOCUMENT_SIZES;
BENCHMARK(BM_WriteDocument) DOCUMENT_SIZES;
BENCHMARK(BM_AnalyseDocument) DOCUMENT_SIZES;
BENCHMARK(BM_LongAliasPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
