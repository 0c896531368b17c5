// The document reader on arbitrary bytes. It may refuse a text only with its documented
// errors; what it did read must write out as a text that reads back without error, with the
// same nodes and cables, and that stays the same from then on.
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "model/DocumentText.h"
#include "text/NumberFormat.h"

using namespace cavora;

namespace {

// A library stand-in: article id % 12 pins, every fifth id unknown. A negative id gives a
// negative count, as a damaged library could.
std::optional<int> PinCount(int id)
{
    if (id % 5 == 4) return std::nullopt;
    return id % 12;
}

struct TFuzzDocument {
    std::string customer;
    std::string description;
    graph g;

    // False when the reader stopped at a malformed value; what it read before stays.
    bool Read(std::string_view text)
    {
        const TReadContext context{
            PinCount,
            [this](const std::string& s) { customer = s; },
            [this](const std::string& s) { description = s; },
            [](const std::string&) {},
        };
        try {
            ReadGraphText(g, text, context);
            return true;
        } catch (const EConvertError&) {
        } catch (const EListError&) {
        } catch (const ENotADocument&) {
        }
        return false;
    }

    std::string Text() { return DocumentText(g, customer, description); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzDocument first;
    first.Read(fuzz::AsText(data, size));
    const std::string written = first.Text();

    TFuzzDocument second;
    fuzz::Check(second.Read(written), "the written document does not read back", written);
    fuzz::Check(second.g.NodeCount() == first.g.NodeCount(), "nodes lost on the way", written);
    fuzz::Check(second.g.EdgeCount() == first.g.EdgeCount(), "cables lost on the way", written);

    // The first trip may still change a text (malformed UTF-8 becomes U+FFFD, a source on a
    // connected pin is dropped); after it the text is the program's own and must stay.
    const std::string rewritten = second.Text();
    TFuzzDocument third;
    fuzz::Check(third.Read(rewritten), "the rewritten document does not read back", rewritten);
    fuzz::Check(third.Text() == rewritten, "a written document changes when read and written",
                rewritten, third.Text());
    return 0;
}
