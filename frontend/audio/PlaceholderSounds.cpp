#include "frontend/audio/PlaceholderSounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace frontend {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Has(const std::string& lower, std::string_view word) {
  return lower.find(word) != std::string::npos;
}

// Base name without folders, lower case.
std::string Stem(std::string_view name) {
  std::size_t slash = name.find_last_of('/');
  std::string s(slash == std::string_view::npos ? name : name.substr(slash + 1));
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Rises in a straight line from 0 to 1 during attack, then falls exponentially: decay seconds
// after the peak the level is down to about 0.37. All times are in seconds.
double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// One mono sample at time t of a sound of the given kind and length.
double Sample(SoundKind kind, double t, double length, double toneHz, std::minstd_rand& noise) {
  std::uniform_real_distribution<double> white(-1.0, 1.0);
  switch (kind) {
    case SoundKind::Coin: {
      double f = t < 0.07 ? 1319.0 : 1760.0;  // E6 then A6
      return 0.45 * Envelope(t, 0.002, 0.12) * std::sin(2 * kPi * f * t) +
             0.12 * Envelope(t, 0.002, 0.05) * std::sin(2 * kPi * f * 2.0 * t);
    }
    case SoundKind::Whoosh: {
      // Half a sine over the whole length, squared below: silent at both ends and loudest near the
      // middle.
      double shape = std::sin(kPi * t / length);
      return 0.35 * shape * shape * white(noise) * (0.4 + 0.6 * t / length);
    }
    case SoundKind::Click:
      return 0.5 * Envelope(t, 0.0005, 0.008) * std::sin(2 * kPi * 2200.0 * t);
    case SoundKind::Pop: {
      // f drops from 900 at the start to 300 at the end.
      double f = 900.0 - 600.0 * std::min(t / length, 1.0);
      return 0.5 * Envelope(t, 0.002, 0.03) * std::sin(2 * kPi * f * t);
    }
    case SoundKind::Blip:
      return 0.35 * Envelope(t, 0.002, 0.04) * std::sin(2 * kPi * (660.0 + 500.0 * t / length) * t);
    case SoundKind::Chime: {
      const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C major, climbing
      // A new note starts every 0.09 s and the last one rings on to the end. At t = 0.2, n is 2
      // and local is 0.02, so the third note has just begun its own envelope.
      int n = std::min(3, static_cast<int>(t / 0.09));
      double local = t - n * 0.09;
      return 0.35 * Envelope(local, 0.003, 0.18) * std::sin(2 * kPi * notes[n] * t);
    }
    case SoundKind::Step:
      return 0.3 * Envelope(t, 0.002, 0.025) *
             (0.6 * white(noise) + 0.4 * std::sin(2 * kPi * 90.0 * t));
    case SoundKind::Music: {
      const double notes[] = {392.0, 493.88, 587.33, 493.88, 440.0, 523.25, 659.25, 523.25};
      double beat = 0.25;
      // Eight beats of 0.25 s make a two-second pattern, which the 8 s clip plays four times. At t
      // = 1.3, n is 5 and local is 0.05, with the bass on 110 Hz.
      int n = static_cast<int>(t / beat) % 8;
      double local = std::fmod(t, beat);
      double bass = 0.08 * std::sin(2 * kPi * (n < 4 ? 98.0 : 110.0) * t);
      return 0.12 * Envelope(local, 0.01, 0.12) * std::sin(2 * kPi * notes[n] * t) + bass;
    }
    case SoundKind::Tone:
      return 0.3 * Envelope(t, 0.005, 0.08) * std::sin(2 * kPi * toneHz * t);
  }
  return 0;
}

}  // namespace

// The first match wins, so the order of the tests matters: "Audio/PickCoin" is a Coin, not a Blip.
// Folders are ignored and keywords match anywhere in the base name, so "UITap1" is a Click.
SoundKind KindOfClip(std::string_view name) {
  std::string s = Stem(name);
  if (Has(s, "music") || Has(s, "theme") || Has(s, "bgm")) return SoundKind::Music;
  if (Has(s, "cash") || Has(s, "coin") || Has(s, "purchase") || Has(s, "money"))
    return SoundKind::Coin;
  if (Has(s, "fly") || Has(s, "whoosh") || Has(s, "swoosh")) return SoundKind::Whoosh;
  if (Has(s, "tap") || Has(s, "click")) return SoundKind::Click;
  if (Has(s, "pop")) return SoundKind::Pop;
  if (Has(s, "unlock") || Has(s, "levelup") || Has(s, "win")) return SoundKind::Chime;
  if (Has(s, "step") || Has(s, "foot")) return SoundKind::Step;
  if (Has(s, "item") || Has(s, "pick")) return SoundKind::Blip;
  return SoundKind::Tone;
}

double PlaceholderDuration(std::string_view name) {
  switch (KindOfClip(name)) {
    case SoundKind::Coin:
      return 0.35;
    case SoundKind::Whoosh:
      return 0.4;
    case SoundKind::Click:
      return 0.06;
    case SoundKind::Pop:
      return 0.12;
    case SoundKind::Blip:
      return 0.14;
    case SoundKind::Chime:
      return 0.7;
    case SoundKind::Step:
      return 0.1;
    case SoundKind::Music:
      return 8.0;
    case SoundKind::Tone:
      return 0.2;
  }
  return 0.2;
}

std::vector<std::int16_t> SynthesizeClip(std::string_view name, int sampleRate) {
  SoundKind kind = KindOfClip(name);
  double length = PlaceholderDuration(name);
  // For example, 0.35 s at 44100 Hz gives 15435 frames, each of which takes two samples.
  auto frames = static_cast<std::size_t>(std::lround(length * sampleRate));
  // Unknown names still sound different from each other.
  double toneHz = 440.0 + static_cast<double>(std::hash<std::string_view>{}(name) % 12) * 40.0;
  // Seeding from the name gives a clip the same noise each time it is generated within one run.
  // The hash covers the full name, folders included, unlike the choice of kind.
  std::minstd_rand noise(static_cast<std::uint32_t>(std::hash<std::string_view>{}(name)));
  std::vector<std::int16_t> samples(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    // The factor stays at 1 until the last 5 ms, then falls towards 0.
    double fadeOut = std::min(1.0, (length - t) * 200.0);  // no click at the end
    double v = std::clamp(Sample(kind, t, length, toneHz, noise) * fadeOut, -1.0, 1.0);
    // Scaling by 32000 keeps a full-scale value inside the 16-bit range.
    auto s = static_cast<std::int16_t>(std::lround(v * 32000.0));
    samples[2 * i] = samples[2 * i + 1] = s;
  }
  return samples;
}

const std::vector<std::string_view>& GameClipNames() {
  // Built on the first call and kept for the whole run, so callers may hold on to the reference;
  // the views point at string literals.
  static const std::vector<std::string_view> names = {
      "Fly", "Purchase", "UITap1", "UITap2", "UIPop", "Item", "Unlock", "Step1", "Step2"};
  return names;
}

}  // namespace frontend
