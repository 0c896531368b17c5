// "symbol compile" and "symbol decompile": the symbol language from the command line, with
// the byte code written as hexadecimal so it survives a terminal and a pipe.
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "symbols/Symbols.h"

namespace cavora::cli {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// White space anywhere is ignored; anything else must pair up into hexadecimal bytes.
bool ParseHex(const std::string& text, std::string& bytes, std::string& error)
{
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) continue;
        if (HexDigit(c) < 0) {
            const auto u = static_cast<unsigned char>(c);
            const std::string shown = u >= 0x20 && u < 0x7F ? std::string{'\'', c, '\''}
                                                            : "di codice " + std::to_string(u);
            error = "carattere " + shown + " non esadecimale alla posizione " +
                    std::to_string(i + 1) + " dell'ingresso";
            return false;
        }
        digits += c;
    }
    if (digits.size() % 2 != 0) {
        error = "numero dispari di cifre esadecimali (" + std::to_string(digits.size()) +
                "): ogni byte vuole due cifre";
        return false;
    }
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1]));
    return true;
}

std::string ToHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += kDigits[u >> 4];
        out += kDigits[u & 0x0F];
    }
    return out;
}

// Output written, but it does not carry all of its input: like a document whose reading
// stopped, what was made of it is still given.
constexpr int kExitDamaged = kExitReadStopped;

int ReportProblems(const std::vector<TSymbolProblem>& problems, const char* what)
{
    if (problems.empty()) return kExitOk;
    for (const auto& p : problems) std::cerr << what << ": " << p.message << "\n";
    return kExitDamaged;
}

int RunSymbol(const std::vector<std::string>& args)
{
    if (args.size() != 1 || (args[0] != "compile" && args[0] != "decompile"))
        throw EUsageError(args.empty() ? "" : UnexpectedArgument(args[0]));
    std::string input;
    if (!ReadStdin(input)) {
        std::cerr << "errore di lettura dell'ingresso standard\n";
        return kExitUnreadable;
    }
    if (args[0] == "compile") {
        const TSymbolCompilation compiled = CompileSymbolChecked(input);
        std::cout << ToHex(compiled.code) << '\n';
        return ReportProblems(compiled.problems, "simbolo compilato con danni");
    }
    std::string code, error;
    if (!ParseHex(input, code, error)) {
        std::cerr << "codice del simbolo non valido: " << error << "\n";
        return kExitUnreadable;
    }
    const TSymbolDecompilation decompiled = DecompileSymbolChecked(code);
    std::cout << decompiled.text;
    return ReportProblems(decompiled.problems, "codice del simbolo danneggiato");
}

const TCliRegistrar registrar(
    "symbol",
    "symbol compile|decompile   < ingresso > uscita\n"
    "      compile: testo del simbolo (UTF-8) -> codice in esadecimale; decompile: il contrario;\n"
    "      uscita 3 se il risultato non riporta tutto l'ingresso (i danni su stderr)",
    RunSymbol);

}  // namespace
}  // namespace cavora::cli
