// Read first: see HCSVFile.h. A quoted cell runs to its closing quote; text
// after the closing quote up to the next separator is kept as it is ("ab"cd
// reads abcd), and a cell whose closing quote is missing takes the rest of the line.
#include "data/HCSVFile.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

HCSVFile::HCSVFile(std::string sep) : m_fieldsep(std::move(sep)) {}

HCSVFile::HCSVFile(std::istream&, std::string sep) : m_fieldsep(std::move(sep)) {}

bool HCSVFile::openFile(const char* name) {
    const std::string path = engine::Assets::shared().fullPath(name ? name : "");
    std::error_code ec;
    // On failure file_size returns the largest possible value, so the limit counts only when ec is
    // clear. An empty path or a failed size query goes on to readFile, whose empty result then
    // returns false.
    const auto size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        engine::log("%s is %ju bytes, more than any table may be (%zu); it is not read", name,
                    static_cast<uintmax_t>(size), kMaxFileBytes);
        return false;
    }
    auto bytes = engine::Assets::shared().readFile(name ? name : "");
    if (!bytes) return false;
    appendText(*bytes, name);
    return true;
}

void HCSVFile::appendText(const std::string& text, const char* name) {
    // Lines are walked in place: a huge line is never copied.
    int longLines = 0;
    size_t pos = 0;
    // Skipping a whole run of newlines is what drops empty lines. A line holding only a carriage
    // return still becomes a row.
    while ((pos = text.find_first_not_of('\n', pos)) != std::string::npos) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        if (end - pos > kMaxLineBytes) {
            if (longLines++ == 0)
                engine::log("%s: row %d is %zu bytes long, more than %zu; it is read as an empty row", name,
                            getRowCount(), end - pos, kMaxLineBytes);
        } else {
            int n = split(fields, text.substr(pos, end - pos));
            if (n > m_cols) m_cols = n;
        }
        m_data.push_back(std::move(fields));
        pos = end;
    }
    if (longLines > 1) engine::log("%s: %d rows in all were too long and read as empty", name, longLines);
}

const char* HCSVFile::getData(unsigned row, unsigned col) const {
    // Rows differ in length, so the column is checked against its own row, after the row index is
    // known to be valid. A negative index converts to a huge unsigned one and also gives "".
    if (row >= m_data.size() || col >= m_data[row].size()) return "";
    return m_data[row][col].c_str();
}

int HCSVFile::findColsData(int col, const std::string& value) const {
    static const std::string empty;
    for (size_t row = 0; row < m_data.size(); ++row) {
        const auto& fields = m_data[row];
        // A row too short for col counts as holding an empty cell, so a search for "" can stop at
        // it. Both branches name existing strings, so no cell is copied.
        const std::string& cell = col >= 0 && static_cast<size_t>(col) < fields.size() ? fields[col] : empty;
        if (cell == value) return static_cast<int>(row);
    }
    return -1;
}

// Pieces are added to parts without clearing it, and the result counts only the new ones. Runs of
// separators collapse: "a,,b" gives two pieces here, whereas split keeps the empty one between
// them.
int HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& parts, char separator) const {
    int count = 0;
    size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(separator, pos);
        if (pos == std::string::npos) break;
        size_t end = text.find(separator, pos);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(pos, end - pos));
        ++count;
        pos = end;
    }
    return count;
}

// Both helpers return the index of the separator that ended the field, or the line's length, which
// ends the loop. "a,,b," gives four fields: a, an empty one, b and a last empty one, read with pos
// equal to the line's length.
int HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    if (line.empty()) return 0;
    int count = 0;
    size_t pos = 0;
    size_t end;
    do {
        std::string field;
        if (pos < line.size() && line[pos] == '"') end = advquoted(line, field, pos + 1);
        else end = advplain(line, field, pos);
        fields.push_back(std::move(field));
        ++count;
        pos = end + 1;
    } while (end < line.size());
    return count;
}

size_t HCSVFile::advplain(const std::string& line, std::string& field, size_t start) const {
    // Each character of m_fieldsep separates on its own, which is why split steps over just one.
    size_t end = line.find_first_of(m_fieldsep, start);
    if (end == std::string::npos) end = line.size();
    field = line.substr(start, end - start);
    return end;
}

// Start lies just past the opening quote. For "a""b",c the doubled quote adds one quote and the
// loop's own step passes its second half; the next quote closes the cell, so the field is a"b and
// the returned index is 6, the comma.
size_t HCSVFile::advquoted(const std::string& line, std::string& field, size_t start) const {
    field.clear();
    size_t j = start;
    for (; j < line.size(); ++j) {
        if (line[j] == '"') {
            ++j;
            if (j < line.size() && line[j] == '"') {  // a doubled quote is one quote
                field += '"';
                continue;
            }
            // The closing quote: keep what follows up to the next separator.
            size_t end = line.find_first_of(m_fieldsep, j);
            if (end == std::string::npos) end = line.size();
            field.append(line, j, end - j);
            return end;
        }
        field += line[j];
    }
    // Reached only without a closing quote: j is the line's length, so split stops, and any
    // separators on the way are already part of the field.
    return j;
}
