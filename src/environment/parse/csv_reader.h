#pragma once

#include "prelude.h"

#include <map>
#include <variant>

namespace Tolbarrows::Data::Parse {

/// A table cell: a whole number where the text is one, else a decimal number where it is one, else the text.
using CSVValue = std::variant<int, float, std::string>;
/// One line of a table, by column name.
using CSVRow = std::map<std::string, CSVValue>;

/// Reads comma-separated tables from the content folder. Line 0 names the columns, names used as they stand (quotes and
/// blanks stay in them); a later line whose first field is "header" renames them from there on and is itself a row.
/// Numbers read the same on every device: "." is the decimal point and "," groups digits.
class CSVReader {
public:
    /// A field ends at a comma that has an even number of double quotes after it, so commas in quotes stay.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    /// CR LF, LF CR, LF or CR, tried in that order.
    static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
    static constexpr char TRIM_CHARS = '"';

    CSVReader() = delete;

    /// The rows of the text resource `file` (the content file `file`.csv, or `file`.txt), in file order; blank lines
    /// and lines whose first field is empty are skipped. Throws `ContentError` when there is no such text.
    static List<CSVRow> Read(const std::string& file);
    /// The same for a text in memory.
    static List<CSVRow> ReadText(std::string_view text);

    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitFields(std::string_view line);
    /// A field without its surrounding quotes or any backslash, as a number where it reads as one.
    static CSVValue ParseValue(std::string_view field);
};

} // namespace Tolbarrows::Data::Parse
