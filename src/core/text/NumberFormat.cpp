/*
 * Parses and formats numbers in the program's notation: ',' as the decimal separator, '.' grouping
 * thousands, and integers in decimal or hexadecimal. The Try functions return nullopt on bad
 * input, while ParseInt and ParseReal apply the same rules but throw EConvertError; the Typed
 * functions only build Italian messages. FormatReal gives up to 15 significant digits, and
 * FormatFixed and FormatGrouped give a fixed count of decimals through FormatDecimals.
 * SplitValueList cuts a value at ';' when it holds one, otherwise at blanks.
 */
#include "text/NumberFormat.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace cavora {
namespace {

bool IsBlank(char c)
{
    // Any control byte or space counts as a blank; NUL does not.
    return static_cast<unsigned char>(c) <= ' ' && c != '\0';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

EListError::EListError(long long index)
    : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")")
{
}

std::string FormatReal(double value)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // 15 significant digits, rounded, as d.dddddddddddddde+XX.
    char buf[40];
    // One digit before the point and 14 after make 15 significant digits. For example, 1234.5
    // prints as 1.23450000000000e+03, which gives digits 12345 once the trailing zeros go, and
    // exp10 3.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (IsDigit(*p)) digits += *p;
    const int exp10 = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    // Values outside 1e-5..1e15 take exponent form: 1e15 gives 1E15, and 0.0000015 gives 1,5E-6.
    if (exp10 < -5 || exp10 >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += ',';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += std::to_string(exp10);
        return out;
    }
    // 0.00123 has exp10 -3, so '0,', two zeros and then 123 give 0,00123.
    if (exp10 < 0) {
        out += "0,";
        out.append(static_cast<size_t>(-exp10 - 1), '0');
        out += digits;
        return out;
    }
    const size_t intLen = static_cast<size_t>(exp10) + 1;
    // 1234.5 gives 1234,5, while 1200 has digits 12 and is padded with zeros to 1200.
    if (digits.size() <= intLen) {
        out += digits;
        out.append(intLen - digits.size(), '0');
    } else {
        out.append(digits, 0, intLen);
        out += ',';
        out.append(digits, intLen, std::string::npos);
    }
    return out;
}

std::optional<int> TryParseInt(std::string_view text)
{
    // Leading blanks, a sign, then decimal digits or a hexadecimal number after '$' or 0x.
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    long long v = 0;
    for (const char c : s) {
        int d;
        if (IsDigit(c)) d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * base + d;
        // The bound is INT_MAX + 1 so that -2147483648 still parses; it also keeps the sum from
        // overflowing long long.
        if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    // For example, $80000000 is 2147483648 and becomes -2147483648.
    if (base == 16 && v > INT_MAX) v -= 0x100000000LL;  // hexadecimal wraps to 32 bits
    // Decimal 2147483648 passes the loop but fails here.
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<double> TryParseReal(std::string_view text)
{
    const std::string_view s = TrimBlanks(text);
    // sign? digits* (',' digits*)? at least one digit, then (E sign? digits+)?
    size_t i = 0;
    // The ',' becomes '.' for strtod, so 1,5E3 is passed as 1.5e3 and gives 1500; a '.' in the
    // input is never accepted.
    std::string c;  // the same number in the C locale's notation
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) c += s[i++];
    size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) { c += s[i++]; ++mantissaDigits; }
    if (i < s.size() && s[i] == ',') {
        c += '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) { c += s[i++]; ++mantissaDigits; }
    }
    // Digits may stand on only one side of the comma: ',5' and '5,' both parse.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) c += s[i++];
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) { c += s[i++]; ++expDigits; }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    errno = 0;
    const double v = std::strtod(c.c_str(), nullptr);
    // Values too large to hold, e.g. 1E400, come back infinite and are rejected.
    if (std::isinf(v)) return std::nullopt;
    return v;
}

int ParseInt(std::string_view text)
{
    if (auto v = TryParseInt(text)) return *v;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

double ParseReal(std::string_view text)
{
    if (auto v = TryParseReal(text)) return *v;
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

std::string TypedIntegerError(std::string_view text)
{
    return "'" + std::string(text) + "' non è un numero intero valido";
}

std::string TypedRealError(std::string_view text)
{
    return "'" + std::string(text) + "' non è un numero valido";
}

bool SplitValueList(std::string_view value, std::vector<std::string_view>& items,
                    size_t maxItems)
{
    items.clear();
    // A single ';' anywhere makes it the delimiter, and blanks still end an item, so 'a b;c' gives
    // a, b and c.
    const char delimiter = value.find(';') != std::string_view::npos ? ';' : ' ';
    // False once the list is full: the item is one more than was asked for.
    auto take = [&](std::string_view item) {
        if (items.size() == maxItems) return false;
        items.push_back(item);
        return true;
    };
    size_t p = 0;
    const size_t n = value.size();
    while (p < n && IsBlank(value[p])) ++p;
    while (p < n) {
        const size_t start = p;
        while (p < n && !IsBlank(value[p]) && value[p] != delimiter) ++p;
        // A true result means the value holds more items than maxItems: '1;2;3' with maxItems 2
        // keeps 1 and 2 and returns true.
        if (!take(value.substr(start, p - start))) return true;
        while (p < n && IsBlank(value[p])) ++p;
        if (p < n && value[p] == delimiter) {
            // Two delimiters in a row leave an empty item for the next pass, and a trailing
            // delimiter adds one here, so '1;;2;' gives 1, an empty item, 2 and another empty
            // item.
            if (p + 1 == n && !take({})) return true;
            ++p;
            while (p < n && IsBlank(value[p])) ++p;
        }
    }
    return false;
}

std::vector<std::string> SplitValueList(std::string_view value)
{
    std::vector<std::string_view> views;
    SplitValueList(value, views);
    return {views.begin(), views.end()};
}

namespace {

std::string FormatDecimals(double value, int decimals, bool grouped)
{
    // Non-finite values and a failed to_chars give an empty string.
    if (!std::isfinite(value)) return std::string();
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return std::string();
    std::string_view fixed(buf, static_cast<size_t>(res.ptr - buf));
    std::string sign;
    if (!fixed.empty() && fixed.front() == '-') {
        fixed.remove_prefix(1);
        // A value that rounds to zero shows no sign.
        if (fixed.find_first_not_of("0.") != std::string_view::npos) sign = "-";
    }
    const size_t point = fixed.find('.');
    const std::string_view whole = fixed.substr(0, point);
    std::string out = sign;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A point goes before each digit that has a multiple of 3 digits after it, so 1234567
        // gives 1.234.567.
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out += '.';
        out += whole[i];
    }
    // With 0 decimals, to_chars writes no point, so no comma follows.
    if (point != std::string_view::npos) {
        out += ',';
        out += fixed.substr(point + 1);
    }
    return out;
}

}  // namespace

std::string FormatFixed(double value, int decimals)
{
    return FormatDecimals(value, decimals, false);
}

std::string FormatGrouped(double value, int decimals)
{
    return FormatDecimals(value, decimals, true);
}

}  // namespace cavora
