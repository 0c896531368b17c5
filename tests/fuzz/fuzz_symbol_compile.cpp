// The symbol compiler on arbitrary text. The byte code it writes must be walkable to its very
// end, must come back unchanged through the decompiler once one trip has filled in the
// defaults (a zero ry or grid value is left out when written and reads back as the default),
// and a text the compiler finds nothing wrong with gives code the decompiler finds nothing
// wrong with.
#include <string>

#include "FuzzCheck.h"
#include "symbols/Symbols.h"

using namespace cavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TSymbolCompilation compiled = CompileSymbolChecked(fuzz::AsText(data, size));
    const std::string& code = compiled.code;

    size_t pos = 0;
    while (const int length = SymbolCommandLength(code, pos)) pos += static_cast<size_t>(length);
    fuzz::Check(pos == code.size(), "the walk stops inside compiled code", code);

    if (compiled.problems.empty()) {
        const TSymbolDecompilation back = DecompileSymbolChecked(code);
        fuzz::Check(back.problems.empty(), "clean compiled code decompiles with a problem",
                    back.text, back.problems.empty() ? "" : back.problems.front().message);
    }

    const std::string once = CompileSymbol(DecompileSymbol(code));
    const std::string text = DecompileSymbol(once);
    fuzz::Check(CompileSymbol(text) == once, "decompiled code compiles to other bytes", text);
    return 0;
}
