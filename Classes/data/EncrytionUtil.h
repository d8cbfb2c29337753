// Read first: the character scrambling used for the player's stored values.
// Each character in a range is XORed with the key, the key repeating from the
// start of the range; a character that would become the zero byte (one equal
// to its key character) is left as it was. The same call undoes it.
#pragma once
#include <string>

class EncrytionUtil {
public:
    // Scrambles text[first..last] in place. Returns 0, or -1 (text unchanged)
    // when the range is not inside the text or the key is empty.
    static int XORM(std::string& text, int first, int last, const std::string& key);
};
