using System;
using System.Reflection;
using ArdynEngine;
using ArdynEngine.SocialPlatforms;
using ArdynEngine.SocialPlatforms.GameCenter;

namespace BindingTests
{
    // The managed social platform over the host's Game Center bridge. The
    // native test chooses the service (none, or the in-memory one) and runs
    // the frames between the steps.
    static class GameCenterTests
    {
        static GameCenterPlatform s_Platform = new GameCenterPlatform();
        static int s_Answers;
        static bool s_Authenticated;
        static bool s_ScoreReported;
        static bool s_ProgressReported;
        static IScore[] s_Scores;
        static bool s_BoardLoaded;
        static Leaderboard s_Board;
        static Leaderboard s_FilteredBoard;

        public static void WithoutTheServiceEveryAnswerComesAtOnce()
        {
            bool? authenticated = null;
            s_Platform.Authenticate(s_Platform.localUser, ok => authenticated = ok);
            Check.Equal(false, authenticated, "authentication fails during the call");
            Check.Equal(false, s_Platform.localUser.authenticated, "not authenticated");
            Check.Equal("", s_Platform.localUser.id, "the answer refreshed the local user: no player ID");

            IAchievement[] achievements = null;
            s_Platform.LoadAchievements(result => achievements = result);
            Check.True(achievements != null && achievements.Length == 0, "achievements at once, empty");

            bool? friends = null;
            s_Platform.LoadFriends(s_Platform.localUser, ok => friends = ok);
            Check.Equal(false, friends, "friends fail at once");

            bool? reported = null;
            s_Platform.ReportScore(10, "board", ok => reported = ok);
            Check.Equal(false, reported, "a score before authentication");
            Check.Equal(false, s_Platform.IsLeaderboardLoading(s_Platform.NewLeaderboard()), "no load before authentication");
        }

        public static void StartAuthentication()
        {
            s_Answers = 0;
            s_Platform.Authenticate(s_Platform.localUser, ok => { s_Authenticated = ok; ++s_Answers; });
            Check.Equal(0, s_Answers, "the answer waits for a frame");
        }

        public static void ThePlayerIsAuthenticated()
        {
            Check.Equal(1, s_Answers, "one answer");
            Check.True(s_Authenticated, "authenticated");
            ILocalUser user = s_Platform.localUser;
            Check.True(user.authenticated, "the local user is authenticated");
            Check.Equal("Keeper", user.userName, "alias");
            Check.Equal("G:1", user.id, "player ID");
        }

        // Two completions queued in one frame.
        public static void ReportAScoreAndProgress()
        {
            s_Answers = 0;
            s_Platform.ReportScore(3000000000L, "goals", ok => { s_ScoreReported = ok; ++s_Answers; });
            s_Platform.ReportProgress("first-goal", 100.0, ok => { s_ProgressReported = ok; ++s_Answers; });
        }

        public static void OneAnswerArrived()
        {
            Check.Equal(1, s_Answers, "one answer per frame");
        }

        public static void BothAnswersArrived()
        {
            Check.Equal(2, s_Answers, "the second in the next frame");
            Check.True(s_ScoreReported, "score reported");
            Check.True(s_ProgressReported, "progress reported");
        }

        public static void LoadTheScores()
        {
            s_Scores = null;
            s_Platform.LoadScores("goals", result => s_Scores = result);
        }

        public static void TheLargeScoreRoundTrips()
        {
            Check.True(s_Scores != null, "scores arrived");
            Check.Equal(1, s_Scores.Length, "one score");
            Check.Equal(3000000000L, s_Scores[0].value, "a score with the low half's top bit set");
            Check.Equal("goals", s_Scores[0].leaderboardID, "category");
            Check.Equal("G:1", s_Scores[0].userID, "player");
            Check.Equal(1, s_Scores[0].rank, "rank");
        }

        public static void LoadTwoLeaderboards()
        {
            s_BoardLoaded = false;
            s_Board = (Leaderboard)s_Platform.NewLeaderboard();
            s_Board.id = "goals";
            s_Board.range = new ArdynEngine.SocialPlatforms.Range(2, 3);
            s_FilteredBoard = (Leaderboard)s_Platform.NewLeaderboard();
            s_FilteredBoard.id = "goals";
            s_FilteredBoard.range = new ArdynEngine.SocialPlatforms.Range(5, 1);
            s_FilteredBoard.SetUserFilter(new string[] { "G:1" });
            s_Platform.LoadScores(s_Board, ok => s_BoardLoaded = ok);
            s_Platform.LoadScores(s_FilteredBoard, ok => s_BoardLoaded = ok);
        }

        public static void TheLeaderboardsAreFilled()
        {
            Check.True(s_BoardLoaded, "the leaderboard callback");
            Check.Equal(false, s_Platform.IsLeaderboardLoading(s_Board), "done");
            // The scores the native test gave the service: 1..12 by G:1, and 100 by G:2.
            Check.Equal(3, s_Board.scores.Length, "the board's own range");
            Check.Equal(12L, s_Board.scores[0].value, "rank 2 first");
            Check.Equal(2, s_Board.scores[0].rank, "rank 2");
            Check.Equal("All scores", s_Board.title, "title");
            Check.Equal(13u, s_Board.maxRange, "every score of the board");
            Check.Equal(12L, s_Board.localUserScore.value, "the local player's best");
            // A user filter always asks for the first ten ranks.
            Check.Equal(10, s_FilteredBoard.scores.Length, "ten entries from rank 1");
            Check.Equal(1, s_FilteredBoard.scores[0].rank, "from rank 1");
            Check.Equal(12L, s_FilteredBoard.scores[0].value, "only the filtered player");
        }

        // A leaderboard object that never loaded, disposed twice.
        public static void ALeaderboardWithoutALoad()
        {
            ConstructorInfo make = typeof(GcLeaderboard).GetConstructor(BindingFlags.NonPublic | BindingFlags.Instance, null,
                                                                        new Type[] { typeof(Leaderboard) }, null);
            GcLeaderboard board = (GcLeaderboard)make.Invoke(new object[] { new Leaderboard() });
            MethodInfo loading = typeof(GcLeaderboard).GetMethod("Loading", BindingFlags.NonPublic | BindingFlags.Instance);
            MethodInfo dispose = typeof(GcLeaderboard).GetMethod("Dispose", BindingFlags.NonPublic | BindingFlags.Instance);
            Check.Equal(false, loading.Invoke(board, null), "not loading without a load");
            dispose.Invoke(board, null);
            dispose.Invoke(board, null);
            Check.Equal(false, loading.Invoke(board, null), "still not loading");
        }

        public static void RecordsHaveTheirDefaults()
        {
            Leaderboard board = new Leaderboard();
            Check.Equal(1, board.range.from, "range from");
            Check.Equal(10, board.range.count, "range count");
            Check.Equal(TimeScope.AllTime, board.timeScope, "time scope 2");
            Check.Equal(UserScope.Global, board.userScope, "user scope 0");
            Check.Equal(board.id, board.title, "the default identifier is the title");
            Check.Equal(board.id, board.localUserScore.leaderboardID, "and the local score's board");
            Check.Equal(0, board.scores.Length, "no scores");
            Check.Equal(0, board.GetUserFilter().Length, "no filter");

            Score score = new Score("board", 5);
            Check.Equal(-1, score.rank, "a two-argument score has rank -1");
            Check.Equal(new UserProfile().id, score.userID, "and the default user ID");
            Check.Equal("", score.formattedValue, "no formatted value");

            UserProfile profile = new UserProfile();
            Check.Equal(UserState.Offline, profile.state, "state 3");
            Check.Equal(false, profile.isFriend, "not a friend");

            Achievement achievement = new Achievement("a", 50.0);
            Check.Equal(false, achievement.completed, "not completed");
            Check.Equal(DateTime.MinValue, achievement.lastReportedDate, "the smallest date");
            Check.True(new Achievement().id != "", "a default identifier");

            LocalUser user = new LocalUser();
            Check.Equal(0, user.friends.Length, "no friends");
            Check.Equal(false, user.authenticated, "not authenticated");
        }
    }
}
