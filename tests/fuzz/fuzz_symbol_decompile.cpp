// The symbol decompiler on arbitrary byte code, as a damaged library could hold it. The walk
// must stay inside the code; code it finds nothing wrong with was read to its end; the text
// it writes compiles, and that code survives a further trip through the decompiler unchanged.
#include <string>

#include "FuzzCheck.h"
#include "symbols/Symbols.h"

using namespace cavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input = fuzz::AsText(data, size);
    const TSymbolDecompilation decompiled = DecompileSymbolChecked(input);

    if (decompiled.problems.empty()) {
        size_t pos = 0;
        while (const int length = SymbolCommandLength(input, pos))
            pos += static_cast<size_t>(length);
        // Only the end byte itself may follow the last command.
        fuzz::Check(pos == input.size() || (pos + 1 == input.size() && input[pos] == '\0'),
                    "code left unread without a problem", decompiled.text);
    }

    // Arbitrary code may hold commands the compiler would never place where they stand (a pen
    // before the first pad is written over by the pad header), so only the compiled form of
    // the text is held to the round trip.
    const std::string code = CompileSymbol(decompiled.text);
    const std::string again = DecompileSymbol(code);
    fuzz::Check(CompileSymbol(again) == code, "decompiled code compiles to other bytes",
                decompiled.text, again);
    return 0;
}
