#pragma once
// The tables of the library file, shared by the builder (which creates them), the reader
// (which refuses a file lacking one) and the checker.
#include <string_view>

namespace cavora {

// Every table the program reads, tOptions first.
inline constexpr std::string_view kLibraryTables[] = {
    "tOptions", "taArticles", "taBands", "taValues", "taSymbols",
    "tfModulations", "tfChannels", "tfGroups",
};

// How the program reads a field.
enum class TLibraryType {
    Integer,  // a whole number
    Real,     // a number, whole or not
    Text,
    Bytes,    // a symbol's byte code: a blob, or text holding the same bytes
};

// What the program does with a field's values once read.
enum class TLibraryUse {
    // Computes, compares, looks up or decodes with them: only a value of the field's type
    // gives the program what the library means.
    Works,
    // Only shows them (in a sheet, a grid, a list or a tooltip): a text serves as well as a
    // number, since the program shows whatever it finds.
    Shows,
};

struct TLibraryColumn {
    const char* table;
    const char* name;
    // How the program reads the field, and the type the builder writes into it.
    TLibraryType type;
    // Null means what it says (no value, an empty symbol); in the other fields a Null would
    // read as 0 or "" and pass for a value.
    bool nullable;
    TLibraryUse use = TLibraryUse::Works;
};

// Every field of every table, as the program reads it and what it does with it. The builder
// takes its fields from here, the checker verifies a file against it, and kLibrarySchemaSql
// below creates the same.
inline constexpr TLibraryColumn kLibraryColumns[] = {
    {"tOptions", "Version", TLibraryType::Text, false},
    {"tOptions", "Date", TLibraryType::Text, false, TLibraryUse::Shows},
    {"tOptions", "Options", TLibraryType::Text, false},
    {"taArticles", "ID", TLibraryType::Integer, false},
    {"taArticles", "IDParent", TLibraryType::Integer, false},
    {"taArticles", "IDType", TLibraryType::Integer, false},
    {"taArticles", "Hide", TLibraryType::Integer, false},
    {"taArticles", "CodeAlt", TLibraryType::Text, false},
    {"taArticles", "Code", TLibraryType::Text, false, TLibraryUse::Shows},
    {"taArticles", "DescShort", TLibraryType::Text, false, TLibraryUse::Shows},
    {"taArticles", "DescLong", TLibraryType::Text, false, TLibraryUse::Shows},
    {"taArticles", "Price", TLibraryType::Real, false},
    {"taArticles", "PriceBase", TLibraryType::Real, false, TLibraryUse::Shows},
    {"taArticles", "N", TLibraryType::Integer, true},
    {"taArticles", "LevelOut", TLibraryType::Real, true},
    {"taArticles", "NoiseFigure", TLibraryType::Real, true, TLibraryUse::Shows},
    {"taArticles", "DCIn", TLibraryType::Real, true},
    {"taArticles", "Min", TLibraryType::Real, true},
    {"taArticles", "Max", TLibraryType::Real, true},
    {"taArticles", "Schema", TLibraryType::Bytes, true},
    {"taBands", "ID", TLibraryType::Integer, false},
    {"taBands", "IDArticle", TLibraryType::Integer, false},
    {"taBands", "F1", TLibraryType::Real, false},
    {"taBands", "F2", TLibraryType::Real, false},
    {"taValues", "IDBands", TLibraryType::Integer, false},
    {"taValues", "R", TLibraryType::Integer, false},
    {"taValues", "C", TLibraryType::Integer, false},
    {"taValues", "V1", TLibraryType::Real, false},
    {"taValues", "V2", TLibraryType::Real, true},
    {"taValues", "IDRegulation", TLibraryType::Integer, false},
    {"taSymbols", "IDs", TLibraryType::Integer, false},
    {"taSymbols", "Description", TLibraryType::Text, false, TLibraryUse::Shows},
    {"taSymbols", "Schema", TLibraryType::Bytes, true},
    {"tfModulations", "ID", TLibraryType::Integer, false},
    {"tfModulations", "Name", TLibraryType::Text, false, TLibraryUse::Shows},
    {"tfModulations", "BW", TLibraryType::Real, true, TLibraryUse::Shows},
    {"tfModulations", "SN", TLibraryType::Real, false},
    {"tfModulations", "L", TLibraryType::Real, false},
    {"tfModulations", "SNmin", TLibraryType::Real, true, TLibraryUse::Shows},
    {"tfModulations", "Lmin", TLibraryType::Real, false},
    {"tfModulations", "Lmax", TLibraryType::Real, false},
    {"tfModulations", "Lmin2", TLibraryType::Real, false},
    {"tfModulations", "Lmax2", TLibraryType::Real, false},
    {"tfChannels", "ID", TLibraryType::Integer, false},
    {"tfChannels", "Name", TLibraryType::Text, false},
    {"tfChannels", "F", TLibraryType::Real, false},
    {"tfChannels", "Sort", TLibraryType::Integer, false},
    {"tfGroups", "ID", TLibraryType::Integer, false},
    {"tfGroups", "Name", TLibraryType::Text, false, TLibraryUse::Shows},
    {"tfGroups", "IDParent", TLibraryType::Integer, false},
    {"tfGroups", "IDType", TLibraryType::Integer, false},
    {"tfGroups", "IDChannel", TLibraryType::Integer, false},
    {"tfGroups", "IDModulation", TLibraryType::Integer, false},
    {"tfGroups", "L", TLibraryType::Real, false},
    {"tfGroups", "SN", TLibraryType::Real, false},
};

// The text fields compare and sort without regard to case, as the catalogue always did.
inline constexpr std::string_view kLibrarySchemaSql = R"SQL(
CREATE TABLE tOptions (
  Version TEXT NOT NULL,
  Date TEXT NOT NULL,
  Options TEXT NOT NULL
);
CREATE TABLE taArticles (
  ID INTEGER NOT NULL PRIMARY KEY,
  IDParent INTEGER NOT NULL,
  IDType INTEGER NOT NULL,
  Hide INTEGER NOT NULL DEFAULT 0,
  CodeAlt TEXT NOT NULL COLLATE NOCASE,
  Code TEXT NOT NULL COLLATE NOCASE,
  DescShort TEXT NOT NULL COLLATE NOCASE,
  DescLong TEXT NOT NULL COLLATE NOCASE,
  Price REAL NOT NULL,
  PriceBase REAL NOT NULL,
  N INTEGER,
  LevelOut REAL,
  NoiseFigure REAL,
  DCIn REAL,
  Min REAL,
  Max REAL,
  Schema BLOB NOT NULL DEFAULT x''
);
CREATE INDEX taArticlesIDParent ON taArticles (IDParent);
CREATE TABLE taBands (
  ID INTEGER NOT NULL PRIMARY KEY,
  IDArticle INTEGER NOT NULL,
  F1 REAL NOT NULL,
  F2 REAL NOT NULL
);
CREATE INDEX taBandsIDArticle ON taBands (IDArticle);
CREATE TABLE taValues (
  IDBands INTEGER NOT NULL,
  R INTEGER NOT NULL,
  C INTEGER NOT NULL,
  V1 REAL NOT NULL,
  V2 REAL,
  IDRegulation INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX taValuesIDBands ON taValues (IDBands);
CREATE TABLE taSymbols (
  IDs INTEGER NOT NULL PRIMARY KEY,
  Description TEXT NOT NULL COLLATE NOCASE,
  Schema BLOB NOT NULL DEFAULT x''
);
CREATE TABLE tfModulations (
  ID INTEGER NOT NULL PRIMARY KEY,
  Name TEXT NOT NULL COLLATE NOCASE,
  BW REAL,
  SN REAL NOT NULL,
  L REAL NOT NULL,
  SNmin REAL,
  Lmin REAL NOT NULL,
  Lmax REAL NOT NULL,
  Lmin2 REAL NOT NULL,
  Lmax2 REAL NOT NULL
);
CREATE TABLE tfChannels (
  ID INTEGER NOT NULL PRIMARY KEY,
  Name TEXT NOT NULL COLLATE NOCASE,
  F REAL NOT NULL,
  Sort INTEGER NOT NULL
);
CREATE INDEX tfChannelsName ON tfChannels (Name);
CREATE TABLE tfGroups (
  ID INTEGER NOT NULL PRIMARY KEY,
  Name TEXT NOT NULL COLLATE NOCASE,
  IDParent INTEGER NOT NULL,
  IDType INTEGER NOT NULL,
  IDChannel INTEGER NOT NULL DEFAULT 0,
  IDModulation INTEGER NOT NULL DEFAULT 0,
  L REAL NOT NULL DEFAULT 0,
  SN REAL NOT NULL DEFAULT 0
);
)SQL";

}  // namespace cavora
