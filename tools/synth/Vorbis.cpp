/*
 * Encodes interleaved float samples into an Ogg Vorbis file through libvorbis and libogg.
 * WriteOggVorbis sets up an Encoder, writes the three header packets, then feeds the samples in
 * chunks; blocks become packets, packets become pages, and WritePage puts the pages in the file.
 * The Encoder's destructor frees the library state on each return.
 */
#include "Vorbis.h"

#include "Dsp.h"

#include <vorbis/vorbisenc.h>

#include <fstream>

namespace synth {

namespace {

// A failed write leaves the stream's error state set, so callers only break out of their loops and
// the check on `out` near the end reports it.
bool WritePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    return bool(out);
}

// libvorbis' state, torn down in the reverse order it is built whatever path leaves.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Tell the destructor what was set up: when the settings are refused, dsp, block and stream
    // are still uninitialised and must not be cleared.
    bool analysis = false, streamOpen = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamOpen) ogg_stream_clear(&stream);
        if (analysis) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& samples, int channels,
                    float quality, std::string* error) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, kRate, quality) != 0) {
        *error = "the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "bq_synth");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.analysis = true;
    ogg_stream_init(&e.stream, 0x42514d53);  // a fixed serial: the same bytes on every build
    e.streamOpen = true;

    std::ofstream out(file, std::ios::binary);
    if (!out) {
        *error = "cannot open the file";
        return false;
    }
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentPacket);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // Flushing forces the headers out even on a part-filled page, so audio starts on a fresh page,
    // as Ogg Vorbis requires.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        if (!WritePage(out, page)) break;

    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kChunk = 4096;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        // 10000 frames go in as 4096, 4096, 1808 and then 0; `at` never passes `frames`, so the
        // unsigned subtraction cannot wrap.
        const size_t n = std::min(kChunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
            // libvorbis wants one array per channel: in stereo, frame 5 of channel 1 comes from
            // samples[11].
            for (size_t f = 0; f < n; ++f)
                for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(at + f) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&e.dsp, int(n));
            at += n;
        }
        // A chunk may yield no block or several, so drain them all before feeding more.
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (!ended && ogg_stream_pageout(&e.stream, &page) != 0) {
                    if (!WritePage(out, page)) break;
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&e.stream, &page) != 0)
        if (!WritePage(out, page)) break;
    if (!out) {
        *error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace synth
