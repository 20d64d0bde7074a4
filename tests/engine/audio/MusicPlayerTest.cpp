/*
 * Checks how the music player fades between tracks, loops them and stops them. Play makes a clip
 * current at once, while the outgoing track stays in Tracks() until its fade is over. Fades
 * advance with Frames; RenderLeft is used to hear the resulting mix. Constant clips of different
 * levels make each track's share of that mix computable.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/MusicPlayer.h"

using namespace engine;
using namespace audiotest;

namespace {

class MusicPlayerTest : public AudioTest {};

TEST_F(MusicPlayerTest, CrossFadeRampsBothTracksAndBothAreHeard) {
    auto menu = Level(0.4f, 10.0f, "menu"), level = Level(0.2f, 10.0f, "level");
    MusicPlayer::Play(menu, 0.0f);
    Frames(6);
    // The first track started without a fade and is at full gain. From here one second, or 60
    // frames, takes it to 0 and the new one to 1.
    MusicPlayer::Play(level, 1.0f);
    EXPECT_EQ(MusicPlayer::Current(), level);

    struct Sample {
        int frames;  // frames since the previous row
        float menuGain, levelGain;
    };
    const Sample rows[] = {{15, 0.75f, 0.25f}, {15, 0.5f, 0.5f}, {15, 0.25f, 0.75f}};
    for (const Sample& r : rows) {
        Frames(r.frames);
        const auto tracks = MusicPlayer::Tracks();
        // Must stop the test on failure, as both entries are indexed below. The outgoing track
        // comes first.
        ASSERT_EQ(tracks.size(), 2u);
        EXPECT_EQ(tracks[0].clip, "menu");
        EXPECT_NEAR(tracks[0].gain, r.menuGain, 1e-3f);
        EXPECT_EQ(tracks[1].clip, "level");
        EXPECT_TRUE(tracks[1].current);
        EXPECT_NEAR(tracks[1].gain, r.levelGain, 1e-3f);
    }
    // Halfway through the last quarter both play: 0.4 * 0.125 + 0.2 * 0.875.
    Frames(7);
    // 45 + 7 = 52 of 60 frames have passed, so the new track's gain is 0.867. The mix is about
    // 0.053 + 0.173 = 0.227.
    const float heard = RenderLeft(16)[0];
    EXPECT_NEAR(heard, 0.4f * 0.133f + 0.2f * 0.867f, 4e-3f);

    // Frame 60 completes the fade, and the silent track is dropped from the list.
    Frames(8);
    const auto tracks = MusicPlayer::Tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].clip, "level");
    EXPECT_FLOAT_EQ(tracks[0].gain, 1.0f);
}

TEST_F(MusicPlayerTest, MusicLoopsAndSameTrackIsNotRestarted) {
    auto piece = Level(0.3f, 1.0f, "piece");
    MusicPlayer::Play(piece, 0.5f);
    Frames(90);
    ASSERT_TRUE(MusicPlayer::IsPlaying());
    EXPECT_NEAR(MusicPlayer::Tracks().back().time, 0.5f, 1e-3f);
    // Asking for the current track again keeps its position, 1.5 s wrapped to 0.5, and adds no
    // second track.
    MusicPlayer::Play(piece, 0.5f);
    EXPECT_NEAR(MusicPlayer::Tracks().back().time, 0.5f, 1e-3f);
    EXPECT_EQ(MusicPlayer::Tracks().size(), 1u);
}

TEST_F(MusicPlayerTest, StopFadesOutAndMusicGroupVolumeApplies) {
    auto piece = Level(0.4f, 5.0f, "piece");
    MusicPlayer::Play(piece, 0.0f);
    AudioMixerGroup::Music()->SetVolume(0.5f);
    RenderLeft(256);
    EXPECT_NEAR(RenderLeft(16)[0], 0.2f, 1e-3f);

    MusicPlayer::Stop(0.5f);
    // The player reports no music as soon as Stop is called, though the track is still fading and
    // listed for 30 more frames.
    EXPECT_FALSE(MusicPlayer::IsPlaying());
    EXPECT_EQ(MusicPlayer::Current(), nullptr);
    Frames(15);
    ASSERT_EQ(MusicPlayer::Tracks().size(), 1u);
    EXPECT_NEAR(MusicPlayer::Tracks()[0].gain, 0.5f, 0.02f);
    Frames(15);
    EXPECT_TRUE(MusicPlayer::Tracks().empty());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0u);
}

}  // namespace
