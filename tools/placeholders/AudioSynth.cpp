/*
 * Builds sounds as lists of 16-bit samples and wraps them in WAV bytes. The three synth functions
 * turn bits of a hash into pitches and hand them to appendNote(), which shapes the wave and
 * appends it, so longer sounds grow note by note in one buffer. encodeWav() then writes the header
 * and the samples in little-endian order.
 */
#include "tools/placeholders/AudioSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace assets {
namespace {

// About 11468. The wave in appendNote() stays within 1.3, so its peaks stay below 14910 and are
// not clipped.
constexpr double kAmplitude = 0.35 * 32767.0;

std::size_t sampleCount(double seconds)
{
    // Cuts off the fraction: 0.25 s is 5512.5 samples and gives 5512. A negative length gives 0.
    return static_cast<std::size_t>(std::max(seconds, 0.0) * kSampleRate);
}

std::int16_t toSample(double v)
{
    return static_cast<std::int16_t>(std::clamp(std::lround(v * kAmplitude), -32767L, 32767L));
}

// Appends a note with a soft attack and release; `sweep` bends the pitch over the note.
void appendNote(Samples& out, double frequency, double seconds, double sweep = 0.0, double decay = 3.0)
{
    const std::size_t n = sampleCount(seconds);
    const double attack = 0.01 * kSampleRate;
    const double release = 0.02 * kSampleRate;
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double fi = static_cast<double>(i);
        // Rises over 220.5 samples and falls over 441, so a note starts at exactly 0 and ends near
        // it; a jump there would be heard as a click.
        const double edge = std::min({1.0, fi / attack, (static_cast<double>(n) - fi) / release});
        const double envelope = edge * std::exp(-decay * t);
        // The phase is summed step by step so that the wave stays continuous while the sweep
        // changes its frequency.
        phase += 2.0 * std::numbers::pi * frequency * (1.0 + sweep * t) / kSampleRate;
        out.push_back(toSample(envelope * (std::sin(phase) + 0.3 * std::sin(2.0 * phase))));
    }
}

void appendSilence(Samples& out, double seconds) { out.insert(out.end(), sampleCount(seconds), 0); }

// Low byte first, as WAV requires: 22050 is 0x5622 and becomes 22 56. Bits above 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The array size admits four characters and the terminator, so a tag of another length does not
// compile.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

Samples synthTone(std::uint64_t hash, double seconds)
{
    Samples out;
    // The pitch lies from 330 to 989 Hz and rises by 0, 15 or 30 percent. Hash 1024 gives 330 +
    // 364 = 694 Hz and a rise of 15 percent.
    appendNote(out, 330.0 + static_cast<double>(hash % 660), seconds,
               0.15 * static_cast<double>((hash >> 10) % 3));
    return out;
}

Samples synthMelody(std::uint64_t hash, double seconds)
{
    constexpr std::array<double, 5> kPentatonic{1.0, 9.0 / 8.0, 5.0 / 4.0, 3.0 / 2.0, 5.0 / 3.0};
    constexpr double kNoteSeconds = 0.25;
    const double root = 220.0 + static_cast<double>(hash % 110);
    Samples out;
    std::uint64_t state = hash | 1;
    // Notes are cut to whole samples, so the sum can fall short of the length. Stopping within one
    // sample of it avoids a last note that would be empty and repeat forever.
    while (static_cast<double>(out.size()) < seconds * kSampleRate - 1.0) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;  // a small LCG walk over the scale
        // Takes high bits because the low bits of such a generator repeat after a few steps. One
        // value in four lifts the note an octave.
        const double step =
            kPentatonic[(state >> 33) % kPentatonic.size()] * ((state >> 40) % 4 == 0 ? 2.0 : 1.0);
        const double left = seconds - static_cast<double>(out.size()) / kSampleRate;
        appendNote(out, root * step, std::min(kNoteSeconds, left), 0.0, 2.0);
    }
    return out;
}

Samples synthBabble(std::uint64_t hash, std::string_view sentence)
{
    // An empty sentence still counts as one word and gives one blip.
    const std::size_t words = static_cast<std::size_t>(std::count(sentence.begin(), sentence.end(), ' ')) + 1;
    Samples out;
    for (std::size_t w = 0; w < words; ++w) {
        // The remainder keeps the shift below 64, where it is defined; from the 49th word on the
        // pitches repeat.
        const double pitch = 180.0 + static_cast<double>((hash >> (w % 48)) % 120);
        appendNote(out, pitch, 0.16, -0.2, 2.5);
        appendSilence(out, 0.06);
    }
    return out;
}

std::vector<std::uint8_t> encodeWav(const Samples& samples, int sampleRate)
{
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size leaves out the first 8 bytes: one second has 44100 data bytes, so the field holds
    // 44136 and the file 44144.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);  // format chunk size
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace assets
