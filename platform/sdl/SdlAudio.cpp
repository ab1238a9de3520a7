// Sound output: tone synthesis and playback on SDL's audio device through our own mixer.
// Tones are made in the device's own rate and channel count, so the mixer plays them as they are.
// The worker thread alone touches the device until it publishes the state; the main thread after.
#include "platform/sdl/SdlAudio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <string_view>

#include "platform/Log.h"

namespace {

constexpr char kDefault[] = "";

struct Tone {
    const char* name;
    float startHz, endHz;  // a glide gives each sound its character
    int ms;
    float gain;
};

constexpr Tone kTones[] = {
    {"drop", 220, 150, 70, 0.5f},      {"clear", 520, 1040, 140, 0.35f},
    {"deal", 330, 440, 60, 0.3f},      {"newtile", 700, 780, 45, 0.3f},
    {"gameover", 440, 196, 280, 0.4f}, {"click", 1200, 1000, 25, 0.3f},
    {kDefault, 600, 600, 40, 0.3f},
};
constexpr double kLongestTone =
    std::max_element(std::begin(kTones), std::end(kTones),
                     [](const Tone& a, const Tone& b) { return a.ms < b.ms; })
        ->ms /
    1000.0;

std::vector<int16_t> Synthesize(const Tone& tone, int rate, int channels) {
    int frames = rate * tone.ms / 1000;
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    double phase = 0;
    int attack = std::max(1, rate * 4 / 1000);  // 4 ms against clicks at the start
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / frames;
        phase += 2 * std::numbers::pi * (tone.startHz + (tone.endHz - tone.startHz) * t) / rate;
        double envelope = std::min(1.0, static_cast<double>(i) / attack) * (1 - t) * (1 - t);
        double wave = std::sin(phase) + 0.2 * std::sin(2 * phase);
        auto sample = static_cast<int16_t>(std::lround(wave / 1.2 * envelope * tone.gain * 32767));
        std::fill_n(out.begin() + static_cast<ptrdiff_t>(i) * channels, channels, sample);
    }
    return out;
}

// The sound library prints its own errors to stderr when it looks for a device that is not
// there; the one line that matters is our own. The library is loaded as SDL would load it and
// kept, so SDL finds it with its handler already set.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// Only where SDL was built with ALSA; a browser build has no library to load.
void SilenceAlsa() {
    bool alsaDriver = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        alsaDriver = alsaDriver || std::string_view(SDL_GetAudioDriver(i)) == "alsa";
    if (!alsaDriver) return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(Quiet);
}

}  // namespace

SdlAudio::SdlAudio(Log& log) : log_(log) {
    opener_ = SDL_CreateThread(
        [](void* audio) {
            static_cast<SdlAudio*>(audio)->Open();
            return 0;
        },
        "sound device", this);
    if (!opener_) Open();
}

void SdlAudio::Open() {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = std::string("Sound is off, no audio device: ") + SDL_GetError();
        state_.store(State::Failed, std::memory_order_release);
        return;
    }
    if (!OpenDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(State::Failed, std::memory_order_release);
        return;
    }
    state_.store(State::Open, std::memory_order_release);
}

bool SdlAudio::OpenDevice() {
    // The sample format is fixed, rate and channel count follow the device.
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Fill;
    want.userdata = this;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        failure_ = std::string("Sound is off, the audio device couldn't open: ") + SDL_GetError();
        return false;
    }
    // A device opened again may play at another rate.
    for (const Tone& tone : kTones)
        clips_[tone.name] = Synthesize(tone, have.freq, have.channels);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudio::~SdlAudio() {
    SDL_WaitThread(opener_, nullptr);
    ReportOpening();
    State state = state_.load(std::memory_order_acquire);
    if (state != State::Open && state != State::Quiet) return;
    if (state == State::Open) SDL_CloseAudioDevice(device_);  // its thread ends before the clips go
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* audio, Uint8* stream, int bytes) {
    std::fill_n(stream, bytes, Uint8{0});
    static_cast<SdlAudio*>(audio)->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                                              static_cast<size_t>(bytes) / sizeof(int16_t));
}

void SdlAudio::ReportOpening() {
    if (state_.load(std::memory_order_acquire) != State::Failed) return;
    log_.Write(failure_);
    state_.store(State::Reported, std::memory_order_relaxed);
}

void SdlAudio::CloseWhenQuiet(double now) {
    if (!deviceOpen()) return;
    if (played_ || quietFrom_ < 0) quietFrom_ = now + kLongestTone;
    played_ = false;
    if (now - quietFrom_ < kQuietSeconds) return;
    SDL_CloseAudioDevice(device_);
    mixer_ = ToneMixer{};  // its voices point into clips a new opening replaces
    state_.store(State::Quiet, std::memory_order_relaxed);
}

double SdlAudio::SecondsUntilQuiet(double now) const {
    if (!deviceOpen()) return std::numeric_limits<double>::infinity();
    if (played_ || quietFrom_ < 0) return kLongestTone + kQuietSeconds;
    return std::max(0.0, quietFrom_ + kQuietSeconds - now);
}

void SdlAudio::Play(const SoundClip& clip, float volume) {
    if (state_.load(std::memory_order_acquire) == State::Quiet) {
        // Opened again where it was closed: about a millisecond, more with a sound server.
        bool opened = OpenDevice();
        if (!opened) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(opened ? State::Open : State::Failed, std::memory_order_relaxed);
    }
    if (!deviceOpen()) return;
    played_ = true;
    auto it = clips_.find(clip.name);
    if (it == clips_.end()) it = clips_.find(kDefault);
    SDL_LockAudioDevice(device_);
    mixer_.Play(it->second, volume);
    SDL_UnlockAudioDevice(device_);
}
