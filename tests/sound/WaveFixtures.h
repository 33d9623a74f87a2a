// Wave file fixtures for the sound tests: RIFF chunks built in memory and written to files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One chunk: id, size field and data; an odd size gets its pad byte. sizeField overrides the
// stored size (for chunks that claim more than they hold).
Bytes Chunk(const std::string& sId, const Bytes& data, int64_t sizeField = -1);
// A "RIFF" chunk of the given form type around the chunks.
Bytes Riff(const std::string& sForm, const std::vector<Bytes>& chunks);
// The data of a "fmt " chunk: the 16 PCM bytes (16-bit mono at 44,100 samples per second), then
// for tags other than 1 the extra-size and the extra bytes.
Bytes FormatData(uint16_t wTag, const Bytes& extra = {});
Bytes FormatChunk(uint16_t wTag, const Bytes& extra = {});
// 16-bit mono samples of a quiet tone, two bytes each.
Bytes Samples(uint32_t nSamples, int16_t iSeed = 1);
// A plain 16-bit mono PCM wave of the given samples.
Bytes PcmWave(const Bytes& samples);
// A PCM wave that plays for the given seconds at 44,100 samples per second.
Bytes PcmWaveSeconds(double dSeconds);

void WriteBytes(const std::string& sPath, const Bytes& bytes);
