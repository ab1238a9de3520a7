// Sound output: tone synthesis and playback on free mixer channels.
// Tones are made in the device's own rate and channel count, so the mixer plays them as they are.
// The worker thread alone touches the mixer until it publishes the state; the main thread after.
#include "platform/sdl/SdlAudio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"

namespace {

constexpr int kChannels = 16;  // enough that quick sounds overlap instead of cutting each other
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

void SilenceAlsa() {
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
    // The sample format is fixed, rate and channel count follow the device.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 512, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        failure_ = std::string("Sound is off, the mixer couldn't open: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(State::Failed, std::memory_order_release);
        return;
    }
    int rate = 44100, channels = 1;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    for (const Tone& tone : kTones) {
        Clip& clip = clips_[tone.name];
        clip.samples = Synthesize(tone, rate, channels);
        clip.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                           static_cast<Uint32>(clip.samples.size() * 2)));
    }
    state_.store(State::Open, std::memory_order_release);
}

SdlAudio::~SdlAudio() {
    SDL_WaitThread(opener_, nullptr);
    ReportOpening();
    if (!IsOpen()) return;
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::ReportOpening() {
    if (state_.load(std::memory_order_acquire) != State::Failed) return;
    log_.Write(failure_);
    state_.store(State::Reported, std::memory_order_relaxed);
}

void SdlAudio::Play(const SoundClip& clip, float volume) {
    if (!IsOpen()) return;
    auto it = clips_.find(clip.name);
    if (it == clips_.end()) it = clips_.find(kDefault);
    if (!it->second.chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    // The volume is set before the sound starts on the channel.
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, it->second.chunk.get(), 0);
}
