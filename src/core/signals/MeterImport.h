#pragma once
// Channel lists exported by field-strength meters: tab-separated Windows-1252 text whose
// header line tells which of three layouts the data lines below it follow. Reading such a
// file gives the group of emitters to add to the user's groups: one emitter per measured
// channel, in file order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/Library.h"

namespace cavora {

// Name of the group an import creates.
inline constexpr std::string_view kImportedGroupName = "Gruppo importato...";
// IDType of a group and of an emitter, in tfGroups and in the user's groups alike.
inline constexpr int kSignalGroupRow = 0;
inline constexpr int kSignalEmitterRow = 1;
// tfModulations IDs given to imported emitters.
inline constexpr int kImportModulationAnalogue = 1;
inline constexpr int kImportModulationDigital = 3;
// Separator between the name field and the channel field in an emitter's name.
inline constexpr std::string_view kImportNameSeparator = " / ";
// The meters' quote character in their header lines (U+2019 in Windows-1252).
inline constexpr char kMeterQuoteByte = '\x92';
// A field this long is not a meter's: its line is left out.
inline constexpr size_t kMeterFieldLimit = 1024;
// No meter writes a line of more fields than this, several times the widest layout's: the
// fields after them are dropped unread.
inline constexpr size_t kMeterLineFieldLimit = 64;

struct TMeterImport {
    // kImportedGroupName, or none when the file measured no channel: then nothing is created.
    std::optional<std::string> groupName;
    // IDType kSignalEmitterRow; IDChannel 0 when the channel plan does not know the name;
    // IDParent is set when the rows are inserted. Texts are UTF-8.
    std::vector<TSignalGroup> emitters;
    // What the file holds that no meter writes, one message a line ("Riga N ignorata: ...",
    // "Riga N tagliata: ..."): a line with a NUL byte or a field of kMeterFieldLimit
    // characters is left out, a line of more than kMeterLineFieldLimit fields is cut there.
    // Other lines the import cannot use are skipped without a word, as meters write such
    // lines too. Every other byte, 0xFF ("ÿ") included, is text.
    std::vector<std::string> problems;
};

// The tfChannels ID of a channel name (TLibrary::ChannelIdByName), none when unknown.
using TChannelIdLookup = std::function<std::optional<int>(std::string_view name)>;

// Reads the bytes of a channel-list file. Never fails: lines it cannot use are skipped, and
// what no meter writes is told in problems.
TMeterImport ReadMeterChannelList(std::string_view bytes, const TChannelIdLookup& channelId);

// How the program tells the problems of an import: a heading, then the first
// kMeterProblemsShown lines and how many more there are. Empty when there are none.
inline constexpr size_t kMeterProblemsShown = 10;
std::string MeterImportProblemsText(const TMeterImport& import);

// A level or S/N field: leading digits with an optional minus sign before them, the first
// "." or "," as the decimal point, cut at the first other character; nothing reads 0.
double ReadMeterNumber(std::string_view field);

// The trimmed fields of a line joined with ";" as the header texts are written: a field
// holding a blank, a control character, ";" or the quote byte is quoted, the quote doubled.
std::string JoinMeterHeader(const std::vector<std::string>& fields);

}  // namespace cavora
