// Read first: see LevelTables.h. Board rows run top row first in the file, so board row
// r of a level (r = 1 the top) is the draft's y = 8 - r.
#include "LevelTables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace editor {

namespace {

// Holds three table files as text, turns their rows into drafts and drafts back into rows, and
// writes the texts to a folder. load comes first; draft then reads a level out as a copy and put
// splices one back in memory, so nothing reaches the disk until writeTo or copyTo runs. The row
// arithmetic in draft and put mirrors each other and has to change together. copyTo takes its side
// files from the folder last given to load, then ends in writeTo.
bool readText(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

int cellNumber(const std::vector<std::string>& cells, size_t i) {
    // A short row reads as if filled up with zeros, which on a board means holes and random
    // pieces. Text after the digits is ignored, so a last cell of "3" plus a carriage return still
    // reads as 3.
    if (i >= cells.size()) return 0;
    return static_cast<int>(std::strtol(cells[i].c_str(), nullptr, 10));
}

std::vector<std::string> numbers(const int* values, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::to_string(values[i]));
    return out;
}

// The label row: the note in its first cell, then empty cells to the board's width.
std::vector<std::string> labelCells(const std::string& label) {
    std::vector<std::string> out(kBoardSize);
    out[0] = label;
    // A comma would start a new cell: the note keeps to its own.
    std::replace(out[0].begin(), out[0].end(), ',', ';');
    return out;
}

}  // namespace

bool LevelTables::load(const std::string& contentDir, std::string* error) {
    _dir = contentDir;
    std::string b, p, q;
    for (auto [name, out] : {std::pair{kBoardFile, &b}, {kPieceFile, &p}, {kParamFile, &q}}) {
        if (!readText(contentDir + "/" + name, out)) {
            if (error) *error = std::string("cannot read ") + name + " in " + contentDir;
            return false;
        }
    }
    // The tables are replaced only after all three reads succeeded, so a failed load leaves the
    // earlier texts in place.
    _boards = TableText(b);
    _pieces = TableText(p);
    _params = TableText(q);
    return true;
}

// The shorter table decides and the integer division drops a block cut short: 27 and 20 rows give
// 20 / 9 = 2 levels.
int LevelTables::levelCount() const { return std::min(_boards.rowCount(), _pieces.rowCount()) / kRowsPerLevel; }

int LevelTables::paramRow(int level) const {
    // Row 0 is the header, so the search starts below it.
    for (int r = 1; r < _params.rowCount(); ++r) {
        const auto cells = _params.cells(r);
        if (!cells.empty() && readsAs(cells[0], level)) return r;
    }
    return -1;
}

LevelDraft LevelTables::draft(int level) const {
    LevelDraft d;
    d.level = level;
    if (level >= 1 && level <= levelCount()) {
        // Level 3 starts at row 18 with its label, and its board is rows 19 to 26.
        const int first = kRowsPerLevel * (level - 1);
        const auto label = _boards.cells(first);
        d.label = label.empty() ? "" : label[0];
        for (int r = 1; r <= kBoardSize; ++r) {
            const auto kinds = _boards.cells(first + r), pieces = _pieces.cells(first + r);
            for (int x = 0; x < kBoardSize; ++x) {
                d.kind(x, kBoardSize - r) = cellNumber(kinds, x);
                d.pieceAt(x, kBoardSize - r) = cellNumber(pieces, x);
            }
        }
    } else {
        d.label = "level " + std::to_string(level) + " - new";
        d.kinds.fill(cell::kNormal);
        d.pieces.fill(piece::kRandom);
    }
    int row = paramRow(level);
    // A level without a row of its own borrows the values of the level before it. When that one
    // has no row either, the params stay as LevelDraft made them.
    if (row < 0) row = paramRow(level - 1);
    if (row >= 0) {
        const auto cells = _params.cells(row);
        for (int c = 1; c < kParamColumns; ++c) setParamColumn(d.params, c, cellNumber(cells, c));
    }
    // The loop above skips column 0 and the row may be the previous level's, so the number is set
    // here.
    d.params.level = level;
    return d;
}

bool LevelTables::put(const LevelDraft& d, std::string* error) {
    const int count = levelCount();
    if (d.level < 1 || d.level > count + 1) {
        if (error)
            *error = "level " + std::to_string(d.level) + " is not in the tables (they hold 1 to " +
                     std::to_string(count) + "; a new level is " + std::to_string(count + 1) + ")";
        return false;
    }
    const bool fresh = d.level == count + 1;
    // Appended rows go to the end of the text, so they form block count + 1 only when both tables
    // are whole blocks. With 2 levels and 20 rows, the new label would land on row 20 while draft
    // looks for it on row 18. The check runs before the first edit, so a refusal leaves the tables
    // unchanged.
    if (fresh && (_boards.rowCount() != kRowsPerLevel * count || _pieces.rowCount() != kRowsPerLevel * count)) {
        if (error) *error = "the board tables end in a part of a level; a new level cannot follow it";
        return false;
    }
    const int first = kRowsPerLevel * (d.level - 1);
    auto boardRow = [&](TableText& table, const std::array<int, 64>& values, int r) {
        int row[kBoardSize];
        // For r = 1 this copies values 56 to 63, the top row y = 7; for r = 8 it copies values 0
        // to 7.
        for (int x = 0; x < kBoardSize; ++x) row[x] = values[(kBoardSize - r) * kBoardSize + x];
        // appendRow takes no position, so a new level depends on the label being added first and
        // on r running upward from 1.
        if (fresh) table.appendRow(numbers(row, kBoardSize));
        else table.setRow(first + r, numbers(row, kBoardSize));
    };
    for (TableText* table : {&_boards, &_pieces}) {
        if (fresh) {
            table->appendRow(labelCells(d.label));
        } else {
            // The label keeps its own cells; only a changed note is written.
            auto cells = table->cells(first);
            if (cells.empty()) cells.resize(1);
            if (cells[0] != d.label) table->setRow(first, labelCells(d.label));
        }
        for (int r = 1; r <= kBoardSize; ++r) boardRow(*table, table == &_boards ? d.kinds : d.pieces, r);
    }
    int values[kParamColumns];
    for (int c = 0; c < kParamColumns; ++c) values[c] = paramColumn(d.params, c);
    // The draft's own level names the row, whatever params.level holds, so it agrees with the
    // paramRow lookup below.
    values[0] = d.level;
    const int row = paramRow(d.level);
    if (row >= 0) {
        // Cells past the known columns stay as they are.
        auto cells = _params.cells(row);
        auto fresh = numbers(values, kParamColumns);
        for (size_t i = kParamColumns; i < cells.size(); ++i) fresh.push_back(cells[i]);
        _params.setRow(row, fresh);
    } else {
        _params.appendRow(numbers(values, kParamColumns));
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string tmp = path + ".tmp-XXXXXX";
    std::string pattern = tmp;
    // mkstemp puts the real name into pattern, which is the name to use from here on. The file
    // sits beside its target because rename cannot cross file systems.
    const int fd = mkstemp(pattern.data());
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
        return false;
    };
    if (fd < 0) return fail("cannot write");
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than it was offered, so done counts what went out and the
        // next call continues from there.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(pattern.c_str());
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // The old file's permissions, so a shared checkout stays readable as it was.
    struct stat st;
    // mkstemp creates the file readable by its owner alone, hence the explicit mode. The mask
    // keeps the permission bits and drops the file type.
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    else ::fchmod(fd, 0644);
    // The bytes must be on the disk before the rename; otherwise a power cut could leave the final
    // name on an incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(pattern.c_str());
        return fail("cannot write");
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return fail("cannot replace");
    }
    const std::string dir = fs::path(path).parent_path().string();
    // Syncing the folder makes the rename itself last. A failure here is not reported, because the
    // new file is already in place.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool LevelTables::writeTo(const std::string& contentDir, std::string* error) const {
    std::error_code ec;
    fs::create_directories(contentDir + "/CSV", ec);
    for (auto [name, table] : {std::pair{kBoardFile, &_boards}, {kPieceFile, &_pieces}, {kParamFile, &_params}}) {
        const std::string path = contentDir + "/" + name;
        std::string now;
        // A file that is missing or cannot be read counts as changed and is written.
        if (readText(path, &now) && now == table->text()) continue;
        // The files are replaced one after another, so false can come back when earlier ones have
        // already been written.
        if (!writeFileAtomically(path, table->text(), error)) return false;
    }
    return true;
}

bool LevelTables::copyTo(const std::string& dir, std::string* error) const {
    std::error_code ec;
    fs::create_directories(dir + "/CSV", ec);
    for (const char* name : {"CSV/Point.csv", "CSV/reward.csv", "Tutorial.xml"}) {
        const fs::path from = fs::path(_dir) / name;
        // A side file the source folder lacks is skipped and is no error.
        if (!fs::exists(from)) continue;
        fs::copy_file(from, fs::path(dir) / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            if (error) *error = std::string("cannot copy ") + name + ": " + ec.message();
            return false;
        }
    }
    return writeTo(dir, error);
}

}  // namespace editor
