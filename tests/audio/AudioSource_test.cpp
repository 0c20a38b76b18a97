/*
 * Checks sound clips and the sources that play them, mostly without a sound device. Wav builds
 * small silent files in memory; the clip tests parse them directly, while the AudioTest fixture
 * writes two to a content folder and loads them through an engine. Playback is driven by stepping
 * the engine 0.1 s a frame, so a clip's end follows from counting frames rather than from real
 * time. One test opens SDL's dummy driver to compare the state kept with a device, and the last
 * one carries the master volume from one engine to the next through the settings store.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/settings/Settings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A RIFF/WAVE file of silence; `extra` chunks go before the data.
std::string Wav(int channels, int rate, int bits, int format, float seconds, const std::string& extra = {}) {
  // WAV numbers are little-endian, so the low byte goes first whatever the machine: 22050 is
  // 0x5622 and becomes 22 56 00 00.
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole number does
  // not lose one: 0.5 s at 22050 Hz is 11025 frames.
  const std::uint32_t frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate) + 0.5f);
  // For 11025 frames of mono 16-bit this is 22050 bytes. The division is on integers, so 4-bit
  // mono comes to 0 bytes.
  const std::uint32_t bytes = frames * static_cast<std::uint32_t>(channels * bits / 8);
  std::string fmt = u16(static_cast<std::uint16_t>(format)) + u16(static_cast<std::uint16_t>(channels)) +
                    u32(static_cast<std::uint32_t>(rate)) + u32(static_cast<std::uint32_t>(rate * channels * bits / 8)) +
                    u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(static_cast<std::uint16_t>(bits));
  // The format chunk is the plain 16-byte form, so without extra chunks "data" starts at byte 36
  // of the finished file. Tests that cut a file short rely on that offset.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + extra + "data" + u32(bytes) + std::string(bytes, '\0');
  // The RIFF size counts what follows it, not the 8 bytes of the tag and the size itself.
  return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace

TEST(AudioClipTest, LengthComesFromTheWavHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    float length;
    int channels, rate;
  } cases[] = {
      {"mono 16-bit", Wav(1, 22050, 16, 1, 0.5f), 0.5f, 1, 22050},
      {"stereo 8-bit", Wav(2, 11025, 8, 1, 0.25f), 0.25f, 2, 11025},
      {"float samples", Wav(1, 48000, 32, 3, 1.f), 1.f, 1, 48000},
      // An odd-sized chunk before the data is padded to an even size.
      {"with a padded list chunk", Wav(1, 8000, 16, 1, 2.f, "LIST" + std::string("\x03\0\0\0", 4) + "abc" + '\0'),
       2.f, 1, 8000},
  };
  // In the padded case the LIST chunk declares 3 bytes but occupies 4. A reader that skipped only
  // 3 would look for the next chunk one byte early and miss the data.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = AudioClip::FromWav(c.bytes, "x.wav");
    EXPECT_NEAR(clip->length(), c.length, 1e-4f);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
  }
}

TEST(AudioClipTest, UnreadableFilesAreRefusedByName) {
  const std::string good = Wav(1, 22050, 16, 1, 0.1f);
  // Bytes 0 to 35 are the RIFF header and the whole format chunk, so the cut falls just before
  // "data". The cut at 24 used below leaves only 4 of the format chunk's 16 bytes.
  std::string noData = good.substr(0, 36);
  // Format 2 with 4-bit mono samples makes the block alignment 1 * 4 / 8 = 0, which the decoder
  // rejects.
  std::string adpcm = Wav(1, 22050, 4, 2, 0.1f);
  struct Case {
    const char* what;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"empty", "", "no RIFF/WAVE header"},
      {"not a wav", "OggS" + std::string(40, 'x'), "no RIFF/WAVE header"},
      {"no data chunk", noData, "no data chunk"},
      // SDL decodes the compressed kinds it knows; this one's blocks are not whole.
      {"broken compressed", adpcm, "Invalid block alignment"},
      {"short format chunk", good.substr(0, 24), "short format chunk"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      AudioClip::FromWav(c.bytes, "bad.wav");
      // Reached only when nothing was thrown; without it an accepted file would pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.wav"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// An engine on its own content folder, with audio installed but no device. The members initialise
// in the order they are declared and each needs the ones before it: folder, engine, audio module,
// then the clips. Keep that order when adding to them.
struct AudioTest : ::testing::Test {
  static constexpr float kDt = 0.1f;
  fs::path root = MakeContent();
  std::unique_ptr<Engine> engine = MakeEngine(root);
  AudioModule* audio = InstallAudio(*engine, false);
  std::shared_ptr<AudioClip> beep = engine->content().Load<AudioClip>("beep");  // 0.5 s
  std::shared_ptr<AudioClip> click = engine->content().Load<AudioClip>("click");  // 0.2 s

  ~AudioTest() override {
    // The engine goes before the folder it reads from. The clips are shared pointers and are
    // released after this body, so they outlive the engine.
    engine.reset();
    fs::remove_all(root);
  }

  // Static, like MakeEngine, so that the device test can use it without the fixture, which would
  // install audio with no device.
  static fs::path MakeContent() {
    // One folder per test process: ctest runs the cases side by side.
    const fs::path r = fs::path(DH_BINARY_DIR) / ("audio_test_content_" + std::to_string(getpid()));
    fs::create_directories(r / "sounds");
    fs::create_directories(r / "scenes");
    std::ofstream(r / "sounds" / "beep.wav", std::ios::binary) << Wav(1, 22050, 16, 1, 0.5f);
    std::ofstream(r / "sounds" / "click.wav", std::ios::binary) << Wav(1, 22050, 16, 1, 0.2f);
    return r;
  }
  static std::unique_ptr<Engine> MakeEngine(const fs::path& r) {
    EngineOptions o;
    o.contentDir = r;
    o.seed = 1;
    return std::make_unique<Engine>(o);
  }
  // The clip is assigned after the component was added, so the source is silent until a test calls
  // Play. A null clip is allowed, for sources that play only one-shots.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
    GameObject* go = engine->world().CreateObject("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip.ptr = std::move(clip);
    return s;
  }
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
};

TEST_F(AudioTest, ClipsLoadFromContentWithoutADevice) {
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_EQ(beep->name, "beep");
  EXPECT_NEAR(beep->length(), 0.5f, 1e-4f);
  // Loading a name again gives the same object, not a second copy.
  EXPECT_EQ(engine->content().Load<AudioClip>("beep"), beep);
  EXPECT_THROW(engine->content().Load<AudioClip>("nothing"), ContentError);
  // This path leads back to a file that exists, so the refusal is about leaving the folder, not
  // about a missing file.
  EXPECT_THROW(engine->content().Load<AudioClip>("../sounds/beep"), ContentError);
}

TEST_F(AudioTest, ClipPlaysForItsLengthInScaledTime) {
  AudioSource* s = MakeSource(beep);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Step(4);  // 0.4 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
  Step();  // 0.5 s: done
  EXPECT_FALSE(s->isPlaying());

  // A paused game holds the clip where it is.
  s->Play();
  Step(2);
  Time::SetTimeScale(0);
  // Twenty frames would be 2 s at normal speed, four times the clip's length, so a source that
  // ignored the time scale would have ended.
  Step(20);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  Time::SetTimeScale(1);
  // 0.2 s played before the pause and 0.3 s now make up the full 0.5 s.
  Step(3);
  EXPECT_FALSE(s->isPlaying());

  // Twice the pitch, half the time.
  s->pitch = 2;
  s->Play();
  // Each frame moves the clip on by 0.2 s: two frames reach 0.4 s, and the third passes the end at
  // 0.5 s.
  Step(2);
  EXPECT_TRUE(s->isPlaying());
  Step(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseStopAndLoop) {
  AudioSource* s = MakeSource(beep);
  s->Play();
  Step(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Step(10);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f) << "a paused clip does not advance";
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // Resumes from 0.2 s: two frames reach 0.4 s and one more ends the clip.
  Step(2);
  EXPECT_TRUE(s->isPlaying());
  Step(1);
  EXPECT_FALSE(s->isPlaying());

  // Play on a paused clip resumes it rather than starting over.
  s->Play();
  Step(3);
  s->Pause();
  s->Play();
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Stop rewinds, whereas Pause kept the position.
  EXPECT_EQ(s->time(), 0.f);

  s->loop = true;
  s->Play();
  Step(17);  // 1.7 s of a 0.5 s clip
  EXPECT_TRUE(s->isPlaying());
  // Three whole rounds take 1.5 s, which leaves 0.2 s. The tolerance is wider than elsewhere
  // because rounding adds up over 17 steps.
  EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThem) {
  // One-shots bring their own clip, so the source needs none, and isPlaying stays true until the
  // last of them has ended.
  AudioSource* s = MakeSource(nullptr);
  s->PlayOneShot(click);
  Step();
  s->PlayOneShot(beep, 0.5f);  // overlaps the click
  EXPECT_TRUE(s->isPlaying());
  Step(1);  // click done at 0.2 s
  EXPECT_TRUE(s->isPlaying());
  Step(4);  // beep done at 0.6 s
  EXPECT_FALSE(s->isPlaying());

  s->PlayOneShot(beep);
  s->PlayOneShot(click);
  s->Stop();
  EXPECT_FALSE(s->isPlaying()) << "stop silences one-shots too";
  // One more frame shows that the stopped one-shots do not come back with the next update.
  Step();
  EXPECT_FALSE(s->isPlaying());

  // Play without a clip does nothing.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndHidingTheObject) {
  auto roots = LoadSceneText(engine->world(), engine->content(), R"(
objects:
  - name: Radio
    components:
      - type: AudioSource
        clip: beep
        loop: true
        volume: 0.4
  - name: Quiet
    components:
      - type: AudioSource
        clip: beep
        playOnAwake: false
)", "radio.yaml");
  auto* radio = roots[0]->GetComponent<AudioSource>();
  auto* quiet = roots[1]->GetComponent<AudioSource>();
  // No frame has run yet: the source starts during loading. The scene leaves playOnAwake out for
  // this one, so starting is the default.
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_FLOAT_EQ(radio->volume, 0.4f);
  EXPECT_FALSE(quiet->isPlaying());
  roots[0]->SetActive(false);
  EXPECT_FALSE(radio->isPlaying()) << "a hidden object's sound stops";
  roots[0]->SetActive(true);
  EXPECT_TRUE(radio->isPlaying()) << "and starts again when shown";
}

TEST_F(AudioTest, PlayClipAtPointMakesATemporarySpeakerThere) {
  AudioSource::PlayClipAtPoint(beep, {3, 1, 2}, 0.7f);
  GameObject* speaker = engine->world().Find("One shot audio");
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->transform().position(), Vector3(3, 1, 2));
  auto* s = speaker->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->spatialBlend, 1.f);
  EXPECT_FLOAT_EQ(s->volume, 0.7f);
  // The reference turns false when the object is destroyed. The plain pointers speaker and s must
  // not be used after that.
  Ref<GameObject> ref(speaker);
  Step(4);
  EXPECT_TRUE(ref) << "still there while it plays";
  // Six frames make 0.6 s, one more than the clip needs, which leaves a frame for the speaker to
  // be removed.
  Step(2);
  EXPECT_FALSE(ref) << "gone once the clip ended";
}

TEST(AudioDeviceTest, WithADeviceSourcesDecodeAndKeepTheSameState) {
  // SDL's dummy driver is a device that plays into nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path root = AudioTest::MakeContent();
  auto engine = AudioTest::MakeEngine(root);
  // The driver variable has to be set before this call, which is what opens the device.
  AudioModule* audio = InstallAudio(*engine, true);
  if (!audio->hasDevice()) {
    // The skip leaves the test at once and there is no fixture to tidy up, so the engine and the
    // folder are removed here first.
    engine.reset();
    fs::remove_all(root);
    GTEST_SKIP() << "SDL cannot open even its dummy sound driver here";
  }
  auto beep = engine->content().Load<AudioClip>("beep");
  GameObject* go = engine->world().CreateObject("Speaker");
  auto* s = go->AddComponent<AudioSource>();
  s->clip.ptr = beep;
  s->spatialBlend = 1;
  engine->world().CreateObject("Ears")->AddComponent<AudioListener>();
  s->Play();
  EXPECT_NE(beep->chunk(), nullptr) << "the clip was decoded for the device";
  // More one-shots than the mixer starts with channels for.
  for (int i = 0; i < 40; ++i) s->PlayOneShot(beep, 0.1f);
  audio->SetPaused(true);
  engine->Frame(0.1f);
  EXPECT_TRUE(s->isPlaying()) << "the minimised window's pause does not end the clip";
  audio->SetPaused(false);
  // The frame played under the pause counts as well: 0.1 s and these 0.5 s go past the end of the
  // clip and of the one-shots started with it.
  for (int i = 0; i < 5; ++i) engine->Frame(0.1f);
  EXPECT_FALSE(s->isPlaying());
  engine.reset();
  fs::remove_all(root);
}

TEST(AudioClipTest, EveryShippedSoundLoads) {
  Engine engine;
  int count = 0;
  for (const auto& f : fs::directory_iterator(engine.content().root() / "sounds")) {
    if (f.path().extension() != ".wav") continue;
    SCOPED_TRACE(f.path().string());
    auto clip = engine.content().Load<AudioClip>(f.path().stem().string());
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 2.f) << "placeholder sounds stay small";
    ++count;
  }
  // Guards against a folder without any .wav file, where the loop would check nothing and still
  // pass.
  EXPECT_GT(count, 0);
}

// The master volume is a gain over every source, also over one whose volume a
// component sets again each frame, and over its one-shots; it is kept in the
// store and read back when the audio module is installed.
TEST_F(AudioTest, MasterVolumeScalesEverySourceAndIsKeptInTheStore) {
  AudioSource* loud = MakeSource(beep);
  AudioSource* quiet = MakeSource(beep);
  quiet->volume = 0.5f;
  quiet->loop = true;
  quiet->Play();
  audio->SetMasterVolume(0.4f);
  for (int i = 0; i < 3; ++i) {
    quiet->volume = 0.5f;  // as the room tour's drone sets its own every frame
    Step();
  }
  EXPECT_FLOAT_EQ(loud->gain(), 0.4f);
  // Source volume times master volume: 0.5 * 0.4 = 0.2. The one-shot's own 0.5 is a third factor
  // and gives 0.1.
  EXPECT_FLOAT_EQ(quiet->gain(), 0.2f);
  EXPECT_FLOAT_EQ(quiet->gain(0.5f), 0.1f);  // a one-shot at half its volume
  loud->mute = true;
  // Mute brings the gain to 0 without touching the volume.
  EXPECT_FLOAT_EQ(loud->gain(), 0.f);
  audio->SetMasterVolume(7.f);  // clamped
  EXPECT_FLOAT_EQ(audio->masterVolume(), 1.f);
  audio->SetMasterVolume(0.3f);

  // The store: a settings file in a fresh folder, then a new engine on it.
  const fs::path data = root / "data";
  {
    auto e = MakeEngine(root);
    // Settings go in before audio, because the audio module looks up the stored volume while it is
    // being installed.
    SettingsModule* settings = InstallSettings(*e, data);
    AudioModule* a = InstallAudio(*e, false);
    EXPECT_FLOAT_EQ(a->masterVolume(), 1.f) << "nothing stored yet: full volume";
    a->SetMasterVolume(0.3f);
    // The fallback of -1 is no valid volume, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_FLOAT_EQ(settings->store().GetFloat(AudioModule::kMasterVolumeKey, -1), 0.3f);
    // Written out before this engine ends, since the next one reads the same folder.
    settings->store().Flush();
  }
  // This value is static and survives the engine. Putting it back to 1 means the 0.3 found below
  // can only have come from the store.
  AudioListener::volume = 1;
  {
    auto e = MakeEngine(root);
    InstallSettings(*e, data);
    AudioModule* a = InstallAudio(*e, false);
    EXPECT_FLOAT_EQ(a->masterVolume(), 0.3f);
  }
  // Back to full volume, so that later tests in the same process do not inherit 0.3.
  AudioListener::volume = 1;
}
