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
