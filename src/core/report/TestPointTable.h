#pragma once
// The test point tables of the report: the channel levels found by the analysis at the
// terminal each test point is attached to, one row per channel, one column per test point.
#include <string>
#include <vector>

#include "model/Graph.h"

namespace cavora {

class TLibrary;

// One row of a test point table.
struct TTest {
    std::vector<std::string> levels;  // by test point column; an entry may be empty
    float frequency = 0;              // MHz
    int modulation = 0;               // tfModulations ID
    std::string name;                 // the channel entry's alias
};

struct TTestTable {
    // Frequency 0, modulation 0, no name: the test point labels as its levels.
    TTest title;
    // Ascending frequency; rows less than 1 MHz apart keep the order they were found in.
    std::vector<TTest> rows;
};

// A table holds the levels of this many test points side by side.
constexpr int kTestPointsPerTable = 6;

// The test points of the drawing sorted by label ignoring case; a label met again (in any
// case) is left out.
std::vector<const node*> CollectTestPoints(const graph& g);

// The rows of the collected test points, in label order. A test point without a connection,
// or whose terminal carries no entries, keeps only its label.
TTestTable BuildTestTable(const graph& g);

// Row texts for the report (cells separated by vertical tabs), for the test points
// first .. first + count - 1.
std::string TestTableHeading(const TTestTable& table, int first, int count);
std::string TestTableRow(const TTest& row, int first, int count, TLibrary& library);

}  // namespace cavora
