// The game's sounds as the project's data folder carries them: rendered at
// build time, written as clip resources, read back by the engine and heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Audio/AudioEngineTest.h"

namespace AudioTests
{
namespace
{
class GameSoundsTest : public AudioEngineTest
{
};

TEST_F(GameSoundsTest, TheDataFolderHoldsEveryClipOfTheGameAndEachIsHeard)
{
    PersistentManager& manager = GetPersistentManager();
    // The clips are looked up under a path that does not depend on where the data folder lies; the
    // remap must be in place before the file is asked for.
    manager.SetPathRemap("game/resources.assets", JoinPath(ARDYN_DATA_FOLDER, "resources.assets"));
    std::vector<int> pathIDs;
    // The file pointer is used only under the lock. The IDs are copied out, so the clips are
    // loaded after it is released.
    manager.Lock();
    SerializedAssetFile* file = manager.GetSerializedFileForPath("game/resources.assets");
    ASSERT_NE(nullptr, file);
    file->ListObjects(pathIDs);
    manager.Unlock();

    std::set<std::string> names;
    for (int pathID : pathIDs)
    {
        AudioClip* clip =
            dynamic_cast<AudioClip*>(DereferencePPtr(manager.GetInstanceIDFromPathAndPathID("game/resources.assets", pathID)));
        // The file may hold other kinds of object, for which the cast gives null.
        if (clip == nullptr)
            continue;
        SCOPED_TRACE(clip->GetName());
        names.insert(clip->GetName());
        EXPECT_GT(clip->GetLengthSeconds(), 0.0f);
        EXPECT_FALSE(clip->Is3D());
        EXPECT_EQ(std::string(clip->GetName()) == "music" ? AudioClip::kTypeOggVorbis : AudioClip::kTypeWAV,
                  clip->GetType());
        // Without this a silent clip could pass on the peak of the one before it.
        heard.clear();
        Listen();
        AudioKit::Channel channel = Play(*clip);
        // Long clips such as the music are sampled for half a second; shorter ones are mixed just
        // to their end.
        Mix(std::min(0.5, double(clip->GetLengthSeconds())));
        EXPECT_GT(Peak(0), 0.01f);
        channel.stop();
    }
    const std::set<std::string> expected = {
        "jump",    "bump1",      "bump2",         "bump3",     "grunt",    "ballout",    "music",
        "cheer",   "newmatch",   "kick1",         "kick2",     "kick3",    "start",      "kickoff",
        "buttonpress", "buttonrelease", "winsecond", "winfirst", "countdown2", "countdown1", "shutout",
        "cheer2",  "cheer3",     "cheer4",        "cheer5"};
    // Comparing whole sets catches an extra clip as well as a missing one, but two clips of the
    // same name would count once.
    EXPECT_EQ(expected, names);
}
} // namespace
} // namespace AudioTests
