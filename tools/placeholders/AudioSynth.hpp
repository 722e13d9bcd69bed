#pragma once
// Placeholder sounds made in-process: 16-bit mono PCM and its WAV file bytes.
// Every sound is a pure function of its hash and length, so a regenerated pack is
// byte-for-byte the same.

#include <cstdint>
#include <string_view>
#include <vector>

namespace assets {

constexpr int kSampleRate = 22050;

using Samples = std::vector<std::int16_t>;

// A short effect: one tone, its pitch from the hash, a quick attack and a decay.
Samples synthTone(std::uint64_t hash, double seconds);
// A loop of notes on a pentatonic scale rooted by the hash; starts and ends silent so
// it loops without a click.
Samples synthMelody(std::uint64_t hash, double seconds);
// A stand-in for a spoken line when no speech tool is installed: one syllable-like
// blip per word of `sentence`.
Samples synthBabble(std::uint64_t hash, std::string_view sentence);

// A canonical 44-byte-header PCM WAV file of `samples`.
std::vector<std::uint8_t> encodeWav(const Samples& samples, int sampleRate = kSampleRate);

}  // namespace assets
