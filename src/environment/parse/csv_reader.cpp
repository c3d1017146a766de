/*
 * Turns comma-separated text into rows of typed values keyed by column name. Read loads the file
 * and hands its text to ReadText, which splits it into lines and each line into fields, then has
 * ParseValue make an int, a float or a string of each field. Lines are split before quotes are
 * looked at, so a line break ends a row even between quotes. The header in force is local to
 * ReadText, so nothing carries over from one table to the next.
 */
#include "environment/parse/csv_reader.h"

#include <charconv>

namespace Tolbarrows::Data::Parse {

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// Blanks around, a sign, and digits only.
std::optional<int> ParseInt(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only one sign was taken off, so "+-5" fails here, as does a sign alone.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    // Read with the sign so that the lowest value fits.
    const std::string digits = (negative ? "-" : "") + std::string(text);
    int value = 0;
    // A number too large for an int, such as 99999999999, gives an error here, and ParseValue then
    // tries it as a float.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

/// Blanks around, a sign, digits that "," may group once one has come, a "." and an exponent. Names of infinities and
/// of "not a number" stay text. A number beyond the range of a float stays text too.
std::optional<float> ParseFloat(std::string_view text) {
    text = TrimBlanks(text);
    std::string clean;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-')
            clean += '-';
        ++at;
    }
    bool digits = false;
    // Commas are dropped without checking the size of the groups: "1,234.5" becomes "1234.5", and
    // "1,2" becomes "12".
    for (; at < text.size() && (IsDigit(text[at]) || (text[at] == ',' && digits)); ++at)
        if (text[at] != ',') {
            clean += text[at];
            digits = true;
        }
    if (at < text.size() && text[at] == '.') {
        clean += text[at++];
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            clean += text[at];
            digits = true;
        }
    }
    // Digits on either side of the point will do: ".5" and "5." pass, "." alone does not.
    if (!digits)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        clean += text[at++];
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            clean += text[at++];
        if (at == text.size() || !IsDigit(text[at]))
            return std::nullopt;
        for (; at < text.size() && IsDigit(text[at]); ++at)
            clean += text[at];
    }
    // Anything left over, such as the "a" in "12a", makes the whole field text.
    if (at != text.size())
        return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (error != std::errc() || end != clean.data() + clean.size())
        return std::nullopt;
    return value;
}

std::string Joined(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields)
        text += (text.empty() ? "" : ", ") + field;
    return "[" + text + "]";
}

} // namespace

// The piece after the last break is added even when empty, so the result has at least one line,
// and text that ends in a break yields a final empty line.
std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text.substr(start, at - start));
        // A pair of the two different breaks is one break.
        if (at + 1 < text.size() && (text[at + 1] == '\r' || text[at + 1] == '\n') && text[at + 1] != c)
            ++at;
        start = at + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// In a,"b,c",d the last comma has no quotes after it and splits, the one between b and c has one
// and stays, and the first has two and splits. The quotes remain in the fields. An empty line
// gives one empty field.
std::vector<std::string> CSVReader::SplitFields(std::string_view line) {
    // A comma splits when the quotes after it are even in number: walking back from the end, that is when the quotes
    // seen so far are. This keeps the split linear in the line's length.
    std::vector<std::size_t> cuts;
    int quotesAfter = 0;
    for (std::size_t at = line.size(); at-- > 0;) {
        if (line[at] == '"')
            ++quotesAfter;
        else if (line[at] == ',' && quotesAfter % 2 == 0)
            cuts.push_back(at);
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The cuts were collected from right to left, so they are walked in reverse to give the fields
    // in line order.
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        fields.emplace_back(line.substr(start, *cut - start));
        start = *cut + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

// The int is tried first, since ParseFloat would accept whole numbers too: "12" becomes an int,
// "12.0" and "1,234" floats. Text that is no number keeps its inner blanks, because the parsers
// trim only their own view.
CSVValue CSVReader::ParseValue(std::string_view field) {
    while (!field.empty() && field.front() == TRIM_CHARS)
        field.remove_prefix(1);
    while (!field.empty() && field.back() == TRIM_CHARS)
        field.remove_suffix(1);
    std::string value;
    std::copy_if(field.begin(), field.end(), std::back_inserter(value), [](char c) { return c != '\\'; });
    if (const std::optional<int> whole = ParseInt(value))
        return *whole;
    if (const std::optional<float> number = ParseFloat(value))
        return *number;
    return value;
}

List<CSVRow> CSVReader::ReadText(std::string_view text) {
    const std::vector<std::string> lines = SplitLines(text);
    List<CSVRow> rows;
    // A header alone, or empty text, gives no rows.
    if (lines.size() < 2)
        return rows;
    // Column names do not go through ParseValue, so quotes and blanks in them are part of the key.
    std::vector<std::string> header = SplitFields(lines[0]);
    Log::Info("Set Header to " + Joined(header));
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::string> fields = SplitFields(lines[index]);
        // Skips blank lines, and also lines that have data but an empty first field.
        if (fields.empty() || fields[0].empty())
            continue;
        // A first field of exactly "header" replaces the column names for the lines below. The
        // line itself also goes on to become a row, with its own fields as both keys and values.
        if (fields[0] == "header") {
            Log::Info("Change header to " + Joined(fields));
            header = fields;
        }
        CSVRow row;
        // Stops at the shorter of the two: a short line leaves its missing columns out of the row,
        // and fields beyond the header are dropped.
        for (std::size_t column = 0; column < header.size() && column < fields.size(); ++column)
            row[header[column]] = ParseValue(fields[column]);
        rows.Add(std::move(row));
    }
    return rows;
}

List<CSVRow> CSVReader::Read(const std::string& file) {
    // The .csv file comes first, so a .txt file of the same name is read only when there is no
    // .csv.
    for (const char* extension : {".csv", ".txt"}) {
        const std::string name = file + extension;
        if (!Content::Exists(name))
            continue;
        const std::string text = Content::ReadFile(name);
        if (text.find('\0') != std::string::npos)
            throw ContentError(name + ": a table must be text");
        return ReadText(text);
    }
    throw ContentError("there is no table " + file + ".csv");
}

} // namespace Tolbarrows::Data::Parse
