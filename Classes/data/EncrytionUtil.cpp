// Read first: see EncrytionUtil.h.
#include "data/EncrytionUtil.h"

int EncrytionUtil::XORM(std::string& text, int first, int last, const std::string& key) {
    if (first < 0 || last < 0 || static_cast<size_t>(last) >= text.size() || first > last || key.empty()) return -1;
    size_t j = 0;
    for (int i = first; i <= last; ++i) {
        char scrambled = static_cast<char>(text[i] ^ key[j]);
        // A character equal to its key character XORs to zero; writing key[j] puts the same
        // character back, so a second pass lands here again.
        text[i] = scrambled == 0 ? key[j] : scrambled;
        if (++j == key.size()) j = 0;
    }
    return 0;
}
