#include "ui/app/RtfReader.h"

#include <QSet>

#include <cctype>
#include <string>
#include <vector>

#include "text/CodePage.h"

namespace cavora {
namespace {

// The style of one group; a copy is pushed for every opening brace.
struct TStyle {
    bool bold = false;
    bool italic = false;
    // Half points, as \fs counts them: 24 is a 12pt font.
    int halfPoints = 24;
    bool skip = false;
    // skip is left out, so entering or leaving a skipped group never by itself starts a new span.
    bool operator==(const TStyle& o) const
    {
        return bold == o.bold && italic == o.italic && halfPoints == o.halfPoints;
    }
};

// Groups whose text is not part of the document.
bool IsDestination(const std::string& word)
{
    static const QSet<QString> names = {
        QStringLiteral("fonttbl"),  QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
        QStringLiteral("info"),     QStringLiteral("pict"),     QStringLiteral("header"),
        QStringLiteral("footer"),   QStringLiteral("listtable"), QStringLiteral("generator"),
        QStringLiteral("filetbl"),  QStringLiteral("rsidtbl"),  QStringLiteral("xmlnstbl")};
    return names.contains(QString::fromStdString(word));
}

class TRtfToHtml {
public:
    explicit TRtfToHtml(const QByteArray& rtf) : in_(rtf) {}

    QString Run()
    {
        std::vector<TStyle> stack;
        TStyle style;
        // True only up to the first token after an opening brace, so a destination word counts
        // only as the first word of its group.
        bool groupStart = false;
        int skipChars = 0;  // fallback characters after \uN
        for (qsizetype i = 0; i < in_.size();) {
            const char c = in_[i];
            if (c == '{') {
                stack.push_back(style);
                groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                // A stray closing brace leaves the style as it is.
                if (!stack.empty()) {
                    style = stack.back();
                    stack.pop_back();
                }
                groupStart = false;
                ++i;
                continue;
            }
            const bool first = groupStart;
            groupStart = false;
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                if (skipChars > 0) --skipChars;
                else if (!style.skip) Text(style, std::string(1, c));
                ++i;
                continue;
            }
            // A control symbol or word.
            ++i;
            // A backslash as the last byte ends the reading.
            if (i >= in_.size()) break;
            const char s = in_[i];
            if (s == '\\' || s == '{' || s == '}') {
                if (!style.skip) Text(style, std::string(1, s));
                ++i;
                continue;
            }
            // The rest of a group marked with \* is skipped; the skip ends with the group because
            // the closing brace restores the saved style.
            if (s == '*') {
                style.skip = true;
                ++i;
                continue;
            }
            if (s == '\'') {
                bool ok = false;
                // Two hex digits follow, e.g. \'41 gives the byte 65; i moves past the quote and
                // both digits even when they do not parse, and then nothing is written.
                const int byte = in_.mid(i + 1, 2).toInt(&ok, 16);
                i += 3;
                if (skipChars > 0) --skipChars;
                else if (ok && !style.skip) Text(style, std::string(1, static_cast<char>(byte)));
                continue;
            }
            if (s == '~') {
                // The non-breaking space byte, converted like any other text byte.
                if (!style.skip) Text(style, "\xA0");
                ++i;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(s))) {
                ++i;  // other control symbols carry nothing for the help text
                continue;
            }
            std::string word;
            while (i < in_.size() && std::isalpha(static_cast<unsigned char>(in_[i]))) word += in_[i++];
            bool hasParam = false;
            int param = 0;
            bool negative = false;
            if (i < in_.size() && in_[i] == '-') {
                negative = true;
                ++i;
            }
            // Digits after the word form its parameter, capped at 1000000 so that a long run of
            // digits cannot overflow the int.
            while (i < in_.size() && std::isdigit(static_cast<unsigned char>(in_[i]))) {
                hasParam = true;
                param = param * 10 + (in_[i++] - '0');
                if (param > 1000000) param = 1000000;
            }
            if (negative) param = -param;
            // Only one space is eaten; a second one is text.
            if (i < in_.size() && in_[i] == ' ') ++i;  // the delimiter belongs to the word

            // "{\fonttbl ...}" is skipped whole, while \fonttbl later in a group is just an
            // unknown word and ignored.
            if (first && IsDestination(word)) {
                style.skip = true;
                continue;
            }
            // Inside a skipped group even \par is ignored.
            if (style.skip) continue;
            // \b and \i without a parameter or with a nonzero one turn the style on, and \b0 or
            // \i0 turn it off; \fs needs a positive parameter; \plain drops back to the defaults,
            // including skip, which is already false here.
            if (word == "par") EndParagraph();
            else if (word == "line") paragraph_ += QStringLiteral("<br>");
            else if (word == "tab") Text(style, " ");
            else if (word == "b") style.bold = !hasParam || param != 0;
            else if (word == "i") style.italic = !hasParam || param != 0;
            else if (word == "fs" && hasParam && param > 0) style.halfPoints = param;
            else if (word == "plain") style = TStyle{};
            else if (word == "u" && hasParam) {
                const char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param);
                paragraph_ += OpenRun(style) + QString::fromUcs4(&cp, 1).toHtmlEscaped();
                skipChars = 1;
            }
        }
        // Text after the last \par still becomes a paragraph.
        if (!paragraph_.isEmpty()) EndParagraph();
        return QStringLiteral("<html><body>") + html_ + QStringLiteral("</body></html>");
    }

private:
    // Opens the tags of the style when it differs from the run being written.
    QString OpenRun(const TStyle& style)
    {
        // Same style while a span is open: nothing is written, so a run of characters shares one
        // span.
        if (open_ && style == run_) return {};
        QString tags = CloseRun();
        run_ = style;
        open_ = true;
        // The size is halved as a real number: 24 gives 12 and 21 gives 10.5.
        tags += QStringLiteral("<span style=\"font-size:%1pt;%2%3\">")
                    .arg(style.halfPoints / 2.0)
                    .arg(style.bold ? QStringLiteral("font-weight:bold;") : QString())
                    .arg(style.italic ? QStringLiteral("font-style:italic;") : QString());
        return tags;
    }

    QString CloseRun()
    {
        if (!open_) return {};
        open_ = false;
        return QStringLiteral("</span>");
    }

    void Text(const TStyle& style, const std::string& cp1252)
    {
        // The bytes are converted with Cp1252ToUtf8 and HTML-escaped before being added.
        paragraph_ += OpenRun(style) + QString::fromStdString(Cp1252ToUtf8(cp1252)).toHtmlEscaped();
    }

    // Closes the open span so each paragraph's tags balance; the next text reopens one because
    // open_ is now false.
    void EndParagraph()
    {
        paragraph_ += CloseRun();
        html_ += QStringLiteral("<p>") + paragraph_ + QStringLiteral("</p>\n");
        paragraph_.clear();
    }

    // Refers to the caller's bytes; RtfToHtml uses the converter only within the call.
    const QByteArray& in_;
    QString html_;
    QString paragraph_;
    // The style of the span now open; it means something only while open_ is true.
    TStyle run_;
    bool open_ = false;
};

}  // namespace

QString RtfToHtml(const QByteArray& rtf) { return TRtfToHtml(rtf).Run(); }

}  // namespace cavora
