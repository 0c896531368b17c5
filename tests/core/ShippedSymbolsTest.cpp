// Every symbol the project ships, in the supplied library and in the test fixture, survives
// a trip through the decompiler: what a person would edit compiles back to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "symbols/Symbols.h"

using namespace cavora;
namespace fs = std::filesystem;

TEST(ShippedSymbols, DecompiledTextCompilesToTheSameBytes)
{
    int seen = 0;
    for (const char* folder : {CAVORA_SOURCE_DIR "/data/library/symbols",
                               CAVORA_FIXTURES "/library/symbols"}) {
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".sym") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string code = CompileSymbol(text.str());
            EXPECT_FALSE(code.empty()) << entry.path();
            EXPECT_EQ(CompileSymbol(DecompileSymbol(code)), code) << entry.path();
            ++seen;
        }
    }
    EXPECT_GT(seen, 10);
}
