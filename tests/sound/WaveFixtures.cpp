// Wave file fixtures for the sound tests: RIFF chunks built in memory and written to files.
#include "tests/sound/WaveFixtures.h"

#include <cmath>
#include <fstream>

namespace {
void PutU32(Bytes& out, uint32_t v) {
  // Little-endian as RIFF stores numbers: 0x12345678 is written 78 56 34 12.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
}  // namespace

// The size field excludes the pad byte: 3 data bytes give size 3, then a pad, 12 bytes in all.
Bytes Chunk(const std::string& sId, const Bytes& data, int64_t sizeField) {
  Bytes out(sId.begin(), sId.end());
  PutU32(out, uint32_t(sizeField < 0 ? data.size() : sizeField));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
  return out;
}

// The RIFF size covers the form type and every chunk, pads included.
Bytes Riff(const std::string& sForm, const std::vector<Bytes>& chunks) {
  Bytes body(sForm.begin(), sForm.end());
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return Chunk("RIFF", body);
}

// The byte rate 88200 is 44100 samples times block align 2. Tag 1 writes no extra-size field,
// giving 16 bytes; other tags give 18 plus the extra bytes.
Bytes FormatData(uint16_t wTag, const Bytes& extra) {
  Bytes data;
  PutU16(data, wTag);
  PutU16(data, 1);
  PutU32(data, 44100);
  PutU32(data, 88200);
  PutU16(data, 2);
  PutU16(data, 16);
  if (wTag != 1) {
    PutU16(data, uint16_t(extra.size()));
    data.insert(data.end(), extra.begin(), extra.end());
  }
  return data;
}

Bytes FormatChunk(uint16_t wTag, const Bytes& extra) { return Chunk("fmt ", FormatData(wTag, extra)); }

Bytes Samples(uint32_t nSamples, int16_t iSeed) {
  Bytes out;
  // Amplitude 2000 keeps the tone quiet; the seed scales the step of 0.05 radians per sample.
  for (uint32_t i = 0; i < nSamples; ++i) PutU16(out, uint16_t(int16_t(2000 * std::sin(0.05 * i * iSeed))));
  return out;
}

Bytes PcmWave(const Bytes& samples) { return Riff("WAVE", {FormatChunk(1), Chunk("data", samples)}); }

// 0.05 s truncates to 2205 samples, 4410 data bytes.
Bytes PcmWaveSeconds(double dSeconds) { return PcmWave(Samples(uint32_t(dSeconds * 44100))); }

void WriteBytes(const std::string& sPath, const Bytes& bytes) {
  std::ofstream file(sPath, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
