// WaveIsSafe: plain PCM WAV files pass; any header SDL 1.2 would misread is refused.
#include "platform/WaveCheck.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Safe passes this as the mixer's rate, so the rate limits below follow from it: 44100 / 16 =
// 2756.25, so 2757 Hz is the lowest rate accepted, and 44100 * 16 = 705600 Hz is the highest.
const int mixRate = 44100;

// For example, LittleEndian(0x1234, 2) gives the two bytes 0x34 then 0x12.
std::string LittleEndian(unsigned value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Four-byte id, then the body's length as 32 bits, then the body. For example, Chunk("cue ", "xx")
// is 10 bytes long.
std::string Chunk(const std::string& id, const std::string& body)
{
    return id + LittleEndian(unsigned(body.size()), 4) + body;
}

struct Format {
    // Defaults are 16-bit mono PCM at 22050 Hz. Tests override them in field order: encoding,
    // channels, rate, bits.
    unsigned encoding = 1, channels = 1, rate = 22050, bits = 16;
};

std::string FormatChunk(const Format& format)
{
    // For example, {1, 2, 44100, 8} gives a block of 2 bytes and a byte rate of 88200. A 4-bit
    // mono header gets a block of 0 by integer division.
    const unsigned blockAlign = format.channels * format.bits / 8;
    return Chunk("fmt ", LittleEndian(format.encoding, 2) + LittleEndian(format.channels, 2) +
                             LittleEndian(format.rate, 4) + LittleEndian(format.rate * blockAlign, 4) +
                             LittleEndian(blockAlign, 2) + LittleEndian(format.bits, 2));
}

std::string Riff(const std::string& chunks)
{
    // The size counts "WAVE" and the chunks but not the 8 bytes before it. The default file is 12
    // + 24 + 408 = 444 bytes.
    return "RIFF" + LittleEndian(unsigned(4 + chunks.size()), 4) + "WAVE" + chunks;
}

bool Safe(const std::string& file)
{
    return WaveIsSafe(reinterpret_cast<const unsigned char*>(file.data()), file.size(), mixRate);
}

// This is a data chunk with a 400-byte body, 408 bytes in all.
const std::string samples = Chunk("data", std::string(400, '\x10'));

TEST(WaveCheck, AcceptsPlainPcmWhereverSdlLooksForItsChunks)
{
    EXPECT_TRUE(Safe(Riff(FormatChunk({}) + samples)));
    EXPECT_TRUE(Safe(Riff(FormatChunk({1, 2, 44100, 8}) + samples)));
    // "fact" and "LIST" may come before the format, anything between it and the samples,
    // and whatever follows the samples is never read.
    EXPECT_TRUE(Safe(Riff(Chunk("LIST", "INFO") + Chunk("fact", "1234") + FormatChunk({}) +
                          Chunk("cue ", "xx") + samples + "trailing junk")));
    // The RIFF size field is not read by SDL, so a wrong one does no harm.
    std::string wrongSize = Riff(FormatChunk({}) + samples);
    // This overwrites the low byte of the RIFF size field.
    wrongSize[4] = '\xff';
    EXPECT_TRUE(Safe(wrongSize));
}

TEST(WaveCheck, RefusesFormatsSdlMisreadsOrCannotRead)
{
    EXPECT_FALSE(Safe(Riff(FormatChunk({2, 1, 22050, 4}) + samples))) << "MS ADPCM";
    EXPECT_FALSE(Safe(Riff(FormatChunk({0x11, 1, 22050, 4}) + samples))) << "IMA ADPCM";
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 0, 22050, 16}) + samples))) << "no channel";
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 3, 22050, 16}) + samples))) << "three channels";
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 258, 22050, 16}) + samples))) << "SDL keeps the low byte: 2";
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 1, 22050, 24}) + samples))) << "24-bit";
    // Four octaves either side of the mixer's rate, and no further.
    EXPECT_TRUE(Safe(Riff(FormatChunk({1, 1, 2757, 16}) + samples)));
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 1, 2756, 16}) + samples)));
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 1, 0, 16}) + samples)));
    EXPECT_TRUE(Safe(Riff(FormatChunk({1, 1, 705600, 16}) + samples)));
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 1, 705601, 16}) + samples)));
    EXPECT_FALSE(Safe(Riff(FormatChunk({1, 1, 0xFFFFFFFF, 16}) + samples)));
}

TEST(WaveCheck, RefusesChunksThatDoNotFitOrAreMissing)
{
    const std::string whole = Riff(FormatChunk({}) + samples);
    // Dropping the last byte leaves the data chunk one byte short of the 400 it declares.
    EXPECT_FALSE(Safe(whole.substr(0, whole.size() - 1))) << "samples cut short";
    EXPECT_FALSE(Safe(Riff(FormatChunk({}) + "data" + LittleEndian(0xFFFFFFF0u, 4) + "abcd"))) << "huge samples";
    // The LIST chunk declares 2^30 bytes, so its body runs far past the end of the file.
    EXPECT_FALSE(Safe(Riff(Chunk("LIST", "INFO").substr(0, 4) + LittleEndian(1u << 30, 4) + FormatChunk({}) + samples)));
    // The cue chunk claims 1000 bytes, which takes in the data chunk after it.
    EXPECT_FALSE(Safe(Riff(FormatChunk({}) + "cue " + LittleEndian(1000, 4) + samples))) << "a chunk between";
    EXPECT_FALSE(Safe(Riff(FormatChunk({})))) << "no samples";
    EXPECT_FALSE(Safe(Riff(samples + FormatChunk({}) + samples))) << "samples before the format";
    // This takes 14 of the 16 format fields' bytes, so the format chunk declares 14.
    EXPECT_FALSE(Safe(Riff(Chunk("fmt ", FormatChunk({}).substr(8, 14)) + samples))) << "short format chunk";
    // The form type is "AVI " instead of "WAVE".
    EXPECT_FALSE(Safe("RIFF" + LittleEndian(100, 4) + "AVI " + FormatChunk({}) + samples));
    EXPECT_FALSE(Safe("RIFX" + whole.substr(4)));
    // With "WAVE" where the size belongs SDL reads the chunks from there on.
    EXPECT_TRUE(Safe("RIFFWAVE" + FormatChunk({}) + samples));
    EXPECT_FALSE(Safe("RIFFWAVEWAVE" + FormatChunk({}) + samples)) << "a chunk named WAVE as long as \"fmt \" says";
    // Eleven bytes stop partway through "WAVE".
    EXPECT_FALSE(Safe(whole.substr(0, 11)));
    EXPECT_FALSE(Safe(""));
}

} // namespace
