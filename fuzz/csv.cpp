// Read first: fuzzes the CSV reader and the cell conversions of the table
// loaders with arbitrary bytes. Every cell handed out must stay inside its
// row, lookups must never fail, and numbers must convert without overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/CellConversion.h"
#include "data/HCSVFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    HCSVFile file(",");
    file.appendText(text);
    file.appendText(text);  // appending keeps earlier cells where they were
    if (file.getRowCount() % 2 != 0) std::abort();

    CellConversion convert;
    const int rows = file.getRowCount() < 64 ? file.getRowCount() : 64;
    for (int r = 0; r < rows + 1; ++r) {
        for (int c = 0; c < file.getColCount() + 1 && c < 32; ++c) {
            const char* cell = file.getData(r, c);
            if (!cell) std::abort();
            convert.integer(cell, r, c);
            convert.truncated(cell, r, c);
            convert.real(cell, r, c);
        }
    }
    // Cells may hold zero bytes; the C-string round trip only holds without them.
    if (rows > 0 && text.find('\0') == std::string::npos) {
        std::string first = file.getData(0, 0);
        int found = file.findColsData(0, first);
        if (found != 0) std::abort();
    }
    file.findColsData(1, "x");
    return 0;
}
