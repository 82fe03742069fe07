using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // The test-only probe of the playable match: added to both of the game's
    // scenes, it logs the scene loads (the round reloads among them), both
    // sides getting ready, kickoffs, goals with the score, and the match end
    // with the result display, and ends the run a second after the result
    // shows, or a second after the scene load MATCH_QUIT_AFTER_LOAD names
    // (for a check about the rounds before it). It also logs every error, warning, assert and exception entry
    // (the kit's informational entries, such as the second UI manager's, are
    // no fault). Times are game time, so two runs of the same input and seed log
    // the same text. Its statics outlive the scene loads. Once a match scene
    // has started it logs which collections the player buttons show and
    // whether the end-of-match pictures have theirs (not before the match is
    // over), and at the result whether they all show it; with
    // MATCH_AT_ONCE set the menu loads the match at once (as the preference
    // file leaves it: a match already over shows its result), and with
    // MATCH_REMATCH set the probe clicks the rematch button half a second
    // after the result shows. For the window's pictures: MATCH_SHOTS
    // ("frame=file;...", plain names of files in the documents folder) takes
    // a picture at the end of each frame named and logs where the camera, the
    // ball and the players' bodies are; MATCH_PUSH_BALL (a speed) throws the ball from above the
    // middle the frame after the result shows, and the run then lasts as long
    // as its frame count; MATCH_SNOW shows the snowy sky whatever the round
    // drew.
    public class MatchLog : MonoBehaviour
    {
        static int s_Loads;
        static int s_Frames;
        static int s_Kickoffs;
        static int s_ScoreFirst = -1, s_ScoreSecond = -1;
        static bool s_ReadyA, s_ReadyB, s_Over, s_ResultShown, s_KickoffSound, s_Listening, s_Recording;
        // The run ends a second after the result shows: nothing is left to see.
        const int kFramesAfterResult = 60;
        static int s_ResultFrame = -1;
        static int s_QuitLoad = -1, s_QuitLoadFrame = -1;
        // The sound manager's slot of the kickoff whistle.
        const int kKickoffSoundSlot = 14;
        // The atlas of the menu's background, held weakly: the match must
        // not keep it, and a strong reference here would.
        static WeakReference s_MenuAtlas;
        // The end-of-match atlas once it showed, held weakly: the next match
        // must not keep it.
        static WeakReference s_EndAtlas;
        static bool s_AtOnce, s_Rematch, s_Snow;
        static float s_PushSpeed, s_Furthest;
        static Dictionary<int, string> s_Shots = new Dictionary<int, string>();
        const int kFramesToRematch = 30;
        const string kEndCollectionName = "End Sprites";

        Ball m_Ball;
        bool m_WasKinematic = true;
        MatchResultDisplay m_Result;

        static int Pref(string key) { return GamePrefs.Get(key); }
        static string Score() { return Pref(GamePrefs.ScoreFirst) + ":" + Pref(GamePrefs.ScoreSecond); }
        static string Now() { return Time.time.ToString("F2"); }
        static void Say(string text) { Console.WriteLine("match " + text); }

        void Awake()
        {
            if (!s_Listening)
            {
                s_Listening = true;
                Application.SetLogCallback(OnLogEntry);
                int load;
                if (int.TryParse(Environment.GetEnvironmentVariable("MATCH_QUIT_AFTER_LOAD"), out load))
                    s_QuitLoad = load;
                s_AtOnce = !string.IsNullOrEmpty(Environment.GetEnvironmentVariable("MATCH_AT_ONCE"));
                s_Rematch = !string.IsNullOrEmpty(Environment.GetEnvironmentVariable("MATCH_REMATCH"));
                s_Snow = !string.IsNullOrEmpty(Environment.GetEnvironmentVariable("MATCH_SNOW"));
                float.TryParse(Environment.GetEnvironmentVariable("MATCH_PUSH_BALL"), out s_PushSpeed);
                string shots = Environment.GetEnvironmentVariable("MATCH_SHOTS");
                foreach (string shot in (shots ?? "").Split(new char[] { ';' }, StringSplitOptions.RemoveEmptyEntries))
                {
                    string[] parts = shot.Split('=');
                    int frame;
                    if (parts.Length == 2 && int.TryParse(parts[0], out frame))
                        s_Shots[frame] = parts[1];
                }
            }
        }

        static void OnLogEntry(string message, string stackTrace, LogType type)
        {
            if (type != LogType.Log)
                Say("log " + type + ": " + message);
        }

        void Start()
        {
            ++s_Loads;
            GameObject ball = GameObject.Find(Roles.ballObjectName);
            m_Ball = ball != null ? ball.GetComponent<Ball>() : null;
            m_Result = (MatchResultDisplay)FindObjectOfType(typeof(MatchResultDisplay));
            Say("load " + s_Loads + " " + Application.loadedLevelName + " at " + Score() + " newmatch " +
                Pref(GamePrefs.NewMatch) + " versus " + Pref(GamePrefs.VersusComputer) + " matchover " +
                Pref(GamePrefs.MatchOver) + " frame " + s_Frames);
            if (s_Loads == s_QuitLoad)
                s_QuitLoadFrame = s_Frames;
            if (Application.loadedLevelName == "Menu")
            {
                SayButtonPoint("Share");
                RememberMenuAtlas();
                if (s_AtOnce && s_Loads == 1)
                    Application.LoadLevel(Roles.matchSceneName);
            }
            else if (s_MenuAtlas != null)
            {
                // Assets nothing uses are unloaded before the loaded scene starts.
                Texture atlas = s_MenuAtlas.Target as Texture;
                Say("menu atlas released " + (atlas == null));
                s_MenuAtlas = null;
            }
            if (s_ScoreFirst < 0)
            {
                s_ScoreFirst = Pref(GamePrefs.ScoreFirst);
                s_ScoreSecond = Pref(GamePrefs.ScoreSecond);
            }
            if (Application.loadedLevelName == Roles.matchSceneName && s_EndAtlas != null)
            {
                Texture atlas = s_EndAtlas.Target as Texture;
                Say("end atlas released " + (atlas == null));
                s_EndAtlas = null;
            }
            m_PicturesToLog = Application.loadedLevelName == Roles.matchSceneName;
        }

        bool m_PicturesToLog;

        // The kit sprites below the named objects, hidden ones too.
        static List<lumoBaseSprite> SpritesBelow(params string[] names)
        {
            List<lumoBaseSprite> sprites = new List<lumoBaseSprite>();
            foreach (string name in names)
            {
                GameObject found = GameObject.Find(name);
                if (found != null)
                    sprites.AddRange(found.GetComponentsInChildren<lumoBaseSprite>(true));
            }
            return sprites;
        }

        static List<lumoBaseSprite> EndPictures() { return SpritesBelow("Result", "MatchOver"); }

        // What the shown player buttons' visuals show: the collection and
        // sprite of each one drawn (its mesh has vertices), "none" for one
        // that is not.
        static string ButtonPictures()
        {
            SortedSet<string> shown = new SortedSet<string>();
            foreach (DeviceSpriteSelector selector in SelectorsBelow("Buttons"))
            {
                if (!selector.gameObject.activeInHierarchy)
                    continue;
                lumoBaseSprite sprite = selector.GetComponent<lumoBaseSprite>();
                MeshFilter filter = selector.GetComponent<MeshFilter>();
                bool drawn = sprite != null && sprite.Collection != null && filter != null && filter.sharedMesh != null &&
                             filter.sharedMesh.vertexCount > 0;
                shown.Add(drawn ? sprite.Collection.collectionName + " " + sprite.CurrentDefinition.name : "none");
            }
            return string.Join(", ", new List<string>(shown).ToArray());
        }

        static DeviceSpriteSelector[] SelectorsBelow(string name)
        {
            GameObject found = GameObject.Find(name);
            return found != null ? found.GetComponentsInChildren<DeviceSpriteSelector>(true) : new DeviceSpriteSelector[0];
        }

        // How many end-of-match pictures show a collection, of how many.
        static string EndPicturesGiven(out lumoSpriteCollectionData collection)
        {
            List<lumoBaseSprite> pictures = EndPictures();
            int given = 0;
            collection = null;
            foreach (lumoBaseSprite sprite in pictures)
            {
                MeshFilter filter = sprite.GetComponent<MeshFilter>();
                if (sprite.Collection != null && sprite.Collection.collectionName == kEndCollectionName &&
                    filter != null && filter.sharedMesh != null && filter.sharedMesh.vertexCount > 0)
                {
                    ++given;
                    collection = sprite.Collection;
                }
            }
            return given + " of " + pictures.Count;
        }

        void LateUpdate()
        {
            ++s_Frames;
            if (m_PicturesToLog)
            {
                m_PicturesToLog = false;
                // After the modifier visual's start, which shows the drawn sky.
                if (s_Snow)
                {
                    GameObject modifier = GameObject.Find("Modifier");
                    foreach (Transform sky in modifier.transform)
                        sky.gameObject.SetActive(sky.name == GamePrefs.VisualModifierB);
                }
                lumoSpriteCollectionData end;
                string given = EndPicturesGiven(out end);
                Say("pictures buttons " + ButtonPictures() + " end of match given " + given + " matchover " +
                    Pref(GamePrefs.MatchOver));
            }
            // The recording's start and end by the clock the recorder takes
            // (in batch mode the frames' virtual time), so that a clip's
            // length can be checked against the round it shows.
            bool recording = RecordingService.IsRecording();
            if (recording != s_Recording)
                Say("recording " + (recording ? "on" : "off") + " at real ms " +
                    (int)(Time.realtimeSinceStartup * 1000f + 0.5f) + " frame " + s_Frames);
            s_Recording = recording;
            bool readyA = Pref(GamePrefs.ReadyA) == 1, readyB = Pref(GamePrefs.ReadyB) == 1;
            if (readyA && !s_ReadyA)
                Say("ready A at " + Now() + " frame " + s_Frames);
            if (readyB && !s_ReadyB)
                Say("ready B at " + Now() + " frame " + s_Frames);
            s_ReadyA = readyA;
            s_ReadyB = readyB;
            if (m_Ball != null && m_Ball.ballRigidbody != null)
            {
                bool kinematic = m_Ball.ballRigidbody.isKinematic;
                if (m_WasKinematic && !kinematic)
                    Say("kickoff " + (++s_Kickoffs) + " at " + Now() + " frame " + s_Frames + " score " + Score() +
                        " from " + m_Ball.transform.position.x.ToString("F2"));
                m_WasKinematic = kinematic;
            }
            // The first kickoff whistle, by the clock the audio kit mixes in
            // step with, so that a WAV file of the run can be cut there.
            AudioSource whistle = SoundManager.GetSource(kKickoffSoundSlot);
            if (!s_KickoffSound && whistle != null && whistle.isPlaying)
            {
                s_KickoffSound = true;
                Say("kickoff sound at real ms " + (int)(Time.realtimeSinceStartup * 1000f + 0.5f) + " frame " + s_Frames);
            }
            int first = Pref(GamePrefs.ScoreFirst), second = Pref(GamePrefs.ScoreSecond);
            if (s_ScoreFirst >= 0 && (first != s_ScoreFirst || second != s_ScoreSecond))
                Say("goal " + Score() + " at " + Now() + " frame " + s_Frames + " for " +
                    (first != s_ScoreFirst ? "first" : "second"));
            s_ScoreFirst = first;
            s_ScoreSecond = second;
            bool over = Pref(GamePrefs.MatchOver) == 1;
            if (over && !s_Over)
                Say("over " + Score() + " at " + Now() + " frame " + s_Frames);
            s_Over = over;
            bool shown = m_Result != null && m_Result.shown;
            if (shown && !s_ResultShown)
                Say("result shown " + Score() + " at " + Now() + " frame " + s_Frames + " matchover " +
                    Pref(GamePrefs.MatchOver) + " panel " + Active(Roles.resultPanelName) + " winner " +
                    Active(Roles.winnerBannerFirstName) + " " + Active(Roles.winnerBannerSecondName) + " shutout " +
                    Active(Roles.shutOutName));
            if (shown && !s_ResultShown)
            {
                s_ResultFrame = s_Frames;
                lumoSpriteCollectionData end;
                Say("result pictures given " + EndPicturesGiven(out end));
                if (end != null && end.textures.Length > 0)
                    s_EndAtlas = new WeakReference(end.textures[0]);
            }
            string shotFile;
            if (s_Shots.TryGetValue(s_Frames, out shotFile))
            {
                Application.CaptureScreenshot(shotFile);
                Camera view = Camera.main;
                Transform ball = BallFinder.Find();
                Say("shot at frame " + s_Frames + " camera " + view.transform.position.x.ToString("F2") + " half width " +
                    (view.orthographicSize * view.aspect).ToString("F2") + " ball " +
                    (ball != null ? ball.position.x.ToString("F2") + " " + ball.position.y.ToString("F2") : "none") +
                    " furthest " + s_Furthest.ToString("F2"));
                Say("bodies at frame " + s_Frames + " " + BodyPlaces());
            }
            // Thrown from above the middle, over the players and past a goal.
            if (s_PushSpeed != 0 && s_ResultFrame >= 0 && s_Frames == s_ResultFrame + 1 && m_Ball != null)
            {
                m_Ball.variantTransform.position = new Vector3(0.0f, 3.0f, 0.0f);
                m_Ball.ballRigidbody.velocity = new Vector2(s_PushSpeed, 8.0f);
            }
            if (s_PushSpeed != 0 && s_ResultFrame >= 0 && m_Ball != null && m_Ball.variantTransform != null)
                s_Furthest = Mathf.Max(s_Furthest, Mathf.Abs(m_Ball.variantTransform.position.x));
            if (s_Rematch && s_ResultFrame >= 0 && s_Frames == s_ResultFrame + kFramesToRematch)
            {
                GameObject rematch = GameObject.Find("Rematch");
                if (rematch != null)
                    rematch.SendMessage(Roles.controlClickMessage);
                else
                    Say("no rematch button");
            }
            s_ResultShown = shown;
            if ((s_ResultFrame >= 0 && s_Frames == s_ResultFrame + kFramesAfterResult && s_PushSpeed == 0) ||
                (s_QuitLoadFrame >= 0 && s_Frames == s_QuitLoadFrame + kFramesAfterResult))
            {
                Say("quit at frame " + s_Frames);
                Application.Quit();
            }
        }

        // Where a button is on the screen (view pixels from the top left, as
        // the scripted input takes them), for a run that touches it.
        static void RememberMenuAtlas()
        {
            GameObject background = GameObject.Find("Background");
            lumoBaseSprite sprite = background != null ? background.GetComponent<lumoBaseSprite>() : null;
            if (sprite != null && sprite.Collection != null && sprite.Collection.textures.Length > 0)
                s_MenuAtlas = new WeakReference(sprite.Collection.textures[0]);
            else
                Say("menu atlas not found");
        }

        static void SayButtonPoint(string name)
        {
            GameObject found = GameObject.Find(name);
            // The touch area is the button's child on the UI layer.
            Transform hit = found != null ? found.transform.Find("Hit") : null;
            GameObject button = hit != null ? hit.gameObject : null;
            Camera camera = button != null ? lumoUIManager.Instance.FindCameraForObject(button) : null;
            if (camera == null)
                return;
            // The UI camera is orthographic and fills the screen.
            float size = camera.orthographicSize, aspect = (float)Screen.width / Screen.height;
            Vector3 eye = camera.transform.position, placed = button.transform.position;
            float x = (placed.x - eye.x) / (size * aspect) * 0.5f + 0.5f, y = (placed.y - eye.y) / size * 0.5f + 0.5f;
            Say("button " + name + " at " + Mathf.RoundToInt(x * Screen.width) + " " +
                Mathf.RoundToInt((1f - y) * Screen.height));
        }

        // Where each active player's body is and how it leans: what the
        // round's random drop and every step of the physics move.
        static string BodyPlaces()
        {
            string places = "";
            foreach (string name in new string[] { "PlayerA1", "PlayerA2", "PlayerB1", "PlayerB2" })
            {
                GameObject player = GameObject.Find(name);
                Transform body = player != null ? player.transform.Find(Roles.bodyPartName) : null;
                places += " " + name + " " + (body != null ? body.position.x.ToString("F3") + " " +
                    body.position.y.ToString("F3") + " " + body.eulerAngles.z.ToString("F1") : "none");
            }
            return places.Trim();
        }

        static bool Active(string name)
        {
            GameObject found = GameObject.Find(name);
            return found != null && found.activeInHierarchy;
        }
    }
}
