// Read first: see TableText.h. Rows are located by offset in the file's text; an edit
// splices the new row into the text and re-indexes, so the file is never rebuilt
// from parsed cells.
#include "TableText.h"

#include <cerrno>
#include <cstdlib>

#include "data/HCSVFile.h"

namespace editor {

TableText::TableText(const std::string& bytes) : _text(bytes) { index(); }

void TableText::index() {
    _rowLine.clear();
    _rowLength.clear();
    size_t pos = 0;
    while (pos < _text.size()) {
        size_t end = _text.find('\n', pos);
        if (end == std::string::npos) end = _text.size();
        if (end > pos) {
            _rowLine.push_back(pos);
            _rowLength.push_back(end - pos);
        }
        pos = end + 1;
    }
}

std::string TableText::rowText(int row) const {
    if (row < 0 || row >= rowCount()) return "";
    return _text.substr(_rowLine[row], _rowLength[row]);
}

std::vector<std::string> TableText::cells(int row) const {
    std::vector<std::string> out;
    if (row < 0 || row >= rowCount()) return out;
    HCSVFile reader(",");
    reader.split(out, rowText(row));
    return out;
}

bool readsAs(const std::string& text, int value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && v == value;
}

namespace {

// The new row's text: old cell texts kept where they still say the same number.
std::string joinRow(const std::vector<std::string>& old, const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        const std::string& cell = cells[i];
        char* end = nullptr;
        const long v = std::strtol(cell.c_str(), &end, 10);
        const bool number = !cell.empty() && end && *end == '\0';
        line += i < old.size() && (old[i] == cell || (number && readsAs(old[i], static_cast<int>(v)))) ? old[i] : cell;
    }
    return line;
}

}  // namespace

void TableText::setRow(int row, const std::vector<std::string>& cells) {
    if (row < 0 || row >= rowCount()) return;
    const std::string old = rowText(row);
    std::vector<std::string> oldCells = this->cells(row);
    // A carriage return is part of the last cell for the game's reader; keep it as the line end.
    const bool cr = !old.empty() && old.back() == '\r';
    if (cr && !oldCells.empty() && !oldCells.back().empty() && oldCells.back().back() == '\r')
        oldCells.back().pop_back();
    std::string line = joinRow(oldCells, cells);
    if (cr) line += '\r';
    if (line == old) return;
    _text.replace(_rowLine[row], _rowLength[row], line);
    index();
}

void TableText::appendRow(const std::vector<std::string>& cells) {
    if (!_text.empty() && _text.back() != '\n') _text += '\n';
    _text += joinRow({}, cells);
    _text += '\n';
    index();
}

}  // namespace editor
