// Reading, writing and analysing generated documents of 10,000 to 200,000 components, next
// to a baseline that only reads the same file and splits it into lines: the reader should
// stay a small constant factor above it and grow linearly with the document. A customer text
// full of '&' against one of plain letters shows that references read in linear time. Every
// file goes into the benchmark's own temporary folder, removed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <fstream>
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
    const auto path =
        bench::BenchFolder() / ("network-" + std::to_string(components) + ".kvx");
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

// The memory figures come from fresh processes: this program started again with
// kPeakChildFlag and what it is to do. The paths are the benchmark's own temporary files.
constexpr const char* kPeakChildFlag = "--peak-child";
constexpr const char* kPeakRead = "read";
constexpr const char* kPeakAnalyse = "analyse";

// The peak resident memory of this process so far, in KiB, as the kernel counts it for the
// process image (a new one after exec).
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Peak resident memory of this program run anew for `what`, in MiB; -1 on failure. The
// child prints its own peak: the parent's memory never counts in it.
double ChildPeakMiB(const char* what, const std::string& document, const std::string& library)
{
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe " + kPeakChildFlag +
                                " " + what + " '" + document + "' '" + library + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    long kib = -1;
    if (std::fscanf(child, "%ld", &kib) != 1) kib = -1;
    if (pclose(child) != 0 || kib < 0) return -1;
    return static_cast<double>(kib) / 1024;
}

// The child's work: open the document, and analyse it when asked; then its peak on standard
// output. The exit status says whether it went through.
int PeakChild(const std::string& what, const std::string& document, const std::string& file)
{
    TLibrary library;
    if (!library.Open(file)) return 1;
    TDocument doc({[&library](int id) { return library.CachedPinCount(id); }, {}});
    if (doc.Open(document).status != TOpenStatus::Read) return 1;
    if (what == kPeakAnalyse) {
        TLibraryAnalysis data(library);
        if (!RunAnalysis(doc.Graph(), data, {}).ran) return 1;
    }
    std::printf("%ld\n", PeakKiB());
    return 0;
}

// A 200-component tree fed with two channels whose aliases are 5 MB long: the analysis gives
// every row at every pin the alias of its source.
const std::string& LongAliasFile()
{
    static const std::string path = [] {
        auto g = bench::TreeNetwork(200, 2);
        for (TXS& row : g->NodeAt(1)->Element().pins[0].signals)
            row.alias = std::string(5 << 20, 'A');
        const auto file = bench::BenchFolder() / "long-alias.kvx";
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
    bench::BenchLibrary();  // builds the file the children open
    const std::string libraryFile = bench::BenchLibraryFile().string();
    double read = 0, analysed = 0;
    for (auto _ : state) {
        read = ChildPeakMiB(kPeakRead, path, libraryFile);
        analysed = ChildPeakMiB(kPeakAnalyse, path, libraryFile);
    }
    if (read < 0 || analysed < 0) state.SkipWithError("a child process failed");
    state.counters["read_MiB"] = read;
    state.counters["analysed_MiB"] = analysed;
    state.counters["ratio"] = analysed / read;
}

// A document whose customer text is kCustomerBytes of plain letters, of bare '&', or of
// references valid and not mixed with bare '&': references are resolved in time
// proportional to the text, so the last two read within a small factor of the first.
constexpr size_t kCustomerBytes = 1 << 20;
enum TCustomerText { kPlainLetters, kBareAmpersands, kMixedReferences };

std::string CustomerDocument(TCustomerText kind)
{
    static constexpr std::string_view kMixed[] = {"&amp;", "&",  "&lt;",  "&#233;", "&bogus;",
                                                  "&#x20AC;", "&#;", "&&", "&#1114112;", "a"};
    std::string customer;
    switch (kind) {
    case kPlainLetters: customer.assign(kCustomerBytes, 'a'); break;
    case kBareAmpersands: customer.assign(kCustomerBytes, '&'); break;
    case kMixedReferences:
        for (size_t i = 0; customer.size() < kCustomerBytes; ++i)
            customer += kMixed[i % std::size(kMixed)];
        customer.resize(kCustomerBytes);
        break;
    }
    // Written as it stands, unescaped: the reader meets every '&'.
    graph g;
    std::string text = DocumentText(g, "", "");
    return text.insert(text.find("</customer>"), customer);
}

// Reads the document text as opening it does, the customer text kept.
void ReadCustomerDocument(const std::string& text)
{
    std::string customer;
    graph g(MakeGraphReader({{}, [&customer](const std::string& s) { customer = s; }, {}, {}}));
    g.Read(text);
    benchmark::DoNotOptimize(customer.data());
}

// Each iteration reads the plain document and the one of the kind asked; the time reported
// is the latter's, and "ratio" is how many times the plain one's it took.
void BM_CustomerReferences(benchmark::State& state)
{
    using TClock = std::chrono::steady_clock;
    const std::string plain = CustomerDocument(kPlainLetters);
    const std::string other = CustomerDocument(static_cast<TCustomerText>(state.range(0)));
    std::chrono::duration<double> plainTime{}, otherTime{};
    for (auto _ : state) {
        const auto start = TClock::now();
        ReadCustomerDocument(plain);
        const auto middle = TClock::now();
        ReadCustomerDocument(other);
        const auto end = TClock::now();
        plainTime += middle - start;
        otherTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    state.SetLabel(state.range(0) == kBareAmpersands ? "bare '&'" : "mixed references");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(other.size()));
    state.counters["plain_ms"] = 1000 * plainTime.count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = otherTime.count() / plainTime.count();
}

}  // namespace

#define DOCUMENT_SIZES ->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadBaseline) DOCUMENT_SIZES;
BENCHMARK(BM_ReadDocument) DOCUMENT_SIZES;
BENCHMARK(BM_WriteDocument) DOCUMENT_SIZES;
BENCHMARK(BM_AnalyseDocument) DOCUMENT_SIZES;
BENCHMARK(BM_LongAliasPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerReferences)
    ->Arg(kBareAmpersands)
    ->Arg(kMixedReferences)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    if (argc == 5 && std::string_view(argv[1]) == kPeakChildFlag)
        return PeakChild(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
