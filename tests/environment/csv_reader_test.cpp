/*
 * Reads tables held in memory through CSVReader and checks the typed rows, the number parsing and
 * the line and field splitting. Content::Provide registers text under a path with its extension,
 * and Read then finds it by the path without one. Numbers are parsed under a global locale with
 * foreign marks, and field splitting is compared with what std::regex makes of the reader's own
 * pattern.
 */
#include "environment/parse/csv_reader.h"
#include "support/engine_test.h"

#include <locale>
#include <regex>

namespace Testing {

using Tolbarrows::Data::Parse::CSVReader;
using Tolbarrows::Data::Parse::CSVRow;
using Tolbarrows::Data::Parse::CSVValue;

namespace {

/// A device whose numbers group digits with "." and mark decimals with ",".
struct CommaDecimals final : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, counted from the right.
    std::string do_grouping() const override { return "\3"; }
};

class CSVReaderTest : public EngineTest {};

TEST_F(CSVReaderTest, ATableReadsAsRowsOfTypedValues) {
    // Mixes four line endings on purpose: "\r\n", "\n", "\r" and "\n\r". The table also holds a
    // blank line, a line with an empty first field, a comma inside quotes and a second header
    // halfway down.
    Content::Provide("data/test_places.csv", "item,location,x,y,note,\"spare\"\r\n"
                                             "Taser,\"Bench, left\",1.5,-2,\"bi\\g\",7\n"
                                             "\n"
                                             ",ignored\n"
                                             "Key,Desk,3\r"
                                             "header,place,weight\n\r"
                                             "Rope,Loft,\"1,250.5\",extra\n");
    const List<CSVRow> rows = CSVReader::Read("data/test_places");
    // The four are Taser, Key, the second header and Rope.
    ASSERT_EQ(rows.Count(), 4) << "blank lines and lines without a first field are skipped";
    EXPECT_EQ(
        rows[0],
        (CSVRow{
            {"item", "Taser"}, {"location", "Bench, left"}, {"x", 1.5f}, {"y", -2}, {"note", "big"}, {"\"spare\"", 7}}))
        << "quotes and backslashes go from values, the header's names stay as written";
    EXPECT_EQ(rows[1], (CSVRow{{"item", "Key"}, {"location", "Desk"}, {"x", 3}})) << "a short line has fewer keys";
    // A first field of "header" switches the column names, and the row made from that line maps
    // each new name to itself.
    EXPECT_EQ(rows[2], (CSVRow{{"header", "header"}, {"place", "place"}, {"weight", "weight"}}))
        << "a header line is itself a row";
    EXPECT_EQ(rows[3], (CSVRow{{"header", "Rope"}, {"place", "Loft"}, {"weight", 1250.5f}}))
        << "later rows take its names; fields past the header are dropped";
    EXPECT_EQ(Logged("Set Header to [item, location, x, y, note, \"spare\"]"), 1);
    EXPECT_EQ(Logged("Change header to [header, place, weight]"), 1);

    Content::Provide("data/test_header.csv", "a,b\n");
    Content::Provide("data/test_empty.txt", "");
    // A header alone gives no rows, and neither does an empty text; an absent table throws instead
    // of passing for an empty one.
    EXPECT_EQ(CSVReader::Read("data/test_header").Count(), 0);
    EXPECT_EQ(CSVReader::Read("data/test_empty").Count(), 0);
    EXPECT_THROW(CSVReader::Read("data/test_absent"), ContentError);
    // The length is given because the text contains a zero byte, where a plain C string would end;
    // four characters and two control bytes make 6.
    Content::Provide("data/test_binary.csv", std::string("a,b\n\0\x01", 6));
    EXPECT_THROW(CSVReader::Read("data/test_binary"), ContentError);
}

TEST_F(CSVReaderTest, NumbersReadTheSameWhateverTheDevicesDecimalMark) {
    // The new locale owns the facet, so nothing here deletes it. The call returns the previous
    // global locale, which is put back at the end.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // A whole number that fits an int stays an int; 2147483648 is one too large and becomes a
    // float. Commas between digits are dropped whatever follows them, so "1,5" reads as 15, and a
    // number with a comma is a float even when whole. Text that is not a complete number, or is
    // beyond a float like "1e99", stays text.
    const struct {
        const char* field;
        CSVValue value;
    } cases[] = {
        {"1.5", 1.5f},
        {" +12 ", 12},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", 2147483648.0f},
        {"1,000", 1000.0f},
        {"1,5", 15.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"-2.5E-1", -0.25f},
        {"\"42\"", 42},
        {"4\\2", 42},
        {"1.2.3", "1.2.3"},
        {",5", ",5"},
        {"1e", "1e"},
        {"NaN", "NaN"},
        {"inf", "inf"},
        {"0x1A", "0x1A"},
        {"", ""},
        {"-", "-"},
        {"Pipe", "Pipe"},
        {"1e99", "1e99"},
    };
    for (const auto& [field, value] : cases)
        EXPECT_EQ(CSVReader::ParseValue(field), value) << field;
    // The locale is shared by the whole process. The checks above use EXPECT, which carries on
    // after a mismatch, so this line is still reached.
    std::locale::global(before);
}

TEST_F(CSVReaderTest, FieldsAndLinesSplitAsTheirPatternsSay) {
    const std::regex fields{std::string(CSVReader::SPLIT_RE)};
    for (const std::string line : {"a,b,c", "\"a,b\",c", "a,\"b,\"\"c\",d", "a,,b,", ",", "\"open,a,b", "x\"y\",z"}) {
        // The -1 asks for the text between the matches, which are the separators.
        const std::sregex_token_iterator begin(line.begin(), line.end(), fields, -1);
        const std::vector<std::string> expected(begin, std::sregex_token_iterator());
        // An empty last field is dropped by the iterator but kept by a split.
        std::vector<std::string> split = CSVReader::SplitFields(line);
        // The size check limits this to the one field the iterator leaves out: "a,,b," splits into
        // four fields against its three, and the empty field in the middle stays.
        if (!split.empty() && split.back().empty() && expected.size() < split.size())
            split.pop_back();
        EXPECT_EQ(split, expected) << line;
    }
    // "\r\n" and "\n\r" each count as one break, while "\n\n" is two with an empty line between.
    EXPECT_EQ(CSVReader::SplitLines("a\r\nb\n\rc\nd\re\n\nf"),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "", "f"}));
    // The first "\r" ends a line by itself and the second pairs with "\n", which leaves one empty
    // line.
    EXPECT_EQ(CSVReader::SplitLines("a\r\r\nb"), (std::vector<std::string>{"a", "", "b"}));
}

} // namespace

} // namespace Testing
