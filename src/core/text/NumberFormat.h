#pragma once
// Numbers as documents and the user interface write them: decimals with the comma.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cavora {

// A text that should hold a number and does not. The message is the one shown to the user.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list, as met while reading a document ("List index out of bounds (%d)").
class EListError : public std::runtime_error {
public:
    explicit EListError(long long index);
};

// Shortest general form with at most 15 significant digits: 3, 12,5, -0,25, 1E-6, 1,5E20.
std::string FormatReal(double value);

// Fixed notation with the given decimals and the comma: 471,25. Grouped puts a point between
// thousands (1.234,50). A value that rounds to zero shows no sign; not a number gives "".
std::string FormatFixed(double value, int decimals);
std::string FormatGrouped(double value, int decimals);

std::optional<int> TryParseInt(std::string_view text);
std::optional<double> TryParseReal(std::string_view text);
// As above, but a text that is not a number throws EConvertError with the exact message
// "'<text>' is not a valid integer value" or "... floating point value".
int ParseInt(std::string_view text);
double ParseReal(std::string_view text);
// The refusal of a number typed in a dialog, in the user's words: "'abc' non è un numero intero
// valido" and "'abc' non è un numero valido". The English texts above stay for documents,
// whose reading errors must read as they always have.
std::string TypedIntegerError(std::string_view text);
std::string TypedRealError(std::string_view text);

// Splits an attribute value list. The delimiter is ';' when the value holds one, else the
// blank; runs of blanks and control characters separate items as well, and two delimiters
// with nothing between them give an empty item.
std::vector<std::string> SplitValueList(std::string_view value);
// The same items as views into the value, in a list the caller keeps (emptied first), so that
// splitting allocates nothing once the list has grown. At most maxItems items are taken: a
// reader that uses the first few never holds a list as long as the value. True when the value
// holds more items than were taken.
bool SplitValueList(std::string_view value, std::vector<std::string_view>& items,
                    size_t maxItems = SIZE_MAX);

}  // namespace cavora
