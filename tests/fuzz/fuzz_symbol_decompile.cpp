// The symbol decompiler on arbitrary byte code, as a damaged library could hold it. The walk
// must stay inside the code; the text it writes compiles, and that code survives a further
// trip through the decompiler unchanged.
#include <string>

#include "FuzzCheck.h"
#include "symbols/Symbols.h"

using namespace cavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Arbitrary code may hold commands the compiler would never place where they stand (a pen
    // before the first pad is replaced by the pad header), so only the compiled form of the
    // text is held to the round trip.
    const std::string text = DecompileSymbol(fuzz::AsText(data, size));
    const std::string code = CompileSymbol(text);
    const std::string again = DecompileSymbol(code);
    fuzz::Check(CompileSymbol(again) == code, "decompiled code compiles to other bytes", text,
                again);
    return 0;
}
