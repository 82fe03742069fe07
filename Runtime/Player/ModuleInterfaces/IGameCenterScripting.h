#pragma once

// How the host's Game Center bridge hands results to the managed social
// platform: calls of named static methods of GameCenterPlatform (with an int,
// a record and its index, an image and its index, or an array of records),
// instance methods of a GcLeaderboard, and the images it shows. The script
// bindings implement it (attaching a calling thread that is not the main one
// for the duration of each call) and install it; until then the null sink
// answers: calls go nowhere and images are 0.

#include <cstdint>
#include <string>
#include <vector>

// A text that may be missing (the service gave none): missing reaches scripts as null.
struct GcText
{
    bool present = false;
    std::string text;
};

struct GcUserProfileData
{
    GcText userName;
    GcText userID;
    int32_t isFriend = 0;
    // Instance ID of a Texture2D, 0 for none.
    int32_t image = 0;
};

struct GcAchievementDescriptionData
{
    GcText identifier;
    GcText title;
    int32_t image = 0;
    GcText achievedDescription;
    GcText unachievedDescription;
    int32_t hidden = 0;
    int32_t points = 0;
};

struct GcAchievementData
{
    GcText identifier;
    double percentCompleted = 0.0;
    int32_t completed = 0;
    int32_t hidden = 0;
    // Seconds since 1970, truncated.
    int32_t lastReportedDate = 0;
};

struct GcScoreData
{
    GcText category;
    int64_t value = 0;
    int32_t date = 0;
    GcText formattedValue;
    GcText playerID;
    int32_t rank = 0;
};

class IGameCenterScripting
{
public:
    virtual ~IGameCenterScripting() {}

    // Static methods of GameCenterPlatform, by name.
    virtual void Call(const char* method) {}
    virtual void Call(const char* method, int32_t argument) {}
    virtual void Call(const char* method, const GcUserProfileData& record, int32_t index) {}
    virtual void Call(const char* method, const GcAchievementDescriptionData& record, int32_t index) {}
    virtual void CallWithImage(const char* method, int32_t image, int32_t index) {}
    virtual void Call(const char* method, const std::vector<GcAchievementData>& records) {}
    virtual void Call(const char* method, const std::vector<GcScoreData>& records) {}

    // Instance methods of a GcLeaderboard: "SetScores", "SetLocalScore",
    // "SetMaxRange" and "SetTitle".
    virtual void CallLeaderboard(void* leaderboard, const char* method,
                                 const std::vector<GcScoreData>& scores)
    {
    }
    virtual void CallLeaderboard(void* leaderboard, const char* method, const GcScoreData& score) {}
    virtual void CallLeaderboard(void* leaderboard, const char* method, uint32_t value) {}
    virtual void CallLeaderboard(void* leaderboard, const char* method, const std::string& text) {}
    // The bridge no longer needs the GcLeaderboard (its load ended or it was disposed).
    virtual void ReleaseLeaderboard(void* leaderboard) {}

    // A new Texture2D of the size (format 5, no mipmaps) with the PNG decoded
    // into it, or blank without one; its instance ID, 0 when none was made.
    virtual int32_t CreateImage(int width, int height, const uint8_t* png, size_t pngLength) { return 0; }
};

IGameCenterScripting& GetIGameCenterScripting();
// Null restores the null sink; the caller keeps ownership.
void SetIGameCenterScripting(IGameCenterScripting* scripting);
