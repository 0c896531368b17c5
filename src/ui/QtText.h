#pragma once
// Text between the core, which keeps UTF-8 in standard strings, and Qt.
#include <QString>

#include <string>
#include <string_view>

namespace cavora {

inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace cavora
