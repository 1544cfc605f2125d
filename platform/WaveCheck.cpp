// Which WAV files the sound layer hands to SDL: the chunks walked as SDL 1.2 walks them.
#include "platform/WaveCheck.h"

#include <cstdint>
#include <cstring>

namespace {

const unsigned pcmEncoding = 1;
const size_t fmtFieldsSize = 16;
// How far a sample's rate may lie from the mixer's: SDL's converter has room for ten steps,
// and each octave takes one, besides up to three for the sample format and channels.
const uint64_t octaveFactor = 16;

unsigned ReadLittleEndian(const unsigned char* bytes, int count)
{
    unsigned value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool HasId(const unsigned char* bytes, const char* id)
{
    return std::memcmp(bytes, id, 4) == 0;
}

// The fields SDL reads from the format chunk, in the order it reads them.
bool FormatIsSafe(const unsigned char* fields, size_t size, uint64_t mixRate)
{
    if (size < fmtFieldsSize)
        return false;
    const unsigned encoding = ReadLittleEndian(fields, 2);
    const unsigned channels = ReadLittleEndian(fields + 2, 2);
    const uint64_t rate = ReadLittleEndian(fields + 4, 4);
    const unsigned bits = ReadLittleEndian(fields + 14, 2);
    return encoding == pcmEncoding && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
           rate * octaveFactor >= mixRate && rate <= mixRate * octaveFactor;
}

} // namespace

bool WaveIsSafe(const unsigned char* file, size_t size, int mixRate)
{
    const size_t riffHeaderSize = 12, chunkHeaderSize = 8;
    if (size < riffHeaderSize || !HasId(file, "RIFF"))
        return false;
    // SDL takes a "WAVE" in the size field's place as a file without that field, whose
    // chunks then start four bytes early.
    const bool sizeLeftOut = HasId(file + 4, "WAVE");
    if (!sizeLeftOut && !HasId(file + 8, "WAVE"))
        return false;
    // SDL takes chunks one after the other, unpadded: the format (after any "fact" and
    // "LIST" chunks), then anything up to the first "data" chunk.
    bool formatSeen = false;
    for (size_t at = sizeLeftOut ? riffHeaderSize - 4 : riffHeaderSize; size - at >= chunkHeaderSize;) {
        const unsigned char* const chunk = file + at;
        const size_t length = ReadLittleEndian(chunk + 4, 4);
        if (length > size - at - chunkHeaderSize)
            return false;
        if (!formatSeen && !HasId(chunk, "fact") && !HasId(chunk, "LIST")) {
            if (!HasId(chunk, "fmt ") || !FormatIsSafe(chunk + chunkHeaderSize, length, mixRate))
                return false;
            formatSeen = true;
        } else if (formatSeen && HasId(chunk, "data")) {
            return true;
        }
        at += chunkHeaderSize + length;
    }
    return false;
}
