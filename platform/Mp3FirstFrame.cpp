// The first frame of an MP3 file that SDL_mixer decodes: libmad fed in the same portions.
#include "platform/Mp3FirstFrame.h"

#include <cstdio>
#include <cstring>
#include <mad.h>
#include <vector>

namespace {

// SDL_mixer reads the file in portions of this size, keeping an unfinished frame's bytes.
const size_t portionSize = size_t(5) * 8192;

class Mp3Decoder {
public:
    explicit Mp3Decoder(FILE* input) : file(input), buffer(portionSize + MAD_BUFFER_GUARD)
    {
        mad_stream_init(&stream);
        mad_frame_init(&frame);
    }
    ~Mp3Decoder()
    {
        mad_frame_finish(&frame);
        mad_stream_finish(&stream);
    }
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Decodes until a frame comes out, or the reader would give up: at an error libmad
    // cannot recover from, or at any error once the end of the file was reached.
    const mad_header* NextFrame()
    {
        for (;;) {
            if ((stream.buffer == nullptr || stream.error == MAD_ERROR_BUFLEN) && !Refill())
                return nullptr;
            if (mad_frame_decode(&frame, &stream) == 0)
                return &frame.header;
            if (atEnd || (!MAD_RECOVERABLE(stream.error) && stream.error != MAD_ERROR_BUFLEN))
                return nullptr;
        }
    }

private:
    // Moves the unused bytes down and reads more after them; at the end of the file libmad
    // is given the zero bytes it needs to finish the last frame.
    bool Refill()
    {
        const size_t kept = stream.next_frame != nullptr ? size_t(stream.bufend - stream.next_frame) : 0;
        if (kept > 0)
            std::memmove(buffer.data(), stream.next_frame, kept);
        size_t read = std::fread(buffer.data() + kept, 1, portionSize - kept, file);
        if (read == 0) {
            if (atEnd)
                return false;
            atEnd = true;
            std::memset(buffer.data() + kept, 0, MAD_BUFFER_GUARD);
            read = MAD_BUFFER_GUARD;
        }
        mad_stream_buffer(&stream, buffer.data(), kept + read);
        stream.error = MAD_ERROR_NONE;
        return true;
    }

    FILE* const file;
    std::vector<unsigned char> buffer;
    mad_stream stream;
    mad_frame frame;
    bool atEnd = false;
};

} // namespace

bool FindFirstMp3Frame(const char* fileName, Mp3FrameLayout& layout)
{
    FILE* const file = std::fopen(fileName, "rb");
    if (file == nullptr)
        return false;
    Mp3Decoder decoder(file);
    const mad_header* const header = decoder.NextFrame();
    if (header != nullptr)
        layout = {MAD_NCHANNELS(header), int(header->samplerate)};
    std::fclose(file);
    return header != nullptr;
}
