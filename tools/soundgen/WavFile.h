#pragma once
// Writes a signal as a 16-bit mono PCM WAV file.
#include <string>

class Signal;

class WavFile {
public:
    // False (and a message on stderr) when the file cannot be written.
    static bool write(const std::string& path, const Signal& signal);
};
