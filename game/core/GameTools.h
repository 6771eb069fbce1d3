#pragma once
// Small platform helpers the game shares.
#include <string>

class GameTools {
public:
    // A long toast with the text, through the platform's toast.
    static void AndroidToast(const std::string& text);
};
